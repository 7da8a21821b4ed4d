/*
 * Turns course data into the text of the zip's entries and back, and tells entries apart by their
 * names. Coordinates leave through num with two decimals and return through parseNumber, and an
 * object's z changes sign in both directions, so a round trip restores it. A number that cannot be
 * read does not stop a reader; it becomes NaN, which the caller has to test for.
 */
#include "CourseFiles.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Changes just the letters A to Z, byte by byte, so the result does not depend on the locale and
// the bytes of UTF-8 characters stay as they are.
std::string CourseFiles::lower(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

namespace {
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A whole-string decimal number, or NaN.
double parseNumber(std::string s) {
    size_t a = s.find_first_not_of(" \t\r\n"), z = s.find_last_not_of(" \t\r\n");
    if (a == std::string::npos) return std::nan("");
    s = s.substr(a, z - a + 1);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so the end must be the end of the string:
    // "12a" gives NaN, not 12.
    return (end && *end == 0) ? v : std::nan("");
}
} // namespace

std::string CourseFiles::classify(const std::string& name) {
    // The outline's name also ends in ".obj", so this test has to come before the general one.
    if (endsWith(name, "_statics.obj")) return "statics";
    if (endsWith(name, "_objs.xml")) return "objects";
    if (endsWith(name, ".obj")) {
        size_t at = name.find("_gfx_");
        if (at == std::string::npos) return "";
        size_t from = at + 5;
        if (name.size() < from + 4) return "";
        // Takes what lies between "_gfx_" and ".obj": "level_x_gfx_road.obj" has 20 characters and
        // from is 12, which leaves the 4 of "road".
        return name.substr(from, name.size() - 4 - from);
    }
    return "";
}

std::string CourseFiles::num(double v) {
    // Without this, -0.004 would print as "-0.00" and end up as "-0".
    if (std::fabs(v) < 0.005) v = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    // The point stops the loop above, so zeros before it survive: "100.00" becomes "100." and then
    // "100", while "12.50" becomes "12.5".
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string CourseFiles::staticsText(const std::vector<GroundPiece>& pieces) {
    std::string out = "# ground outline: one convex piece per run of vertices\n";
    // OBJ indices start at 1 and run on through the whole file, so after a first piece of four
    // points the second begins at 5.
    size_t index = 1;
    for (size_t i = 0; i < pieces.size(); ++i) {
        out += "o piece_" + std::to_string(i + 1) + "\n";
        std::string face = "f";
        for (const P2& p : pieces[i].points) {
            out += "v " + num(p.x) + " " + num(p.y) + " 0\n";
            face += " " + std::to_string(index++);
        }
        out += face + "\n";
    }
    return out;
}

std::vector<std::vector<P2>> CourseFiles::readStatics(const std::string& text) {
    std::vector<std::vector<P2>> pieces;
    std::vector<P2> open;
    bool previousWasVertex = false;
    size_t pos = 0;
    // The <= lets a text that ends in a newline yield one last empty line, which closes a vertex
    // run ending there; without that newline the run is left out.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        bool vertex = line.size() >= 2 && line[0] == 'v' && line[1] == ' ';
        if (vertex) {
            if (!previousWasVertex) open.clear();
            std::vector<std::string> fields;
            size_t f = 0;
            while (true) {
                // Two blanks in a row make an empty field and shift the rest: "v  3 4" reads x as
                // NaN and y as 3.
                size_t blank = line.find(' ', f);
                fields.push_back(line.substr(f, blank == std::string::npos ? std::string::npos : blank - f));
                if (blank == std::string::npos) break;
                f = blank + 1;
            }
            double x = fields.size() > 1 ? parseNumber(fields[1]) : std::nan("");
            double y = fields.size() > 2 ? parseNumber(fields[2]) : std::nan("");
            open.push_back({x, y});
        } else if (previousWasVertex) {
            pieces.push_back(open);
            open.clear();
        }
        previousWasVertex = vertex;
    }
    return pieces;
}

std::string CourseFiles::objectsText(const std::vector<CourseObject>& objects) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<objects>\n";
    auto triple = [](Vec3 v) { return num(v.x) + "," + num(v.y) + "," + num(v.z); };
    for (const CourseObject& o : objects) {
        Vec3 filePos{o.pos.x, o.pos.y, -o.pos.z}; // the list's z is negated when read
        out += "  <obj><name>" + o.name + "</name><pos>" + triple(filePos) + "</pos><rot>" + triple(o.rot) +
               "</rot><size>" + triple(o.size) + "</size></obj>\n";
    }
    return out + "</objects>\n";
}

bool CourseFiles::readObjects(const std::string& text, std::vector<CourseObject>* out, std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
    if (!r) {
        *error = std::string("object list is not XML: ") + r.description();
        return false;
    }
    auto triple = [](const pugi::xml_node& n) {
        std::string t = n.text().get();
        // Numbers that are missing stay NaN: "1,2" gives 1, 2 and NaN. Anything after a third
        // number is ignored.
        double v[3] = {std::nan(""), std::nan(""), std::nan("")};
        size_t start = 0;
        for (int i = 0; i < 3; ++i) {
            size_t comma = t.find(',', start);
            v[i] = parseNumber(t.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return Vec3{v[0], v[1], v[2]};
    };
    // Objects are added behind whatever out already holds, and the root element may have any name.
    for (auto obj : doc.document_element().children("obj")) {
        CourseObject o;
        o.name = obj.child("name").text().get();
        o.pos = triple(obj.child("pos"));
        o.pos.z = -o.pos.z;
        o.rot = triple(obj.child("rot"));
        o.size = triple(obj.child("size"));
        out->push_back(o);
    }
    return true;
}
