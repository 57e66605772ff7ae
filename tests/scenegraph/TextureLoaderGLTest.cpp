// Texture loader against a real context: what reaches the GPU from small generated images.
#include "scenegraph/TextureLoader.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <array>
#include <utility>
#include <vector>

using vex::loader::TextureLoader;

namespace {

using Bgra = std::array<unsigned char, 4>;

// Colours that survive block compression unchanged (exact in 5:6:5, constant alpha per block).
const Bgra kRed{0, 0, 255, 255}, kGreen{0, 255, 0, 128}, kBlue{255, 0, 0, 255}, kWhite{255, 255, 255, 0};

// An 8×8 picture of four 4×4 quadrants: bottom-left red, bottom-right green, top-left blue, top-right white.
Bgra quadrant(unsigned x, unsigned y) {
    if (y < 4) return x < 4 ? kRed : kGreen;
    return x < 4 ? kBlue : kWhite;
}

template <typename Colour>
void writePicture(const std::string& path, unsigned width, unsigned height, int bitsPerPixel, Colour colourAt) {
    FIBITMAP* image = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), bitsPerPixel);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const Bgra c = colourAt(x, y);
            RGBQUAD colour{c[0], c[1], c[2], c[3]};
            FreeImage_SetPixelColor(image, x, y, &colour); // y counts from the bottom row
        }
    }
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, image, path.c_str(), 0)) << path;
    FreeImage_Unload(image);
}

void writeQuadrants(const std::string& path, int bitsPerPixel) { writePicture(path, 8, 8, bitsPerPixel, quadrant); }

// A 24-bit ramp, 4 wide and 2 high: the bottom row is a grey ramp, the top row pure red.
void writeRamp(const std::string& path) {
    FIBITMAP* image = FreeImage_Allocate(4, 2, 24);
    const unsigned char greys[] = {0, 85, 170, 255};
    for (unsigned x = 0; x < 4; ++x) {
        RGBQUAD grey{greys[x], greys[x], greys[x], 0}, red{0, 0, 255, 0};
        FreeImage_SetPixelColor(image, x, 0, &grey);
        FreeImage_SetPixelColor(image, x, 1, &red);
    }
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, image, path.c_str(), 0)) << path;
    FreeImage_Unload(image);
}

GLint parameter2D(GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

GLint bound2D() {
    GLint texture = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    return texture;
}

} // namespace

class TextureLoaderGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        std::filesystem::create_directories(work.path() / "images");
        writeQuadrants("images/quad24.png", 24);
        writeQuadrants("images/quad32.png", 32);
        writeRamp("images/ramp.png");
        work.write("images/garbage.png", "this is not a picture");
    }

    vex::testing::ScopedWorkDir work;
    TextureLoader& loader = TextureLoader::instance();
};

struct Load2DCase {
    const char* name;
    const char* file;
    bool sourceHasAlpha;
    bool storeAlpha;
};

