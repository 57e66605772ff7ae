// Materials on a real context: uniform lookups of setShader and what bind leaves on the GL state.
#include "core/GameManager.h"
#include "loader/MaterialLoader.h"
#include "scenegraph/SGFBO.h"
#include "scenegraph/SGMaterial.h"
#include "scenegraph/ShaderLoader.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <cmath>
#include <memory>

using vex::scenegraph::SGMaterial;

namespace {

const char* const kVertex = R"(#version 330 compatibility
layout(location = 0) in vec3 vertex;
void main() { gl_Position = vec4(vertex, 1.0); }
)";

// A fragment program that uses the named uniforms (all but the samplers are vec3 or float).
std::string fragment(const std::string& declarations, const std::string& use) {
    return "#version 330 compatibility\n" + declarations + "out vec4 FragColor;\nvoid main() { FragColor = " + use + "; }\n";
}

const std::string kFull = fragment(
    "uniform sampler2D KdMap; uniform sampler2D KaMap; uniform sampler2D KsMap; uniform sampler2D bumpMap;\n"
    "uniform sampler1D CartoonMap; uniform sampler2D shadowMap; uniform mat4 MTS;\n"
    "uniform vec3 Kd; uniform vec3 Ka; uniform vec3 Ks; uniform vec3 Tf;\n"
    "uniform float D; uniform float Ns; uniform float Ni; uniform float Sharpness; uniform float highlightCosine;\n"
    "uniform vec3 bandLimits; uniform vec4 bandLevels;\n",
    "texture(KdMap, vec2(0)) + texture(KaMap, vec2(0)) + texture(KsMap, vec2(0)) + texture(bumpMap, vec2(0))"
    " + texture(CartoonMap, 0.5) + texture(shadowMap, vec2(0)) + MTS[0]"
    " + vec4(Kd + Ka + Ks + Tf + bandLimits, D + Ns + Ni + Sharpness + highlightCosine) + bandLevels");
const std::string kTextureMap = fragment("uniform sampler2D textureMap;\n", "texture(textureMap, vec2(0))");
const std::string kColourOnly = fragment("uniform vec3 Kd;\n", "vec4(Kd, 1.0)");

void writeImage(const std::string& path) {
    FIBITMAP* image = FreeImage_Allocate(4, 2, 24);
    RGBQUAD grey{128, 128, 128, 0};
    for (unsigned x = 0; x < 4; ++x)
        for (unsigned y = 0; y < 2; ++y) FreeImage_SetPixelColor(image, x, y, &grey);
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, image, path.c_str(), 0)) << path;
    FreeImage_Unload(image);
}

class SGMaterialGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        work = std::make_unique<vex::testing::ScopedWorkDir>();
        for (const char* name : {"full", "texmap", "colour"}) work->write(std::string("shader/") + name + ".vertex", kVertex);
        work->write("shader/full.fragment", kFull);
        work->write("shader/texmap.fragment", kTextureMap);
        work->write("shader/colour.fragment", kColourOnly);
        work->write("models/lib.mtl",
                    "newmtl full\nKd 0.5 0.25 1\nKa 0.1 0.2 0.3\nd 0.75\nNs 12\nmap_Kd wood.png\nmap_Ka wood.png\n"
                    "map_Ks wood.png\nbump wood.png\nshader(full)\n"
                    "newmtl texmap\nmap_Kd wood.png\nshader(texmap)\nnewmtl colour\nshader(colour)\n"
                    "newmtl dull\nshader(full)\n");
        std::filesystem::create_directories("images");
        writeImage("images/wood.png");
        writeImage("images/cartoon.png");
    }

    static int integer(GLenum name) {
        int value = 0;
        glGetIntegerv(name, &value);
        return value;
    }

    static int boundOnUnit(int unit, GLenum binding) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        return integer(binding);
    }

    std::unique_ptr<vex::testing::ScopedWorkDir> work;
};

