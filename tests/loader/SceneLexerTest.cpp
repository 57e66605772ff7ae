// The level scanner: token table, longest match, values, comments and unmatched characters.
#include "loader/SceneLexer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using vex::loader::SceneLexer;
using vex::loader::SceneToken;

namespace {

// Tokens of a text, with values: "Name:a-b", "Integer:12", "Float:-1.5".
std::vector<std::string> scan(const std::string& text) {
    SceneLexer lexer(text, "test.scene");
    std::vector<std::string> tokens;
    for (SceneToken token = lexer.lex(); token != SceneToken::End; token = lexer.lex()) {
        std::ostringstream item;
        switch (token) {
        case SceneToken::Name: item << "Name:" << lexer.name(); break;
        case SceneToken::Integer: item << "Integer:" << lexer.integer(); break;
        case SceneToken::Float: item << "Float:" << lexer.real(); break;
        default: item << vex::loader::describe(token);
        }
        tokens.push_back(item.str());
    }
    return tokens;
}

struct ScanCase {
    const char* name;
    const char* text;
    std::vector<std::string> tokens;
};

TEST(SceneLexerTest, TokensOfTheTable) {
    const std::vector<ScanCase> cases = {
        {"three separators are one token", ", ; :", {"separator", "separator", "separator"}},
        {"brackets", "( ) { } [ ] .", {"'('", "')'", "'{'", "'}'", "'['", "']'", "'.'"}},
        {"camera spellings", "camera cam", {"camera", "camera"}},
        {"mesh and to short forms", "m mesh t to", {"mesh", "mesh", "to", "to"}},
        {"transform spellings", "tf transform", {"tf", "tf"}},
        {"light spellings", "dlight dirlight directionallight plight pointlight",
         {"dlight", "dlight", "dlight", "plight", "plight"}},
        {"collision keywords", "gcollision dcollision ecollision pcollision icollision acollision",
         {"gcollision", "dcollision", "ecollision", "pcollision", "icollision", "acollision"}},
        {"other keywords", "actor eatable skybox perspective group npc front",
         {"actor", "eatable", "skybox", "perspective", "group", "npc", "front"}},
        {"keywords are case-sensitive", "Mesh CAM", {"Name:Mesh", "Name:CAM"}},
        {"a longer run is a name", "meshy tt cams", {"Name:meshy", "Name:tt", "Name:cams"}},
        {"names with digits, dash and underscore", "2d - a-b_c", {"Name:2d", "Name:-", "Name:a-b_c"}},
        {"integer", "12", {"Integer:12"}},
        {"negative integer", "-7", {"Integer:-7"}},
        {"float without fraction", "1.", {"Float:1"}},
        {"negative float", "-1.5", {"Float:-1.5"}},
        {"leading dot is a dot", ".5", {"'.'", "Integer:5"}},
        {"no exponent", "1.5e3", {"Float:1.5", "Name:e3"}},
        {"digits with letters are a name", "15e3", {"Name:15e3"}},
        {"digits with dash are a name", "1-2", {"Name:1-2"}},
        {"separated negative", "[1,-2,3]", {"'['", "Integer:1", "separator", "Integer:-2", "separator", "Integer:3", "']'"}},
        {"sound declaration", "(eat.wav,eating)", {"'('", "Name:eat", "'.'", "Name:wav", "separator", "Name:eating", "')'"}},
        {"comment to end of line", "cam # m t (\nmesh", {"camera", "mesh"}},
        {"comment at end of file", "cam # no line feed", {"camera"}},
        {"tabs and line feeds", "\tcam\n\n\tm\n", {"camera", "mesh"}},
        {"empty", "", {}},
    };
    for (const ScanCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(scan(row.text), row.tokens);
    }
}

TEST(SceneLexerTest, CountsLinesForDiagnostics) {
    SceneLexer lexer("cam\n# note\n\n  m", "lines.scene");
    EXPECT_EQ(lexer.lex(), SceneToken::Camera);
    EXPECT_EQ(lexer.line(), 1);
    EXPECT_EQ(lexer.lex(), SceneToken::Mesh);
    EXPECT_EQ(lexer.line(), 4);
    EXPECT_EQ(lexer.source(), "lines.scene");
}

struct UnmatchedCase {
    const char* name;
    std::string text;
    std::string message;
};

// Windows line ends and a leading byte-order mark scan as the same tokens on the same lines as plain text.
TEST(SceneLexerTest, CarriageReturnLineEndsAndAByteOrderMarkReadLikePlainText) {
    const std::string plain = "# level\ncam(\n  mesh(a) # note\n  [1,2,3])\n";
    std::string crlf;
    for (char c : plain) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    auto scan = [](const std::string& text) {
        SceneLexer lexer(text, "level.scene");
        std::vector<std::pair<SceneToken, int>> tokens;
        for (SceneToken token = lexer.lex(); token != SceneToken::End; token = lexer.lex())
            tokens.emplace_back(token, lexer.line());
        return tokens;
    };
    const auto expected = scan(plain);
    ASSERT_EQ(expected.size(), 14u);
    EXPECT_EQ(scan(crlf), expected);
    EXPECT_EQ(scan("\xEF\xBB\xBF" + plain), expected);
    EXPECT_EQ(scan("\xEF\xBB\xBF" + crlf), expected);
}

class SceneLexerUnmatchedTest : public ::testing::TestWithParam<UnmatchedCase> {};

TEST_P(SceneLexerUnmatchedTest, EndsTheProcessWithTheScannerCode) {
    const UnmatchedCase& row = GetParam();
    EXPECT_EXIT(
        {
            SceneLexer lexer(row.text, "bad.scene");
            while (lexer.lex() != SceneToken::End) {}
        },
        ::testing::ExitedWithCode(1), ::testing::Eq(row.message));
}

INSTANTIATE_TEST_SUITE_P(
    Characters, SceneLexerUnmatchedTest,
    ::testing::Values(
        UnmatchedCase{"carriage_return_alone", "cam\r m",
                      "[ERROR]     bad.scene:1: unmatched character '\\x0D'\nERROR  unmatched '\r'.\n"},
        UnmatchedCase{"quote", "m(\"x\")", "[ERROR]     bad.scene:1: unmatched character '\"'\nERROR  unmatched '\"'.\n"},
        UnmatchedCase{"slash", "cam\r\n\r\n / m",
                      "[ERROR]     bad.scene:3: unmatched character '/'\nERROR  unmatched '/'.\n"},
        UnmatchedCase{"equals", "a=b", "[ERROR]     bad.scene:1: unmatched character '='\nERROR  unmatched '='.\n"},
        UnmatchedCase{"plus", "+1", "[ERROR]     bad.scene:1: unmatched character '+'\nERROR  unmatched '+'.\n"},
        UnmatchedCase{"byte_order_mark_not_first", "cam\n\xEF\xBB\xBF",
                      "[ERROR]     bad.scene:2: unmatched character '\\xEF'\nERROR  unmatched '\xEF'.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
