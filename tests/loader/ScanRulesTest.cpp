// Number values of the scanners: the same as atol and atof, on every shape the token rules allow.
#include "loader/ScanRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

using namespace vex::loader::scan;

namespace {

double real(const std::string& text) { return realValue(numberShape(text.data(), text.data() + text.size()), text); }
long integer(const std::string& text) { return integerValue(numberShape(text.data(), text.data() + text.size()), text); }

TEST(ScanRulesTest, RealValuesEqualAtofBitForBit) {
    const char* const fixed[] = {"0",      "-0",     "96.",    "-2.",     "0.1",        "0.3",      "96.078431",
                                 "1.5",    "-0.25",  "007.50", "123456789012345.6", "0.000000000000000000000001",
                                 "1234567890123456789012345678901234567890.5", "9007199254740993", "0.1000000000000000055511151231257827",
                                 "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368.0"};
    for (const char* text : fixed) {
        SCOPED_TRACE(text);
        EXPECT_EQ(real(text), std::atof(text));
        EXPECT_EQ(std::signbit(real(text)), std::signbit(std::atof(text)));
    }
    // Random numbers of the token shapes: up to 25 digits before and after the dot.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> length(0, 25), digit(0, 9), coin(0, 1);
    for (int i = 0; i < 20000; ++i) {
        std::string text = coin(random) ? "-" : "";
        const int whole = 1 + length(random) % 18, fraction = length(random);
        for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + digit(random));
        if (coin(random)) {
            text += '.';
            for (int k = 0; k < fraction; ++k) text += static_cast<char>('0' + digit(random));
        }
        ASSERT_EQ(real(text), std::atof(text.c_str())) << text;
    }
}

TEST(ScanRulesTest, IntegerValuesEqualAtolAndSaturate) {
    for (const char* text : {"0", "-0", "42", "-17", "000123", "999999999999999999", "9223372036854775807",
                             "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
                             "123456789012345678901234567890"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(integer(text), std::strtol(text, nullptr, 10));
    }
}

} // namespace
