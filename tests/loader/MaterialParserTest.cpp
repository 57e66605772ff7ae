// The MTL reader on its own: tokens, statements, texture and shader requests, errors, as handed to a
// sink that records them. (What the game's material builder makes of them is MaterialBuilderTest's.)
#include "loader/MaterialLexer.h"
#include "loader/MaterialParser.h"
#include "loader/MaterialSink.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using vex::loader::MaterialLexer;
using vex::loader::MaterialParser;
using vex::loader::MaterialToken;

namespace {

const char* tokenName(MaterialToken token) {
    static const char* const names[] = {"End", ".",  ",",  "(",  ")",  "newmtl", "map_Ka", "map_Kd", "map_Ks",
                                        "map_d", "BUMP", "shader", "Ka", "Kd", "Ks", "Ns", "Ni", "Tf",
                                        "HALO", "sharpness", "illum", "alpha", "d", "INT", "FLOAT", "STRING"};
    return names[static_cast<int>(token)];
}

std::string scanAll(const std::string& text) {
    MaterialLexer lexer(text, "test.mtl");
    std::string out;
    for (MaterialToken token = lexer.next(); token != MaterialToken::End; token = lexer.next())
        out += std::string(out.empty() ? "" : " ") + tokenName(token) + ":" + std::string(lexer.text());
    return out;
}

// Every statement the parser hands on, in file order, e.g. "newmtl m kd=1,0,0 kdMap(wood.png alpha)".
class RecordingMaterialSink : public vex::loader::MaterialSink {
public:
    void newMaterial(const std::string& name) override { next() << "newmtl " << name; }
    void colour(Colour which, const glm::vec3& c) override {
        static const char* const names[] = {"ka", "kd", "ks", "tf"};
        next() << names[static_cast<int>(which)] << "=" << c.x << "," << c.y << "," << c.z;
    }
    void value(Value which, float number) override {
        static const char* const names[] = {"d", "ns", "ni", "sharpness"};
        next() << names[static_cast<int>(which)] << "=" << number;
    }
    void illum(int model) override { next() << "illum=" << model; }
    void map(Map which, bool sourceHasAlpha, bool storeAlpha, const std::string& base,
             const std::string& extension) override {
        static const char* const names[] = {"kaMap", "kdMap", "ksMap", "bumpMap"};
        next() << names[static_cast<int>(which)] << "(" << base << "." << extension << (sourceHasAlpha ? " alpha" : "")
               << (storeAlpha ? " kept" : "") << ")";
    }
    void shader(const std::string& vertex, const std::string& fragment, const std::string& geometry) override {
        next() << "shader(" << vertex << "|" << fragment << "|" << geometry << ")";
    }

    std::string said() const { return out.str(); }

private:
    std::ostream& next() { return out << (out.tellp() > 0 ? " " : ""); }
    std::ostringstream out;
};

// The lines of a syntax error at that line, unexpected what.
std::string syntaxError(int line, const std::string& found) {
    return "Syntax error\n[ERROR]     ./models/test.mtl:" + std::to_string(line) + ": unexpected " + found + "\n";
}

struct MaterialRun {
    bool complete = false;
    std::string said;
    std::string errors;

