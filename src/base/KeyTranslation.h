// Translates between GLFW 3 key numbers and the GLFW 2 codes the game uses (KeyCodes.h).
// Uses GLFW's key constants only, never a GLFW call, so it links without GLFW.
#pragma once

namespace vex::keys {

class KeyTranslation {
public:
    // GLFW 3 key (GLFW_KEY_...) to GLFW 2 code; keys GLFW 2 had no code for give keys::Unknown.
    static int toGlfw2(int glfw3Key);
    // GLFW 2 code to GLFW 3 key, for polling; codes GLFW 3 has no key for give GLFW_KEY_UNKNOWN (-1).
    static int toGlfw3(int glfw2Code);
};

} // namespace vex::keys
