// Draws the menu screens and the level overlay: make_pictures <gameDir> writes <gameDir>/images/
// loadBG, menuBG, helpBG, creditsBG, winBG (opaque) and cake (mostly transparent vignette), all PNG,
// and the desktop icon in <gameDir>/icons/hicolor/NxN/apps/grumbit.png for the installed game.
// Text uses the staged font <gameDir>/fonts/FreeUniversal-Bold.ttf.
#include "ToolSupport.h"

#include "base/KeyNames.h"
#include "settings/SettingsManager.h"

#include <FreeImage.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Colour {
    float r, g, b;
};

Colour mix(Colour a, Colour b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Colour scaled(Colour c, float f) { return {c.r * f, c.g * f, c.b * f}; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float smooth(float edge0, float edge1, float v) {
    const float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Straight-alpha RGBA picture, row 0 at the top.
class Canvas {
public:
    Canvas(int width, int height) : width(width), height(height), pixels(width * height * 4, 0.0f) {}

    void blend(int x, int y, Colour c, float alpha) {
        if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0.0f) return;
        float* p = &pixels[(y * width + x) * 4];
        alpha = clamp01(alpha);
        const float outAlpha = alpha + p[3] * (1.0f - alpha);
        if (outAlpha <= 0.0f) return;
        const float keep = p[3] * (1.0f - alpha);
        p[0] = (c.r * alpha + p[0] * keep) / outAlpha;
        p[1] = (c.g * alpha + p[1] * keep) / outAlpha;
        p[2] = (c.b * alpha + p[2] * keep) / outAlpha;
        p[3] = outAlpha;
    }

    // Vertical gradient through the given stops (positions 0..1 from the top).
    void verticalGradient(const std::vector<std::pair<float, Colour>>& stops) {
        for (int y = 0; y < height; ++y) {
            const float t = static_cast<float>(y) / static_cast<float>(height - 1);
            Colour c = stops.back().second;
            for (std::size_t i = 1; i < stops.size(); ++i) {
                if (t <= stops[i].first) {
                    const float span = stops[i].first - stops[i - 1].first;
                    c = mix(stops[i - 1].second, stops[i].second, smooth(0, 1, (t - stops[i - 1].first) / span));
                    break;
                }
            }
            for (int x = 0; x < width; ++x) blend(x, y, c, 1.0f);
        }
    }

    // Soft round glow: full alpha at the centre, fading out at radius.
    void glow(float cx, float cy, float radius, Colour c, float alpha) {
        forBox(cx, cy, radius, radius, [&](int x, int y) {
            const float d = std::hypot(x - cx, y - cy) / radius;
            blend(x, y, c, alpha * (1.0f - smooth(0.0f, 1.0f, d)));
        });
    }

    // Anti-aliased ellipse, optionally shaded from a highlight towards the lower right.
    void ellipse(float cx, float cy, float rx, float ry, Colour c, float alpha = 1.0f, float shading = 0.0f) {
        forBox(cx, cy, rx + 1, ry + 1, [&](int x, int y) {
            const float dx = (x - cx) / rx, dy = (y - cy) / ry;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float coverage = clamp01((1.0f - d) * std::min(rx, ry) + 0.5f);
            if (coverage <= 0.0f) return;
            Colour shaded = c;
            if (shading > 0.0f) {
                const float light = clamp01(1.0f - std::hypot(dx + 0.35f, dy + 0.45f) * 0.75f);
                shaded = mix(scaled(c, 1.0f - 0.3f * shading), mix(c, Colour{1, 1, 1}, 0.3f), light);
            }
            blend(x, y, shaded, alpha * coverage);
        });
    }

    // Cartoon blob: a dark rim, the shaded body and a soft highlight.
    void blob(float cx, float cy, float rx, float ry, Colour c, float rim = 4.0f) {
        ellipse(cx, cy, rx + rim, ry + rim, Colour{0.12f, 0.07f, 0.16f});
        ellipse(cx, cy, rx, ry, c, 1.0f, 1.0f);
        ellipse(cx - rx * 0.35f, cy - ry * 0.45f, rx * 0.28f, ry * 0.16f, Colour{1, 1, 1}, 0.55f);
    }

    void roundedRect(float x0, float y0, float x1, float y1, float radius, Colour c, float alpha) {
        for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y) {
            for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x) {
                const float qx = std::max(std::max(x0 + radius - x, x - (x1 - radius)), 0.0f);
                const float qy = std::max(std::max(y0 + radius - y, y - (y1 - radius)), 0.0f);
                const float d = std::hypot(qx, qy) - radius;
                blend(x, y, c, alpha * clamp01(0.5f - d));
            }
        }
    }

    // Thick anti-aliased line with round caps.
    void line(float x0, float y0, float x1, float y1, float thickness, Colour c) {
        const float half = thickness / 2.0f;
        const float minX = std::min(x0, x1) - half - 1, maxX = std::max(x0, x1) + half + 1;
        const float minY = std::min(y0, y1) - half - 1, maxY = std::max(y0, y1) + half + 1;
        const float lx = x1 - x0, ly = y1 - y0, length2 = std::max(lx * lx + ly * ly, 1e-6f);
        for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y) {
            for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x) {
                const float t = clamp01(((x - x0) * lx + (y - y0) * ly) / length2);
                const float d = std::hypot(x - (x0 + t * lx), y - (y0 + t * ly));
                blend(x, y, c, clamp01(half - d + 0.5f));
            }
        }
    }

    bool save(const std::string& path, bool withAlpha) const {
        FIBITMAP* bitmap = FreeImage_Allocate(width, height, withAlpha ? 32 : 24);
        if (!bitmap) return false;
        const int bytes = withAlpha ? 4 : 3;
        for (int y = 0; y < height; ++y) {
            BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y); // FreeImage rows run bottom-up
            for (int x = 0; x < width; ++x) {
                const float* p = &pixels[(y * width + x) * 4];
                BYTE* out = row + x * bytes;
                out[FI_RGBA_RED] = toByte(p[0]);
                out[FI_RGBA_GREEN] = toByte(p[1]);
                out[FI_RGBA_BLUE] = toByte(p[2]);
                if (withAlpha) out[FI_RGBA_ALPHA] = toByte(p[3]);
            }
        }
        const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT);
        FreeImage_Unload(bitmap);
        return saved;
    }

    const int width, height;

