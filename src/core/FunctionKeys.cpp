#include "core/FunctionKeys.h"

#include "base/KeyCodes.h"
#include "base/LevelState.h"
#include "base/Log.h"
#include "core/FunctionKeyOutput.h"
#include "settings/SettingsManager.h"

#include <string>
#include <vector>

namespace vex::game {

namespace {

using settings::SettingsManager;
using Lines = std::vector<std::string>;

// What a key does besides changing the level state.
enum class Effect { None, LeaveLevel, Sampling, Blending, Win };

struct Row {
    int key;      // a GLFW 2 key code, or kControl
    int control;  // with kControl: the index of the control key in the settings
    void (*act)(LevelState&);
    // The INFO lines and the messages, from the state the action left.
    Lines (*log)(const LevelState&);
    Lines (*messages)(const LevelState&);
    float lifetime;
    float colour[3];
    Effect effect;
};

constexpr int kControl = keys::Unknown;
constexpr float kDivisor = 50.0f;

const char* onOff(bool on) { return on ? "on" : "off"; }
void nothing(LevelState&) {}
Lines none(const LevelState&) { return {}; }

// Each row: key, control index, action, log lines, messages, their lifetime and colour, effect.
const Row kRows[] = {
    {keys::Esc, 0, [](LevelState& s) { s.menuRequested = true; },
     [](const LevelState&) -> Lines { return {"Esc pressed...\n"}; },
     none, 0.0f, {}, Effect::LeaveLevel},
    {kControl, SettingsManager::Fire, nothing,
     [](const LevelState&) -> Lines { return {"Fire\n"}; },
     none, 0.0f, {}, Effect::None},
    {kControl, SettingsManager::Jump, nothing,
     [](const LevelState&) -> Lines { return {"Jump\n"}; },
     none, 0.0f, {}, Effect::None},
    {kControl, SettingsManager::Spectate, nothing,
     [](const LevelState&) -> Lines { return {"Spectate\n"}; },
     none, 0.0f, {}, Effect::None},
    {keys::F1, 0, nothing,
     [](const LevelState&) -> Lines { return {"Help\n"}; },
     [](const LevelState&) -> Lines {
         return {"F2: FPS", "F3: Wireframe", "F4: Texture sampling", "F5: Mipmaps", "F6: VBO vs Vertex Arrays",
                 "F8: Frustum culling", "F9: Transparency"};
     },
     5.0f, {1.0f, 1.0f, 1.0f}, Effect::None},
    {keys::F2, 0, [](LevelState& s) { s.showFPS = !s.showFPS; },
     [](const LevelState&) -> Lines { return {"Show FPS\n"}; },
     none, 0.0f, {}, Effect::None},
    {keys::F3, 0, [](LevelState& s) { s.draw.wireframe = !s.draw.wireframe; },
     [](const LevelState&) -> Lines { return {"Wireframe\n"}; },
     [](const LevelState& s) -> Lines { return {std::string("Wireframe: ") + onOff(s.draw.wireframe)}; },
     2.0f, {1.0f, 1.0f, 0.0f}, Effect::None},
    // Sampling switches mipmaps off first: a filter change alone would keep the mipmaps' own filter.
    {keys::F4, 0,
     [](LevelState& s) {
         s.filterBit ^= LevelState::kLinearFilter;
         s.mipmapMode = LevelState::kMipmapsOff;
     },
     [](const LevelState& s) -> Lines {
         return {"Mipmaps off\n", s.filterBit != 0 ? "Texture sampling linear\n" : "Texture sampling nearest\n"};
     },
     [](const LevelState& s) -> Lines { return {s.filterBit != 0 ? "Texture: linear" : "Texture: nearest"}; },
     2.0f, {0.0f, 1.0f, 1.0f}, Effect::Sampling},
    {keys::F5, 0,
     [](LevelState& s) {
         s.mipmapMode = static_cast<unsigned char>((s.mipmapMode + 1) % (LevelState::kMipmapsLinear + 1));
     },
     [](const LevelState& s) -> Lines {
         static const char* const kLines[] = {"Mipmaps off\n", "Mipmaps nearest\n", "Mipmaps linear\n"};
         return {kLines[s.mipmapMode]};
     },
     [](const LevelState& s) -> Lines {
         if (s.mipmapMode == LevelState::kMipmapsNearest) return {"MM: nearest"};
         if (s.mipmapMode == LevelState::kMipmapsLinear) return {"MM: linear"};
         return {s.filterBit != 0 ? "MM: off T: linear" : "MM: off T: nearest"};
     },
     2.0f, {1.0f, 0.0f, 1.0f}, Effect::Sampling},
    {keys::F6, 0, [](LevelState& s) { s.draw.useVBO = !s.draw.useVBO; },
     [](const LevelState&) -> Lines { return {"VBO vs Vertex array\n"}; },
     [](const LevelState& s) -> Lines { return {std::string("VBO: ") + onOff(s.draw.useVBO)}; },
     2.0f, {0.0f, 0.0f, 1.0f}, Effect::None},
    {keys::F7, 0, [](LevelState& s) { s.menuRequested = true; },
     none, none, 0.0f, {}, Effect::Win},
    {keys::F8, 0, [](LevelState& s) { s.draw.frustumCulling = !s.draw.frustumCulling; },
     [](const LevelState&) -> Lines { return {"Frustum culling\n"}; },
     [](const LevelState& s) -> Lines { return {std::string("Frustum culling: ") + onOff(s.draw.frustumCulling)}; },
     2.0f, {0.0f, 0.0f, 1.0f}, Effect::None},
    {keys::F9, 0, [](LevelState& s) { s.transparency = !s.transparency; },
     [](const LevelState&) -> Lines { return {"Transparency\n"}; },
     [](const LevelState& s) -> Lines { return {std::string("Transparency: ") + onOff(s.transparency)}; },
     2.0f, {0.0f, 1.0f, 0.0f}, Effect::Blending},
};

} // namespace

FunctionKeys::FunctionKeys(LevelState& state, FunctionKeyOutput& output) : state(state), output(output) {}

bool FunctionKeys::press(int key, const int* controls) {
    for (const Row& row : kRows) {
        if (key != (row.key == kControl ? controls[row.control] : row.key)) continue;
        row.act(state);
        for (const std::string& line : row.log(state)) logInfo("%s", line.c_str());
        for (const std::string& text : row.messages(state)) output.addMessage(text, row.lifetime, row.colour, kDivisor);
        switch (row.effect) {
        case Effect::None: break;
        case Effect::LeaveLevel: output.leaveLevel(); break;
        case Effect::Sampling: output.setSampling(state.sampling()); break;
        case Effect::Blending: output.setBlending(state.transparency); break;
        case Effect::Win: output.showWin(); break;
        }
        return true;
    }
    return false;
}

} // namespace vex::game
