// The MTL reader without a window: tokens, statements, texture and shader requests, errors.
#include "loader/MaterialBuilder.h"
#include "loader/MaterialLexer.h"
#include "loader/MaterialParser.h"
#include "scenegraph/SGMaterial.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <vector>

using vex::loader::MaterialLexer;
using vex::loader::MaterialParser;
using vex::loader::MaterialToken;
using vex::scenegraph::SGMaterial;

namespace {

const char* tokenName(MaterialToken token) {
    static const char* const names[] = {"End", ".",  ",",  "(",  ")",  "newmtl", "map_Ka", "map_Kd", "map_Ks",
                                        "map_d", "BUMP", "shader", "Ka", "Kd", "Ks", "Ns", "Ni", "Tf",
                                        "HALO", "sharpness", "illum", "alpha", "d", "INT", "FLOAT", "STRING"};
    return names[static_cast<int>(token)];
}

std::string scanAll(const std::string& text) {
    MaterialLexer lexer(text);
    std::string out;
    for (MaterialToken token = lexer.next(); token != MaterialToken::End; token = lexer.next())
        out += std::string(out.empty() ? "" : " ") + tokenName(token) + ":" + std::string(lexer.text());
    return out;
}

// The fields that differ from a new material, e.g. "kd=1,0,0 kdMap=1".
std::string describe(const SGMaterial& m) {
    const SGMaterial fresh;
    std::ostringstream out;
    auto colour = [&](const char* name, const glm::vec3& value, const glm::vec3& initial) {
        if (value != initial) out << " " << name << "=" << value.x << "," << value.y << "," << value.z;
    };
    auto scalar = [&](const char* name, auto value, auto initial) {
        if (value != initial) out << " " << name << "=" << value;
    };
    colour("kd", m.kd, fresh.kd);
    colour("ka", m.ka, fresh.ka);
    colour("ks", m.ks, fresh.ks);
    colour("tf", m.tf, fresh.tf);
    scalar("illum", m.illum, fresh.illum);
    scalar("d", m.d, fresh.d);
    scalar("ns", m.ns, fresh.ns);
    scalar("ni", m.ni, fresh.ni);
    scalar("sharpness", m.sharpness, fresh.sharpness);
    scalar("kdMap", m.kdMap, fresh.kdMap);
    scalar("kaMap", m.kaMap, fresh.kaMap);
    scalar("ksMap", m.ksMap, fresh.ksMap);
    scalar("bumpMap", m.bumpMap, fresh.bumpMap);
    scalar("program", m.program, fresh.program);
    return out.str();
}

// The game's material builder with materials of its own and the texture and shader requests recorded
// instead of loaded.
class RecordingMaterialBuilder : public vex::loader::MaterialBuilder {
public:
    std::map<std::string, std::unique_ptr<SGMaterial>> materials;
    std::vector<std::string> requests;

protected:
    SGMaterial* makeMaterial(const std::string& name) override {
        auto& entry = materials[name];
        entry = std::make_unique<SGMaterial>();
        return entry.get();
    }
    unsigned loadTexture(bool sourceHasAlpha, bool storeAlpha, const std::string& base,
                         const std::string& extension) override {
        requests.push_back("texture " + base + "." + extension + (sourceHasAlpha ? " alpha" : "") +
                           (storeAlpha ? " kept" : ""));
        return static_cast<unsigned>(requests.size());
    }
    void applyProgram(SGMaterial& material, const std::string& vertex, const std::string& fragment,
                      const std::string& geometry) override {
        requests.push_back("shader " + vertex + "|" + fragment + "|" + geometry);
        material.program = static_cast<unsigned>(40 + requests.size());
    }
};

// The lines of a syntax error at that line, unexpected what.
std::string syntaxError(int line, const std::string& found) {
    return "Syntax error\n[ERROR]     ./models/test.mtl:" + std::to_string(line) + ": unexpected " + found + "\n";
}

struct MaterialRun {
    RecordingMaterialBuilder builder;
    const std::map<std::string, std::unique_ptr<SGMaterial>>& materials = builder.materials;
    const std::vector<std::string>& requests = builder.requests;
    bool complete = false;
    std::string errors;

    explicit MaterialRun(const std::string& text) {
        testing::internal::CaptureStderr();
        complete = MaterialParser(text, "./models/test.mtl", builder).parse() == vex::loader::kParsed;
        errors = testing::internal::GetCapturedStderr();
    }

