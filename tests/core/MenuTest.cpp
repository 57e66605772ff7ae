// The menu's screens without a window: selection, hover bands, activation, key capture and the win
// screen, seen through what they ask of a recording output.
#include "base/KeyCodes.h"
#include "core/Menu.h"
#include "settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vex::game::Menu;

namespace {

constexpr unsigned int kMenuTex = 11, kHelpTex = 12, kCreditsTex = 13, kWinTex = 15;

struct Colour {
    float r, g, b;
};
constexpr Colour kSelected{0.6f, 0.196f, 0.8f}, kNotSelected{1.0f, 0.078f, 0.576f};

struct Text {
    std::string text;
    float x, y;
    Colour colour;
    float divisor;
};

// Keeps the background shown and the texts added, and counts the requests to play and to stop.
class RecordingOutput : public vex::game::MenuOutput {
public:
    void showBackground(unsigned int texture) override { background = texture; }
    void addText(const char* text, float x, float y, const float (&colour)[3], float divisor) override {
        texts.push_back({text, x, y, {colour[0], colour[1], colour[2]}, divisor});
    }
    void play() override { ++plays; }
    void stop() override { ++stops; }

    unsigned int background = 0;
    std::vector<Text> texts;
    int plays = 0;
    int stops = 0;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        keys = vex::settings::SettingsManager::instance().keys;
        keys[0] = 'W';
        keys[1] = 'S';
        keys[2] = 'A';
        keys[3] = 'D';
        keys[4] = 'J';
        menu.menuBackground = kMenuTex;
        menu.helpBackground = kHelpTex;
        menu.creditsBackground = kCreditsTex;
        menu.winBackground = kWinTex;
        menu.showMenu();
    }

    void press(int key) { menu.handleInput(key, vex::keys::Press, vex::keys::Keyboard); }
    void click() { menu.handleInput(0, vex::keys::Press, vex::keys::MouseButton); }
    const std::vector<Text>& texts() { return output.texts; }
    const Text* findText(const std::string& text) {
        for (const Text& entry : texts())
            if (entry.text == text) return &entry;
        return nullptr;
    }
    void expectColour(const std::string& text, Colour colour) {
        SCOPED_TRACE(text);
        const Text* entry = findText(text);
        ASSERT_NE(entry, nullptr);
        EXPECT_FLOAT_EQ(entry->colour.r, colour.r);
        EXPECT_FLOAT_EQ(entry->colour.g, colour.g);
        EXPECT_FLOAT_EQ(entry->colour.b, colour.b);
    }

    RecordingOutput output;
    int cursorX = 0;
    int cursorY = 0; // above every band
    double now = 100.0; // seconds on the menu's clock
    // 1000 by 2000 pixels: cursor pixel y / 1000 is the menu's y.
    Menu menu{output, 1000, 2000,
              [this](int& x, int& y) {
                  x = cursorX;
                  y = cursorY;
              },
              [this] { return now; }};
    int* keys = nullptr;
};

} // namespace

TEST_F(MenuTest, StartsOnPlayWithTheMenuBackground) {
    EXPECT_EQ(menu.state, Menu::kPlay);
    EXPECT_TRUE(menu.itemsVisible);
    EXPECT_EQ(menu.captureIndex, 0);
    EXPECT_EQ(output.background, kMenuTex);
    EXPECT_EQ(menu.width, 1000);
    EXPECT_EQ(menu.height, 2000);
}

TEST_F(MenuTest, KeysMoveTheSelectionRoundTheItems) {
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
    EXPECT_EQ(output.stops, 0);
}

TEST_F(MenuTest, MovesAreLogged) {
    testing::internal::CaptureStderr();
    press(vex::keys::Down);
    press('W');
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[INFO]      Down\n[INFO]      Up\n");
}

TEST_F(MenuTest, HoverBandsSelectByCursorYWithInclusiveBounds) {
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
        menu.state = Menu::kSettings;
        cursorX = 123;
        cursorY = row.y;
        menu.frame();
        EXPECT_EQ(menu.state, row.expected);
        EXPECT_FLOAT_EQ(menu.mouseX, 0.246f);
        EXPECT_FLOAT_EQ(menu.mouseY, row.y / 1000.0f);
    }
}

