// Menu logic without a window: selection, hover bands, activation, key capture and the win screen.
#include "base/KeyCodes.h"
#include "core/GameManager.h"
#include "core/MenuGameDirector.h"
#include "scenegraph/SGFBO.h"
#include "settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vex::game::GameManager;
using vex::game::MenuGameDirector;
using vex::scenegraph::SGFBO;
using vex::scenegraph::TextEntry;

namespace {

constexpr unsigned int kMenuTex = 11, kHelpTex = 12, kCreditsTex = 13, kWinTex = 15;

struct Colour {
    float r, g, b;
};
constexpr Colour kSelected{0.6f, 0.196f, 0.8f}, kNotSelected{1.0f, 0.078f, 0.576f};

class MenuGameDirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& settings = vex::settings::SettingsManager::instance();
        settings.setInt("width", 1000);
        settings.setInt("height", 2000);
        keys = settings.keys;
        keys[0] = 'W';
        keys[1] = 'S';
        keys[2] = 'A';
        keys[3] = 'D';
        keys[4] = 'J';
        menu.width = 1000;
        menu.height = 2000; // cursor pixel y / 1000 is the menu's y
        menu.menuBackground = kMenuTex;
        menu.helpBackground = kHelpTex;
        menu.creditsBackground = kCreditsTex;
        menu.winBackground = kWinTex;
        menu.setCursorReader([this](int& x, int& y) {
            x = cursorX;
            y = cursorY;
        });
        menu.setClock([this] { return now; });
        menu.showMenu();
        GameManager::instance().running = true;
        GameManager::instance().menuRequested = true;
    }

    void press(int key) { menu.handleInput(key, vex::keys::Press, vex::keys::Keyboard); }
    void click() { menu.handleInput(0, vex::keys::Press, vex::keys::MouseButton); }
    const std::vector<TextEntry>& texts() { return SGFBO::instance().textLayout.texts; }
    const TextEntry* findText(const std::string& text) {
        for (const TextEntry& entry : texts())
            if (entry.text == text) return &entry;
        return nullptr;
    }
    void expectColour(const std::string& text, Colour colour) {
        SCOPED_TRACE(text);
        const TextEntry* entry = findText(text);
        ASSERT_NE(entry, nullptr);
        EXPECT_FLOAT_EQ(entry->r, colour.r);
        EXPECT_FLOAT_EQ(entry->g, colour.g);
        EXPECT_FLOAT_EQ(entry->b, colour.b);
    }
    // Where the text starts in the menu's 0..2 coordinates.
    static float menuX(const TextEntry& entry) { return entry.x + 1.0f - entry.charWidth; }

    MenuGameDirector& menu = MenuGameDirector::instance();
    int* keys = nullptr;
    int cursorX = 0;
    int cursorY = 0; // above every band
    double now = 100.0; // seconds on the menu's clock
};

} // namespace

TEST_F(MenuGameDirectorTest, StartsOnPlayWithTheSettingsWindowSize) {
    EXPECT_EQ(menu.state, MenuGameDirector::kPlay);
    EXPECT_TRUE(menu.itemsVisible);
    EXPECT_EQ(menu.captureIndex, 0);
    EXPECT_EQ(SGFBO::instance().menuTexture, kMenuTex);
}

TEST_F(MenuGameDirectorTest, KeysMoveTheSelectionRoundTheItems) {
    struct Row {
        std::uint16_t from;
        int key;
        std::uint16_t to;
    } rows[] = {
        {1, vex::keys::Up, 16},   {2, vex::keys::Up, 1},    {4, vex::keys::Up, 2},     {8, vex::keys::Up, 4},
        {16, vex::keys::Up, 8},   {1, vex::keys::Down, 2},  {2, vex::keys::Down, 4},   {4, vex::keys::Down, 8},
        {8, vex::keys::Down, 16}, {16, vex::keys::Down, 1}, {4, 'W', 2},               {4, 'S', 8},
        {66, vex::keys::Up, 66},  {72, vex::keys::Down, 72}, {4, 'Q', 4},             {4, vex::keys::F1, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " key " + std::to_string(row.key));
        menu.state = row.from;
        press(row.key);
        EXPECT_EQ(menu.state, row.to);
        menu.handleInput(row.key, vex::keys::Release, vex::keys::Keyboard);
        EXPECT_EQ(menu.state, row.to) << "releases do nothing";
    }
    EXPECT_TRUE(GameManager::instance().running);
}

