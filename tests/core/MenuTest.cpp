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
    void settingsChanged() override { ++settingsChanges; }

    unsigned int background = 0;
    std::vector<Text> texts;
    int plays = 0;
    int stops = 0;
    int settingsChanges = 0;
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
    menu.frame();
    output.texts.clear();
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
        // The capture table at this step: each step's key before, and the one pressed for the steps done.
        std::vector<std::string> table;
    } steps[] = {
        {vex::keys::Up, "left", 2, {"left     A > ?", "right    D", "forward  W", "backward S"}},
        {vex::keys::Enter, "right", 3, {"left     A > UP", "right    D > ?", "forward  W", "backward S"}},
        {'I', "forward", 0, {"left     A > UP", "right    D > ENTER", "forward  W > ?", "backward S"}},
        {vex::keys::Space, "backward", 1,
         {"left     A > UP", "right    D > ENTER", "forward  W > I", "backward S > ?"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.prompt);
        cursorY += 500; // hovering stays possible, but only the prompt is drawn
        menu.frame();
        ASSERT_EQ(texts().size(), 7u);
        for (int line = 0; line < 4; ++line) {
            const Text& row = texts()[3 + line];
            EXPECT_EQ(row.text, step.table[line]);
            EXPECT_FLOAT_EQ(row.x, 0.7f);
            EXPECT_FLOAT_EQ(row.y, 1.42f + 0.1f * line);
            EXPECT_FLOAT_EQ(row.divisor, 30.0f);
            const Colour expected = row.text.back() == '?' ? kSelected : kNotSelected;
            EXPECT_FLOAT_EQ(row.colour.r, expected.r) << row.text;
        }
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
    EXPECT_TRUE(menu.optionsShown) << "the fourth key leads to the second settings page";
    EXPECT_EQ(menu.captureIndex, 0);
    for (int index = 4; index < 9; ++index) EXPECT_EQ(keys[index], original[index]) << index;
    EXPECT_EQ(output.stops, 0);
    EXPECT_EQ(output.background, kMenuTex);
}

// With the cursor resting on an item the keys move the selection; the cursor takes it again only
// when it moves, to any place inside a band.
TEST_F(MenuTest, HoverSelectsOnlyWhenTheCursorMoves) {
    cursorX = 300;
    cursorY = 1200; // Credits band, before the first frame
    menu.frame();
    EXPECT_EQ(menu.state, Menu::kPlay) << "the first frame has seen no move";
    cursorY = 1210;
    menu.frame();
    EXPECT_EQ(menu.state, Menu::kCredits);
    for (int key : {int{vex::keys::Down}, int{vex::keys::Down}, int{'W'}}) {
        const std::uint16_t before = menu.state;
        press(key);
        EXPECT_NE(menu.state, before);
        menu.frame();
        menu.frame();
        EXPECT_NE(menu.state, Menu::kCredits) << "the resting cursor does not take the selection back";
    }
    EXPECT_EQ(menu.state, Menu::kExit);
    cursorX = 301; // sideways is a move too
    menu.frame();
    EXPECT_EQ(menu.state, Menu::kCredits);
    press(vex::keys::Enter);
    EXPECT_EQ(menu.state, Menu::kCredits | Menu::kPageShown);
}

// The second settings page: rows for the mouse's sensitivity and the two volumes, stepped by the arrow
// and turn keys or by clicks on the window's halves, kept in their ranges, saved as named settings;
// Esc, B and Back lead to the main menu.
TEST_F(MenuTest, OptionsPageStepsTheSettingsInTheirRanges) {
    using vex::settings::SettingsManager;
    SettingsManager& settings = SettingsManager::instance();
    settings.ints.clear();
    menu.state = Menu::kSettings;
    menu.showOptions();
    ASSERT_TRUE(menu.optionsShown);
    EXPECT_TRUE(menu.itemsVisible) << "not key capture: F12 and the gamepad work as in the menu";

    struct Row {
        const char* name;
        int code;  // a key, or -1 / -2: a click on the left / right half of the window
        int row;   // the selected row after it
        const char* setting;
        int value;  // the setting after it
    } rows[] = {
        {"right raises the mouse", vex::keys::Right, 0, SettingsManager::kMouseSensitivity, 110},
        {"the turn-left key lowers it", 'A', 0, SettingsManager::kMouseSensitivity, 100},
        {"a click on the left half", -1, 0, SettingsManager::kMouseSensitivity, 90},
        {"down to the music", vex::keys::Down, 1, SettingsManager::kMusicVolume, 100},
        {"held at 100", 'D', 1, SettingsManager::kMusicVolume, 100},
        {"a click on the right half", -2, 1, SettingsManager::kMusicVolume, 100},
        {"left", vex::keys::Left, 1, SettingsManager::kMusicVolume, 90},
        {"the backward key to the effects", 'S', 2, SettingsManager::kEffectsVolume, 100},
        {"Enter on a value changes nothing", vex::keys::Enter, 2, SettingsManager::kEffectsVolume, 100},
        {"effects down", vex::keys::Left, 2, SettingsManager::kEffectsVolume, 90},
        {"up to the music", vex::keys::Up, 1, SettingsManager::kMusicVolume, 90},
        {"the forward key up to the mouse", 'W', 0, SettingsManager::kMouseSensitivity, 90},
        {"up wraps to Back", vex::keys::Up, 3, SettingsManager::kMouseSensitivity, 90},
        {"left on Back changes nothing", vex::keys::Left, 3, SettingsManager::kMouseSensitivity, 90},
        {"down wraps to the mouse", vex::keys::Down, 0, SettingsManager::kMouseSensitivity, 90},
    };
    int changes = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = settings.getInt(row.setting);
        if (row.code < 0) {
            cursorX = row.code == -1 ? 499 : 500; // the halves of the 1000-pixel window
            menu.frame();
            click();
        } else {
            press(row.code);
        }
        EXPECT_EQ(menu.optionRow, row.row);
        EXPECT_EQ(settings.getInt(row.setting), row.value);
        if (settings.getInt(row.setting) != before) ++changes;
        EXPECT_TRUE(menu.optionsShown);
    }
    EXPECT_GE(output.settingsChanges, changes);
    EXPECT_EQ(settings.getInt(SettingsManager::kEffectsVolume), 90);

    for (int i = 0; i < 40; ++i) press(vex::keys::Left);
    EXPECT_EQ(settings.getInt(SettingsManager::kMouseSensitivity), 10) << "the slowest mouse";
    for (int i = 0; i < 40; ++i) press(vex::keys::Right);
    EXPECT_EQ(settings.getInt(SettingsManager::kMouseSensitivity), 300) << "the fastest mouse";
    press(vex::keys::Down);
    for (int i = 0; i < 15; ++i) press(vex::keys::Left);
    EXPECT_EQ(settings.getInt(SettingsManager::kMusicVolume), 0) << "the music off";
    EXPECT_EQ(output.stops, 0);
    EXPECT_EQ(menu.state, Menu::kSettings) << "the main menu's selection stays";
}

