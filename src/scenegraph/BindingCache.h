// The GL bindings the renderer caches: the current program and the bound array and element buffers.
// Each call reaches GL only when the value differs from the cached one; code that binds directly must
// store what it bound here. GameManager derives from it, so the names read the same on GameManager.
#pragma once

namespace vex::scenegraph {

class BindingCache {
public:
    static void useProgram(unsigned int program);
    static void bindArrayBuffer(unsigned int buffer);
    static void bindElementBuffer(unsigned int buffer);

    static inline unsigned int currentProgram = 0;
    static inline unsigned int currentArrayBuffer = 0;
    static inline unsigned int currentElementBuffer = 0;
};

} // namespace vex::scenegraph
