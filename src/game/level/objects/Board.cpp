/*
 * Fits the board model and its box body to the listed size.
 */
#include "game/level/objects/Board.h"

#include "game/DynamicGameMeshLibrary.h"
#include "game/level/creation/LevelFactoryBase.h"

void Board::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    // The model is 20 x 1 x 10.
    mesh = DynamicGameMeshLibrary::getModel("board");
    // A size of 40 x 2 x 10 gives the scale 2, 2, 1 and, below, half extents of 20 and 1.
    mesh->scale = {size.x / 20, size.y / 1, size.z / 10};
    body = factory->makeDynamicBody({.x = p.x, .y = p.y, .shape = BodyShape::Box, .w = size.x / 2, .h = size.y / 2, .density = 1});
}
