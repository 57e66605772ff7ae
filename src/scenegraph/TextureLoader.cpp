#include "scenegraph/TextureLoader.h"

#include "base/DataFile.h"
#include "base/Log.h"
#include "platform/BindingCache.h"
#include "scenegraph/S3tcEncoder.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <future>
#include <mutex>
#include <vector>

namespace vex::loader {

namespace {

using PixelLayout = TextureLoader::PixelLayout;

// Refused: not a regular file or beyond the size limit (DataFile), never handed to FreeImage.
enum class ImageFault { None, UnknownFormat, Refused, Unreadable, Empty };

// Decodes the image at path converted to the layout the upload declares, so the upload never reads past
// the pixels (a 24-bit file taken as BGRA would). Touches no GL and reports nothing: safe on any thread.
ImageFault decodeImage(const std::string& path, PixelLayout layout, FIBITMAP*& image) {
    image = nullptr;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN) return ImageFault::UnknownFormat;
    const DataFile::Verdict file = DataFile::inspect(path, FileKind::Image);
    if (file != DataFile::Verdict::Readable && file != DataFile::Verdict::Missing) return ImageFault::Refused;
    FIBITMAP* loaded = FreeImage_FIFSupportsReading(format) ? FreeImage_Load(format, path.c_str(), 0) : nullptr;
    if (!loaded) return ImageFault::Unreadable;
    FIBITMAP* converted = layout == PixelLayout::Bgra  ? FreeImage_ConvertTo32Bits(loaded)
                          : layout == PixelLayout::Bgr ? FreeImage_ConvertTo24Bits(loaded)
                                                       : FreeImage_ConvertToGreyscale(loaded);
    FreeImage_Unload(loaded);
    // Only pixel types without an 8-bit form (float, complex) fail to convert: unusable, like a bad file.
    if (!converted) return ImageFault::Unreadable;
    if (!FreeImage_GetBits(converted) || FreeImage_GetWidth(converted) == 0 || FreeImage_GetHeight(converted) == 0) {
        FreeImage_Unload(converted);
        return ImageFault::Empty;
    }
    image = converted;
    return ImageFault::None;
}

// The same, ending the game when the file cannot be used.
FIBITMAP* readImage(const std::string& path, PixelLayout layout) {
    FIBITMAP* image = nullptr;
    switch (decodeImage(path, layout, image)) {
    case ImageFault::UnknownFormat:
        fatal(kExitFatal, LogLevel::Emergency, "Format of image '%s' not recognised.\n", path.c_str());
    case ImageFault::Refused:
        DataFile::check(path, FileKind::Image); // says why
        fatal(kExitFatal, LogLevel::Emergency, "Couldn't find image '%s'.\n", path.c_str());
    case ImageFault::Unreadable:
        if (DataFile::inspect(path, FileKind::Image) == DataFile::Verdict::Readable)
            logError("Image '%s' cannot be decoded: the file is damaged or not a picture of its format\n", path.c_str());
        fatal(kExitFatal, LogLevel::Emergency, "Couldn't find image '%s'.\n", path.c_str());
    case ImageFault::Empty: fatal(kExitFatal, LogLevel::Emergency, "Image '%s' has size 0.\n", path.c_str());
    case ImageFault::None: break;
    }
    return image;
}

// The bottom row of the image as grey levels: the toon ramp, which the 1D texture and the bands read.
std::vector<unsigned char> rampRow(const std::string& path) {
    logInfo("Loading %s\n", path.c_str());
    FIBITMAP* image = readImage(path, PixelLayout::Grey);
    // The first width bytes of an 8-bit bitmap are its bottom row.
    const unsigned char* row = FreeImage_GetBits(image);
    std::vector<unsigned char> grey(row, row + FreeImage_GetWidth(image));
    FreeImage_Unload(image);
    return grey;
}

// The chains' rows are tightly packed; the unpack alignment is put back afterwards.
class TightRows {
public:
    TightRows() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previous);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightRows() { glPixelStorei(GL_UNPACK_ALIGNMENT, previous); }

private:
    GLint previous = 4;
};

std::string imagePath(const std::string& name, const std::string& extension) {
    return "./images/" + name + "." + extension;
}

int channelsOf(PixelLayout layout) {
    return layout == PixelLayout::Bgra ? 4 : layout == PixelLayout::Bgr ? 3 : 1;
}

