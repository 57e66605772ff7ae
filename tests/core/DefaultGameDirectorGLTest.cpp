// The level director in a window: the cursor's look, the sky following the creature, where the cursor
// goes on the way in and out, what the function keys' requests do to the renderer, GL and the menu (the
// table itself is tested without a window), mouse buttons and the wheel.
#include "LevelMessage.h"
#include "base/KeyCodes.h"
#include "base/LevelState.h"
#include "core/DefaultGameDirector.h"
#include "core/GameManager.h"
#include "core/MenuGameDirector.h"
#include "physics/MouseLook.h"
#include "physics/SGActor.h"
#include "platform/BindingCache.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGFBO.h"
#include "scenegraph/SGSkybox.h"
#include "settings/SettingsManager.h"
#include "support/GLTestContext.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

using vex::game::DefaultGameDirector;
using vex::game::GameManager;
using vex::scenegraph::MouseLook;
using vex::scenegraph::SGFBO;
using vex::settings::SettingsManager;
namespace keys = vex::keys;

namespace {

using Message = vex::testing::LevelMessage;

class DefaultGameDirectorGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        vex::platform::BindingCache::instance().enable(GL_BLEND); // as the window opens
        SettingsManager::instance();
        SGFBO::instance().clearTexts();
        director.setCursorPlacer([](int, int) {}); // the display's pointer is shared with other tests
    }

    // Presses and releases the key; returns the log lines of the press.
    std::string press(int key) {
        ::testing::internal::CaptureStderr();
        director.handleInput(key, keys::Press, keys::Keyboard);
        std::string log = ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        director.handleInput(key, keys::Release, keys::Keyboard);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "releases are ignored";
        return log;
    }

    std::vector<Message> messages() const {
        std::vector<Message> result;
        for (const auto& entry : SGFBO::instance().textLayout().texts)
            if (entry.autoLine) result.push_back({entry.text, entry.lifetime, entry.r, entry.g, entry.b});
        return result;
    }

    vex::LevelState state;
    DefaultGameDirector director{state};
};

std::string info(const std::string& line) { return "[INFO]      " + line; }

TEST_F(DefaultGameDirectorGLTest, UpdateAimsByTheCursorAndMovesTheSkyToTheCreature) {
    using namespace vex::scenegraph;
    SGCamera::instance().setChild(new SGGroup());
    director.camera = &SGCamera::instance();
    auto* body = new SGObject();
    glm::mat4 atCreature = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 2.0f, 0.5f));
    body->setTransformation(atCreature);
    SGActor& actor = SGActor::instance();
    actor.addChild(body);

    // Put the window centre 100 pixels right of and 50 below the cursor, wherever the cursor is.
    double cursorX = 0.0, cursorY = 0.0;
    glfwGetCursorPos(vex::testing::glTestWindow(), &cursorX, &cursorY);
    director.width = 2 * static_cast<int>(cursorX) + 200;
    director.height = 2 * static_cast<int>(cursorY) + 100;
    state.showFPS = true;

    director.mouseSign = -1; // "invert mouse" 0: a cursor above the centre looks up
    director.measureFrame(0.25f);
    director.update(0.1f);
    EXPECT_FLOAT_EQ(actor.lookX, -1.0f);
    EXPECT_FLOAT_EQ(actor.lookY, 0.5f);
    EXPECT_EQ(director.fps, 4) << "the rate shown is the real one, not the capped step";
    EXPECT_EQ(*SGSkybox::instance().getParentTransformation(), atCreature);

    director.mouseSign = 1;
    director.measureFrame(0.0f);
    director.update(0.0f);
    EXPECT_FLOAT_EQ(actor.lookY, -0.5f);
    EXPECT_EQ(director.fps, 4) << "a frame without time keeps the last rate";

    SettingsManager::instance().setInt(SettingsManager::kMouseSensitivity, 40);
    director.update(0.0f);
    EXPECT_FLOAT_EQ(actor.lookX, -0.4f) << "at 40 %, 100 pixels look 0.4";
    EXPECT_FLOAT_EQ(actor.lookY, -0.2f);

    // The window's right and lower edges up to the cursor: beyond them it aims as on them.
    ASSERT_GE(cursorX, 2.0) << "the display's pointer starts in the screen's middle";
    ASSERT_GE(cursorY, 2.0);
    director.width = static_cast<int>(cursorX) / 2 * 2;
    director.height = static_cast<int>(cursorY) / 2 * 2;
    director.update(0.0f);
    EXPECT_FLOAT_EQ(actor.lookX, MouseLook::look(director.width / 2 - 1, 40));
    EXPECT_FLOAT_EQ(actor.lookY, MouseLook::look(director.height / 2 - 1, 40));
}

