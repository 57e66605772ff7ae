#include "scenegraph/TextureLoader.h"

#include "base/Log.h"
#include "platform/BindingCache.h"
#include "scenegraph/SGFBO.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <future>

namespace vex::loader {

namespace {

using PixelLayout = TextureLoader::PixelLayout;

enum class ImageFault { None, UnknownFormat, Unreadable, Empty };

// Decodes the image at path converted to the layout the upload declares, so the upload never reads past
// the pixels (a 24-bit file taken as BGRA would). Touches no GL and reports nothing: safe on any thread.
ImageFault decodeImage(const std::string& path, PixelLayout layout, FIBITMAP*& image) {
    image = nullptr;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN) return ImageFault::UnknownFormat;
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
    case ImageFault::Unreadable: fatal(kExitFatal, LogLevel::Emergency, "Couldn't find image '%s'.\n", path.c_str());
    case ImageFault::Empty: fatal(kExitFatal, LogLevel::Emergency, "Image '%s' has size 0.\n", path.c_str());
    case ImageFault::None: break;
    }
    return image;
}

// FreeImage pads every row to 4 bytes; the upload must unpack with the same alignment.
class RowAlignment {
public:
    RowAlignment() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previous);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    ~RowAlignment() { glPixelStorei(GL_UNPACK_ALIGNMENT, previous); }

private:
    GLint previous = 4;
};

std::string imagePath(const std::string& name, const std::string& extension) {
    return "./images/" + name + "." + extension;
}

// The pixels of one file and the fresh texture they go into.
struct Upload {
    FIBITMAP* image;
    GLuint texture;
};

// Leaves a new texture for the decoded image bound to target, ready for its level 0.
Upload beginUpload(FIBITMAP* image, GLenum target) {
    Upload upload{image, 0};
    glEnable(target);
    glGenTextures(1, &upload.texture);
    platform::BindingCache::instance().bindTexture(0, target, upload.texture);
    return upload;
}

// Builds the mipmap chain from level 0 and frees the pixels; returns the texture.
GLuint finishUpload(const Upload& upload, GLenum target) {
    scenegraph::SGFBO::instance().generateMipmap(target);
    FreeImage_Unload(upload.image);
    return upload.texture;
}

} // namespace

void TextureLoader::prefetch2D(bool sourceHasAlpha, const std::vector<std::string>& names,
                               const std::string& extension) {
    const PixelLayout layout = sourceHasAlpha ? PixelLayout::Bgra : PixelLayout::Bgr;
    for (const std::string& name : names) {
        const std::string path = imagePath(name, extension);
        if (textures.count(path) || decoding.count(path)) continue;
        decoding.emplace(path, Decoding{layout, std::async(std::launch::async, [path, layout] {
                                            FIBITMAP* image = nullptr;
                                            decodeImage(path, layout, image);
                                            return image;
                                        })});
    }
}

FIBITMAP* TextureLoader::takeImage(const std::string& path, PixelLayout layout) {
    logInfo("Loading %s\n", path.c_str());
    auto started = decoding.find(path);
    if (started == decoding.end()) return readImage(path, layout);
    FIBITMAP* image = started->second.image.get();
    const bool usable = image && started->second.layout == layout;
    decoding.erase(started);
    if (usable) return image;
    if (image) FreeImage_Unload(image);
    // Decoded otherwise than asked, or not at all: read again here, where a fault is reported.
    return readImage(path, layout);
}

unsigned TextureLoader::loadTexture2D(bool sourceHasAlpha, bool storeAlpha, const std::string& name,
                                      const std::string& extension) {
    const std::string path = imagePath(name, extension);
    if (auto cached = textures.find(path); cached != textures.end()) return cached->second;
    const Upload upload =
        beginUpload(takeImage(path, sourceHasAlpha ? PixelLayout::Bgra : PixelLayout::Bgr), GL_TEXTURE_2D);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    {
        RowAlignment alignment;
        // FreeImage rows go up unchanged, bottom row first: texture row 0 is the image's bottom.
        glTexImage2D(GL_TEXTURE_2D, 0, storeAlpha ? GL_COMPRESSED_RGBA : GL_COMPRESSED_RGB,
                     static_cast<GLsizei>(FreeImage_GetWidth(upload.image)),
                     static_cast<GLsizei>(FreeImage_GetHeight(upload.image)), 0, sourceHasAlpha ? GL_BGRA : GL_BGR,
                     GL_UNSIGNED_BYTE, FreeImage_GetBits(upload.image));
    }
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1);
    return textures[path] = finishUpload(upload, GL_TEXTURE_2D);
}

unsigned TextureLoader::loadTexture1D(const std::string& name, const std::string& extension) {
    const std::string path = imagePath(name, extension);
    if (auto cached = textures.find(path); cached != textures.end()) return cached->second;
    const Upload upload = beginUpload(takeImage(path, PixelLayout::Grey), GL_TEXTURE_1D);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The first width bytes of an 8-bit bitmap are its bottom row.
    glTexImage1D(GL_TEXTURE_1D, 0, GL_COMPRESSED_ALPHA, static_cast<GLsizei>(FreeImage_GetWidth(upload.image)), 0,
                 GL_ALPHA, GL_UNSIGNED_BYTE, FreeImage_GetBits(upload.image));
    const GLuint texture = textures[path] = finishUpload(upload, GL_TEXTURE_1D);
    ramps.insert(texture);
    return texture;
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
    for (auto& [path, started] : decoding)
        if (FIBITMAP* image = started.image.get()) FreeImage_Unload(image);
    decoding.clear();
}

} // namespace vex::loader
