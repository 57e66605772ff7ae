// Light logic without a window: registry, animation counter, world position, direction and the shadow view.
#include "scenegraph/SGDirectionalLight.h"
#include "scenegraph/SGGroup.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using vex::scenegraph::SGDirectionalLight;
using vex::scenegraph::SGGroup;
using vex::scenegraph::SGPointLight;

namespace {

glm::mat4 translation(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), {x, y, z}); }

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool finite(const glm::mat4& matrix) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(matrix[c][r])) return false;
    return true;
}

// Where a world point lands in the light's normalised device coordinates.
glm::vec3 lightNdc(SGPointLight& light, glm::vec3 point) {
    const glm::vec4 clip = *light.getLightTransformation() * glm::vec4(point, 1.0f);
    return glm::vec3(clip) / clip.w;
}

} // namespace

TEST(SGLightTest, LightsStayInTheRegistryWhileTheyExist) {
    auto point = std::make_unique<SGPointLight>();
    auto directional = std::make_unique<SGDirectionalLight>();
    auto another = std::make_unique<SGPointLight>();
    EXPECT_EQ(SGPointLight::registry(),
              (std::vector<SGPointLight*>{point.get(), directional.get(), another.get()}));
    directional.reset();
    EXPECT_EQ(SGPointLight::registry(), (std::vector<SGPointLight*>{point.get(), another.get()}));
    point.reset();
    another.reset();
    EXPECT_TRUE(SGPointLight::registry().empty());
}

TEST(SGLightTest, AnimationStepCountsTenTimesASecondThroughTwentyFive) {
    const std::pair<double, int> cases[] = {{0.0, 0}, {0.09, 0}, {0.1, 1}, {2.49, 24}, {2.5, 0},
                                            {3.25, 7}, {10.0, 0}, {12.34, 23}};
    for (auto [seconds, step] : cases) EXPECT_EQ(SGPointLight::animationStep(seconds), step) << seconds << " s";
}

TEST(SGLightTest, PointLightUnderTranslatedGroupHasWorldPosition) {
    SGGroup group;
    auto* light = new SGPointLight();
    group.addChild(light);
    light->setPosition(1, 2, 3);
    light->setColour(1, 0.5, 0.25, 1);
    group.setTransformation(translation(10, 0, 0));
    group.init();
    expectNear(light->getWorldPosition(), {11, 2, 3});
    EXPECT_EQ(light->getColour(), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(*light->getLightTransformation(), light->getProjection() * translation(-11, -2, -3));
    // Looking down from there: a point straight below is in the middle of the shadow map, one above is not.
    const glm::vec3 below = lightNdc(*light, {11, 2, -7});
    expectNear({below.x, below.y, 0.0f}, {0, 0, 0});
    EXPECT_LT(std::abs(below.z), 1.0f);
    EXPECT_GT(lightNdc(*light, {11, 2, 13}).z, 1.0f);
    group.cleanup();
}

TEST(SGLightTest, InitSetsTheShadowProjection) {
    SGPointLight light;
    EXPECT_EQ(light.getProjection(), glm::mat4(1.0f));
    light.init();
    const glm::mat4& p = light.getProjection();
    EXPECT_NEAR(p[0][0], 1.0f, 1e-5f); // 1 / tan(45°)
    EXPECT_NEAR(p[1][1], 1.0f, 1e-5f);
    EXPECT_NEAR(p[2][2], -1000.5f / 999.5f, 1e-5f);
    EXPECT_NEAR(p[3][2], -1000.0f / 999.5f, 1e-5f);
    EXPECT_EQ(p[2][3], -1.0f);
}

struct DirectionCase {
    const char* name;
    glm::mat4 parent;
    glm::dvec3 direction;
    glm::vec3 worldDirection;
};

TEST(SGLightTest, DirectionalLightLooksAgainstItsWorldDirection) {
    const DirectionCase cases[] = {
        {"slanted, top level", glm::mat4(1.0f), {1, 1, 1}, glm::normalize(glm::vec3(1, 1, 1))},
        {"straight down the z axis", glm::mat4(1.0f), {0, 0, 5}, {0, 0, 1}},
        {"straight up the z axis", glm::mat4(1.0f), {0, 0, -1}, {0, 0, -1}},
        {"along x", glm::mat4(1.0f), {2, 0, 0}, {1, 0, 0}},
        {"under a translated group", translation(10, -4, 7), {0, 0, 1}, {0, 0, 1}},
        {"under a turned group", glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0.0f, 0.0f, 1.0f}), {1, 0, 0},
         {0, 1, 0}},
    };
    for (const DirectionCase& row : cases) {
        SCOPED_TRACE(row.name);
        SGGroup group;
        auto* light = new SGDirectionalLight();
        group.addChild(light);
        light->setPosition(0, 0, 20);
        light->setDirection(row.direction);
        expectNear(light->getDirection(), glm::vec3(glm::normalize(row.direction)));
        group.setTransformation(row.parent);
        group.init();
        expectNear(light->getWorldDirection(), row.worldDirection);
        const glm::mat4& transformation = *light->getLightTransformation();
        ASSERT_TRUE(finite(transformation));
        // The point a little along -(world direction) from the light is in the middle of its shadow map.
        const glm::vec3 ahead = light->getWorldPosition() - 30.0f * light->getWorldDirection();
        const glm::vec3 ndc = lightNdc(*light, ahead);
        expectNear({ndc.x, ndc.y, 0.0f}, {0, 0, 0}, 1e-4f);
        EXPECT_LT(std::abs(ndc.z), 1.0f);
        group.cleanup();
    }
}

TEST(SGLightTest, TargetGivesTheDirectionFromTheTargetToTheLight) {
    SGDirectionalLight light;
    light.setPosition(0, 0, 10);
    light.setTarget({0, 0, 0});
    expectNear(light.getDirection(), {0, 0, 1});
    light.setPosition(3, 4, 0);
    light.setTarget({0, 0, 0});
    expectNear(light.getDirection(), {0.6f, 0.8f, 0});
}

TEST(SGLightTest, ZeroDirectionIsRefusedAndTheOldOneKept) {
    SGDirectionalLight light;
    light.setPosition(1, 2, 3);
    light.setDirection({0, 0, 2});
    testing::internal::CaptureStderr();
    light.setTarget({1, 2, 3});
    light.setDirection({0, 0, 0});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[ERROR]     Directional light: position minus target (0, 0, 0) gives no direction\n"
              "[ERROR]     Directional light: direction (0, 0, 0) gives no direction\n");
    expectNear(light.getDirection(), {0, 0, 1});
    light.init();
    light.updateTransformation();
    EXPECT_TRUE(finite(*light.getLightTransformation()));
}

TEST(SGLightTest, PrintTypeNamesTheClass) {
    SGPointLight point;
    SGDirectionalLight directional;
    vex::scenegraph::SGObject* nodes[] = {&point, &directional};
    testing::internal::CaptureStderr();
    for (auto* node : nodes) node->printType();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[DEBUG]     SG_PointLight\n[DEBUG]     SG_DirectionalLight\n");
}