private:
    template <class F> void forBox(float cx, float cy, float rx, float ry, F&& f) {
        const int x0 = std::max(0, static_cast<int>(cx - rx - 1)), x1 = std::min(width - 1, static_cast<int>(cx + rx + 1));
        const int y0 = std::max(0, static_cast<int>(cy - ry - 1)), y1 = std::min(height - 1, static_cast<int>(cy + ry + 1));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) f(x, y);
    }
    static BYTE toByte(float v) { return static_cast<BYTE>(std::lround(clamp01(v) * 255.0f)); }

    std::vector<float> pixels;
};

// Text drawn from coverage masks: a soft drop shadow, a dark outline and a vertical fill gradient.
class TextPainter {
public:
    explicit TextPainter(const std::string& fontPath) {
        ok = !FT_Init_FreeType(&library) && !FT_New_Face(library, fontPath.c_str(), 0, &face);
    }
    ~TextPainter() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    bool valid() const { return ok; }

    struct Style {
        int size = 32;
        Colour top{1, 1, 1}, bottom{1, 1, 1};
        Colour outline{0.12f, 0.07f, 0.16f};
        float outlineWidth = 3.0f;
        float shadowAlpha = 0.45f;
    };

    float measure(const std::string& text, int size) {
        FT_Set_Pixel_Sizes(face, 0, size);
        float advance = 0;
        for (unsigned char ch : text) {
            if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT)) continue;
            advance += face->glyph->advance.x / 64.0f;
        }
        return advance;
    }

    // Draws text with its baseline at y; align 0 left, 0.5 centre, 1 right of x.
    void draw(Canvas& canvas, const std::string& text, float x, float y, const Style& style, float align = 0.0f) {
        const float textWidth = measure(text, style.size);
        const int pad = static_cast<int>(style.outlineWidth) + 8;
        const int maskW = static_cast<int>(textWidth) + 2 * pad, maskH = style.size * 2 + 2 * pad;
        std::vector<float> mask(maskW * maskH, 0.0f);
        const int baseline = pad + static_cast<int>(style.size * 1.3f);
        float pen = pad;
        FT_Set_Pixel_Sizes(face, 0, style.size);
        for (unsigned char ch : text) {
            if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    const int mx = static_cast<int>(pen) + face->glyph->bitmap_left + static_cast<int>(column);
                    const int my = baseline - face->glyph->bitmap_top + static_cast<int>(row);
                    if (mx < 0 || my < 0 || mx >= maskW || my >= maskH) continue;
                    mask[my * maskW + mx] = std::max(mask[my * maskW + mx], bitmap.buffer[row * bitmap.pitch + column] / 255.0f);
                }
            }
            pen += face->glyph->advance.x / 64.0f;
        }
        const std::vector<float> outline = dilate(mask, maskW, maskH, style.outlineWidth);
        const std::vector<float> shadow = blur(outline, maskW, maskH, 3);
        const int originX = static_cast<int>(x - align * textWidth) - pad;
        const int originY = static_cast<int>(y) - baseline;
        const int shadowOffset = std::max(2, style.size / 14);
        const float inkTop = baseline - style.size * 0.75f, inkBottom = static_cast<float>(baseline);
        for (int my = 0; my < maskH; ++my) {
            const Colour fill = mix(style.top, style.bottom, clamp01((my - inkTop) / (inkBottom - inkTop)));
            for (int mx = 0; mx < maskW; ++mx) {
                const int i = my * maskW + mx;
                canvas.blend(originX + mx + shadowOffset, originY + my + shadowOffset, Colour{0, 0, 0},
                             shadow[i] * style.shadowAlpha);
            }
            for (int mx = 0; mx < maskW; ++mx) {
                const int i = my * maskW + mx;
                if (style.outlineWidth > 0) canvas.blend(originX + mx, originY + my, style.outline, outline[i]);
                canvas.blend(originX + mx, originY + my, fill, mask[i]);
            }
        }
    }

