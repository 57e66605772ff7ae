#!/bin/sh
# Every OpenGL binding, uniform and glEnable/glDisable call of the game goes through platform/BindingCache:
# a call made elsewhere in src/ would leave the cache believing the wrong thing. Exits non-zero and names the
# lines.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PATTERN='\bgl(UseProgram|BindBuffer|BindTexture|ActiveTexture|BindFramebuffer|BindRenderbuffer|Uniform[1-4a-zA-Z]*|DeleteTextures|DeleteBuffers|DeleteProgram|Enable|Disable|IsEnabled)\s*\(|\bbind(Frame|Render)buffer\s*\(\s*GL_'
if grep -rnE "$PATTERN" "$ROOT/src" --include='*.cpp' --include='*.h' | grep -v '/src/platform/BindingCache\.cpp:'; then
    echo "check-gl-binds: bind through platform::BindingCache instead (lines above)" >&2
    exit 1
fi