    // "name:fields;" for every material in name order.
    std::string table() const {
        std::string out;
        for (const auto& [name, material] : materials) out += name + ":" + describe(*material) + ";";
        return out;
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
    EXPECT_EQ(scanAll("tex/wood\\a:b+3\r\n"), "STRING:tex STRING:wood STRING:a STRING:b INT:3");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR  unmatched '/'. Continuing...\nERROR  unmatched '\\'. Continuing...\n"
              "ERROR  unmatched ':'. Continuing...\nERROR  unmatched '+'. Continuing...\n"
              "ERROR  unmatched '\r'. Continuing...\n");
}

struct StatementCase {
    const char* name;
    const char* input;
    const char* table;
    std::vector<std::string> requests;
    bool complete;
    std::string errors;
};

TEST(MaterialParserTest, Statements) {
    const StatementCase cases[] = {
        {"diffuse colour, every other field at its default", "newmtl red\nKd 1 0 0\n", "red: kd=1,0,0;", {}, true, ""},
        {"line ends do not end statements", "newmtl red\nKd 1 0\n0\n", "red: kd=1,0,0;", {}, true, ""},
        {"a fourth colour number is an error after the colour", "newmtl red Kd 1 0 0 5", "red: kd=1,0,0;", {}, false,
         syntaxError(1, "'5'")},
        {"all colours", "newmtl m Ka 0.1 0.2 0.3 Ks 0 0 1 Tf 1 0 1", "m: ka=0.1,0.2,0.3 ks=0,0,1 tf=1,0,1;", {}, true, ""},
        {"values", "newmtl m Ns 96.078431 Ni 1 sharpness 60 d 0.5", "m: d=0.5 ns=96.0784 ni=1 sharpness=60;", {}, true, ""},
        {"operands 96, -2. and 96.", "newmtl m Ns 96 Ni -2. sharpness 96.", "m: ns=96 ni=-2 sharpness=96;", {}, true, ""},
        {"no leading dot", "newmtl m Ns .5", "m:;", {}, false, syntaxError(1, "'.'")},
        {"no exponent", "newmtl m Ns 1e3", "m:;", {}, false, syntaxError(1, "'1e3'")},
        {"no leading plus", "newmtl m Ns +3", "m: ns=3;", {}, true, "ERROR  unmatched '+'. Continuing...\n"},
        {"dissolve with halo", "newmtl m d -halo 0.25", "m: d=0.25;", {}, true, ""},
        {"illumination model", "newmtl m illum 2", "m: illum=2;", {}, true, ""},
        {"illumination model as float", "newmtl m\nillum 2.0", "m:;", {}, false, syntaxError(2, "'2.0'")},
        {"diffuse texture", "newmtl m map_Kd wood.png", "m: kdMap=1;", {"texture wood.png"}, true, ""},
        {"texture read with alpha", "newmtl m map_Ka alpha sky.png", "m: kaMap=1;", {"texture sky.png alpha"}, true, ""},
        {"texture kept with alpha", "newmtl m map_Kd alpha alpha leaf.tga", "m: kdMap=1;", {"texture leaf.tga alpha kept"},
         true, ""},
        {"three alphas", "newmtl m map_Kd alpha alpha alpha leaf.tga", "m:;", {}, false, syntaxError(1, "'alpha'")},
        {"texture with a folder", "newmtl m map_Kd tex/wood.png", "m:;", {}, false,
         "ERROR  unmatched '/'. Continuing...\n" + syntaxError(1, "'wood'")},
        {"later map replaces the earlier", "newmtl m map_Ks a.png map_Ks b.png", "m: ksMap=2;",
         {"texture a.png", "texture b.png"}, true, ""},
        {"dissolve map loads nothing", "newmtl m map_d alpha mask.png", "m:;", {}, true, ""},
        {"bump and map_bump set the same map", "newmtl a bump n.png newmtl b map_bump n.png", "a: bumpMap=1;b: bumpMap=2;",
         {"texture n.png", "texture n.png"}, true, ""},
        {"shader with one name", "newmtl m shader ( toon )", "m: program=41;", {"shader toon|toon|"}, true, ""},
        {"shader with two names", "newmtl m shader(a,b)", "m: program=41;", {"shader a|b|"}, true, ""},
        {"shader with three names", "newmtl m shader ( a , b , c )", "m: program=41;", {"shader a|b|c"}, true, ""},
        {"shader with four names", "newmtl m shader(a,b,c,d)", "m:;", {}, false, syntaxError(1, "','")},
        {"a later shader replaces the program", "newmtl m shader(a) shader(b)", "m: program=42;",
         {"shader a|a|", "shader b|b|"}, true, ""},
        {"a second newmtl of a name replaces the entry", "newmtl a Kd 1 0 0 newmtl a Kd 0 1 0", "a: kd=0,1,0;", {}, true, ""},
        {"statements before the first newmtl are ignored", "Kd 1 0 0 map_Kd w.png shader(t) newmtl a", "a:;", {}, true, ""},
        {"a material name must be a name", "newmtl Kd", "", {}, false, syntaxError(1, "'Kd'")},
        {"empty library", "", "", {}, false, syntaxError(1, "end of file")},
        {"only comments and blanks", "# nothing\n\n", "", {}, false, syntaxError(3, "end of file")},
        {"materials are ordered by name", "newmtl b newmtl a newmtl B", "B:;a:;b:;", {}, true, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        MaterialRun run(row.input);
        EXPECT_EQ(run.table(), row.table);
        EXPECT_EQ(run.requests, row.requests);
        EXPECT_EQ(run.complete, row.complete);
        EXPECT_EQ(run.errors, row.errors);
    }
}

TEST(MaterialParserTest, CarriageReturnLineEndsGiveTheSameMaterials) {
    const std::string lf = "# toon\nnewmtl skin\nKd 0.9 0.6 0.3\nmap_Kd skin.png\nshader(toon)\nnewmtl eye\nKd 0 0 0\n";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    MaterialRun fromLf(lf), fromCrlf(crlf);
    EXPECT_TRUE(fromCrlf.complete);
    EXPECT_EQ(fromCrlf.table(), fromLf.table());
    EXPECT_EQ(fromCrlf.requests, fromLf.requests);
    // One line per line end, except the comment's: the comment takes its carriage return along.
    std::string perLine;
    for (int line = 0; line < 6; ++line) perLine += "ERROR  unmatched '\r'. Continuing...\n";
    EXPECT_EQ(fromCrlf.errors, perLine);
}

} // namespace
