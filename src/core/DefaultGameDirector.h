// Level play: loads "level1", feeds keys and mouse to the creature, draws the three passes with the
// frame rate and the eatables counter, and handles Esc and the function-key toggles.
#pragma once

#include "core/FunctionKeyOutput.h"
#include "core/FunctionKeys.h"
#include "core/GameDirector.h"
#include "core/LevelHud.h"
#include "scenegraph/ShadowPass.h"

#include <glm/vec2.hpp>

#include <functional>
#include <optional>

namespace vex { class LevelState; }
namespace vex::scenegraph { class SGCamera; }

namespace vex::game {

class DefaultGameDirector : public GameDirector, private FunctionKeyOutput {
public:
    // Moves the cursor to window pixels.
    using CursorPlacer = std::function<void(int x, int y)>;

    // The level state of the game (meals, the menu switch, the toggles) must outlive the director.
    explicit DefaultGameDirector(LevelState& state);

    // Loads the level (fatal when it does not parse), initialises it and sets the view volume.
    void init() override;
    // Places the cursor where the camera looks ahead over the meadow; Esc puts it back where the menu left it.
    void resume() override;
    void drawAllShadows(bool on) override { shadowPass.restricted = !on; }
    void measureFrame(float seconds) override;
    void update(float seconds) override;
    void drawColorPass() override;
    void drawDepthPass() override;
    void drawShadowPass() override;
    void cleanup() override;
    void handleInput(int code, int action, int device) override;

    // Replaces what moves the cursor (the window's cursor by default).
    void setCursorPlacer(CursorPlacer placer) { placeCursor = std::move(placer); }

    scenegraph::SGCamera* camera = nullptr;
    int width = 0;
    int height = 0;
    int mouseSign = -1;
    // "show mouse" 0: the cursor is hidden and unbounded, and is kept on the window.
    bool cursorHidden = false;
    int fps = 0; // of the last frame while the state's showFPS is on
    // The shadow pass's casters and what of them the last frame drew.
    scenegraph::ShadowPass shadowPass;
    // The pointer, the meter and the meal feedback over the level.
    LevelHud hud;

private:
    // What the passes hand down the tree: the pass, the game's outline and shadow programs and the state's
    // draw options.
    scenegraph::DrawContext drawContext(scenegraph::RenderPass pass) const;
    void followCreatureWithSky();

    // What the function keys ask of the game: the renderer's messages, the texture loader, GL and the menu.
    void addMessage(const std::string& text, float lifetime, const float (&colour)[3], float divisor) override;
    void setSampling(unsigned char sampling) override;
    void setBlending(bool on) override;
    void showWin() override;
    void leaveLevel() override;

    LevelState& state;
    FunctionKeys functionKeys;
    CursorPlacer placeCursor;
    int menuCursorX = 0, menuCursorY = 0;
    // Where resume put the cursor, read by the update of the same frame instead of the window's answer.
    std::optional<glm::ivec2> placedCursor;
};

} // namespace vex::game
