// A frame of the real level1 in a real window: no redundant program, buffer, texture, frame-buffer or
// uniform call reaches GL, the cache never disagrees with GL, and the frame drawn with the cache is the
// frame drawn without it, pixel for pixel. The colour pass that starts from the depth pass's depth shades
// each pixel once and shows what the colour pass with a depth of its own shows; the shadow pass drawn only
// where receivers look shows what the one over the whole map shows.
#include "core/DefaultGameDirector.h"
#include "core/GameManager.h"
#include "physics/PhysicsManager.h"
#include "physics/SGActor.h"
#include "physics/SGCollisionModel.h"
#include "platform/BindingCache.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGFBO.h"
#include "settings/SettingsManager.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <GL/glew.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

using vex::game::GameManager;
using vex::platform::BindingCache;

constexpr int kWidth = 320, kHeight = 240;
const char* const kKindNames[BindingCache::KindCount] = {"program",      "array buffer", "element buffer",
                                                         "active unit",  "texture",      "frame buffer",
                                                         "render buffer", "uniform"};

// What the window shows.
std::vector<unsigned char> readFrame() {
    std::vector<unsigned char> pixels(kWidth * kHeight * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The level's frame as the game draws it.
std::vector<unsigned char> drawFrame() {
    vex::scenegraph::SGFBO::instance().clearTexts(); // this frame's texts only, as after an update
    GameManager::instance().drawFrame();
    return readFrame();
}

// Opens the game's window on level1 and loads it, as the game starts.
void loadLevel(const vex::testing::ScopedWorkDir& work) {
    vex::testing::closeGLTestWindow();
    std::filesystem::copy(GRUMBIT_GAME_DIR, work.path(), std::filesystem::copy_options::recursive |
                                                             std::filesystem::copy_options::skip_existing);
    auto& settings = vex::settings::SettingsManager::instance();
    settings.setInt("width", kWidth);
    settings.setInt("height", kHeight);
    settings.setInt("show mouse", 1);
    GameManager& game = GameManager::instance();
    game.setDirector(std::make_unique<vex::game::DefaultGameDirector>(game.levelState()));
    game.initGame();
    game.levelState().menuRequested = false;
}

// The same, then the player enters the level and the first frame is drawn.
void enterLevel(const vex::testing::ScopedWorkDir& work) {
    loadLevel(work);
    GameManager::instance().frameUpdate();
    GameManager::instance().drawFrame(); // the first frame sends every value once
}

// Pixels of the whole frame that something is not the clear colour in; an empty picture has none.
int drawnPixels(const std::vector<unsigned char>& pixels) {
    int colours = 0;
    for (size_t i = 3; i < pixels.size(); i += 3)
        colours += pixels[i] != pixels[0] || pixels[i + 1] != pixels[1] || pixels[i + 2] != pixels[2];
    return colours;
}

// Each case ends the game as the player does: its nodes, the sun among them, are gone before the next
// case enters the level (the shadow pass narrows only for a level's one directional light), and its
// window is closed and GLFW ended on this thread. A window left current here would outlive the case, and
// a later case that ends GLFW on the game thread would pull the display from under this thread's context.
class LevelFrameGLTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (GameManager::exists()) GameManager::instance().cleanup();
    }
};

TEST_F(LevelFrameGLTest, CachedFrameMakesNoRedundantCallsAndMatchesTheUncachedFrame) {
    vex::testing::ScopedWorkDir work;
    enterLevel(work);

    BindingCache& cache = BindingCache::instance();
    cache.verifying = true;
    const BindingCache::Counts before = cache.counts();
    const std::vector<unsigned char> cached = drawFrame();
    const BindingCache::Counts& after = cache.counts();
    for (int kind = 0; kind < BindingCache::KindCount; ++kind) {
        SCOPED_TRACE(kKindNames[kind]);
        EXPECT_EQ(after.redundant[kind] - before.redundant[kind], 0u);
        EXPECT_EQ(after.stale[kind] - before.stale[kind], 0u);
    }
    EXPECT_GT(after.totalSkipped() - before.totalSkipped(), 0u);

    cache.enabled = false;
    const BindingCache::Counts offBefore = cache.counts();
    const std::vector<unsigned char> uncached = drawFrame();
    const BindingCache::Counts& offAfter = cache.counts();
    // Without the cache the same frame repeats binds and values: the count would see a cache that fails.
    EXPECT_GT(offAfter.redundant[BindingCache::Program] - offBefore.redundant[BindingCache::Program], 0u);
    EXPECT_GT(offAfter.redundant[BindingCache::Uniform] - offBefore.redundant[BindingCache::Uniform], 0u);
    cache.enabled = true;
    cache.verifying = false;

    ASSERT_EQ(cached.size(), uncached.size());
    EXPECT_TRUE(cached == uncached) << "the frames differ";
    // Not an empty picture: the level shows more than the clear colour.
    EXPECT_GT(drawnPixels(cached), kWidth * kHeight / 4);
    EXPECT_EQ(glGetError(), static_cast<unsigned>(GL_NO_ERROR));
}