    explicit MaterialRun(const std::string& text) {
        RecordingMaterialSink sink;
        testing::internal::CaptureStderr();
        complete = MaterialParser(text, "./models/test.mtl", sink).parse() == vex::loader::kParsed;
        errors = testing::internal::GetCapturedStderr();
        said = sink.said();
    }
};

TEST(MaterialLexerTest, LongestMatchThenEarlierRule) {
    const struct {
        const char* name;
        const char* input;
        const char* tokens;
    } cases[] = {
        {"punctuation", ". , ( )", ".:. ,:, (:( ):)"},
        {"keywords", "newmtl map_Ka map_Kd map_Ks map_d shader Ka Kd Ks Ns Ni Tf illum alpha d",
         "newmtl:newmtl map_Ka:map_Ka map_Kd:map_Kd map_Ks:map_Ks map_d:map_d shader:shader Ka:Ka Kd:Kd Ks:Ks Ns:Ns "
         "Ni:Ni Tf:Tf illum:illum alpha:alpha d:d"},
        {"both bump keywords", "map_bump bump", "BUMP:map_bump BUMP:bump"},
        {"halo option", "-halo -halox", "HALO:-halo STRING:-halox"},
        {"sharpness is lower case only", "sharpness Sharpness", "sharpness:sharpness STRING:Sharpness"},
        {"keyword glued to a name byte is a name", "Kd2 dx newmtl_a", "STRING:Kd2 STRING:dx STRING:newmtl_a"},
        {"digits then letters are a name", "2sided 1e5", "STRING:2sided STRING:1e5"},
        {"numbers", "96 -2 96. -2.5 1.5e3", "INT:96 INT:-2 FLOAT:96. FLOAT:-2.5 FLOAT:1.5 STRING:e3"},
        {"no leading dot", ".5", ".:. INT:5"},
        {"texture name", "wood.png", "STRING:wood .:. STRING:png"},
        {"comment up to the line end", "Kd # red\nKs #", "Kd:Kd Ks:Ks"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(scanAll(row.input), row.tokens);
    }
}

TEST(MaterialLexerTest, UnmatchedBytesAreReportedAndSkipped) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(scanAll("tex/wood\\a:b+3\r\n\r"), "STRING:tex STRING:wood STRING:a STRING:b INT:3");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[ERROR]     test.mtl:1: unmatched character '/'\nERROR  unmatched '/'. Continuing...\n"
              "[ERROR]     test.mtl:1: unmatched character '\\'\nERROR  unmatched '\\'. Continuing...\n"
              "[ERROR]     test.mtl:1: unmatched character ':'\nERROR  unmatched ':'. Continuing...\n"
              "[ERROR]     test.mtl:1: unmatched character '+'\nERROR  unmatched '+'. Continuing...\n"
              "[ERROR]     test.mtl:2: unmatched character '\\x0D'\nERROR  unmatched '\r'. Continuing...\n");
}