private:
    static std::vector<float> dilate(const std::vector<float>& mask, int w, int h, float radius) {
        if (radius <= 0) return mask;
        std::vector<float> out(mask.size(), 0.0f);
        const int r = static_cast<int>(std::ceil(radius));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float best = 0;
                for (int dy = -r; dy <= r; ++dy) {
                    for (int dx = -r; dx <= r; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                        const float falloff = clamp01(radius + 0.5f - std::hypot(float(dx), float(dy)));
                        best = std::max(best, mask[sy * w + sx] * falloff);
                    }
                }
                out[y * w + x] = best;
            }
        }
        return out;
    }
    static std::vector<float> blur(std::vector<float> mask, int w, int h, int radius) {
        std::vector<float> tmp(mask.size());
        for (int pass = 0; pass < 2; ++pass) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    float sum = 0;
                    int n = 0;
                    for (int d = -radius; d <= radius; ++d) {
                        const int s = pass == 0 ? x + d : y + d;
                        if (s < 0 || s >= (pass == 0 ? w : h)) continue;
                        sum += pass == 0 ? mask[y * w + s] : mask[s * w + x];
                        ++n;
                    }
                    tmp[y * w + x] = sum / n;
                }
            mask.swap(tmp);
        }
        return mask;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool ok = false;
};

const Colour kInk{0.12f, 0.07f, 0.16f};
const Colour kBody{0.5f, 0.92f, 0.22f};
const Colour kSpot{1.0f, 0.62f, 0.1f};

