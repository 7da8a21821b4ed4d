#pragma once
#include <map>
#include <string>
#include <vector>

// What the course settings file says about each course: its environment and its material
// groups in order.
class LevelConfig {
public:
    struct Course {
        std::string id, environment;
        std::vector<std::string> groups;
    };

    // Reads the file; false with *error set when it does not parse.
    bool load(const std::string& path, std::string* error);
    bool loadText(const std::string& text, std::string* error);

    // Null when the file lists no such course.
    const Course* find(const std::string& id) const;
    const std::vector<Course>& courses() const { return courses_; }

private:
    std::vector<Course> courses_;
};
