// What the game manager drives each loop pass: the menu or the level. A screen updates, draws its frame
// (ending with the buffer swap) and takes the input of the window and the gamepad while it is shown.
#pragma once

namespace vex::game {

class Screen {
public:
    virtual ~Screen() = default;
    // The first frame after another screen's is coming: before its update.
    virtual void enter() {}
    // The frame's update, with the seconds since the previous frame.
    virtual void update(float seconds) = 0;
    // Draws the frame and swaps the buffers.
    virtual void draw() = 0;
    // A key (keys::Keyboard, GLFW 2 key code, keys::Press or keys::Release), mouse button
    // (keys::MouseButton, button number) or wheel (keys::MouseWheel, code 0, action the wheel position).
    virtual void handleInput(int code, int action, int device) = 0;
    // The gamepad's B: one step back.
    virtual void back() = 0;
    // While true every key is the player's answer (key capture): the screenshot key and the gamepad's
    // buttons other than Start stand back.
    virtual bool capturesKeys() const { return false; }
};

} // namespace vex::game