// Loading draws the level unseen, so that the first frame after Play builds no shader variants and draws no
// static shadows; it leaves the shadow pass narrowed and the frame drawn with the player's toggles.
TEST_F(LevelFrameGLTest, LoadingDrawsTheLevelWithItsShadowsAndRestoresTheToggles) {
    vex::testing::ScopedWorkDir work;
    loadLevel(work);
    GameManager& game = GameManager::instance();
    auto& director = static_cast<vex::game::DefaultGameDirector&>(*game.getDirector());
    EXPECT_GT(director.shadowPass.casters(), 0);
    EXPECT_GT(director.shadowPass.drawn(), 0);
    EXPECT_TRUE(director.shadowPass.restricted);
    // The casters that stand still are drawn while loading, and not again by the first frames of play.
    EXPECT_EQ(director.shadowPass.layerDraws(), 1);
    for (int frame = 0; frame < 3; ++frame) {
        game.frameUpdate();
        game.drawFrame();
    }
    EXPECT_EQ(director.shadowPass.layerDraws(), 1);
    EXPECT_TRUE(game.levelState().draw.frustumCulling);
    EXPECT_TRUE(vex::scenegraph::SGFBO::instance().options() == game.levelState().draw);
    EXPECT_EQ(glGetError(), static_cast<unsigned>(GL_NO_ERROR));
}

// The level's loose bodies come to rest while it loads: it starts with every crate and meal lying still
// where it belongs, and the first seconds of play drop, slide and pop nothing into place.
TEST_F(LevelFrameGLTest, LevelStartsWithItsLooseBodiesAtRestAndItsFirstFramesMoveNone) {
    vex::testing::ScopedWorkDir work;
    loadLevel(work);
    NxScene& scene = *vex::game::PhysicsManager::instance().scene;
    std::vector<NxActor*> bodies;
    for (NxU32 i = 0; i < scene.getNbActors(); ++i)
        if (scene.getActors()[i]->isDynamic()) bodies.push_back(scene.getActors()[i]);
    ASSERT_GT(bodies.size(), 30u) << "the level's crates and meals";
    auto pose = [](const NxActor* body) {
        std::array<float, 16> columns{};
        body->getGlobalPose().getColumnMajor44(columns.data());
        return columns;
    };
    std::vector<std::array<float, 16>> loaded;
    for (const NxActor* body : bodies) {
        EXPECT_TRUE(body->isSleeping()) << body->getName() << " at " << body->getGlobalPosition().z;
        loaded.push_back(pose(body));
    }
    GameManager& game = GameManager::instance();
    for (int frame = 0; frame < 20; ++frame) {
        game.frameUpdate();
        game.drawFrame();
    }
    for (size_t i = 0; i < bodies.size(); ++i) EXPECT_EQ(pose(bodies[i]), loaded[i]) << bodies[i]->getName();
}

TEST_F(LevelFrameGLTest, ShadowPassDrawnWhereReceiversLookShowsTheFrameOfTheWholeMap) {
    vex::testing::ScopedWorkDir work;
    enterLevel(work);
    auto& director = static_cast<vex::game::DefaultGameDirector&>(*GameManager::instance().getDirector());
    vex::scenegraph::ShadowPass& shadows = director.shadowPass;
    ASSERT_TRUE(shadows.restricted);
    const std::vector<unsigned char> narrowed = drawFrame();
    const vex::scenegraph::ShadowPass::Region region = shadows.region();
    const int drawn = shadows.drawn();
    shadows.restricted = false;
    const std::vector<unsigned char> whole = drawFrame();
    const int casters = shadows.casters();
    // Every moving caster drawn, over the static layer that holds all the others.
    EXPECT_EQ(shadows.drawn() + shadows.layered(), casters);
    EXPECT_GT(shadows.layered(), 0);
    shadows.restricted = true;

    EXPECT_TRUE(narrowed == whole) << "the frames differ";
    EXPECT_GT(drawnPixels(narrowed), kWidth * kHeight / 4);
    // The part of the meadow in view and what stands on it receive: a small part of the map.
    constexpr int kMap = vex::scenegraph::SGFBO::kShadowMapSize;
    EXPECT_GT(region.width * region.height, 0);
    EXPECT_LT(static_cast<long>(region.width) * region.height, static_cast<long>(kMap) * kMap / 4);
    EXPECT_GE(region.x, 0);
    EXPECT_GE(region.y, 0);
    EXPECT_LE(region.x + region.width, kMap);
    EXPECT_LE(region.y + region.height, kMap);
    EXPECT_GT(drawn, 0);
    EXPECT_LE(drawn, casters);
    EXPECT_EQ(glGetError(), static_cast<unsigned>(GL_NO_ERROR));
}

