// Turns image files in "./images/" (any format FreeImage reads) into GL textures with a full mipmap chain,
// cached by path so every file is uploaded once. A file that cannot be read ends the game.
// All calls need the thread that holds the GL context.
#pragma once

#include "base/Singleton.h"

#include <map>
#include <set>
#include <string>

namespace vex::loader {

class TextureLoader : public Singleton<TextureLoader> {
public:
    virtual ~TextureLoader() = default;

    // "./images/<name>.<extension>" as a mirrored-repeat 2D texture: the pixels are taken as BGRA when
    // sourceHasAlpha (else BGR), stored compressed with alpha when storeAlpha. Leaves the texture bound.
    unsigned loadTexture2D(bool sourceHasAlpha, bool storeAlpha, const std::string& name,
                           const std::string& extension);
    // The bottom row of the image, as grey levels, in an alpha-only 1D texture (the toon ramp).
    unsigned loadTexture1D(const std::string& name, const std::string& extension);
    // Re-filters every 2D texture: 0 nearest, 4 linear, 1/5 nearest-mipmap-nearest, 2/6 linear-mipmap-linear;
    // other values change nothing. Leaves texture 0 bound to the 2D target.
    void setSampling(unsigned char mode);
    // Deletes every texture made here; once, at shutdown.
    void deleteAll();

private:
    friend class Singleton<TextureLoader>;
    TextureLoader() = default;

    // Path -> texture id, 1D and 2D alike: the first load of a path decides its kind.
    std::map<std::string, unsigned> textures;
    // The 1D ones, which setSampling leaves alone (they cannot be bound to the 2D target).
    std::set<unsigned> ramps;
};

} // namespace vex::loader
