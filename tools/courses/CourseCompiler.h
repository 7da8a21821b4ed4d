#pragma once
#include <map>
#include <string>
#include <vector>

#include "CourseData.h"
#include "Ground.h"
#include "LevelConfig.h"
#include "Rng.h"

// Turns a course source (the compact text description of the road, its set pieces, the
// placed objects and the decoration) into everything the course zip holds.
class CourseCompiler {
public:
    explicit CourseCompiler(const LevelConfig& config) : config_(config) {}

    // False with *error naming the source line when the source is wrong.
    bool compile(const std::string& text, const std::string& sourceName, CourseData* out, std::string* error);
    // Where each road command began and ended ("line: command x0,y0 -> x1,y1"), for authors.
    const std::vector<std::string>& layout() const { return layout_; }

private:
    using Tokens = std::vector<std::string>;

    void command(const Tokens& t);
    void roadCommand(const Tokens& t);
    void setPiece(const Tokens& t);
    void objectCommand(const Tokens& t);
    void decoCommand(const Tokens& t);
    void finish();

    double number(const Tokens& t, size_t i) const;
    double number(const Tokens& t, size_t i, double fallback) const;
    double surface(double x) const;                  // ground top at x, or an error
    double restOn(double x, double halfWidth) const; // highest ground under a footprint
    void addObject(const std::string& prefix, Vec3 pos, Vec3 rot, Vec3 size);
    void deathBox(double x0, double x1, double top, double height);
    void gapBelow(double x0, double x1, double yLeft, double yRight, const std::string& kind);
    std::string groupOf(const std::string& role) const;
    // hidden[i]: no wall along the piece's edge i (see hiddenEdges in the source).
    void meshPiece(const GroundPiece& piece, const std::vector<bool>& hidden);
    [[noreturn]] void fail(const std::string& message) const;

    const LevelConfig& config_;
    const LevelConfig::Course* course_ = nullptr;
    CourseData* out_ = nullptr;
    Ground* ground_ = nullptr;
    Rng rng_{1};
    std::map<std::string, int> counters_;
    double base_ = 0;
    bool ended_ = false;
    int line_ = 0;
    std::vector<std::string> layout_;
};