TEST_F(TextureLoaderGLTest, Load2DUploadsSizeContentWrapAndMipmaps) {
    const Load2DCase cases[] = {
        {"24-bit file as BGR", "quad24", false, false},
        {"24-bit file as BGRA", "quad24", true, false},
        {"32-bit file as BGRA with alpha", "quad32", true, true},
        {"32-bit file as BGR", "quad32", false, true},
    };
    // Each row read at its load, and decoded ahead on a worker thread by prefetch2D: the same texture.
    for (const Load2DCase& row : cases) for (bool prefetched : {false, true}) {
        SCOPED_TRACE(std::string(row.name) + (prefetched ? ", prefetched" : ""));
        // A fresh path per row: the cache would otherwise hand back the first upload.
        const std::string name = std::string(row.file) + "-" + (row.sourceHasAlpha ? "a" : "") +
                                 (row.storeAlpha ? "s" : "") + (prefetched ? "p" : "");
        std::filesystem::copy_file(work.path() / "images" / (std::string(row.file) + ".png"),
                                   work.path() / "images" / (name + ".png"));
        if (prefetched) loader.prefetch2D(row.sourceHasAlpha, row.storeAlpha, {name}, "png");
        ::testing::internal::CaptureStderr();
        const unsigned texture = loader.loadTexture2D(row.sourceHasAlpha, row.storeAlpha, name, "png");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[INFO]      Loading ./images/" + name + ".png\n");
        ASSERT_NE(texture, 0u);
        EXPECT_EQ(bound2D(), static_cast<GLint>(texture));

        GLint width = 0, height = 0, smallest = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &smallest);
        EXPECT_EQ(width, 8);
        EXPECT_EQ(height, 8);
        EXPECT_EQ(smallest, 1) << "the mipmap chain reaches 1×1";
        GLint compressed = GL_FALSE, alphaBits = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
        EXPECT_EQ(compressed, GL_TRUE);
        EXPECT_EQ(alphaBits > 0, row.storeAlpha);
        EXPECT_EQ(parameter2D(GL_TEXTURE_WRAP_S), GL_MIRRORED_REPEAT);
        EXPECT_EQ(parameter2D(GL_TEXTURE_WRAP_T), GL_MIRRORED_REPEAT);
        EXPECT_EQ(parameter2D(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_EQ(parameter2D(GL_TEXTURE_MAG_FILTER), GL_LINEAR);

        std::vector<Bgra> pixels(64);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        const bool alphaKept = row.sourceHasAlpha && row.storeAlpha && std::string(row.file) == "quad32";
        for (unsigned y = 0; y < 8; ++y) {
            for (unsigned x = 0; x < 8; ++x) {
                Bgra expected = quadrant(x, y);
                if (!alphaKept) expected[3] = 255;
                ASSERT_EQ(pixels[y * 8 + x], expected) << "texel " << x << "," << y;
            }
        }
    }
}

// The chain below level 0 comes with the picture, read at the load or prepared ahead: each level the mean of
// the one above it, down to 1 x 1, also for sides that are not a multiple of the 4 x 4 compression blocks.
TEST_F(TextureLoaderGLTest, MipmapLevelsHoldTheMeansOfTheLevelAbove) {
    // 16 x 16 in quadrants of 8 x 8: level 1 has quadrants of 4 x 4, one colour per block, so exact.
    writePicture("images/quad16.png", 16, 16, 32, [](unsigned x, unsigned y) { return quadrant(x / 2, y / 2); });
    // 5 x 3, red but for a blue last column: its blocks reach past both edges.
    writePicture("images/odd.png", 5, 3, 32, [](unsigned x, unsigned) { return x == 4 ? kBlue : kRed; });
    for (bool prefetched : {false, true}) {
        SCOPED_TRACE(prefetched ? "prefetched" : "read at the load");
        const std::string suffix = prefetched ? "-p" : "";
        if (prefetched) {
            for (const char* file : {"quad16", "odd"})
                std::filesystem::copy_file(work.path() / "images" / (std::string(file) + ".png"),
                                           work.path() / "images" / (file + suffix + ".png"));
            loader.prefetch2D(true, true, {"quad16-p", "odd-p"}, "png");
        }

        loader.loadTexture2D(true, true, "quad16" + suffix, "png");
        std::vector<Bgra> level1(64);
        glGetTexImage(GL_TEXTURE_2D, 1, GL_BGRA, GL_UNSIGNED_BYTE, level1.data());
        for (unsigned y = 0; y < 8; ++y)
            for (unsigned x = 0; x < 8; ++x) ASSERT_EQ(level1[y * 8 + x], quadrant(x, y)) << "texel " << x << "," << y;
        GLint lastWidth = 0, beyondWidth = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 4, GL_TEXTURE_WIDTH, &lastWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 5, GL_TEXTURE_WIDTH, &beyondWidth);
        EXPECT_EQ(lastWidth, 1);
        EXPECT_EQ(beyondWidth, 0);
        Bgra mean{};
        glGetTexImage(GL_TEXTURE_2D, 4, GL_BGRA, GL_UNSIGNED_BYTE, mean.data());
        // The four quadrants' mean, 128 128 128 with alpha 160, within the 5:6:5 steps of a compressed block.
        for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(mean[channel], 128, 5) << "channel " << channel;
        EXPECT_NEAR(mean[3], 160, 2);

        loader.loadTexture2D(true, false, "odd" + suffix, "png");
        const std::pair<GLint, GLint> sizes[] = {{5, 3}, {2, 1}, {1, 1}};
        for (GLint lod = 0; lod < 3; ++lod) {
            GLint width = 0, height = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, lod, GL_TEXTURE_WIDTH, &width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, lod, GL_TEXTURE_HEIGHT, &height);
            EXPECT_EQ(std::make_pair(width, height), sizes[lod]) << "level " << lod;
        }
        std::vector<Bgra> odd(15);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, odd.data());
        for (unsigned y = 0; y < 3; ++y)
            for (unsigned x = 0; x < 5; ++x)
                ASSERT_EQ(odd[y * 5 + x], x == 4 ? kBlue : kRed) << "texel " << x << "," << y;
    }
}

