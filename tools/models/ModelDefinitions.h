#pragma once
// The game's models, one builder each. Sizes are in the units the game places them in; each
// builder says where its size comes from.
#include "ModelMesh.h"

namespace models {
// Loose props and course furniture.
ModelMesh barrel();
ModelMesh obstacleTire();
ModelMesh roller();
ModelMesh obstacleCylinder();
ModelMesh obstacleContainer();
ModelMesh obstacleBoard();
ModelMesh finishSign();
// Vehicles that break on the first touch, and their broken forms.
ModelMesh obstacleCar();
ModelMesh obstacleCarSmashed();
ModelMesh obstacleBoat();
ModelMesh obstacleBoatSmashed();
ModelMesh snowGroomer();
ModelMesh snowGroomerSmashed();
ModelMesh telephoneBooth();
ModelMesh telephoneBoothSmashed();
// The player's vehicle and the ghost.
ModelMesh monsterTire();
ModelMesh monsterChassi();
ModelMesh monsterBeetleChassi();
ModelMesh ghostBrovik();
} // namespace models