// The creature: a row of round segments shrinking towards the tail, facing left, with a smiling head.
// scale 1 is about 330 pixels long.
void drawCreature(Canvas& canvas, float headX, float groundY, float scale, bool cheering) {
    struct Segment {
        float dx, radius;
    };
    const Segment segments[] = {{265, 30}, {205, 37}, {140, 43}, {72, 48}};
    canvas.ellipse(headX + 140 * scale, groundY + 4 * scale, 200 * scale, 16 * scale, Colour{0, 0, 0}, 0.18f);
    for (const Segment& s : segments) {
        const float cx = headX + s.dx * scale, r = s.radius * scale;
        const float cy = groundY - r - 8 * scale + std::sin(s.dx * 0.05f) * 6 * scale;
        canvas.line(cx - r * 0.4f, cy + r * 0.8f, cx - r * 0.5f, groundY - 2 * scale, 7 * scale, kInk);
        canvas.line(cx + r * 0.4f, cy + r * 0.8f, cx + r * 0.5f, groundY - 2 * scale, 7 * scale, kInk);
        canvas.blob(cx, cy, r, r * 0.95f, kBody, 4 * scale);
        canvas.ellipse(cx + r * 0.1f, cy - r * 0.35f, r * 0.22f, r * 0.18f, kSpot, 0.95f, 0.6f);
    }
    const float headR = 62 * scale;
    const float hx = headX, hy = groundY - headR - 14 * scale;
    // antennae: green stalks with an ink edge, never thinner than a few pixels, so that they still
    // join the tips to the head on a dark page at a small scale
    const float stalkInk = std::max(8 * scale, 3.5f), stalkBody = std::max(4 * scale, 1.8f);
    for (const auto& [baseX, tipX, tipY] : {std::tuple{-18.0f, -40.0f, 1.55f}, std::tuple{18.0f, 22.0f, 1.6f}}) {
        canvas.line(hx + baseX * scale, hy - headR * 0.8f, hx + tipX * scale, hy - headR * tipY, stalkInk, kInk);
        canvas.line(hx + baseX * scale, hy - headR * 0.8f, hx + tipX * scale, hy - headR * tipY, stalkBody, kBody);
    }
    canvas.blob(hx - 40 * scale, hy - headR * 1.55f, 11 * scale, 11 * scale, kSpot, 3 * scale);
    canvas.blob(hx + 22 * scale, hy - headR * 1.6f, 11 * scale, 11 * scale, kSpot, 3 * scale);
    canvas.blob(hx, hy, headR, headR * 0.95f, Colour{0.55f, 0.9f, 0.25f}, 5 * scale);
    // eyes, looking ahead to the left
    for (float ex : {-24.0f, 14.0f}) {
        canvas.ellipse(hx + ex * scale, hy - 14 * scale, 17 * scale, 21 * scale, kInk);
        canvas.ellipse(hx + ex * scale, hy - 14 * scale, 14 * scale, 18 * scale, Colour{1, 1, 1});
        canvas.ellipse(hx + (ex - 5) * scale, hy - 11 * scale, 7 * scale, 9 * scale, kInk);
        canvas.ellipse(hx + (ex - 7) * scale, hy - 15 * scale, 2.5f * scale, 2.5f * scale, Colour{1, 1, 1});
    }
    // cheeks and smile
    canvas.ellipse(hx - 40 * scale, hy + 16 * scale, 11 * scale, 7 * scale, Colour{1.0f, 0.4f, 0.5f}, 0.6f);
    canvas.ellipse(hx + 34 * scale, hy + 16 * scale, 11 * scale, 7 * scale, Colour{1.0f, 0.4f, 0.5f}, 0.6f);
    const float mouthW = (cheering ? 26.0f : 20.0f) * scale;
    for (int i = 0; i <= 16; ++i) {
        const float t0 = i / 16.0f, t1 = (i + 1) / 16.0f;
        if (i == 16) break;
        auto px = [&](float t) { return hx - 6 * scale + (t - 0.5f) * 2 * mouthW; };
        auto py = [&](float t) { return hy + 14 * scale + std::sin(t * 3.14159f) * (cheering ? 18 : 11) * scale; };
        canvas.line(px(t0), py(t0), px(t1), py(t1), 5 * scale, kInk);
    }
    if (cheering) canvas.ellipse(hx - 6 * scale, hy + 24 * scale, 10 * scale, 6 * scale, Colour{0.9f, 0.25f, 0.3f});
}

void drawBerry(Canvas& canvas, float x, float y, float r, Colour c) {
    canvas.ellipse(x, y + r * 0.9f, r * 1.1f, r * 0.25f, Colour{0, 0, 0}, 0.18f);
    canvas.blob(x, y, r, r, c, 3);
    canvas.line(x, y - r, x + r * 0.3f, y - r * 1.5f, 4, kInk);
    canvas.ellipse(x + r * 0.55f, y - r * 1.45f, r * 0.4f, r * 0.18f, Colour{0.3f, 0.75f, 0.2f});
}

// Rolling hills across the bottom, back layer lighter.
void drawHills(Canvas& canvas, float top) {
    const Colour back{0.55f, 0.85f, 0.45f}, front{0.3f, 0.7f, 0.25f};
    for (int x = 0; x < canvas.width; ++x) {
        const float fx = static_cast<float>(x);
        const float backY = top + 30 * std::sin(fx * 0.006f + 1.0f) + 18 * std::sin(fx * 0.017f);
        const float frontY = top + 60 + 26 * std::sin(fx * 0.004f + 2.5f) + 10 * std::sin(fx * 0.021f + 0.4f);
        for (int y = static_cast<int>(backY) - 1; y < canvas.height; ++y) {
            const float aBack = clamp01(y - backY + 0.5f);
            canvas.blend(x, y, mix(back, scaled(back, 0.85f), clamp01((y - backY) / 200.0f)), aBack);
            const float aFront = clamp01(y - frontY + 0.5f);
            if (aFront > 0) canvas.blend(x, y, mix(front, scaled(front, 0.7f), clamp01((y - frontY) / 180.0f)), aFront);
        }
    }
}