TEST_F(MenuTest, OptionsPageLeadsBackToTheMainMenu) {
    using Leave = void (*)(Menu&);
    struct Row {
        const char* name;
        Leave leave;
        bool shown; // still on the page
    } rows[] = {
        {"Esc", [](Menu& m) { m.handleInput(vex::keys::Esc, vex::keys::Press, vex::keys::Keyboard); }, false},
        {"the gamepad's B", [](Menu& m) { m.back(); }, false},
        {"Enter on Back",
         [](Menu& m) {
             m.optionRow = Menu::BackRow;
             m.handleInput(vex::keys::Enter, vex::keys::Press, vex::keys::Keyboard);
         },
         false},
        {"the jump key on Back",
         [](Menu& m) {
             m.optionRow = Menu::BackRow;
             m.handleInput('J', vex::keys::Press, vex::keys::Keyboard);
         },
         false},
        {"a click on Back",
         [](Menu& m) {
             m.optionRow = Menu::BackRow;
             m.handleInput(1, vex::keys::Press, vex::keys::MouseButton);
         },
         false},
        {"a release", [](Menu& m) { m.handleInput(vex::keys::Esc, vex::keys::Release, vex::keys::Keyboard); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        menu.state = Menu::kSettings;
        menu.showOptions();
        output.background = 0;
        row.leave(menu);
        EXPECT_EQ(menu.optionsShown, row.shown);
        EXPECT_TRUE(menu.itemsVisible);
        EXPECT_EQ(menu.state, Menu::kSettings);
        EXPECT_EQ(output.background, row.shown ? 0u : kMenuTex);
        EXPECT_EQ(output.stops, 0) << "Esc here does not end the game";
    }
}

// The rows where the main menu's first four items are, the values in percent, the selected row in the
// selected colour with arrows at the sides, and the hover bands of those items choosing the rows.
TEST_F(MenuTest, OptionsPageDrawsTheRowsAndHoverChoosesThem) {
    using vex::settings::SettingsManager;
    SettingsManager::instance().ints.clear();
    SettingsManager::instance().setInt(SettingsManager::kMusicVolume, 40);
    menu.showOptions();
    cursorX = 100;
    cursorY = 100;
    menu.frame();
    const float cell = 2.0f / 14.0f, advance = 1.5f / 14.0f;
    struct Row {
        const char* text;
        float y;
        bool selected;
    } rows[] = {{"Mouse 100%", 0.45f, true}, {"Music 40%", 0.675f, false}, {"Effects 100%", 0.9f, false},
                {"Back", 1.13f, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const Text* entry = findText(row.text);
        ASSERT_NE(entry, nullptr);
        const float width = (std::string(row.text).size() - 1) * advance + cell;
        EXPECT_NEAR(entry->x, 1.0f - width / 2.0f, 1e-5f) << "centred";
        EXPECT_FLOAT_EQ(entry->y, row.y);
        EXPECT_FLOAT_EQ(entry->divisor, 14.0f);
        expectColour(row.text, row.selected ? kSelected : kNotSelected);
    }
    ASSERT_NE(findText("<"), nullptr);
    EXPECT_FLOAT_EQ(findText("<")->y, 0.45f);
    EXPECT_FLOAT_EQ(findText(">")->y, 0.45f);
    EXPECT_EQ(findText("Play"), nullptr) << "no main menu items";

    struct Hover {
        int y;
        int row;
    } hovers[] = {{700, 1}, {1000, 2}, {1200, 3}, {1350, 3}, {500, 0}};
    for (const Hover& hover : hovers) {
        SCOPED_TRACE(hover.y);
        cursorY = hover.y;
        output.texts.clear();
        menu.frame();
        EXPECT_EQ(menu.optionRow, hover.row);
    }
    EXPECT_EQ(menu.state, Menu::kPlay) << "hover on the page leaves the main menu's selection";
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
