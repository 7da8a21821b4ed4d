#pragma once
#include <string>
#include <vector>

#include "CourseData.h"

// The course's static ground as it is laid out: the road walked from left to right (each step
// one piece reaching down to the base), gaps, and extra pieces; answers where the surface is.
class Ground {
public:
    explicit Ground(double base) : base_(base) {}

    double base() const { return base_; }
    bool started() const { return started_; }
    P2 cursor() const { return cursor_; }

    void start(double x, double y, const std::string& group);
    void setGroup(const std::string& group) { group_ = group; }
    const std::string& group() const { return group_; }
    // Road from the cursor to (x, y); x must lie ahead of the cursor.
    void lineTo(double x, double y);
    // Moves the cursor without laying ground (a gap, or a vertical step).
    void moveTo(double x, double y) { cursor_ = {x, y}; }
    void addPiece(const GroundPiece& piece) { pieces_.push_back(piece); }

    // Highest ground surface at x (the top of the highest piece there); false when no piece
    // covers x.
    bool top(double x, double* y) const;
    // Highest surface over [x0, x1] (sampled); false when some part has no ground.
    bool maxTop(double x0, double x1, double* y) const;

    const std::vector<GroundPiece>& pieces() const { return pieces_; }

private:
    double base_;
    bool started_ = false;
    P2 cursor_;
    std::string group_;
    std::vector<GroundPiece> pieces_;
};