TEST_F(SGMaterialGLTest, SetShaderFindsTheUniformsOfTheProgram) {
    auto& loader = vex::loader::MaterialLoader::instance();
    loader.load("lib");
    const SGMaterial* full = loader.getMaterial("full");
    const SGMaterial* texmap = loader.getMaterial("texmap");
    const SGMaterial* colour = loader.getMaterial("colour");
    ASSERT_TRUE(full && texmap && colour);
    EXPECT_EQ(full->kdMapLocation, glGetUniformLocation(full->program, "KdMap"));
    EXPECT_NE(full->kdMapLocation, -1);
    EXPECT_NE(full->cartoonMap, 0u);
    for (int location : {full->kaMapLocation, full->ksMapLocation, full->bumpMapLocation, full->shadowMapLocation,
                         full->kdLocation, full->dLocation, full->shadowMatrixLocation, full->cartoonMapLocation,
                         full->highlightCosineLocation, full->bandLimitsLocation, full->bandLevelsLocation})
        EXPECT_NE(location, -1);
    // No "KdMap": the diffuse texture goes to "textureMap".
    EXPECT_EQ(texmap->kdMapLocation, glGetUniformLocation(texmap->program, "textureMap"));
    EXPECT_NE(texmap->kdMapLocation, -1);
    // No "CartoonMap": no ramp is loaded.
    EXPECT_EQ(colour->cartoonMapLocation, -1);
    EXPECT_EQ(colour->cartoonMap, 0u);
    EXPECT_EQ(colour->kdMapLocation, -1);
    EXPECT_EQ(colour->modelLocation, -1);
}

TEST_F(SGMaterialGLTest, BindSetsTexturesUnitsAndValues) {
    auto& loader = vex::loader::MaterialLoader::instance();
    loader.load("lib");
    SGMaterial* full = loader.getMaterial("full");
    ASSERT_NE(full, nullptr);
    full->bind();
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<int>(full->program));
    EXPECT_EQ(vex::game::GameManager::instance().currentProgram, full->program);
    const struct {
        int location;
        int unit;
        GLenum binding;
        unsigned texture;
    } samplers[] = {{full->kdMapLocation, 0, GL_TEXTURE_BINDING_2D, full->kdMap},
                    {full->kaMapLocation, 1, GL_TEXTURE_BINDING_2D, full->kaMap},
                    {full->ksMapLocation, 2, GL_TEXTURE_BINDING_2D, full->ksMap},
                    {full->bumpMapLocation, 3, GL_TEXTURE_BINDING_2D, full->bumpMap},
                    {full->cartoonMapLocation, 4, GL_TEXTURE_BINDING_1D, full->cartoonMap},
                    {full->shadowMapLocation, 9, GL_TEXTURE_BINDING_2D, vex::scenegraph::SGFBO::instance().targets().shadowTexture()}};
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE9);
    for (const auto& sampler : samplers) {
        SCOPED_TRACE(sampler.unit);
        int unit = -1;
        glGetUniformiv(full->program, sampler.location, &unit);
        EXPECT_EQ(unit, sampler.unit);
        EXPECT_EQ(boundOnUnit(sampler.unit, sampler.binding), static_cast<int>(sampler.texture));
    }
    float kd[3], d = 0, bias[16];
    glGetUniformfv(full->program, full->kdLocation, kd);
    EXPECT_EQ(glm::vec3(kd[0], kd[1], kd[2]), glm::vec3(0.5f, 0.25f, 1.0f));
    glGetUniformfv(full->program, full->dLocation, &d);
    EXPECT_EQ(d, 0.75f);
    glGetUniformfv(full->program, full->shadowMatrixLocation, bias);
    const float expected[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(std::vector<float>(bias, bias + 16), std::vector<float>(expected, expected + 16));

    // The highlight's threshold: pow(cos, Ns) reaches one half at cos = 0.5^(1 / Ns); without a shininess
    // it lies above every cosine.
    SGMaterial* dull = loader.getMaterial("dull");
    ASSERT_NE(dull, nullptr);
    const struct {
        SGMaterial* material;
        float cosine;
    } highlights[] = {{full, std::exp2(-1.0f / 12.0f)}, {dull, 2.0f}};
    for (const auto& highlight : highlights) {
        highlight.material->bind();
        float cosine = 0.0f;
        glGetUniformfv(highlight.material->program, highlight.material->highlightCosineLocation, &cosine);
        EXPECT_FLOAT_EQ(cosine, highlight.cosine);
    }

    // The bands of the ramp, one grey level throughout: no band begins after the first.
    full->bind();
    float limits[3], levels[4];
    glGetUniformfv(full->program, full->bandLimitsLocation, limits);
    glGetUniformfv(full->program, full->bandLevelsLocation, levels);
    EXPECT_EQ(glm::vec3(limits[0], limits[1], limits[2]), glm::vec3(2.0f));
    EXPECT_EQ(glm::vec4(levels[0], levels[1], levels[2], levels[3]), glm::vec4(128 / 255.0f));
    glActiveTexture(GL_TEXTURE0);
}

} // namespace