TEST_F(MenuGameDirectorTest, MovesAreLogged) {
    testing::internal::CaptureStderr();
    press(vex::keys::Down);
    press('W');
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[INFO]      Down\n[INFO]      Up\n");
}

TEST_F(MenuGameDirectorTest, HoverBandsSelectByCursorYWithInclusiveBounds) {
    struct Row {
        int y; // pixels of a 2000-pixel window: y / 1000 in menu coordinates
        std::uint16_t expected;
    } rows[] = {
        {0, 4},      {469, 4},    {470, 1},  {535, 1},  {600, 1},  {601, 4},   {694, 4},  {695, 2},
        {825, 2},    {826, 4},    {920, 4},  {1050, 4}, {1149, 4}, {1150, 8},  {1280, 8}, {1281, 4},
        {1370, 16},  {1500, 16},  {1501, 4}, {1999, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.y);
        menu.state = MenuGameDirector::kSettings;
        cursorX = 123;
        cursorY = row.y;
        menu.frame();
        EXPECT_EQ(menu.state, row.expected);
        EXPECT_FLOAT_EQ(menu.mouseX, 0.246f);
        EXPECT_FLOAT_EQ(menu.mouseY, row.y / 1000.0f);
    }
}

TEST_F(MenuGameDirectorTest, FrameDrawsTheCursorAndTheItemsWithTheHoveredOneSelected) {
    menu.state = MenuGameDirector::kPlay;
    cursorX = 500;
    cursorY = 1200; // Credits band
    menu.frame();
    ASSERT_EQ(texts().size(), 6u);
    const TextEntry& marker = texts()[0];
    EXPECT_EQ(marker.text, "X");
    EXPECT_NEAR(menuX(marker), 1.0f - 0.04f, 1e-5f);
    EXPECT_FLOAT_EQ(marker.charWidth, 1.0f / 25.0f);
    EXPECT_FLOAT_EQ(marker.r, 1.0f);
    EXPECT_FLOAT_EQ(marker.g, 0.0f);
    EXPECT_FLOAT_EQ(marker.b, 0.0f);

    struct Item {
        const char* label;
        float x;
        Colour colour;
    } items[] = {{"Play", 0.9f, kNotSelected},
                 {"Help", 0.9f, kNotSelected},
                 {"Settings", 0.65f, kNotSelected},
                 {"Credits", 0.7f, kSelected},
                 {"Exit", 0.9f, kNotSelected}};
    for (const Item& item : items) {
        SCOPED_TRACE(item.label);
        const TextEntry* entry = findText(item.label);
        ASSERT_NE(entry, nullptr);
        EXPECT_NEAR(menuX(*entry), item.x, 1e-5f);
        EXPECT_FLOAT_EQ(entry->charWidth, 1.0f / 12.0f);
        EXPECT_EQ(entry->lifetime, 0.0f);
        expectColour(item.label, item.colour);
    }
    SGFBO::instance().update(0.016f);
    EXPECT_TRUE(texts().empty()) << "menu texts last one frame";
}