// On the way into the level the cursor goes where the camera looks ahead: the look input counts pixels,
// so the offset follows the creature's size and the mouse direction, not the window height. On the way
// out it goes back.
TEST_F(DefaultGameDirectorGLTest, ResumePlacesTheCursorWhereTheCameraLooksAhead) {
    int placedX = -1, placedY = -1;
    director.setCursorPlacer([&](int x, int y) {
        placedX = x;
        placedY = y;
    });
    struct Row {
        const char* name;
        int width, height, mouseSign;
        float size;
        int x, y;
        int sensitivity = 100;
    } rows[] = {
        {"start", 1024, 768, -1, 0.1f, 512, 384 + 85},
        {"a taller window, the same look", 1024, 1536, -1, 0.1f, 512, 768 + 85},
        {"inverted mouse: above the centre", 1024, 768, 1, 0.1f, 512, 384 - 85},
        {"a grown creature holds it lower", 1024, 768, -1, 1.0f, 512, 384 + 162},
        {"kept inside a low window", 320, 120, -1, 0.1f, 160, 119},
        {"a slower mouse needs twice the pixels", 1024, 768, -1, 0.1f, 512, 384 + 170, 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SettingsManager::instance().setInt(SettingsManager::kMouseSensitivity, row.sensitivity);
        director.width = row.width;
        director.height = row.height;
        director.mouseSign = row.mouseSign;
        vex::scenegraph::SGActor::instance().size = row.size;
        director.resume();
        EXPECT_EQ(placedX, row.x);
        EXPECT_EQ(placedY, row.y);
    }

    // Esc goes back to the menu with the cursor where the menu had it when the level resumed: before any
    // menu frame, where the window has it.
    double menuX = 0.0, menuY = 0.0;
    glfwGetCursorPos(vex::testing::glTestWindow(), &menuX, &menuY);
    press(keys::Esc);
    EXPECT_EQ(placedX, static_cast<int>(menuX));
    EXPECT_EQ(placedY, static_cast<int>(menuY));
    EXPECT_TRUE(state.menuRequested);

    // After menu frames, where the last of them saw it, which keeps its hover where it was.
    vex::game::MenuGameDirector& menu = vex::game::MenuGameDirector::instance();
    menu.setCursorReader([](int& x, int& y) {
        x = 321;
        y = 54;
    });
    menu.frame();
    director.resume();
    press(keys::Esc);
    EXPECT_EQ(placedX, 321);
    EXPECT_EQ(placedY, 54);
}

// The frame that enters the level aims by the cursor where resume put it, without asking the window (a
// round trip to the display, which first has to move the pointer); the frames after it ask the window.
TEST_F(DefaultGameDirectorGLTest, FirstUpdateAfterResumeAimsByThePlacedCursorAndLaterOnesByTheWindows) {
    using namespace vex::scenegraph;
    SGCamera::instance().setChild(new SGGroup());
    director.camera = &SGCamera::instance();
    SGActor& actor = SGActor::instance();
    actor.addChild(new SGObject());
    SettingsManager::instance().setInt(SettingsManager::kMouseSensitivity, 100);
    int placedX = -1, placedY = -1;
    director.setCursorPlacer([&](int x, int y) { // the display's pointer stays where it is
        placedX = x;
        placedY = y;
    });
    // The window's centre 100 pixels right of the display's pointer and 50 below it.
    double cursorX = 0.0, cursorY = 0.0;
    glfwGetCursorPos(vex::testing::glTestWindow(), &cursorX, &cursorY);
    director.width = 2 * static_cast<int>(cursorX) + 200;
    director.height = 2 * static_cast<int>(cursorY) + 100;
    director.mouseSign = -1;
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        director.resume();
        ASSERT_EQ(placedX, director.width / 2);
        director.update(0.0f);
        EXPECT_FLOAT_EQ(actor.lookX, 0.0f);
        EXPECT_FLOAT_EQ(actor.lookY, MouseLook::look(-(placedY - director.height / 2), 100));
        director.update(0.0f);
        EXPECT_FLOAT_EQ(actor.lookX, -1.0f);
        EXPECT_FLOAT_EQ(actor.lookY, 0.5f);
        press(keys::Esc); // and Play again
    }
    // Left before a frame was drawn, the level's next frames ask the window.
    director.resume();
    press(keys::Esc);
    director.update(0.0f);
    EXPECT_FLOAT_EQ(actor.lookX, -1.0f);
}