// The shadow map as the last shadow pass left it.
std::vector<float> readShadowMap() {
    constexpr int kMap = vex::scenegraph::SGFBO::kShadowMapSize;
    std::vector<float> depth(static_cast<size_t>(kMap) * kMap);
    BindingCache& bindings = BindingCache::instance();
    bindings.bindTexture(0, GL_TEXTURE_2D, vex::scenegraph::SGFBO::instance().targets().shadowTexture());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    bindings.bindTexture(0, GL_TEXTURE_2D, 0);
    return depth;
}

// The level's body of that kind nearest to the creature, not eaten, other than the ground the level
// lays first (kind 0 is the meadow as well as the trees and rocks on it); null when there is none.
vex::scenegraph::SGCollisionModel* nearestBody(int kind) {
    using vex::scenegraph::SGCollisionModel;
    using vex::scenegraph::SGGroup;
    const glm::vec3 creature(
        (*vex::scenegraph::SGActor::instance().getChildren().front()->getWorldTransformation())[3]);
    SGCollisionModel* nearest = nullptr;
    bool first = true;
    float distance = 1e30f;
    const std::function<void(vex::scenegraph::SGObject*)> visit = [&](vex::scenegraph::SGObject* node) {
        if (auto* body = dynamic_cast<SGCollisionModel*>(node); body && body->getKind() == kind && !body->isDisabled()) {
            if (kind == vex::kGround && std::exchange(first, false)) return;
            const float away = glm::distance(body->centre(), creature);
            if (away < distance) distance = away, nearest = body;
        }
        if (auto* group = dynamic_cast<SGGroup*>(node))
            for (vex::scenegraph::SGObject* child : group->getChildren()) visit(child);
    };
    visit(vex::scenegraph::SGCamera::instance().getChild());
    return nearest;
}

void moveBody(vex::scenegraph::SGCollisionModel& body, const glm::vec3& by) {
    body.setTransformation(glm::translate(glm::mat4(1.0f), by) * body.localMatrix());
}

// What the static casters' layer must survive, one level a case: the map after a few frames of each
// change is the map drawn from scratch (the layer drawn anew), texel for texel, with the layer restored by
// either way of copying. Only a static caster that moves draws the layer again.
struct MapChange {
    const char* name;
    void (*change)();
    bool layerDrawn;  // the change draws the static layer again
    bool regionMoves; // the part of the map the moving casters are drawn into moves
    bool mapChanges;  // the map differs from the one before the change
};

const MapChange kMapChanges[] = {
    {"StandingStill", [] {}, false, false, false},
    {"NearestMealEaten", [] { nearestBody(vex::kEatableBody)->eat(); }, false, false, true},
    // The crates stand out of the first view: the nearest one is put beside the nearest meal, further on each time.
    {"NearestCrateMovedIntoView",
     [] {
         static int moves = 0;
         vex::scenegraph::SGCollisionModel& crate = *nearestBody(vex::kPushable);
         const glm::vec3 beside = nearestBody(vex::kEatableBody)->centre() + glm::vec3(0.1f * ++moves, 0.05f, 0.0f);
         moveBody(crate, glm::vec3(beside.x, beside.y, crate.centre().z) - crate.centre());
     },
     false, false, true},
    {"CameraTurned",
     [] {
         vex::scenegraph::SGCamera& camera = vex::scenegraph::SGCamera::instance();
         camera.setView(glm::rotate(glm::mat4(1.0f), glm::radians(50.0f), glm::vec3(0, 1, 0)) * camera.getView());
     },
     false, true, false},
    {"NearestRockOrTreeMoved", [] { moveBody(*nearestBody(vex::kGround), {0.2f, -0.1f, 0.0f}); }, true, false, true},
};

