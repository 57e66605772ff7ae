// What the game's material builder makes of an MTL library: each statement sets its field of the
// current material, a later map or shader replaces the earlier.
#include "loader/MaterialBuilder.h"
#include "loader/MaterialParser.h"
#include "scenegraph/SGMaterial.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using vex::loader::MaterialParser;
using vex::scenegraph::SGMaterial;

namespace {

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

TEST(MaterialBuilderTest, StatementsFillTheCurrentMaterial) {
    const struct {
        const char* name;
        const char* input;
        const char* table; // "name:fields;" for every material in name order
        std::vector<std::string> requests;
    } cases[] = {
        {"colours", "newmtl m Ka 0.1 0.2 0.3 Kd 1 0 0 Ks 0 0 1 Tf 1 0 1",
         "m: kd=1,0,0 ka=0.1,0.2,0.3 ks=0,0,1 tf=1,0,1;", {}},
        {"values", "newmtl m Ns 96 Ni 1 sharpness 60 d 0.5 illum 2", "m: illum=2 d=0.5 ns=96 ni=1 sharpness=60;", {}},
        {"maps take the texture loaded for them",
         "newmtl m map_Ka alpha sky.png map_Kd alpha alpha leaf.tga map_Ks s.png bump n.png",
         "m: kdMap=2 kaMap=1 ksMap=3 bumpMap=4;",
         {"texture sky.png alpha", "texture leaf.tga alpha kept", "texture s.png", "texture n.png"}},
        {"a later map replaces the earlier", "newmtl m map_Ks a.png map_Ks b.png", "m: ksMap=2;",
         {"texture a.png", "texture b.png"}},
        {"a later shader replaces the program", "newmtl m shader(a) shader(b)", "m: program=42;",
         {"shader a|a|", "shader b|b|"}},
        {"statements go to the latest material", "newmtl a Kd 1 0 0 newmtl b Kd 0 1 0 newmtl a Ks 0 0 1",
         "a: ks=0,0,1;b: kd=0,1,0;", {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        RecordingMaterialBuilder builder;
        EXPECT_EQ(MaterialParser(row.input, "./models/test.mtl", builder).parse(), vex::loader::kParsed);
        std::string table;
        for (const auto& [name, material] : builder.materials) table += name + ":" + describe(*material) + ";";
        EXPECT_EQ(table, row.table);
        EXPECT_EQ(builder.requests, row.requests);
    }
}

} // namespace
