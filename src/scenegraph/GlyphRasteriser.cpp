#include "scenegraph/GlyphRasteriser.h"

#include "base/DataFile.h"
#include "base/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cctype>

namespace vex::scenegraph {

namespace {

// Rasterises the glyph of a character code; the caller frees it with FT_Done_Glyph.
FT_BitmapGlyph rasterise(FT_Face face, int code, const std::string& fontFile) {
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT)) {
        logError("Font %s: the glyph of '%c' cannot be loaded, the file is damaged\n", fontFile.c_str(), code);
        fatal(kExitFatal, LogLevel::Emergency, "FreeType load glyph problem!\n");
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
        fatal(kExitFatal, LogLevel::Emergency, "FreeType render glyph problem!\n");
    FT_Glyph glyph;
    if (FT_Get_Glyph(face->glyph, &glyph)) fatal(kExitFatal, LogLevel::Emergency, "FreeType get glyph problem!\n");
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1))
        fatal(kExitFatal, LogLevel::Emergency, "FreeType conversion glyph problem!\n");
    return reinterpret_cast<FT_BitmapGlyph>(glyph);
}

// Copies the rendered bitmap into the cell, centred across and flipped so that row 0 is the bottom row.
// All glyphs share one baseline, placed so that a capital letter is centred up and down: an apostrophe
// then sits high and a comma low, as in print.
std::vector<unsigned char> placeGlyph(const FT_Bitmap& bitmap, int top, int baseline, int cell) {
    std::vector<unsigned char> sharp(static_cast<std::size_t>(cell) * cell, 0);
    const int columns = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    const int dx = (cell - columns) / 2;
    for (int i = 0; i < rows; ++i) {
        const int row = baseline + top - 1 - i;
        if (row < 0 || row >= cell) continue;
        for (int j = 0; j < columns; ++j) {
            const int column = dx + j;
            if (column < 0 || column >= cell) continue;
            sharp[row * cell + column] = bitmap.buffer[i * bitmap.pitch + j];
        }
    }
    return sharp;
}

// Each soft pixel is the mean of the sharp 3 x 3 neighbourhood inside the cell.
std::vector<unsigned char> soften(const std::vector<unsigned char>& sharp, int cell) {
    std::vector<unsigned char> soft(sharp.size());
    for (int row = 0; row < cell; ++row) {
        for (int column = 0; column < cell; ++column) {
            int sum = 0, count = 0;
            for (int r = std::max(row - 1, 0); r <= std::min(row + 1, cell - 1); ++r) {
                for (int c = std::max(column - 1, 0); c <= std::min(column + 1, cell - 1); ++c) {
                    sum += sharp[r * cell + c];
                    ++count;
                }
            }
            soft[row * cell + column] = static_cast<unsigned char>(sum / count);
        }
    }
    return soft;
}

} // namespace

GlyphRasteriser::GlyphRasteriser(const std::string& fontFile, int cell) : fontFile(fontFile), cell(cell) {
    if (FT_Init_FreeType(&library)) fatal(kExitFatal, LogLevel::Emergency, "FreeType init problem!\n");
    // A pipe or a device never reaches FreeType; the check names what it refuses.
    const DataFile::Verdict file = DataFile::check(fontFile, FileKind::Font);
    if (file != DataFile::Verdict::Readable || FT_New_Face(library, fontFile.c_str(), 0, &face)) {
        if (file == DataFile::Verdict::Missing)
            logError("Font %s cannot be opened: there is no such file\n", fontFile.c_str());
        else if (file == DataFile::Verdict::Readable)
            logError("Font %s cannot be opened by FreeType: the file is damaged or no font\n", fontFile.c_str());
        fatal(kExitFatal, LogLevel::Emergency, "FreeType face problem!\n");
    }
    FT_Set_Pixel_Sizes(face, cell, cell);
    // The row that centres a capital letter (H) up and down.
    FT_BitmapGlyph capital = rasterise(face, 'H', fontFile);
    const int capHeight = capital->top;
    FT_Done_Glyph(reinterpret_cast<FT_Glyph>(capital));
    baseline = (cell - capHeight) - (cell - capHeight) / 2;
}

GlyphRasteriser::~GlyphRasteriser() {
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

std::vector<unsigned char> GlyphRasteriser::glyph(int code) const {
    FT_BitmapGlyph rendered = rasterise(face, code, fontFile);
    const std::vector<unsigned char> sharp = placeGlyph(rendered->bitmap, rendered->top, baseline, cell);
    FT_Done_Glyph(reinterpret_cast<FT_Glyph>(rendered));
    return soften(sharp, cell);
}

GlyphAtlas GlyphRasteriser::atlas() const {
    GlyphAtlas atlas{cell, {}};
    atlas.glyphs.reserve(TextLayout::kGlyphCount);
    // A font cut short can still open and load glyphs, empty ones: the menu would show no items. Every
    // letter and digit must have a glyph of its own with ink in it.
    int missing = 0;
    for (int index = 0; index < TextLayout::kGlyphCount; ++index) {
        const int code = TextLayout::glyphCode(index);
        atlas.glyphs.push_back(glyph(code));
        const std::vector<unsigned char>& alpha = atlas.glyphs.back();
        if (std::isalnum(code) && (FT_Get_Char_Index(face, code) == 0 ||
                                   std::none_of(alpha.begin(), alpha.end(), [](unsigned char a) { return a != 0; })))
            ++missing;
    }
    if (missing > 0) {
        logError("Font %s is damaged: %d of its letters and digits have no glyph\n", fontFile.c_str(), missing);
        fatal(kExitFatal, LogLevel::Emergency, "FreeType face problem!\n");
    }
    return atlas;
}

} // namespace vex::scenegraph
