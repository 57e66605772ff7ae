// Token shapes shared by the OBJ, MTL and scene scanners: byte classes, number lengths and conversions.
#pragma once

#include <array>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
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

// The shape of a number at the scan position, with its digits gathered on the way so that the value
// needs no second pass over the text.
struct NumberShape {
    size_t integerLength = 0; // "-?[0-9]+", 0 when absent
    size_t floatLength = 0;   // "-?[0-9]+\.[0-9]*", 0 when absent
    uint64_t digits = 0;      // all digits as one integer (meaningful up to 18 of them)
    int digitCount = 0;
    int significant = 0;      // digits from the first non-zero one
    int decimals = 0;         // digits after the dot
    bool negative = false;
};

inline NumberShape numberShape(const char* p, const char* end) {
    NumberShape shape;
    const char* q = p;
    if (q < end && *q == '-') {
        shape.negative = true;
        ++q;
    }
    auto gather = [&] {
        while (q < end && isDigit(static_cast<unsigned char>(*q))) {
            shape.digits = shape.digits * 10 + static_cast<uint64_t>(*q - '0');
            shape.significant += shape.digits != 0;
            ++shape.digitCount;
            ++q;
        }
    };
    gather();
    if (shape.digitCount == 0) return shape;
    shape.integerLength = static_cast<size_t>(q - p);
    if (q < end && *q == '.') {
        ++q;
        const int before = shape.digitCount;
        gather();
        shape.decimals = shape.digitCount - before;
        shape.floatLength = static_cast<size_t>(q - p);
    }
    return shape;
}

// The value atol gives for an INTEGER token (saturating at the range of long, as strtol does).
inline long integerValue(const NumberShape& shape, std::string_view text) {
    if (shape.digitCount <= 18) { // cannot overflow
        const long value = static_cast<long>(shape.digits);
        return shape.negative ? -value : value;
    }
    const unsigned long limit = shape.negative ? static_cast<unsigned long>(LONG_MAX) + 1 : static_cast<unsigned long>(LONG_MAX);
    unsigned long value = 0;
    for (size_t i = shape.negative ? 1 : 0; i < text.size(); ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (value > (limit - digit) / 10) return shape.negative ? LONG_MIN : LONG_MAX;
        value = value * 10 + digit;
    }
    return shape.negative ? static_cast<long>(0 - value) : static_cast<long>(value);
}

// The value atof gives for an INTEGER or FLOAT token, rounded correctly as strtod does.
inline double realValue(const NumberShape& shape, std::string_view text) {
    // Up to 15 significant digits and 22 decimals, the digits and the power of ten are exact doubles,
    // so one division rounds correctly.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (shape.significant <= 15 && shape.decimals <= 22) {
        const double value = static_cast<double>(shape.digits) / kPowers[shape.decimals];
        return shape.negative ? -value : value;
    }
    double value = 0.0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves the value alone beyond the range of double; strtod gives infinity or zero there.
    if (result.ec == std::errc::result_out_of_range) value = std::strtod(std::string(text).c_str(), nullptr);
    return value;
}

// Lines of a text counted on demand for diagnostics, so that scanning itself pays nothing for them.
// Cheapest when asked about positions in increasing order.
// The text after a leading UTF-8 byte-order mark, which some editors put before the first line.
inline std::string_view afterByteOrderMark(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

// A carriage return right before a line feed: the two end the line together (files written on Windows).
inline bool isReturnBeforeLineFeed(const char* at, const char* end) {
    return *at == '\r' && end - at > 1 && at[1] == '\n';
}

// An unmatched byte as an ERROR line names it: printable ones as themselves, others as \xNN.
inline std::string describeByte(unsigned char byte) {
    if (byte >= 0x21 && byte < 0x7F) return std::string(1, static_cast<char>(byte));
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
}

class LineCounter {
public:
    explicit LineCounter(std::string_view text) : begin(text.data()), counted(text.data()) {}

    // Line (from 1) of a position inside the text or at its end.
    int lineOf(const char* at) {
        if (at < counted) {
            counted = begin;
            line = 1;
        }
        for (; counted < at; ++counted) line += *counted == '\n';
        return line;
    }

private:
    const char* begin;
    const char* counted; // lines are counted up to here
    int line = 1;
};

} // namespace vex::loader::scan
