// The font's glyphs as alpha cells, rasterised by FreeType without a window: one square cell per glyph of
// TextLayout, the glyph centred across, every glyph on the baseline that centres a capital up and down,
// rows from the bottom, softened by a 3 x 3 mean. The text renderer uploads them as its glyph textures.
#pragma once

#include "scenegraph/TextLayout.h"

#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace vex::scenegraph {

// The cells of every glyph, in the order of TextLayout::glyphIndex.
struct GlyphAtlas {
    int cell = 0; // side of a cell in pixels
    std::vector<std::vector<unsigned char>> glyphs; // cell x cell alpha bytes each, bottom row first
};

class GlyphRasteriser {
public:
    // Opens the font file at cell pixels a glyph. A FreeType failure here or in any later rasterising
    // ends the game (code 14) with its EMERGENCY line ("FreeType face problem!" for a missing, refused or
    // unreadable font, after an ERROR line naming it).
    GlyphRasteriser(const std::string& fontFile, int cell);
    ~GlyphRasteriser();
    GlyphRasteriser(const GlyphRasteriser&) = delete;
    GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;

    // The softened cell of one character code.
    std::vector<unsigned char> glyph(int code) const;
    // Every glyph of TextLayout. A font whose letters or digits have no glyph or no ink (a file cut short)
    // ends the game with an ERROR line naming it and "FreeType face problem!".
    GlyphAtlas atlas() const;

private:
    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
    std::string fontFile;
    int cell;
    int baseline; // the cell row glyphs stand on
};

} // namespace vex::scenegraph
