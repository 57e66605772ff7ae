// Collision models on a real context and the real physics layer: what each kind makes, how the drawn
// model follows its body, and the level-object failures.
#include "core/GameManager.h"
#include "loader/ModelLoader.h"
#include "physics/PhysicsManager.h"
#include "physics/SGCollisionModel.h"
#include "scenegraph/SGMesh.h"
#include "scenegraph/SGModel.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <memory>
#include <sstream>
#include <string>

using vex::game::PhysicsManager;
using vex::loader::ModelLoader;
using vex::scenegraph::SGCollisionModel;
using vex::scenegraph::SGMesh;

namespace {

const char* const kVertex = R"(#version 330 compatibility
layout(location = 0) in vec3 vertex;
uniform mat4 model;
void main() { gl_Position = model * vec4(vertex, 1.0); }
)";
const char* const kFragment = R"(#version 330 compatibility
out vec4 FragColor;
void main() { FragColor = vec4(1.0); }
)";

// An axis-aligned box model from (x0, y0, z0) to (x1, y1, z1), with faces facing out.
std::string boxObj(float x0, float y0, float z0, float x1, float y1, float z1) {
    std::ostringstream obj;
    obj << "mtllib lib.mtl\n";
    for (float x : {x0, x1})
        for (float y : {y0, y1})
            for (float z : {z0, z1}) obj << "v " << x << ' ' << y << ' ' << z << '\n';
    obj << "usemtl plain\n"
        << "f 1 2 4 3\nf 5 7 8 6\nf 1 5 6 2\nf 3 4 8 7\nf 1 3 7 5\nf 2 6 8 4\n";
    return obj.str();
}

glm::vec3 translationOf(const glm::mat4& m) { return glm::vec3(m[3]); }

class SGCollisionModelGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        work = std::make_unique<vex::testing::ScopedWorkDir>();
        work->write("shader/plain.vertex", kVertex);
        work->write("shader/plain.fragment", kFragment);
        work->write("models/lib.mtl", "newmtl plain\nKd 1 1 1\nshader(plain)\n");
        work->write("models/cube.obj", boxObj(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
        work->write("models/slab.obj", boxObj(-5, -2, 0, 5, 2, 2));          // 10 × 4 × 2
        work->write("models/floor.obj", boxObj(-10, -10, -1, 10, 10, 0));
        work->write("models/wide.obj", boxObj(0, 0, 0, 0.3f, 0.2f, 0.1f));
        work->write("models/sheet.obj", "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nusemtl plain\nf 1 2 3 4\n");
        work->write("models/creature.obj", boxObj(-0.05f, -0.05f, -0.1f, 0.05f, 0.05f, 0.1f));
        PhysicsManager::instance().init();
    }

    void TearDown() override {
        PhysicsManager::instance().shutdown();
        GLTest::TearDown();
    }

    // A collision model of the kind for the model, placed at the translation, as the scene loader makes it.
    SGCollisionModel* make(const std::string& model, int kind, glm::vec3 at = {0, 0, 0}) {
        SGMesh mesh(ModelLoader::instance().load(model));
        mesh.setTransformation(glm::translate(glm::mat4(1.0f), at));
        auto* made = new SGCollisionModel(&mesh, kind);
        owned.emplace_back(made);
        return made;
    }

    void stepAndUpdate(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            PhysicsManager::instance().step(1.0f / 60.0f);
            for (auto& model : owned) model->update(1.0f / 60.0f);
        }
    }

    std::unique_ptr<vex::testing::ScopedWorkDir> work;
    std::vector<std::unique_ptr<SGCollisionModel>> owned;
};

struct KindCase {
    int kind;
    int group; // of actor and shapes; -1: none
    bool drawn;
    bool controller;
};

class SGCollisionModelKindGLTest : public SGCollisionModelGLTest, public testing::WithParamInterface<KindCase> {};