void PrintTo(const MapChange& row, std::ostream* out) { *out << row.name; }

class ShadowMapGLTest : public LevelFrameGLTest, public ::testing::WithParamInterface<MapChange> {};

TEST_P(ShadowMapGLTest, KeptOverFramesOfChangeIsTheMapDrawnFromScratch) {
    const MapChange& row = GetParam();
    vex::testing::ScopedWorkDir work;
    enterLevel(work);
    auto& director = static_cast<vex::game::DefaultGameDirector&>(*GameManager::instance().getDirector());
    vex::scenegraph::ShadowPass& shadows = director.shadowPass;
    vex::scenegraph::SGFBO& renderer = vex::scenegraph::SGFBO::instance();
    for (const bool copyImage : {true, false}) {
        SCOPED_TRACE(copyImage ? "copied" : "blitted");
        renderer.targets().copyImage = copyImage;
        drawFrame();
        const std::vector<float> before = readShadowMap();
        const vex::scenegraph::ShadowPass::Region regionBefore = shadows.region();
        const int layerDraws = shadows.layerDraws();
        row.change();
        for (int frame = 0; frame < 3; ++frame) drawFrame();
        const std::vector<float> kept = readShadowMap();
        EXPECT_EQ(shadows.layerDraws() - layerDraws, row.layerDrawn ? 1 : 0);
        EXPECT_EQ(!(shadows.region() == regionBefore), row.regionMoves);
        if (row.mapChanges) {
            EXPECT_FALSE(kept == before) << "the change shows nowhere in the map";
        }
        EXPECT_GT(shadows.drawn(), 0);

        renderer.discardStaticShadows();
        drawFrame();
        EXPECT_TRUE(readShadowMap() == kept) << "the map kept differs from the map drawn from scratch";
    }
    EXPECT_EQ(glGetError(), static_cast<unsigned>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Changes, ShadowMapGLTest, ::testing::ValuesIn(kMapChanges),
                         [](const ::testing::TestParamInfo<MapChange>& info) { return info.param.name; });

// The frame, with the fragments that passed the colour pass's depth test.
struct ShadedFrame {
    std::vector<unsigned char> pixels;
    GLuint colourFragments = 0;
};

// The frame in the game's order of passes, counting what the colour pass's draws let through.
ShadedFrame drawCountingColourFragments() {
    vex::game::GameDirector& director = *GameManager::instance().getDirector();
    vex::scenegraph::SGFBO& renderer = vex::scenegraph::SGFBO::instance();
    GLuint query = 0;
    glGenQueries(1, &query);
    renderer.clearTexts();
    renderer.beginShadowPass();
    director.drawShadowPass();
    renderer.endShadowPass();
    renderer.beginDepthPass();
    director.drawDepthPass();
    renderer.endDepthPass();
    renderer.beginColorPass();
    glBeginQuery(GL_SAMPLES_PASSED, query);
    director.drawColorPass();
    glEndQuery(GL_SAMPLES_PASSED);
    renderer.endColorPass();
    renderer.presentFrame();
    ShadedFrame frame;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &frame.colourFragments);
    glDeleteQueries(1, &query);
    frame.pixels = readFrame();
    return frame;
}

TEST_F(LevelFrameGLTest, ColourPassOnTheDepthPassDepthShadesEachPixelOnceAndShowsTheSameFrame) {
    vex::testing::ScopedWorkDir work;
    enterLevel(work);
    vex::scenegraph::SGFBO& renderer = vex::scenegraph::SGFBO::instance();
    ASSERT_TRUE(renderer.reusesDepthPass());
    const ShadedFrame reused = drawCountingColourFragments();
    renderer.setReuseDepthPass(false);
    const ShadedFrame own = drawCountingColourFragments();
    renderer.setReuseDepthPass(true);

    EXPECT_TRUE(reused.pixels == own.pixels) << "the frames differ";
    EXPECT_GT(drawnPixels(reused.pixels), kWidth * kHeight / 4);
    // The level and then the sky cover the window: once each pixel with the depth pass's depth, while with
    // a depth of its own the pass shades what later draws cover as well.
    EXPECT_LE(reused.colourFragments, static_cast<GLuint>(kWidth * kHeight));
    EXPECT_GE(reused.colourFragments, static_cast<GLuint>(kWidth * kHeight * 9 / 10));
    EXPECT_GT(own.colourFragments, reused.colourFragments);
    EXPECT_EQ(glGetError(), static_cast<unsigned>(GL_NO_ERROR));
}

} // namespace
