// Turns image files in "./images/" (any format FreeImage reads) into GL textures with a full mipmap chain,
// cached by path so every file is uploaded once. A file that cannot be read ends the game.
// All calls need the thread that holds the GL context.
#pragma once

#include "base/Singleton.h"
#include "scenegraph/MipChain.h"
#include "scenegraph/ToonBands.h"

#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct FIBITMAP;

namespace vex::loader {

class TextureLoader : public Singleton<TextureLoader> {
public:
    // How the pixels of a file are handed to GL.
    enum class PixelLayout { Bgr, Bgra, Grey };

    virtual ~TextureLoader() = default;

    // Starts decoding "./images/<name>.<extension>" for later loadTexture2D calls with the same flags, on
    // worker threads, each with its mipmap chain and compressed blocks: the loads then only upload, in their
    // own order and with their own messages. A picture that cannot be decoded there is read again by its
    // load, which reports it.
    void prefetch2D(bool sourceHasAlpha, bool storeAlpha, const std::vector<std::string>& names,
                    const std::string& extension);

    // "./images/<name>.<extension>" as a mirrored-repeat 2D texture: the pixels are taken as BGRA when
    // sourceHasAlpha (else BGR), stored compressed with alpha when storeAlpha. Leaves the texture bound.
    unsigned loadTexture2D(bool sourceHasAlpha, bool storeAlpha, const std::string& name,
                           const std::string& extension);
    // The bottom row of the image, as grey levels, in an alpha-only 1D texture (the toon ramp).
    unsigned loadTexture1D(const std::string& name, const std::string& extension);
    // The bands of the bottom row of the image read as grey levels, as loadTexture1D would store them;
    // cached by path like the textures. A row of more bands than the material programs draw is reported.
    const scenegraph::ToonBands& loadToonBands(const std::string& name, const std::string& extension);
    // The sampling byte: a mipmap mode in the low two bits, kLinearFilter added for linear filtering.
    static constexpr unsigned char kMipmapsOff = 0, kMipmapsNearest = 1, kMipmapsLinear = 2, kLinearFilter = 4;
    // Re-filters every 2D texture: off nearest or linear, nearest-mipmap-nearest with either filter bit,
    // linear-mipmap-linear with either; other values change nothing. Leaves texture 0 bound to the 2D target.
    void setSampling(unsigned char mode);
    // Deletes every texture made here (and drops pictures decoded for loads that never came); once, at
    // shutdown.
    void deleteAll();

private:
    friend class Singleton<TextureLoader>;
    TextureLoader() = default;

    // A decoded picture ready for upload: its mipmap chain and, where it was compressed, one vector of
    // S3TC blocks per level (DXT5 when withAlpha, else DXT1).
    struct Picture {
        PixelLayout layout;
        bool withAlpha;
        scenegraph::MipChain chain;
        std::vector<std::vector<unsigned char>> blocks;
    };
    static Picture prepare(FIBITMAP* image, PixelLayout layout, bool withAlpha, bool compress);
    // Logs the load and returns the picture: from a decode that prefetch2D started, or read now.
    Picture takePicture(const std::string& path, PixelLayout layout, bool withAlpha);

    // Path -> texture id, 1D and 2D alike: the first load of a path decides its kind.
    std::map<std::string, unsigned> textures;
    // The 1D ones, which setSampling leaves alone (they cannot be bound to the 2D target).
    std::set<unsigned> ramps;
    std::map<std::string, scenegraph::ToonBands> bands;
    std::map<std::string, std::future<std::optional<Picture>>> decoding;
};

} // namespace vex::loader