TEST(MaterialParserTest, Statements) {
    const struct {
        const char* name;
        const char* input;
        const char* said;
        bool complete;
        std::string errors;
    } cases[] = {
        {"diffuse colour", "newmtl red\nKd 1 0 0\n", "newmtl red kd=1,0,0", true, ""},
        {"line ends do not end statements", "newmtl red\nKd 1 0\n0\n", "newmtl red kd=1,0,0", true, ""},
        {"a fourth colour number is an error after the colour", "newmtl red Kd 1 0 0 5", "newmtl red kd=1,0,0", false,
         syntaxError(1, "'5'")},
        {"all colours", "newmtl m Ka 0.1 0.2 0.3 Ks 0 0 1 Tf 1 0 1", "newmtl m ka=0.1,0.2,0.3 ks=0,0,1 tf=1,0,1", true, ""},
        {"values", "newmtl m Ns 96.078431 Ni 1 sharpness 60 d 0.5", "newmtl m ns=96.0784 ni=1 sharpness=60 d=0.5", true, ""},
        {"operands 96, -2. and 96.", "newmtl m Ns 96 Ni -2. sharpness 96.", "newmtl m ns=96 ni=-2 sharpness=96", true, ""},
        {"no leading dot", "newmtl m Ns .5", "newmtl m", false, syntaxError(1, "'.'")},
        {"no exponent", "newmtl m Ns 1e3", "newmtl m", false, syntaxError(1, "'1e3'")},
        {"no leading plus", "newmtl m Ns +3", "newmtl m ns=3", true,
         "[ERROR]     ./models/test.mtl:1: unmatched character '+'\nERROR  unmatched '+'. Continuing...\n"},
        {"dissolve with halo", "newmtl m d -halo 0.25", "newmtl m d=0.25", true, ""},
        {"illumination model", "newmtl m illum 2", "newmtl m illum=2", true, ""},
        {"illumination model as float", "newmtl m\nillum 2.0", "newmtl m", false, syntaxError(2, "'2.0'")},
        {"diffuse texture", "newmtl m map_Kd wood.png", "newmtl m kdMap(wood.png)", true, ""},
        {"texture read with alpha", "newmtl m map_Ka alpha sky.png", "newmtl m kaMap(sky.png alpha)", true, ""},
        {"texture kept with alpha", "newmtl m map_Kd alpha alpha leaf.tga", "newmtl m kdMap(leaf.tga alpha kept)", true, ""},
        {"specular texture", "newmtl m map_Ks shine.png", "newmtl m ksMap(shine.png)", true, ""},
        {"three alphas", "newmtl m map_Kd alpha alpha alpha leaf.tga", "newmtl m", false, syntaxError(1, "'alpha'")},
        {"texture with a folder", "newmtl m map_Kd tex/wood.png", "newmtl m", false,
         "[ERROR]     ./models/test.mtl:1: unmatched character '/'\nERROR  unmatched '/'. Continuing...\n" + syntaxError(1, "'wood'")},
        {"every map is handed on", "newmtl m map_Ks a.png map_Ks b.png", "newmtl m ksMap(a.png) ksMap(b.png)", true, ""},
        {"dissolve map is read and dropped", "newmtl m map_d alpha mask.png", "newmtl m", true, ""},
        {"bump and map_bump are the same map", "newmtl a bump n.png newmtl b map_bump n.png",
         "newmtl a bumpMap(n.png) newmtl b bumpMap(n.png)", true, ""},
        {"shader with one name", "newmtl m shader ( toon )", "newmtl m shader(toon|toon|)", true, ""},
        {"shader with two names", "newmtl m shader(a,b)", "newmtl m shader(a|b|)", true, ""},
        {"shader with three names", "newmtl m shader ( a , b , c )", "newmtl m shader(a|b|c)", true, ""},
        {"shader with four names", "newmtl m shader(a,b,c,d)", "newmtl m", false, syntaxError(1, "','")},
        {"every shader is handed on", "newmtl m shader(a) shader(b)", "newmtl m shader(a|a|) shader(b|b|)", true, ""},
        {"a name may come twice", "newmtl a Kd 1 0 0 newmtl a Kd 0 1 0", "newmtl a kd=1,0,0 newmtl a kd=0,1,0", true, ""},
        {"statements before the first newmtl are read and dropped", "Kd 1 0 0 map_Kd w.png shader(t) newmtl a", "newmtl a",
         true, ""},
        {"a material name must be a name", "newmtl Kd", "", false, syntaxError(1, "'Kd'")},
        {"empty library", "", "", false, syntaxError(1, "end of file")},
        {"only comments and blanks", "# nothing\n\n", "", false, syntaxError(3, "end of file")},
        {"materials in file order", "newmtl b newmtl a newmtl B", "newmtl b newmtl a newmtl B", true, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        MaterialRun run(row.input);
        EXPECT_EQ(run.said, row.said);
        EXPECT_EQ(run.complete, row.complete);
        EXPECT_EQ(run.errors, row.errors);
    }
}

TEST(MaterialParserTest, CarriageReturnLineEndsGiveTheSameMaterials) {
    const std::string lf = "# toon\nnewmtl skin\nKd 0.9 0.6 0.3\nmap_Kd skin.png\nshader(toon)\nnewmtl eye\nKd 0 0 0\n";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    MaterialRun fromLf(lf), fromCrlf(crlf), withMark("\xEF\xBB\xBF" + crlf);
    for (const MaterialRun* run : {&fromCrlf, &withMark}) {
        EXPECT_TRUE(run->complete);
        EXPECT_EQ(run->said, fromLf.said);
        EXPECT_EQ(run->errors, "");
    }
}

} // namespace