// Leaves a new texture bound to target, ready for its levels.
GLuint beginTexture(GLenum target) {
    GLuint texture = 0;
    platform::BindingCache::instance().enable(target);
    glGenTextures(1, &texture);
    platform::BindingCache::instance().bindTexture(0, target, texture);
    return texture;
}

// Decodes take turns in the order they were started, at most one fewer at once than the cores the
// process may use: the GL thread keeps a core of its own, and the picture it needs first comes first.
class DecodeTurns {
public:
    unsigned take() {
        std::lock_guard<std::mutex> lock(mutex);
        return issued++;
    }
    // Every turn before this one has started, and fewer than the limit are running.
    void wait(unsigned turn) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return turn < finished + limit; });
    }
    void done() {
        std::lock_guard<std::mutex> lock(mutex);
        ++finished;
        changed.notify_all();
    }

private:
    static unsigned usableCores() {
        cpu_set_t cores;
        return sched_getaffinity(0, sizeof cores, &cores) == 0 ? static_cast<unsigned>(CPU_COUNT(&cores)) : 2u;
    }
    std::mutex mutex;
    std::condition_variable changed;
    unsigned issued = 0, finished = 0;
    const unsigned limit = std::max(usableCores(), 2u) - 1;
};

DecodeTurns& decodeTurns() {
    static DecodeTurns turns;
    return turns;
}

} // namespace

TextureLoader::Picture TextureLoader::prepare(FIBITMAP* image, PixelLayout layout, bool withAlpha, bool compress) {
    // FreeImage rows go up unchanged, bottom row first: texture row 0 is the image's bottom.
    Picture picture{layout, withAlpha,
                    scenegraph::MipChain(FreeImage_GetBits(image), static_cast<int>(FreeImage_GetWidth(image)),
                                         static_cast<int>(FreeImage_GetHeight(image)), channelsOf(layout),
                                         static_cast<int>(FreeImage_GetPitch(image))),
                    {}};
    FreeImage_Unload(image);
    if (compress)
        for (const scenegraph::MipChain::Level& level : picture.chain.levels())
            picture.blocks.push_back(scenegraph::S3tcEncoder::encode(level, picture.chain.channels(), withAlpha));
    return picture;
}

// Compressing, building the chain and decoding are most of a picture's load; here they overlap whatever
// the GL thread does meanwhile. The GL driver is not known yet, so the blocks are made in any case.
void TextureLoader::prefetch2D(bool sourceHasAlpha, bool storeAlpha, const std::vector<std::string>& names,
                               const std::string& extension) {
    const PixelLayout layout = sourceHasAlpha ? PixelLayout::Bgra : PixelLayout::Bgr;
    for (const std::string& name : names) {
        const std::string path = imagePath(name, extension);
        if (textures.count(path) || decoding.count(path)) continue;
        const unsigned turn = decodeTurns().take();
        decoding.emplace(path, std::async(std::launch::async, [path, layout, storeAlpha, turn]() -> std::optional<Picture> {
                             decodeTurns().wait(turn);
                             FIBITMAP* image = nullptr;
                             std::optional<Picture> picture;
                             if (decodeImage(path, layout, image) == ImageFault::None)
                                 picture = prepare(image, layout, storeAlpha, true);
                             decodeTurns().done();
                             return picture;
                         }));
    }
}

TextureLoader::Picture TextureLoader::takePicture(const std::string& path, PixelLayout layout, bool withAlpha) {
    logInfo("Loading %s\n", path.c_str());
    if (auto started = decoding.find(path); started != decoding.end()) {
        std::optional<Picture> picture = started->second.get();
        decoding.erase(started);
        if (picture && picture->layout == layout) return std::move(*picture);
        // Decoded otherwise than asked, or not at all: read again here, where a fault is reported.
    }
    return prepare(readImage(path, layout), layout, withAlpha, GLEW_EXT_texture_compression_s3tc);
}