TextPainter::Style titleStyle(int size) {
    TextPainter::Style style;
    style.size = size;
    style.top = Colour{1.0f, 0.95f, 0.35f};
    style.bottom = Colour{1.0f, 0.55f, 0.1f};
    style.outlineWidth = size / 12.0f;
    return style;
}

TextPainter::Style bodyStyle(int size, Colour colour = Colour{1, 1, 1}) {
    TextPainter::Style style;
    style.size = size;
    style.top = style.bottom = colour;
    style.outlineWidth = std::max(2.0f, size / 12.0f);
    style.shadowAlpha = 0.35f;
    return style;
}

void sparkles(Canvas& canvas, int count, unsigned seed, float alpha) {
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float x = static_cast<float>(seed % kWidth);
        seed = seed * 1103515245u + 12345u;
        const float y = static_cast<float>(seed % kHeight);
        seed = seed * 1103515245u + 12345u;
        const float r = 1.0f + static_cast<float>(seed % 30) / 10.0f;
        canvas.glow(x, y, r * 3, Colour{1, 1, 1}, alpha * 0.5f);
        canvas.ellipse(x, y, r, r, Colour{1, 1, 1}, alpha);
    }
}

Canvas loadingScreen(TextPainter& text) {
    Canvas canvas(kWidth, kHeight);
    canvas.verticalGradient({{0.0f, {0.1f, 0.08f, 0.3f}}, {0.6f, {0.25f, 0.12f, 0.45f}}, {1.0f, {0.45f, 0.2f, 0.5f}}});
    sparkles(canvas, 70, 7u, 0.6f);
    canvas.glow(kWidth / 2.0f, 300, 420, Colour{0.6f, 0.4f, 1.0f}, 0.35f);
    text.draw(canvas, "GRUMBIT 3D", kWidth / 2.0f, 250, titleStyle(120), 0.5f);
    drawCreature(canvas, 400, 560, 0.75f, false);
    text.draw(canvas, "LOADING...", kWidth / 2.0f, 680, bodyStyle(40, {0.95f, 0.9f, 1.0f}), 0.5f);
    return canvas;
}

Canvas menuScreen(TextPainter& text) {
    Canvas canvas(kWidth, kHeight);
    canvas.verticalGradient({{0.0f, {0.3f, 0.6f, 0.98f}}, {0.55f, {0.62f, 0.85f, 1.0f}}, {1.0f, {0.9f, 0.97f, 1.0f}}});
    canvas.glow(110, 110, 260, Colour{1.0f, 0.97f, 0.7f}, 0.75f);
    canvas.ellipse(110, 110, 58, 58, Colour{1.0f, 0.93f, 0.45f}, 1.0f, 0.4f);
    // clouds, away from the item column
    for (auto [x, y, s] : {std::tuple{820.0f, 60.0f, 1.0f}, {250.0f, 200.0f, 0.7f}, {950.0f, 260.0f, 0.6f}}) {
        canvas.ellipse(x, y, 70 * s, 34 * s, Colour{1, 1, 1}, 0.85f);
        canvas.ellipse(x - 55 * s, y + 10 * s, 45 * s, 26 * s, Colour{1, 1, 1}, 0.85f);
        canvas.ellipse(x + 55 * s, y + 12 * s, 48 * s, 24 * s, Colour{1, 1, 1}, 0.85f);
    }
    drawHills(canvas, 590);
    // The items cover about x 333..870 and y 173..607; the creature and the berries keep out of it.
    text.draw(canvas, "GRUMBIT 3D", kWidth / 2.0f, 140, titleStyle(112), 0.5f);
    drawCreature(canvas, 72, 712, 0.82f, false);
    drawBerry(canvas, 930, 680, 26, Colour{0.9f, 0.15f, 0.25f});
    drawBerry(canvas, 860, 720, 18, Colour{0.55f, 0.25f, 0.85f});
    drawBerry(canvas, 985, 730, 13, Colour{1.0f, 0.55f, 0.1f});
    drawBerry(canvas, 790, 745, 11, Colour{0.2f, 0.45f, 0.95f});
    return canvas;
}