TEST_F(DefaultGameDirectorGLTest, TransparencyKeySwitchesBlending) {
    EXPECT_EQ(press(keys::F9), info("Transparency\n"));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    press(keys::F9);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(messages(), (std::vector<Message>{{"Transparency: off", 2, 0, 1, 0}, {"Transparency: on", 2, 0, 1, 0}}));
}

// The keys' requests reach the game: messages in the renderer's column, the toggles in the state the
// director was handed (the renderer draws with them from the next level frame), the win screen.
TEST_F(DefaultGameDirectorGLTest, FunctionKeysReachTheRendererAndTheMenu) {
    GameManager& game = GameManager::instance();
    state.menuRequested = false;
    EXPECT_EQ(press(keys::F3), info("Wireframe\n"));
    EXPECT_TRUE(state.draw.wireframe);
    EXPECT_FALSE(game.levelState().draw.wireframe) << "the director changes the state it was handed";
    EXPECT_EQ(press(keys::F1), info("Help\n"));
    ASSERT_EQ(messages().size(), 8u);
    EXPECT_EQ(messages().front(), (Message{"Wireframe: on", 2, 1, 1, 0}));
    EXPECT_EQ(messages().back(), (Message{"F9: Transparency", 5, 1, 1, 1}));

    EXPECT_EQ(press(keys::F7), "");
    EXPECT_TRUE(state.menuRequested);
    EXPECT_EQ(vex::game::MenuGameDirector::instance().state, vex::game::MenuGameDirector::kWin);
}

TEST_F(DefaultGameDirectorGLTest, MouseAndWheelOnlyLog) {
    struct Row {
        int code, action, device;
        std::string log;
    };
    const std::vector<Row> rows = {
        {keys::MouseLeft, keys::Press, keys::MouseButton, info("Left mouse...\n") + info("Mouse pressed...\n")},
        {keys::MouseRight, keys::Release, keys::MouseButton, info("Right mouse...\n") + info("Mouse released...\n")},
        {keys::MouseMiddle, keys::Press, keys::MouseButton, info("Middle mouse...\n") + info("Mouse pressed...\n")},
        {5, keys::Release, keys::MouseButton, info("Mouse 5...\n") + info("Mouse released...\n")},
        {0, 7, keys::MouseWheel, info("Scroll 7...\n")},
        {0, -2, keys::MouseWheel, info("Scroll -2...\n")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.log);
        ::testing::internal::CaptureStderr();
        director.handleInput(row.code, row.action, row.device);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), row.log);
    }
    EXPECT_TRUE(messages().empty());
}

} // namespace