TEST_F(MenuGameDirectorTest, ActivationActsOnTheSelectedItem) {
    struct Row {
        const char* name;
        std::uint16_t state;
        std::uint16_t stateAfter;
        unsigned int texture; // 0: left as it was
        bool itemsVisible, menuRequested, running;
    } rows[] = {
        {"Play", 1, 1, 0, true, false, true},
        {"Help", 2, 66, kHelpTex, true, true, true},
        {"Settings", 4, 4, kMenuTex, false, true, true},
        {"Credits", 8, 72, kCreditsTex, true, true, true},
        {"Exit", 16, 16, 0, true, true, false},
        {"back from help", 66, 2, kMenuTex, true, true, true},
        {"back from credits", 72, 8, kMenuTex, true, true, true},
    };
    struct Trigger {
        const char* name;
        int code, device;
    } triggers[] = {{"Enter", vex::keys::Enter, vex::keys::Keyboard},
                    {"Space", vex::keys::Space, vex::keys::Keyboard},
                    {"jump key", 'J', vex::keys::Keyboard},
                    {"left button", 0, vex::keys::MouseButton},
                    {"right button", 1, vex::keys::MouseButton}};
    for (const Trigger& trigger : triggers) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " by " + trigger.name);
            SetUp();
            SGFBO::instance().menuTexture = 0;
            menu.state = row.state;
            SGFBO::instance().addText("stale", 0, 0, 5, 1, 1, 1, 10);
            menu.handleInput(trigger.code, vex::keys::Release, trigger.device);
            EXPECT_EQ(menu.state, row.state) << "releases do nothing";
            menu.handleInput(trigger.code, vex::keys::Press, trigger.device);
            EXPECT_EQ(menu.state, row.stateAfter);
            EXPECT_EQ(SGFBO::instance().menuTexture, row.texture);
            EXPECT_EQ(menu.itemsVisible, row.itemsVisible);
            EXPECT_EQ(GameManager::instance().menuRequested, row.menuRequested);
            EXPECT_EQ(GameManager::instance().running, row.running);
            EXPECT_EQ(texts().empty(), !row.menuRequested) << "only Play clears the texts";
            SGFBO::instance().clearTexts();
        }
    }
}

TEST_F(MenuGameDirectorTest, PagesShowTheBackgroundAlone) {
    menu.state = MenuGameDirector::kHelp;
    press(vex::keys::Enter);
    cursorY = 500; // Play band
    menu.frame();
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(menu.state, MenuGameDirector::kHelp | MenuGameDirector::kPageShown);
}

TEST_F(MenuGameDirectorTest, EscInTheMenuEndsTheGame) {
    testing::internal::CaptureStderr();
    press(vex::keys::Esc);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(GameManager::instance().running);
    EXPECT_NE(log.find("[INFO]      Esc pressed...\n"), std::string::npos) << log;
    EXPECT_EQ(menu.state, MenuGameDirector::kPlay);
}

TEST_F(MenuGameDirectorTest, KeyCaptureStoresFourKeysInTableOrder) {
    menu.state = MenuGameDirector::kSettings;
    press(vex::keys::Enter);
    ASSERT_FALSE(menu.itemsVisible);
    const int original[9] = {keys[0], keys[1], keys[2], keys[3], keys[4], keys[5], keys[6], keys[7], keys[8]};

    struct Step {
        int key;
        const char* prompt; // name shown before the key is pressed
        int keyIndex;
    } steps[] = {{vex::keys::Up, "left", 2}, {vex::keys::Enter, "right", 3}, {'I', "forward", 0},
                 {vex::keys::Space, "backward", 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.prompt);
        cursorY = 500; // hovering stays possible, but only the prompt is drawn
        menu.frame();
        ASSERT_EQ(texts().size(), 3u);
        expectColour("Press key", kSelected);
        const TextEntry* name = findText(step.prompt);
        ASSERT_NE(name, nullptr);
        const float length = static_cast<float>(std::string(step.prompt).size());
        EXPECT_NEAR(menuX(*name), 0.9f - length / 28.0f + 0.04f, 1e-5f);
        SGFBO::instance().update(0.01f);

        click();
        EXPECT_EQ(keys[step.keyIndex], original[step.keyIndex]) << "the mouse is not captured";
        press(step.key);
        EXPECT_EQ(keys[step.keyIndex], step.key);
    }
    EXPECT_TRUE(menu.itemsVisible);
    EXPECT_EQ(menu.captureIndex, 0);
    for (int index = 4; index < 9; ++index) EXPECT_EQ(keys[index], original[index]) << index;
    EXPECT_TRUE(GameManager::instance().running);
    EXPECT_EQ(SGFBO::instance().menuTexture, kMenuTex);
}