unsigned TextureLoader::loadTexture2D(bool sourceHasAlpha, bool storeAlpha, const std::string& name,
                                      const std::string& extension) {
    const std::string path = imagePath(name, extension);
    if (auto cached = textures.find(path); cached != textures.end()) return cached->second;
    const Picture picture = takePicture(path, sourceHasAlpha ? PixelLayout::Bgra : PixelLayout::Bgr, storeAlpha);
    const GLuint texture = beginTexture(GL_TEXTURE_2D);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const std::vector<scenegraph::MipChain::Level>& levels = picture.chain.levels();
    if (GLEW_EXT_texture_compression_s3tc && !picture.blocks.empty() && picture.withAlpha == storeAlpha) {
        // The blocks are in the format the generic compressed formats would get.
        const GLenum format = storeAlpha ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT : GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
        for (std::size_t lod = 0; lod < levels.size(); ++lod)
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(lod), format, levels[lod].width,
                                   levels[lod].height, 0, static_cast<GLsizei>(picture.blocks[lod].size()),
                                   picture.blocks[lod].data());
    } else {
        TightRows rows;
        for (std::size_t lod = 0; lod < levels.size(); ++lod)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(lod), storeAlpha ? GL_COMPRESSED_RGBA : GL_COMPRESSED_RGB,
                         levels[lod].width, levels[lod].height, 0, sourceHasAlpha ? GL_BGRA : GL_BGR,
                         GL_UNSIGNED_BYTE, levels[lod].texels.data());
    }
    // Set after the levels are in: before, every upload of level 0 would have the driver rebuild the chain.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1);
    return textures[path] = texture;
}

unsigned TextureLoader::loadTexture1D(const std::string& name, const std::string& extension) {
    const std::string path = imagePath(name, extension);
    if (auto cached = textures.find(path); cached != textures.end()) return cached->second;
    const std::vector<unsigned char> grey = rampRow(path);
    const int width = static_cast<int>(grey.size());
    const scenegraph::MipChain chain(grey.data(), width, 1, 1, width);
    const GLuint texture = textures[path] = beginTexture(GL_TEXTURE_1D);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    TightRows rows;
    for (std::size_t lod = 0; lod < chain.levels().size(); ++lod)
        glTexImage1D(GL_TEXTURE_1D, static_cast<GLint>(lod), GL_COMPRESSED_ALPHA, chain.levels()[lod].width, 0,
                     GL_ALPHA, GL_UNSIGNED_BYTE, chain.levels()[lod].texels.data());
    ramps.insert(texture);
    return texture;
}

const scenegraph::ToonBands& TextureLoader::loadToonBands(const std::string& name, const std::string& extension) {
    const std::string path = imagePath(name, extension);
    if (auto cached = bands.find(path); cached != bands.end()) return cached->second;
    const std::vector<unsigned char> grey = rampRow(path);
    const scenegraph::ToonBands found(grey.data(), static_cast<int>(grey.size()));
    if (found.runs() > scenegraph::ToonBands::kMostBands)
        logError("Ramp '%s' has %d bands; the toon materials draw the first %d\n", path.c_str(), found.runs(),
                 scenegraph::ToonBands::kMostBands);
    return bands.emplace(path, found).first->second;
}

void TextureLoader::setSampling(unsigned char mode) {
    GLint minFilter = 0, magFilter = 0;
    switch (mode) {
    case kMipmapsOff: minFilter = GL_NEAREST, magFilter = GL_NEAREST; break;
    case kMipmapsOff | kLinearFilter: minFilter = GL_LINEAR, magFilter = GL_LINEAR; break;
    case kMipmapsNearest:
    case kMipmapsNearest | kLinearFilter: minFilter = GL_NEAREST_MIPMAP_NEAREST, magFilter = GL_NEAREST; break;
    case kMipmapsLinear:
    case kMipmapsLinear | kLinearFilter: minFilter = GL_LINEAR_MIPMAP_LINEAR, magFilter = GL_LINEAR; break;
    default: break;
    }
    platform::BindingCache& bindings = platform::BindingCache::instance();
    for (const auto& [path, texture] : textures) {
        if (ramps.count(texture)) continue;
        bindings.bindTexture(0, GL_TEXTURE_2D, texture);
        if (minFilter == 0) continue;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    }
    bindings.bindTexture(0, GL_TEXTURE_2D, 0);
}

void TextureLoader::deleteAll() {
    platform::BindingCache& bindings = platform::BindingCache::instance();
    bindings.bindTexture(bindings.activeUnit, GL_TEXTURE_2D, 0);
    for (const auto& [path, texture] : textures) bindings.deleteTextures(1, &texture);
    decoding.clear(); // waits for the workers; their pictures free themselves
}

} // namespace vex::loader