TEST_P(SGCollisionModelKindGLTest, KindMakesItsPhysicsObjectInItsGroup) {
    const KindCase& c = GetParam();
    SGCollisionModel* model = make(c.kind == SGCollisionModel::kActorBody ? "creature" : "cube", c.kind, {0, 0, 1});
    model->init();
    EXPECT_EQ(model->getKind(), c.kind);
    EXPECT_EQ(model->isDisabled(), !c.drawn);
    EXPECT_EQ(model->getController() != nullptr, c.controller);
    EXPECT_EQ(SGCollisionModel::collisionGroup(c.kind), c.group);
    if (c.group < 0 && !c.controller) {
        EXPECT_EQ(model->getPhysicsActor(), nullptr);
        return;
    }
    NxActor* actor = model->getPhysicsActor();
    ASSERT_NE(actor, nullptr);
    if (c.controller) {
        EXPECT_EQ(actor, model->getController()->getActor());
        return;
    }
    for (NxU32 i = 0; i < actor->getNbShapes(); ++i) EXPECT_EQ(actor->getShapes()[i]->getGroup(), c.group);
    EXPECT_EQ(actor->isDynamic(), c.kind == SGCollisionModel::kPushable || c.kind == SGCollisionModel::kEatableBody ||
                                      c.kind == SGCollisionModel::kDynamic);
    if (actor->isDynamic()) {
        EXPECT_EQ(actor->getGroup(), c.group);
        EXPECT_EQ(actor->userData, static_cast<vex::scenegraph::CollisionBody*>(model));
        EXPECT_EQ(actor->getShapes()[0]->getType(), NX_SHAPE_CONVEX);
    }
    // A second init makes no second body.
    NxU32 actors = PhysicsManager::instance().scene->getNbActors();
    model->init();
    EXPECT_EQ(PhysicsManager::instance().scene->getNbActors(), actors);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SGCollisionModelKindGLTest,
                         testing::Values(KindCase{0, 1, true, false}, KindCase{1, 2, true, false},
                                         KindCase{2, 3, true, false}, KindCase{3, -1, true, true},
                                         KindCase{4, 1, true, false}, KindCase{5, 1, false, false},
                                         KindCase{6, -1, true, false}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

TEST(SGCollisionModelBox, FallbackDimensionsFromTheWorldBox) {
    struct Row {
        std::array<float, 6> box;
        glm::vec3 expected;
    };
    const Row rows[] = {{{-5, -2, 0, 5, 2, 2}, {0.2f, 0.2f, 2}},
                        {{0, 0, 0, 1, 1, 0.01f}, {0.025f, 0.025f, 0.025f}},
                        {{0, 0, 3, 4, 10, 3}, {0.2f, 0.2f, 0.025f}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.box[3] - row.box[0] << " x " << row.box[4] - row.box[1]);
        glm::vec3 dimensions = SGCollisionModel::boxFallbackDimensions(row.box);
        EXPECT_FLOAT_EQ(dimensions.x, row.expected.x);
        EXPECT_FLOAT_EQ(dimensions.y, row.expected.y);
        EXPECT_FLOAT_EQ(dimensions.z, row.expected.z);
    }
}

TEST_F(SGCollisionModelGLTest, FlatModelFallsBackToABoxPlacedByItsTranslation) {
    SGCollisionModel* sheet = make("sheet", SGCollisionModel::kDynamic, {2, 3, 1});
    sheet->init();
    NxActor* actor = sheet->getPhysicsActor();
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->getShapes()[0]->getType(), NX_SHAPE_BOX);
    // Pose: the translation, raised by the world box's lowest and highest z (both 1).
    NxVec3 position = actor->getGlobalPosition();
    EXPECT_FLOAT_EQ(position.x, 2);
    EXPECT_FLOAT_EQ(position.y, 3);
    EXPECT_FLOAT_EQ(position.z, 1 + 1 + 1);
    EXPECT_EQ(translationOf(sheet->localMatrix()), glm::vec3(0, 0, 0));
    EXPECT_NEAR(actor->getMass(), 8 * 0.025f * 0.025f * 0.025f, 1e-7);
}

TEST_F(SGCollisionModelGLTest, SizeComesFromTheWorldBoxUnlessGiven) {
    SGCollisionModel* measured = make("wide", SGCollisionModel::kEatableBody);
    measured->init();
    EXPECT_FLOAT_EQ(measured->getSize(), 0.3f);
    SGCollisionModel* given = make("wide", SGCollisionModel::kEatableBody, {1, 0, 0});
    given->setSize(0.05f);
    given->init();
    EXPECT_FLOAT_EQ(given->getSize(), 0.05f);
}

TEST_F(SGCollisionModelGLTest, StaticWorldNeverChangesAndDynamicFollowsItsBody) {
    SGCollisionModel* floor = make("floor", SGCollisionModel::kGround);
    SGCollisionModel* crate = make("cube", SGCollisionModel::kDynamic, {0, 0, 2});
    floor->init();
    crate->init();
    const glm::mat4 floorWorld = *floor->getWorldTransformation();
    stepAndUpdate(6);
    EXPECT_EQ(*floor->getWorldTransformation(), floorWorld);
    // The crate fell onto the floor and the drawn model sits where the body is.
    glm::vec3 drawn = translationOf(*crate->getWorldTransformation());
    EXPECT_NEAR(drawn.z, 0.5f, 5e-3);
    float pose[16];
    crate->getPhysicsActor()->getGlobalPose().getColumnMajor44(pose);
    glm::mat4 expected = glm::make_mat4(pose) * crate->localMatrix();
    EXPECT_EQ(*crate->getWorldTransformation(), expected);
}

TEST_F(SGCollisionModelGLTest, PostMultiplyChangesTheWorldOnlyAtTheNextUpdate) {
    SGCollisionModel* crate = make("cube", SGCollisionModel::kDynamic, {0, 0, 2});
    crate->init();
    crate->update(0);
    const glm::mat4 before = *crate->getWorldTransformation();
    const glm::mat4 scale = glm::scale(glm::mat4(1.0f), glm::vec3(2));
    crate->postMultiply(scale);
    EXPECT_EQ(*crate->getWorldTransformation(), before);
    crate->update(0);
    EXPECT_EQ(*crate->getWorldTransformation(), before * scale);
}

TEST_F(SGCollisionModelGLTest, ControllerModelHangs009BelowThePose) {
    SGCollisionModel* body = make("creature", SGCollisionModel::kActorBody, {1, 2, 3});
    body->init();
    NxController* controller = body->getController();
    ASSERT_NE(controller, nullptr);
    EXPECT_NEAR(body->getHeight(), 0.2f, 1e-6);
    EXPECT_NEAR(static_cast<NxCapsuleController*>(controller)->getRadius(), 0.05f, 1e-6);
    body->update(0); // falls by its gravity move
    NxVec3 pose = body->getPhysicsActor()->getGlobalPosition();
    EXPECT_LT(pose.z, 3.0f);
    glm::vec3 drawn = translationOf(*body->getWorldTransformation());
    EXPECT_NEAR(drawn.x, pose.x, 1e-5);
    EXPECT_NEAR(drawn.y, pose.y, 1e-5);
    EXPECT_NEAR(drawn.z, pose.z - 0.09f, 1e-5);
}

TEST_F(SGCollisionModelGLTest, InvisibleWallCollidesButIsNeverDrawnNorMoved) {
    SGCollisionModel* wall = make("floor", SGCollisionModel::kInvisible);
    wall->init();
    EXPECT_TRUE(wall->isDisabled());
    const glm::mat4 world = *wall->getWorldTransformation();
    wall->setTransformation(glm::translate(glm::mat4(1.0f), {5, 0, 0}));
    wall->preMultiply(glm::scale(glm::mat4(1.0f), glm::vec3(3)));
    EXPECT_EQ(*wall->getWorldTransformation(), world);

    // Drawing binds nothing and draws nothing.
    vex::game::GameManager& game = vex::game::GameManager::instance();
    unsigned programBefore = game.currentProgram;
    wall->draw({.pass = vex::scenegraph::RenderPass::Color});
    wall->drawGeometry({});
    EXPECT_EQ(game.currentProgram, programBefore);

    // A creature falling onto it lands on its top at z = 0.
    SGCollisionModel* body = make("creature", SGCollisionModel::kActorBody, {0, 0, 1});
    body->init();
    for (int i = 0; i < 120; ++i) body->update(0);
    EXPECT_NEAR(body->getController()->getPosition().z, 0.01 + 0.05 + 0.1, 1e-3);
}

TEST_F(SGCollisionModelGLTest, EatingReleasesTheBodyAndDisablesTheModel) {
    SGCollisionModel* meal = make("cube", SGCollisionModel::kEatableBody, {0, 0, 1});
    meal->init();
    NxU32 actors = PhysicsManager::instance().scene->getNbActors();
    meal->eat();
    EXPECT_TRUE(meal->isDisabled());
    EXPECT_EQ(meal->getPhysicsActor(), nullptr);
    EXPECT_EQ(PhysicsManager::instance().scene->getNbActors(), actors - 1);
}

using SGCollisionModelDeathGLTest = SGCollisionModelGLTest;

TEST_F(SGCollisionModelDeathGLTest, EatingAnythingButAnEatableBodyEndsTheGame) {
    SGCollisionModel* crate = make("cube", SGCollisionModel::kDynamic);
    crate->init();
    EXPECT_EXIT(crate->eat(), testing::ExitedWithCode(13),
                "\\[ERROR\\]     You did something wrong with eatable object!\n");
}

TEST_F(SGCollisionModelDeathGLTest, FlatCreatureMakesNoController) {
    SGCollisionModel* body = make("sheet", SGCollisionModel::kActorBody);
    EXPECT_EXIT(body->init(), testing::ExitedWithCode(13), "\\[ERROR\\]     Problem with character controller\n");
}

} // namespace
