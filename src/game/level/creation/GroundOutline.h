#pragma once
#include <string>
#include <vector>

#include <box2d/box2d.h>

// The ground outline file: each run of vertex lines ("v x y z") outlines one convex piece of
// ground. Points are read into physics units (x * 0.1, y * -0.1).
class GroundOutline {
public:
    struct Piece {
        std::vector<b2Vec2> points; // physics units, in file order
        int firstLine = 0;          // 1-based line of its first vertex
    };
    // A piece ready to build: centre and its points around it, by ascending angle.
    struct Polygon {
        b2Vec2 centre{0, 0};
        std::vector<b2Vec2> points;
    };

    // False with *error naming the line when a vertex line lacks a number. A run of vertex
    // lines still open at the end of the text makes no piece (*openTail is set).
    static bool parse(const std::string& text, std::vector<Piece>* pieces, std::string* error, bool* openTail = nullptr);
    // False with *error when the piece cannot be one polygon of the physics engine: fewer than
    // 3 or more than 8 points, points that are not finite or too close together, or not convex.
    static bool makePolygon(const Piece& piece, Polygon* out, std::string* error);
};