// A page: gradient, a soft panel, a heading; returns the y below the heading.
Canvas page(TextPainter& text, const char* heading, Colour top, Colour bottom) {
    Canvas canvas(kWidth, kHeight);
    canvas.verticalGradient({{0.0f, top}, {1.0f, bottom}});
    sparkles(canvas, 40, 99u, 0.35f);
    canvas.roundedRect(60, 150, kWidth - 60, kHeight - 50, 36, Colour{0.05f, 0.02f, 0.12f}, 0.35f);
    text.draw(canvas, heading, kWidth / 2.0f, 115, titleStyle(84), 0.5f);
    return canvas;
}

using Settings = vex::settings::SettingsManager;

Canvas helpScreen(TextPainter& text) {
    Canvas canvas = page(text, "HOW TO PLAY", {0.1f, 0.45f, 0.55f}, {0.05f, 0.15f, 0.35f});
    const auto line = bodyStyle(25);
    const auto key = bodyStyle(25, {1.0f, 0.9f, 0.35f});
    const auto note = bodyStyle(23, {0.75f, 1.0f, 0.7f});
    text.draw(canvas, "Eat everything smaller than you and grow. After 30 meals, touch the goal to win!",
              kWidth / 2.0f, 196, note, 0.5f);
    // What the level's cues mean: a newcomer reads them here before seeing them.
    text.draw(canvas, "Meals that glow can be eaten now; the arrow at the edge points to the nearest one.",
              kWidth / 2.0f, 228, note, 0.5f);
    text.draw(canvas, "The bar under the counter fills up to your next growth; berry bunches fill it too.",
              kWidth / 2.0f, 260, note, 0.5f);

    struct Row {
        std::string key, action;
    };
    const std::vector<Row> left = {
        {vex::keys::KeyNames::name(Settings::kDefaultKeys[Settings::Forward]), "crawl forward"},
        {vex::keys::KeyNames::name(Settings::kDefaultKeys[Settings::Backward]), "crawl backward"},
        {vex::keys::KeyNames::name(Settings::kDefaultKeys[Settings::TurnLeft]), "turn left"},
        {vex::keys::KeyNames::name(Settings::kDefaultKeys[Settings::TurnRight]), "turn right"},
        {"", "crawl as you turn:"},
        {"", "standing, only 60 degrees"},
        {"MOUSE", "look up and down"},
        {"", "keep it low to look ahead"},
        {"ESC", "back to the menu"},
    };
    const std::vector<Row> right = {
        {"F1", "list of F keys"},       {"F2", "frame rate"}, {"F3", "wireframe"},
        {"F4", "texture sampling"},     {"F5", "mipmaps"},    {"F6", "vertex buffers"},
        {"F7", "jump to the win screen"}, {"F8", "frustum culling"}, {"F9", "transparency"},
        {"F12", "screenshot"},
    };
    constexpr float kTop = 300, kPitch = 33;
    float y = kTop;
    for (const Row& row : left) {
        text.draw(canvas, row.key, 230, y, key, 1.0f);
        text.draw(canvas, row.action, 250, y, line);
        y += kPitch;
    }
    y = kTop;
    for (const Row& row : right) {
        text.draw(canvas, row.key, 640, y, key, 1.0f);
        text.draw(canvas, row.action, 660, y, line);
        y += kPitch;
    }
    text.draw(canvas, "In the menu: arrow keys or mouse to choose, Enter, Space or click to pick.", kWidth / 2.0f,
              y + 14, bodyStyle(20, {0.85f, 0.9f, 1.0f}), 0.5f);
    text.draw(canvas, "Settings: your own keys for left, right, forward, backward, then mouse speed and volumes.",
              kWidth / 2.0f, y + 44, bodyStyle(20, {0.85f, 0.9f, 1.0f}), 0.5f);
    text.draw(canvas, "A gamepad works too: left stick or D-pad to crawl, right stick to look, Start for the menu.",
              kWidth / 2.0f, y + 74, bodyStyle(20, {0.85f, 0.9f, 1.0f}), 0.5f);
    text.draw(canvas, "Click or press Enter to go back", kWidth / 2.0f, kHeight - 20, bodyStyle(22, {1.0f, 0.9f, 0.35f}), 0.5f);
    return canvas;
}