TEST_F(TextureLoaderGLTest, SecondRequestIsServedFromTheCache) {
    const unsigned first = loader.loadTexture2D(true, false, "quad24", "png");
    std::filesystem::remove(work.path() / "images" / "quad24.png");
    ::testing::internal::CaptureStderr();
    const unsigned second = loader.loadTexture2D(false, true, "quad24", "png");
    const unsigned asRamp = loader.loadTexture1D("quad24", "png");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(second, first);
    EXPECT_EQ(asRamp, first) << "the first load of a path decides its kind";
}

TEST_F(TextureLoaderGLTest, Load1DTakesTheBottomRowAsAlpha) {
    ::testing::internal::CaptureStderr();
    const unsigned texture = loader.loadTexture1D("ramp", "png");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[INFO]      Loading ./images/ramp.png\n");
    GLint bound = 0, width = 0, alphaBits = 0, wrap = 0, minFilter = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_1D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(texture));
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
    glGetTexParameteriv(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, &wrap);
    glGetTexParameteriv(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(width, 4);
    EXPECT_GT(alphaBits, 0);
    EXPECT_EQ(wrap, GL_REPEAT);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    std::array<unsigned char, 4> alpha{};
    glGetTexImage(GL_TEXTURE_1D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    EXPECT_EQ(alpha, (std::array<unsigned char, 4>{0, 85, 170, 255}));
    GLint smallest = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 2, GL_TEXTURE_WIDTH, &smallest);
    EXPECT_EQ(smallest, 1);
}

struct SamplingCase {
    unsigned char mode;
    GLint minFilter;
    GLint magFilter;
};

TEST_F(TextureLoaderGLTest, SetSamplingFiltersEvery2DTexture) {
    const unsigned a = loader.loadTexture2D(false, false, "quad24", "png");
    const unsigned b = loader.loadTexture2D(true, true, "quad32", "png");
    const unsigned ramp = loader.loadTexture1D("ramp", "png");
    // Unlisted modes leave the filters as the previous row set them: the linear-mipmap default.
    const SamplingCase cases[] = {
        {0, GL_NEAREST, GL_NEAREST},
        {4, GL_LINEAR, GL_LINEAR},
        {1, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
        {5, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
        {3, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
        {2, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {6, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {0, GL_NEAREST, GL_NEAREST},
        {7, GL_NEAREST, GL_NEAREST},
        {255, GL_NEAREST, GL_NEAREST},
    };
    for (const SamplingCase& row : cases) {
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        glBindTexture(GL_TEXTURE_2D, a);
        loader.setSampling(row.mode);
        EXPECT_EQ(bound2D(), 0);
        for (unsigned texture : {a, b}) {
            glBindTexture(GL_TEXTURE_2D, texture);
            EXPECT_EQ(parameter2D(GL_TEXTURE_MIN_FILTER), row.minFilter);
            EXPECT_EQ(parameter2D(GL_TEXTURE_MAG_FILTER), row.magFilter);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    GLint rampFilter = 0;
    glBindTexture(GL_TEXTURE_1D, ramp);
    glGetTexParameteriv(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, &rampFilter);
    EXPECT_EQ(rampFilter, GL_LINEAR_MIPMAP_LINEAR) << "the ramp keeps its filters";
}

TEST_F(TextureLoaderGLTest, DeleteAllDeletesEveryTexture) {
    const unsigned textures[] = {loader.loadTexture2D(false, false, "quad24", "png"),
                                 loader.loadTexture1D("ramp", "png")};
    loader.deleteAll();
    EXPECT_EQ(bound2D(), 0);
    for (unsigned texture : textures) EXPECT_FALSE(glIsTexture(texture)) << texture;
}

struct FailureCase {
    const char* name;
    const char* extension;
    const char* message;
};

TEST_F(TextureLoaderGLTest, UnreadableImagesEndTheGame) {
    const FailureCase cases[] = {
        {"absent", "nosuchformat", "Format of image './images/absent.nosuchformat' not recognised.\n"},
        {"absent", "png", "Couldn't find image './images/absent.png'.\n"},
        {"garbage", "png", "Couldn't find image './images/garbage.png'.\n"},
    };
    for (const FailureCase& row : cases) {
        SCOPED_TRACE(row.message);
        const std::string expected = "\\[EMERGENCY\\] " + std::string(row.message) + "$";
        EXPECT_EXIT(loader.loadTexture2D(true, false, row.name, row.extension), ::testing::ExitedWithCode(14),
                    expected);
        // Decoding ahead fails quietly; the load reports the fault as it would have.
        EXPECT_EXIT(
            {
                loader.prefetch2D(true, false, {row.name}, row.extension);
                loader.loadTexture2D(true, false, row.name, row.extension);
            },
            ::testing::ExitedWithCode(14), expected);
        EXPECT_EXIT(loader.loadTexture1D(row.name, row.extension), ::testing::ExitedWithCode(14), expected);
    }
}
