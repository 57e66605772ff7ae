// A frame of the real level1 in a real window: no redundant program, buffer, texture, frame-buffer or
// uniform call reaches GL, the cache never disagrees with GL, and the frame drawn with the cache is the
// frame drawn without it, pixel for pixel.
#include "core/DefaultGameDirector.h"
#include "core/GameManager.h"
#include "platform/BindingCache.h"
#include "scenegraph/SGFBO.h"
#include "settings/SettingsManager.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using vex::game::GameManager;
using vex::platform::BindingCache;

constexpr int kWidth = 320, kHeight = 240;
const char* const kKindNames[BindingCache::KindCount] = {"program",      "array buffer", "element buffer",
                                                         "active unit",  "texture",      "frame buffer",
                                                         "render buffer", "uniform"};

// The level's frame as the game draws it; what it shows is read back from the window.
std::vector<unsigned char> drawFrame() {
    vex::scenegraph::SGFBO::instance().clearTexts(); // this frame's texts only, as after an update
    GameManager::instance().drawLevelFrame();
    std::vector<unsigned char> pixels(kWidth * kHeight * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TEST(LevelFrameGLTest, CachedFrameMakesNoRedundantCallsAndMatchesTheUncachedFrame) {
    vex::testing::closeGLTestWindow();
    vex::testing::ScopedWorkDir work;
    std::filesystem::copy(GRUMBIT_GAME_DIR, work.path(), std::filesystem::copy_options::recursive |
                                                             std::filesystem::copy_options::skip_existing);
    auto& settings = vex::settings::SettingsManager::instance();
    settings.setInt("width", kWidth);
    settings.setInt("height", kHeight);
    settings.setInt("show mouse", 1);
    GameManager& game = GameManager::instance();
    game.setDirector(std::make_unique<vex::game::DefaultGameDirector>());
    game.initGame();
    game.inMenu = game.menuRequested = false;
    game.frameUpdate();
    game.drawLevelFrame(); // the first frame sends every value once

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
    int colours = 0;
    for (size_t i = 3; i < cached.size(); i += 3)
        colours += cached[i] != cached[0] || cached[i + 1] != cached[1] || cached[i + 2] != cached[2];
    EXPECT_GT(colours, kWidth * kHeight / 4);
    EXPECT_EQ(glGetError(), static_cast<unsigned>(GL_NO_ERROR));
}

} // namespace