Canvas creditsScreen(TextPainter& text) {
    Canvas canvas = page(text, "CREDITS", {0.45f, 0.2f, 0.55f}, {0.12f, 0.08f, 0.3f});
    text.draw(canvas, "GRUMBIT 3D", kWidth / 2.0f, 215, bodyStyle(44, {1.0f, 0.9f, 0.35f}), 0.5f);
    text.draw(canvas, "made by the Grumbit 3D team", kWidth / 2.0f, 255, bodyStyle(26), 0.5f);
    const std::pair<const char*, const char*> roles[] = {
        {"Game loop and settings", "foundation engineer"},
        {"Scene graph, camera and lights", "scene-graph engineer"},
        {"Models and materials", "models engineer"},
        {"Toon renderer, text and menus", "renderer engineer"},
        {"Level and sky", "level engineer"},
        {"Physics", "physics engineer"},
        {"Creature, eating and sound", "gameplay engineer"},
    };
    float y = 315;
    for (const auto& [role, who] : roles) {
        text.draw(canvas, role, kWidth / 2.0f - 12, y, bodyStyle(23, {0.8f, 0.95f, 1.0f}), 1.0f);
        text.draw(canvas, who, kWidth / 2.0f + 12, y, bodyStyle(23));
        y += 38;
    }
    text.draw(canvas, "Font: FreeSans Bold from GNU FreeFont (GPL 3 or later, with the font exception)",
              kWidth / 2.0f, y + 20, bodyStyle(20, {0.85f, 0.85f, 0.95f}), 0.5f);
    text.draw(canvas, "Built with OpenGL, GLFW, GLEW, GLM, FreeType, FreeImage, Bullet, OpenAL and Boost",
              kWidth / 2.0f, y + 50, bodyStyle(18, {0.85f, 0.85f, 0.95f}), 0.5f);
    text.draw(canvas, "Grumbit 3D is free software under the MIT licence", kWidth / 2.0f, y + 80,
              bodyStyle(18, {0.85f, 0.85f, 0.95f}), 0.5f);
    drawCreature(canvas, 800, 735, 0.35f, false);
    text.draw(canvas, "Click or press Enter to go back", kWidth / 2.0f, kHeight - 20, bodyStyle(22, {1.0f, 0.9f, 0.35f}), 0.5f);
    return canvas;
}

Canvas winScreen(TextPainter& text) {
    Canvas canvas(kWidth, kHeight);
    canvas.verticalGradient({{0.0f, {1.0f, 0.55f, 0.3f}}, {0.5f, {1.0f, 0.78f, 0.4f}}, {1.0f, {1.0f, 0.92f, 0.6f}}});
    canvas.glow(kWidth / 2.0f, 420, 520, Colour{1, 1, 0.85f}, 0.7f);
    unsigned seed = 2024u;
    const Colour confetti[] = {{0.9f, 0.2f, 0.4f}, {0.3f, 0.5f, 1.0f}, {0.4f, 0.85f, 0.3f}, {0.7f, 0.3f, 0.9f}, {1, 1, 1}};
    for (int i = 0; i < 140; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float x = static_cast<float>(seed % kWidth);
        seed = seed * 1103515245u + 12345u;
        const float y = static_cast<float>(seed % kHeight);
        seed = seed * 1103515245u + 12345u;
        const float angle = static_cast<float>(seed % 628) / 100.0f;
        canvas.line(x, y, x + 12 * std::cos(angle), y + 12 * std::sin(angle), 6, confetti[i % 5]);
    }
    text.draw(canvas, "YOU WIN!", kWidth / 2.0f, 170, titleStyle(130), 0.5f);
    text.draw(canvas, "Congratulations!", kWidth / 2.0f, 250, bodyStyle(48), 0.5f);
    text.draw(canvas, "Grumbit ate 30 meals and reached the goal.", kWidth / 2.0f, 300, bodyStyle(28), 0.5f);
    drawCreature(canvas, 360, 620, 1.1f, true);
    text.draw(canvas, "Press any key to end the game", kWidth / 2.0f, 720, bodyStyle(28, {1.0f, 1.0f, 0.85f}), 0.5f);
    return canvas;
}

