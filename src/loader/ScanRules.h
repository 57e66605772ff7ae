// Token shapes shared by the OBJ and MTL scanners: byte classes, number lengths and conversions.
#pragma once

#include <array>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vex::loader::scan {

inline constexpr bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

inline constexpr bool isLetterOrDigit(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c);
}

// A 256-entry membership table: letters, digits and the given extra bytes.
inline constexpr std::array<bool, 256> nameTable(std::string_view extra) {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = isLetterOrDigit(static_cast<unsigned char>(c));
    for (char c : extra) table[static_cast<unsigned char>(c)] = true;
    return table;
}

// Length of the run of bytes from p (p < end) that the table accepts.
inline size_t runLength(const char* p, const char* end, const std::array<bool, 256>& table) {
    const char* q = p;
    while (q < end && table[static_cast<unsigned char>(*q)]) ++q;
    return static_cast<size_t>(q - p);
}

struct NumberShape {
    size_t integerLength = 0; // "-?[0-9]+", 0 when absent
    size_t floatLength = 0;   // "-?[0-9]+\.[0-9]*", 0 when absent
};

inline NumberShape numberShape(const char* p, const char* end) {
    NumberShape shape;
    const char* q = p;
    if (q < end && *q == '-') ++q;
    const char* digits = q;
    while (q < end && isDigit(static_cast<unsigned char>(*q))) ++q;
    if (q == digits) return shape;
    shape.integerLength = static_cast<size_t>(q - p);
    if (q < end && *q == '.') {
        ++q;
        while (q < end && isDigit(static_cast<unsigned char>(*q))) ++q;
        shape.floatLength = static_cast<size_t>(q - p);
    }
    return shape;
}

// The value atol gives for an INTEGER token (saturating at the range of long, as strtol does).
inline long toLong(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1 : static_cast<unsigned long>(LONG_MAX);
    unsigned long value = 0;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (value > (limit - digit) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    if (!negative) return static_cast<long>(value);
    return value == limit ? LONG_MIN : -static_cast<long>(value);
}

// The value atof gives for an INTEGER or FLOAT token.
inline double toDouble(std::string_view text) {
    double value = 0.0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves the value alone beyond the range of double; strtod gives infinity or zero there.
    if (result.ec == std::errc::result_out_of_range) value = std::strtod(std::string(text).c_str(), nullptr);
    return value;
}

} // namespace vex::loader::scan
