// A death-test pattern that matches exactly this standard-error text and nothing around it.
#pragma once

#include <string>

namespace vex::testing {

inline std::string exactMessage(const std::string& text) {
    std::string pattern = "^";
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

} // namespace vex::testing