// Overlay for level frames: clear in the middle, a soft dark vignette towards the corners.
Canvas overlay() {
    Canvas canvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float dx = (x - kWidth / 2.0f) / (kWidth / 2.0f), dy = (y - kHeight / 2.0f) / (kHeight / 2.0f);
            const float d = std::sqrt(dx * dx * 0.8f + dy * dy);
            const float edge = std::max(std::abs(dx), std::abs(dy));
            const float alpha = 0.38f * smooth(0.75f, 1.45f, d) + 0.12f * smooth(0.965f, 1.0f, edge);
            canvas.blend(x, y, Colour{0.08f, 0.03f, 0.12f}, alpha);
        }
    }
    return canvas;
}

// The desktop icon: the creature's head filling a transparent square of size pixels, drawn at that size
// so small icons stay sharp.
Canvas icon(int size) {
    Canvas canvas(size, size);
    const float s = size / 256.0f;
    const float cx = 128 * s, cy = 142 * s, r = 96 * s;
    canvas.line(cx - 30 * s, cy - r * 0.8f, cx - 58 * s, 26 * s, std::max(1.5f, 10 * s), kInk);
    canvas.line(cx + 30 * s, cy - r * 0.8f, cx + 58 * s, 26 * s, std::max(1.5f, 10 * s), kInk);
    canvas.blob(cx - 58 * s, 26 * s, 16 * s, 16 * s, kSpot, std::max(1.0f, 4 * s));
    canvas.blob(cx + 58 * s, 26 * s, 16 * s, 16 * s, kSpot, std::max(1.0f, 4 * s));
    canvas.blob(cx, cy, r, r * 0.95f, Colour{0.55f, 0.9f, 0.25f}, std::max(1.0f, 8 * s));
    for (float ex : {-36.0f, 36.0f}) {
        canvas.ellipse(cx + ex * s, cy - 22 * s, 26 * s, 31 * s, kInk);
        canvas.ellipse(cx + ex * s, cy - 22 * s, 21 * s, 26 * s, Colour{1, 1, 1});
        canvas.ellipse(cx + (ex - 4) * s, cy - 16 * s, 11 * s, 13 * s, kInk);
    }
    canvas.ellipse(cx - 62 * s, cy + 26 * s, 16 * s, 10 * s, Colour{1.0f, 0.4f, 0.5f}, 0.6f);
    canvas.ellipse(cx + 62 * s, cy + 26 * s, 16 * s, 10 * s, Colour{1.0f, 0.4f, 0.5f}, 0.6f);
    constexpr int kSteps = 16;
    for (int i = 0; i < kSteps; ++i) {
        auto px = [&](float t) { return cx + (t - 0.5f) * 80 * s; };
        auto py = [&](float t) { return cy + 28 * s + std::sin(t * 3.14159f) * 24 * s; };
        const float t0 = static_cast<float>(i) / kSteps, t1 = static_cast<float>(i + 1) / kSteps;
        canvas.line(px(t0), py(t0), px(t1), py(t1), std::max(1.5f, 8 * s), kInk);
    }
    return canvas;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> images = tools::outputFolder(argc, argv, "images");
    if (!images) return 1;
    const std::filesystem::path gameDir = argv[1];
    TextPainter text((gameDir / "fonts" / "FreeUniversal-Bold.ttf").string());
    if (!text.valid()) {
        std::fprintf(stderr, "make_pictures: cannot read %s\n", (gameDir / "fonts" / "FreeUniversal-Bold.ttf").c_str());
        return 1;
    }
    FreeImage_Initialise();
    struct Picture {
        const char* name;
        Canvas canvas;
        bool alpha;
    };
    const Picture pictures[] = {
        {"loadBG", loadingScreen(text), false}, {"menuBG", menuScreen(text), false},
        {"helpBG", helpScreen(text), false},    {"creditsBG", creditsScreen(text), false},
        {"winBG", winScreen(text), false},      {"cake", overlay(), true},
    };
    int failures = 0;
    for (const Picture& picture : pictures) {
        const std::string path = (*images / (std::string(picture.name) + ".png")).string();
        if (!picture.canvas.save(path, picture.alpha)) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = gameDir / "icons" / "hicolor" / sizeName / "apps";
        std::filesystem::create_directories(folder);
        const std::string path = (folder / "grumbit.png").string();
        if (!icon(size).save(path, true)) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    FreeImage_DeInitialise();
    return failures == 0 ? 0 : 1;
}
