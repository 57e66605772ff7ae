// The OBJ reader on its own: tokens, statements, faces, corner forms, errors, as handed to a sink that
// records them. (What the game's model builder makes of them is ModelBuilderTest's.)
#include "loader/ObjLexer.h"
#include "loader/ObjParser.h"
#include "loader/ObjSink.h"
#include "support/ExactMessage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using vex::loader::FaceCorner;
using vex::loader::ObjLexer;
using vex::loader::ObjParser;
using vex::loader::ObjToken;

namespace {

const char* tokenName(ObjToken token) {
    static const char* const names[] = {"End", "usemtl", "mtllib", "MTLEXT", "vt", "vn", "vp", "on", "off",
                                        "f",   "v",      "g",      "s",      "o",  "/",  "INT", "FLOAT", "STRING"};
    return names[static_cast<int>(token)];
}

// "KIND:text" for every token up to the end.
std::string scanAll(const std::string& text) {
    ObjLexer lexer(text);
    std::string out;
    for (ObjToken token = lexer.next(); token != ObjToken::End; token = lexer.next())
        out += std::string(out.empty() ? "" : " ") + tokenName(token) + ":" + std::string(lexer.text());
    return out;
}

// Every statement the parser hands on, in file order, e.g. "v(1,2,3) usemtl a c(1/0/0) c(2/0/0) c(3/0/0)".
class RecordingObjSink : public vex::loader::ObjSink {
public:
    void vertex(const glm::vec3& p) override { next() << "v(" << p.x << "," << p.y << "," << p.z << ")"; }
    void textureVertex(const glm::vec2& uv) override { next() << "vt(" << uv.x << "," << uv.y << ")"; }
    void normal(const glm::vec3& n) override { next() << "vn(" << n.x << "," << n.y << "," << n.z << ")"; }
    void triangle(const FaceCorner& a, const FaceCorner& b, const FaceCorner& c) override {
        for (const FaceCorner& corner : {a, b, c})
            next() << "c(" << corner.vertex << "/" << corner.textureVertex << "/" << corner.normal << ")";
    }
    void materialLibrary(const std::string& name) override { next() << "mtllib " << name; }
    void useMaterial(const std::string& name) override { next() << "usemtl " << name; }
    void group() override { next() << "g"; }

