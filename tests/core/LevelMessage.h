// A line of the level's message column as the tests compare it: text, lifetime and colour.
#pragma once

#include <ostream>
#include <string>

namespace vex::testing {

struct LevelMessage {
    std::string text;
    float lifetime, r, g, b;
    bool operator==(const LevelMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LevelMessage& m) {
    return out << '"' << m.text << "\" " << m.lifetime << "s (" << m.r << "," << m.g << "," << m.b << ")";
}

} // namespace vex::testing
