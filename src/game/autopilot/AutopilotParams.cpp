/*
 * Converts autopilot settings to and from one line of text and works out the speed limit at a
 * place on the course. toText and parse must agree on keys and separators, since the search also
 * uses the text to recognise settings it has tried. Numbers go through one writer and one strict
 * reader.
 */
#include "game/autopilot/AutopilotParams.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace {

std::string number(double v) {
    std::ostringstream s;
    // The default of six digits would turn 1234567 into 1.23457e+06; ten keep it whole.
    s.precision(10);
    s << v;
    return s.str();
}

bool readNumber(const std::string& text, double* v) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, *v);
    // The whole text must be used up, so "12x" fails. from_chars also accepts "inf" and "nan",
    // which isfinite turns away.
    return ec == std::errc() && p == end && std::isfinite(*v);
}

// A trailing separator adds no empty part: "1:2:" gives two parts, so parse refuses it as a zone.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

} // namespace

double AutopilotParams::speedAt(double x) const {
    double v = topSpeed;
    // Zones hold x0 but not x1, so where two zones meet only the second applies; where they
    // overlap the slowest wins.
    for (const Zone& z : zones)
        if (x >= z.x0 && x < z.x1) v = std::min(v, z.speed);
    return v;
}

std::string AutopilotParams::toText() const {
    std::string s = "top=" + number(topSpeed) + " bias=" + number(landingBias) + " air=" + number(airGain) +
                    " ground=" + number(groundGain) + " stuck=" + std::to_string(stuckTicks);
    if (!zones.empty()) {
        s += " zones=";
        for (size_t i = 0; i < zones.size(); ++i)
            s += (i ? "," : "") + number(zones[i].x0) + ":" + number(zones[i].x1) + ":" + number(zones[i].speed);
    }
    return s;
}

bool AutopilotParams::parse(const std::string& text, AutopilotParams* out, std::string* error) {
    // Filled apart from *out, so a failure leaves the caller's settings untouched. Knobs the text
    // does not name keep their defaults.
    AutopilotParams p;
    std::istringstream words(text);
    auto bad = [&](const std::string& word) {
        if (error) *error = "autopilot settings: cannot read \"" + word + "\"";
        return false;
    };
    for (std::string w; words >> w;) {
        const size_t eq = w.find('=');
        if (eq == std::string::npos) return bad(w);
        const std::string key = w.substr(0, eq), value = w.substr(eq + 1);
        double v = 0;
        if (key == "zones") {
            for (const std::string& z : split(value, ',')) {
                const auto f = split(z, ':');
                Zone zone;
                if (f.size() != 3 || !readNumber(f[0], &zone.x0) || !readNumber(f[1], &zone.x1) ||
                    !readNumber(f[2], &zone.speed) || zone.x1 < zone.x0)
                    return bad(w);
                p.zones.push_back(zone);
            }
            continue;
        }
        if (!readNumber(value, &v)) return bad(w);
        if (key == "top") p.topSpeed = v;
        else if (key == "bias") p.landingBias = v;
        else if (key == "air") p.airGain = v;
        else if (key == "ground") p.groundGain = v;
        else if (key == "stuck" && v >= 1 && v <= 100000 && v == std::floor(v)) p.stuckTicks = static_cast<int>(v);
        else return bad(w);
    }
    *out = p;
    return true;
}