TEST_F(MenuTest, FrameDrawsTheCursorAndTheItemsWithTheHoveredOneSelected) {
    menu.state = Menu::kPlay;
    cursorX = 500;
    cursorY = 1200; // Credits band
    menu.frame();
    ASSERT_EQ(texts().size(), 6u);
    const Text& marker = texts()[0];
    EXPECT_EQ(marker.text, "X");
    EXPECT_FLOAT_EQ(marker.x, 1.0f - 0.04f);
    EXPECT_FLOAT_EQ(marker.y, 1.2f - 0.05f);
    EXPECT_FLOAT_EQ(marker.divisor, 25.0f);
    EXPECT_FLOAT_EQ(marker.colour.r, 1.0f);
    EXPECT_FLOAT_EQ(marker.colour.g, 0.0f);
    EXPECT_FLOAT_EQ(marker.colour.b, 0.0f);

    struct Item {
        const char* label;
        float x, y;
        Colour colour;
    } items[] = {{"Play", 0.9f, 0.45f, kNotSelected},
                 {"Help", 0.9f, 0.675f, kNotSelected},
                 {"Settings", 0.65f, 0.9f, kNotSelected},
                 {"Credits", 0.7f, 1.13f, kSelected},
                 {"Exit", 0.9f, 1.35f, kNotSelected}};
    for (const Item& item : items) {
        SCOPED_TRACE(item.label);
        const Text* entry = findText(item.label);
        ASSERT_NE(entry, nullptr);
        EXPECT_FLOAT_EQ(entry->x, item.x);
        EXPECT_FLOAT_EQ(entry->y, item.y);
        EXPECT_FLOAT_EQ(entry->divisor, 12.0f);
        expectColour(item.label, item.colour);
    }
}

TEST_F(MenuTest, ActivationActsOnTheSelectedItem) {
    struct Row {
        const char* name;
        std::uint16_t state;
        std::uint16_t stateAfter;
        unsigned int texture; // 0: left as it was
        bool itemsVisible;
        int plays, stops;
    } rows[] = {
        {"Play", 1, 1, 0, true, 1, 0},
        {"Help", 2, 66, kHelpTex, true, 0, 0},
        {"Settings", 4, 4, kMenuTex, false, 0, 0},
        {"Credits", 8, 72, kCreditsTex, true, 0, 0},
        {"Exit", 16, 16, 0, true, 0, 1},
        {"back from help", 66, 2, kMenuTex, true, 0, 0},
        {"back from credits", 72, 8, kMenuTex, true, 0, 0},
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
            RecordingOutput fresh;
            Menu each(fresh, 1000, 2000, [](int&, int&) {}, [] { return 0.0; });
            each.menuBackground = kMenuTex;
            each.helpBackground = kHelpTex;
            each.creditsBackground = kCreditsTex;
            each.state = row.state;
            each.handleInput(trigger.code, vex::keys::Release, trigger.device);
            EXPECT_EQ(each.state, row.state) << "releases do nothing";
            each.handleInput(trigger.code, vex::keys::Press, trigger.device);
            EXPECT_EQ(each.state, row.stateAfter);
            EXPECT_EQ(fresh.background, row.texture);
            EXPECT_EQ(each.itemsVisible, row.itemsVisible);
            EXPECT_EQ(fresh.plays, row.plays);
            EXPECT_EQ(fresh.stops, row.stops);
            EXPECT_TRUE(fresh.texts.empty());
        }
    }
}

TEST_F(MenuTest, PagesShowTheBackgroundAlone) {
    menu.state = Menu::kHelp;
    press(vex::keys::Enter);
    cursorY = 500; // Play band
    menu.frame();
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(menu.state, Menu::kHelp | Menu::kPageShown);
}

TEST_F(MenuTest, EscInTheMenuEndsTheGame) {
    testing::internal::CaptureStderr();
    press(vex::keys::Esc);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output.stops, 1);
    EXPECT_NE(log.find("[INFO]      Esc pressed...\n"), std::string::npos) << log;
    EXPECT_EQ(menu.state, Menu::kPlay);
}

