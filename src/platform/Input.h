// Keyboard, cursor, timer and buffer swap of the game window, in GLFW 2 terms (key codes of vex::keys).
// All of these act on the window whose context is current on the calling thread (the game thread).
#pragma once

namespace vex::platform {

// Whether the key with the GLFW 2 code is held down now, on the keyboard or through the gamepad; false for
// codes without a key or without a window.
bool isKeyDown(int glfw2Key);
// Cursor position in window pixels from the top left, truncated to int; (0, 0) without a window.
void getMousePos(int& x, int& y);
// Moves the cursor to window pixels from the top left; nothing without a window.
void setMousePos(int x, int y);
// Shows the frame drawn into the back buffer.
void swapBuffers();
// The frame step after a frame is shown: handles pending window events, so the input callbacks run here.
void pollEvents();
// Seconds since the window system was initialised.
double time();

} // namespace vex::platform