    std::string said() const { return out.str(); }

private:
    std::ostream& next() { return out << (out.tellp() > 0 ? " " : ""); }
    std::ostringstream out;
};

struct ParseRun {
    bool complete;
    std::string said;
    std::string errors;
};

ParseRun parseObj(const std::string& text) {
    RecordingObjSink sink;
    ParseRun result;
    testing::internal::CaptureStderr();
    result.complete = ObjParser(text, "./models/test.obj", sink).parse() == vex::loader::kParsed;
    result.said = sink.said();
    result.errors = testing::internal::GetCapturedStderr();
    return result;
}

// The lines of a syntax error at that line, unexpected what.
std::string syntaxError(int line, const std::string& found) {
    return "Syntax error\n[ERROR]     ./models/test.obj:" + std::to_string(line) + ": unexpected " + found + "\n";
}

struct TokenCase {
    const char* name;
    const char* input;
    const char* tokens;
};

TEST(ObjLexerTest, LongestMatchThenEarlierRule) {
    const TokenCase cases[] = {
        {"keywords", "usemtl mtllib vt vn vp on off f v g s o", "usemtl:usemtl mtllib:mtllib vt:vt vn:vn vp:vp on:on off:off f:f v:v g:g s:s o:o"},
        {"keyword glued to a name byte is a name", "vt2 face usemtl_a offx", "STRING:vt2 STRING:face STRING:usemtl_a STRING:offx"},
        {"keywords are case-sensitive", "V F Usemtl", "STRING:V STRING:F STRING:Usemtl"},
        {"integers", "12 -3 007", "INT:12 INT:-3 INT:007"},
        {"floats", "1.5 -0.25 96. 0.", "FLOAT:1.5 FLOAT:-0.25 FLOAT:96. FLOAT:0."},
        {"no exponent: the rest is a name", "1e5 1.5e3", "STRING:1e5 FLOAT:1.5 STRING:e3"},
        {"a lone or doubled minus is a name", "- --5 -x", "STRING:- STRING:--5 STRING:-x"},
        {"name bytes", "a(b)~_-9", "STRING:a(b)~_-9"},
        {"library extension", "lib.mtl .mtlx", "STRING:lib MTLEXT:.mtl MTLEXT:.mtl STRING:x"},
        {"corner slashes", "1/2/3 4//6", "INT:1 /:/ INT:2 /:/ INT:3 INT:4 /:/ /:/ INT:6"},
        {"comments run through their line end", "v # 1 2 3\nf", "v:v f:f"},
        {"a comment may end at an end marker", "v #tail<<eof>", "v:v"},
        {"the last end marker of a line ends the comment", "#a<<eof>b<<eof>g", "g:g"},
        {"carriage returns and tabs are white space", "v\r\n\t1\r\n", "v:v INT:1"},
        {"empty input", "", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(scanAll(row.input), row.tokens);
    }
}

struct UnmatchedCase {
    const char* name;
    const char* input;
    const char* message;
};

class ObjUnmatchedByteTest : public testing::TestWithParam<UnmatchedCase> {};

TEST_P(ObjUnmatchedByteTest, EndsTheProcessWithExitCodeOne) {
    const UnmatchedCase& row = GetParam();
    RecordingObjSink sink;
    EXPECT_EXIT(ObjParser(row.input, "./models/test.obj", sink).parse(), testing::ExitedWithCode(1),
                vex::testing::exactMessage(row.message));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, ObjUnmatchedByteTest,
    testing::Values(UnmatchedCase{"dot_in_name", "usemtl Material.001\n",
                                  "[ERROR]     ./models/test.obj:1: unmatched character '.'\nERROR  unmatched '.'.\n"},
                    UnmatchedCase{"plus_sign", "v +1 2 3\n",
                                  "[ERROR]     ./models/test.obj:1: unmatched character '+'\nERROR  unmatched '+'.\n"},
                    UnmatchedCase{"final_comment_without_line_end", "v 1 2 3\n# last",
                                  "[ERROR]     ./models/test.obj:2: unmatched character '#'\nERROR  unmatched '#'.\n"},
                    UnmatchedCase{"byte_order_mark_after_the_start", "v 1 2 3\n\xEF\xBB\xBFv 1 2 3\n",
                                  "[ERROR]     ./models/test.obj:2: unmatched character '\\xEF'\nERROR  unmatched '\xEF'.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjLexerTest, HandlerThatReturnsEndsTheScan) {
    std::vector<unsigned char> seen;
    ObjLexer lexer("v 1\n + 2", [&](unsigned char byte, int line) {
        seen.push_back(byte);
        EXPECT_EQ(line, 2);
    });
    EXPECT_EQ(lexer.next(), ObjToken::V);
    EXPECT_EQ(lexer.next(), ObjToken::Integer);
    EXPECT_EQ(lexer.next(), ObjToken::End);
    EXPECT_EQ(lexer.next(), ObjToken::End);
    EXPECT_EQ(seen, std::vector<unsigned char>{'+'});
}

struct StatementCase {
    const char* name;
    const char* input;
    const char* said;
    bool complete;
    std::string errors;
};

TEST(ObjParserTest, Statements) {
    const StatementCase cases[] = {
        {"empty file: nothing, no message", "", "", true, ""},
        {"vertex drops w", "v 1 2 3 1", "v(1,2,3)", true, ""},
        {"texture vertex drops its third number", "vt 0.5 0.25 0", "vt(0.5,0.25)", true, ""},
        {"normal", "vn 0 0 -1", "vn(0,0,-1)", true, ""},
        {"parameter vertex is dropped", "vp 1 2 3", "", true, ""},
        {"statements run over lines", "v 1\n2\n\n3 v 4 5 6", "v(1,2,3) v(4,5,6)", true, ""},
        {"objects and smoothing groups change nothing", "s off s on s 1 o thing", "", true, ""},
        {"a group", "g body", "g", true, ""},
        {"a group with two names", "g a b", "g", false, syntaxError(1, "'b'")},
        {"smoothing group with a float", "s 1.5", "", false, syntaxError(1, "'1.5'")},
        {"vertex with five numbers keeps the first four", "v 1 2 3 4 5", "v(1,2,3)", false, syntaxError(1, "'5'")},
        {"vertex with two numbers", "v 1 2\nf", "", false, syntaxError(2, "'f'")},
        {"float index", "v 0 0 0 v 1 0 0 v 0 1 0 f 1.0 2 3", "v(0,0,0) v(1,0,0) v(0,1,0)", false, syntaxError(1, "'1.0'")},
        {"corner with a dangling slash", "v 0 0 0 f 1/1/ v", "v(0,0,0)", false, syntaxError(1, "'v'")},
        {"comment on the last line with its line end", "v 1 2 3 # corner\n", "v(1,2,3)", true, ""},
        {"libraries and material switches in file order",
         "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\nusemtl b\nusemtl c\ng side\nf 3 2 1\n",
         "mtllib lib v(0,0,0) v(1,0,0) v(0,1,0) usemtl a c(1/0/0) c(2/0/0) c(3/0/0) usemtl b usemtl c g c(3/0/0) c(2/0/0) c(1/0/0)",
         true, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ParseRun result = parseObj(row.input);
        EXPECT_EQ(result.said, row.said);
        EXPECT_EQ(result.complete, row.complete);
        EXPECT_EQ(result.errors, row.errors);
    }
}

TEST(ObjParserTest, FacesAndCorners) {
    const std::string five = "v 0 0 0 v 1 0 0 v 1 1 0 v 0 1 0 v 0 2 0\n";
    const std::string lists = "v 0 0 0 v 1 0 0 v 0 1 0\nvt 0 0 vt 1 0 vt 0 1\nvn 0 0 1 vn 0 0 1 vn 0 0 1\n";
    const std::string listed = "v(0,0,0) v(1,0,0) v(0,1,0) vt(0,0) vt(1,0) vt(0,1) vn(0,0,1) vn(0,0,1) vn(0,0,1) ";
    const struct {
        const char* name;
        std::string input;
        std::string said;
        std::string errors;
    } cases[] = {
        {"pentagon is a fan around its first corner", five + "f 1 2 3 4 5",
         "v(0,0,0) v(1,0,0) v(1,1,0) v(0,1,0) v(0,2,0) c(1/0/0) c(2/0/0) c(3/0/0) c(1/0/0) c(3/0/0) c(4/0/0) "
         "c(1/0/0) c(4/0/0) c(5/0/0)",
         ""},
        {"vertex/texture/normal", lists + "f 1/2/3 2/3/1 3/1/2", listed + "c(1/2/3) c(2/3/1) c(3/1/2)", ""},
        {"vertex//normal", lists + "f 1//3 2//1 3//2", listed + "c(1/0/3) c(2/0/1) c(3/0/2)", ""},
        {"vertex/texture", lists + "f 1/1 2/2 3/3", listed + "c(1/1/0) c(2/2/0) c(3/3/0)", ""},
        {"negative indices count back from the lists read so far", lists + "f -3/-1/-2 -2/-2/-2 -1/-3/-1",
         listed + "c(1/3/2) c(2/2/2) c(3/1/3)", ""},
        {"a face of two corners is dropped", lists + "f 1 2\nf 1 2 3", listed + "c(1/0/0) c(2/0/0) c(3/0/0)",
         "[ERROR]     ./models/test.obj:4: face with 2 corners dropped\n"},
        {"a face of one corner is dropped", lists + "f 3", listed.substr(0, listed.size() - 1),
         "[ERROR]     ./models/test.obj:4: face with 1 corners dropped\n"},
        {"an index past the list drops the face", lists + "f 1 2 4\nf 1/1/1 2/4/1 3/1/1", listed.substr(0, listed.size() - 1),
         "[ERROR]     ./models/test.obj:4: face with an index out of range dropped\n"
         "[ERROR]     ./models/test.obj:5: face with an index out of range dropped\n"},
        {"index zero drops the face", lists + "f 0 1 2", listed.substr(0, listed.size() - 1),
         "[ERROR]     ./models/test.obj:4: face with an index out of range dropped\n"},
        {"a negative index before the list start drops the face", lists + "f -4 1 2", listed.substr(0, listed.size() - 1),
         "[ERROR]     ./models/test.obj:4: face with an index out of range dropped\n"},
        {"a face before any vertex is dropped", "f 1 2 3", "",
         "[ERROR]     ./models/test.obj:1: face with an index out of range dropped\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ParseRun result = parseObj(row.input);
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.said, row.said);
        EXPECT_EQ(result.errors, row.errors);
    }
}

TEST(ObjParserTest, LibraryStatementTakesExactlyOneLibrary) {
    ParseRun result = parseObj("mtllib a.mtl b.mtl\n");
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.said, "mtllib a");
    EXPECT_EQ(result.errors, syntaxError(1, "'b'"));
    EXPECT_EQ(parseObj("mtllib a\n").errors, syntaxError(2, "end of file"));
}

TEST(ObjParserTest, LongRunsOfCommentsAndBlankLines) {
    std::string text;
    for (int i = 0; i < 300000; ++i) text += "# comment\n\n";
    ParseRun result = parseObj(text + "v 1 2 3\n");
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.said, "v(1,2,3)");
}

TEST(ObjParserTest, CarriageReturnLineEndsReadLikeLineFeeds) {
    const std::string lf = "# cube corner\nmtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nusemtl a\nf 1//1 2//1 3//1\n";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ParseRun fromLf = parseObj(lf), fromCrlf = parseObj(crlf), withMark = parseObj("\xEF\xBB\xBF" + crlf);
    for (const ParseRun* run : {&fromCrlf, &withMark}) {
        EXPECT_TRUE(run->complete);
        EXPECT_EQ(run->said, fromLf.said);
        EXPECT_EQ(run->errors, "");
    }
}

} // namespace