TEST_F(MenuGameDirectorTest, EscAbortsKeyCaptureKeepingCapturedKeys) {
    menu.showKeyCapture();
    press('Z');
    press('X');
    testing::internal::CaptureStderr();
    press(vex::keys::Esc);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[INFO]      Esc pressed...\n");
    EXPECT_TRUE(menu.itemsVisible);
    EXPECT_EQ(menu.captureIndex, 0);
    EXPECT_EQ(keys[2], 'Z');
    EXPECT_EQ(keys[3], 'X');
    EXPECT_EQ(keys[0], 'W');
    EXPECT_EQ(keys[1], 'S');
    EXPECT_TRUE(GameManager::instance().running) << "Esc in key capture does not end the game";

    menu.showKeyCapture();
    press('K');
    EXPECT_EQ(keys[2], 'K') << "a new capture starts from the first entry";
}

TEST_F(MenuGameDirectorTest, WinScreenIgnoresClicksAndEndsOnAnyKeyAfterItsFirstSecond) {
    menu.showWin();
    EXPECT_EQ(menu.state, MenuGameDirector::kWin);
    EXPECT_EQ(SGFBO::instance().menuTexture, kWinTex);
    EXPECT_TRUE(menu.itemsVisible);

    cursorY = 500;
    menu.frame();
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(menu.state, MenuGameDirector::kWin) << "no hover on the win screen";

    // Steering keys, Esc and Enter still pressed while the screen is new change nothing.
    for (double later : {0.0, 0.5, 0.999}) {
        now = 100.0 + later;
        for (int key : {int{'A'}, int{'W'}, int{vex::keys::Esc}, int{vex::keys::Enter}}) {
            SCOPED_TRACE(std::to_string(later) + " s, key " + std::to_string(key));
            press(key);
            EXPECT_TRUE(GameManager::instance().running);
            EXPECT_EQ(menu.state, MenuGameDirector::kWin);
            EXPECT_EQ(SGFBO::instance().menuTexture, kWinTex);
        }
    }

    now = 101.0;
    click();
    EXPECT_TRUE(GameManager::instance().running);
    EXPECT_EQ(menu.state, MenuGameDirector::kWin);
    EXPECT_TRUE(GameManager::instance().menuRequested);

    struct Row {
        int key;
    } rows[] = {{'A'}, {vex::keys::Up}, {vex::keys::Enter}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        GameManager::instance().running = true;
        press(row.key);
        EXPECT_FALSE(GameManager::instance().running);
        EXPECT_EQ(menu.state, MenuGameDirector::kWin);
        EXPECT_EQ(SGFBO::instance().menuTexture, kWinTex);
    }

    GameManager::instance().running = true;
    now = 200.0;
    menu.showWin(); // shown again: the delay starts again
    press('A');
    EXPECT_TRUE(GameManager::instance().running);
}

TEST_F(MenuGameDirectorTest, GamepadBackLeavesPagesKeyCaptureAndTheWinScreenButNotTheMainMenu) {
    using Setup = void (*)(MenuGameDirector&);
    struct Row {
        const char* name;
        Setup setup;
        std::uint16_t state;
        unsigned int texture;
        bool itemsVisible;
        bool running;
    };
    const Row rows[] = {
        {"main menu: stays", [](MenuGameDirector& m) { m.state = MenuGameDirector::kCredits; },
         MenuGameDirector::kCredits, kMenuTex, true, true},
        {"help page: back to the main menu",
         [](MenuGameDirector& m) { m.state = MenuGameDirector::kHelp; m.handleInput(vex::keys::Enter, vex::keys::Press, vex::keys::Keyboard); },
         MenuGameDirector::kHelp, kMenuTex, true, true},
        {"key capture: left", [](MenuGameDirector& m) { m.showKeyCapture(); }, MenuGameDirector::kPlay, kMenuTex,
         true, true},
        {"win screen: the game ends", [](MenuGameDirector& m) { m.showWin(); }, MenuGameDirector::kWin, kWinTex,
         true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        menu.state = MenuGameDirector::kPlay;
        menu.showMenu();
        GameManager::instance().running = true;
        row.setup(menu);
        menu.back();
        EXPECT_EQ(menu.state, row.state);
        EXPECT_EQ(SGFBO::instance().menuTexture, row.texture);
        EXPECT_EQ(menu.itemsVisible, row.itemsVisible);
        EXPECT_EQ(GameManager::instance().running, row.running);
    }
}