TEST_F(MenuTest, KeyCaptureStoresFourKeysInTableOrder) {
    menu.state = Menu::kSettings;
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
        EXPECT_FLOAT_EQ(findText("Press key")->x, 0.55f);
        EXPECT_FLOAT_EQ(findText("Press key")->y, 0.9f);
        const Text* name = findText(step.prompt);
        ASSERT_NE(name, nullptr);
        const float length = static_cast<float>(std::string(step.prompt).size());
        EXPECT_NEAR(name->x, 0.9f - length / 28.0f + 0.04f, 1e-5f);
        EXPECT_FLOAT_EQ(name->y, 1.15f);
        EXPECT_FLOAT_EQ(name->divisor, 12.0f);
        output.texts.clear();

        click();
        EXPECT_EQ(keys[step.keyIndex], original[step.keyIndex]) << "the mouse is not captured";
        press(step.key);
        EXPECT_EQ(keys[step.keyIndex], step.key);
    }
    EXPECT_TRUE(menu.itemsVisible);
    EXPECT_EQ(menu.captureIndex, 0);
    for (int index = 4; index < 9; ++index) EXPECT_EQ(keys[index], original[index]) << index;
    EXPECT_EQ(output.stops, 0);
    EXPECT_EQ(output.background, kMenuTex);
}

TEST_F(MenuTest, EscAbortsKeyCaptureKeepingCapturedKeys) {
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
    EXPECT_EQ(output.stops, 0) << "Esc in key capture does not end the game";

    menu.showKeyCapture();
    press('K');
    EXPECT_EQ(keys[2], 'K') << "a new capture starts from the first entry";
}

TEST_F(MenuTest, WinScreenIgnoresClicksAndEndsOnAnyKeyAfterItsFirstSecond) {
    menu.showWin();
    EXPECT_EQ(menu.state, Menu::kWin);
    EXPECT_EQ(output.background, kWinTex);
    EXPECT_TRUE(menu.itemsVisible);

    cursorY = 500;
    menu.frame();
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(menu.state, Menu::kWin) << "no hover on the win screen";

    // Steering keys, Esc and Enter still pressed while the screen is new change nothing.
    for (double later : {0.0, 0.5, 0.999}) {
        now = 100.0 + later;
        for (int key : {int{'A'}, int{'W'}, int{vex::keys::Esc}, int{vex::keys::Enter}}) {
            SCOPED_TRACE(std::to_string(later) + " s, key " + std::to_string(key));
            press(key);
            EXPECT_EQ(output.stops, 0);
            EXPECT_EQ(menu.state, Menu::kWin);
            EXPECT_EQ(output.background, kWinTex);
        }
    }

    // The gamepad's B, like a key, only once the screen has been up for its second.
    for (double later : {0.0, 0.999}) {
        now = 100.0 + later;
        menu.back();
        EXPECT_EQ(output.stops, 0) << later << " s";
    }

    now = 101.0;
    click();
    EXPECT_EQ(output.stops, 0);
    EXPECT_EQ(menu.state, Menu::kWin);
    EXPECT_EQ(output.plays, 0);

    struct Row {
        int key;
    } rows[] = {{'A'}, {vex::keys::Up}, {vex::keys::Enter}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        output.stops = 0;
        press(row.key);
        EXPECT_EQ(output.stops, 1);
        EXPECT_EQ(menu.state, Menu::kWin);
        EXPECT_EQ(output.background, kWinTex);
    }

    output.stops = 0;
    now = 200.0;
    menu.showWin(); // shown again: the delay starts again
    press('A');
    EXPECT_EQ(output.stops, 0);
}

TEST_F(MenuTest, GamepadBackLeavesPagesKeyCaptureAndTheWinScreenButNotTheMainMenu) {
    using Setup = void (*)(Menu&);
    struct Row {
        const char* name;
        Setup setup;
        std::uint16_t state;
        unsigned int texture;
        bool itemsVisible;
        int stops;
    };
    const Row rows[] = {
        {"main menu: stays", [](Menu& m) { m.state = Menu::kCredits; }, Menu::kCredits, kMenuTex, true, 0},
        {"help page: back to the main menu",
         [](Menu& m) { m.state = Menu::kHelp; m.handleInput(vex::keys::Enter, vex::keys::Press, vex::keys::Keyboard); },
         Menu::kHelp, kMenuTex, true, 0},
        {"key capture: left", [](Menu& m) { m.showKeyCapture(); }, Menu::kPlay, kMenuTex, true, 0},
        {"win screen: the game ends", [](Menu& m) { m.showWin(); }, Menu::kWin, kWinTex, true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        menu.state = Menu::kPlay;
        menu.showMenu();
        output.stops = 0;
        now = 100.0;
        row.setup(menu);
        now = 101.0; // the win screen has been up for its second
        menu.back();
        EXPECT_EQ(menu.state, row.state);
        EXPECT_EQ(output.background, row.texture);
        EXPECT_EQ(menu.itemsVisible, row.itemsVisible);
        EXPECT_EQ(output.stops, row.stops);
    }
}
