#include "loader/ObjParser.h"

#include "base/Log.h"

namespace vex::loader {

ObjParser::ObjParser(std::string_view text, std::string sourceName, ObjSink& target)
    : lexer(text,
            [this](unsigned char byte, int line) {
                logError("%s:%d: unmatched character '%s'\n", source.c_str(), line, scan::describeByte(byte).c_str());
                sink.unmatchedByte(byte);
            }),
      source(std::move(sourceName)),
      sink(target) {}

int ObjParser::countFaceLines(std::string_view text) {
    int count = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t first = text.find_first_not_of(" \t", at);
        if (first == std::string_view::npos) break;
        if (text[first] == 'f' && first + 1 < text.size() && (text[first + 1] == ' ' || text[first + 1] == '\t')) ++count;
        const size_t lineEnd = text.find('\n', first);
        if (lineEnd == std::string_view::npos) break;
        at = lineEnd + 1;
    }
    return count;
}

ParseResult ObjParser::parse() {
    advance();
    while (token != ObjToken::End) {
        if (!statement()) {
            const std::string found = token == ObjToken::End ? "end of file" : "'" + std::string(lexer.text()) + "'";
            return syntaxError(source, lexer.lineOf(lexer.text()), "unexpected " + found);
        }
    }
    return kParsed;
}

bool ObjParser::number(float& value) {
    if (!isNumber()) return false;
    value = static_cast<float>(lexer.real());
    advance();
    return true;
}

// `required` numbers, then up to `optional` more that are read and dropped.
bool ObjParser::numbers(float* values, int required, int optional) {
    for (int i = 0; i < required; ++i)
        if (!number(values[i])) return false;
    float dropped;
    for (int i = 0; i < optional && isNumber(); ++i) number(dropped);
    return true;
}

bool ObjParser::integer(long& value) {
    if (token != ObjToken::Integer) return false;
    value = lexer.integer();
    advance();
    return true;
}

bool ObjParser::name(std::string& value) {
    if (token != ObjToken::String) return false;
    value = lexer.text();
    advance();
    return true;
}

bool ObjParser::statement() {
    float values[3];
    std::string text;
    switch (token) {
    case ObjToken::V:
        advance();
        if (!numbers(values, 3, 1)) return false;
        sink.vertex({values[0], values[1], values[2]});
        ++vertexCount;
        return true;
    case ObjToken::Vn:
        advance();
        if (!numbers(values, 3, 1)) return false;
        sink.normal({values[0], values[1], values[2]});
        ++normalCount;
        return true;
    case ObjToken::Vt:
        advance();
        if (!numbers(values, 2, 1)) return false;
        sink.textureVertex({values[0], values[1]});
        ++textureVertexCount;
        return true;
    case ObjToken::Vp:
        advance();
        return numbers(values, 3, 1);
    case ObjToken::F: return face();
    case ObjToken::Mtllib:
        advance();
        if (!name(text) || token != ObjToken::MtlExt) return false;
        advance();
        sink.materialLibrary(text);
        return true;
    case ObjToken::Usemtl:
        advance();
        if (!name(text)) return false;
        sink.useMaterial(text);
        return true;
    case ObjToken::G:
        advance();
        if (!name(text)) return false;
        sink.group();
        return true;
    case ObjToken::O:
        advance();
        return name(text);
    case ObjToken::S:
        advance();
        if (token != ObjToken::On && token != ObjToken::Off && token != ObjToken::Integer) return false;
        advance();
        return true;
    default: return false;
    }
}

// INTEGER, INTEGER/INTEGER, INTEGER//INTEGER or INTEGER/INTEGER/INTEGER
bool ObjParser::corner(RawCorner& out) {
    out = RawCorner{};
    if (!integer(out.vertex)) return false;
    if (token != ObjToken::Slash) return true;
    advance();
    if (token == ObjToken::Slash) {
        advance();
        out.hasNormal = true;
        return integer(out.normal);
    }
    out.hasTextureVertex = true;
    if (!integer(out.textureVertex)) return false;
    if (token != ObjToken::Slash) return true;
    advance();
    out.hasNormal = true;
    return integer(out.normal);
}

bool ObjParser::face() {
    const std::string_view keyword = lexer.text();
    advance();
    faceCorners.clear();
    do {
        faceCorners.emplace_back();
        if (!corner(faceCorners.back())) return false;
    } while (token == ObjToken::Integer);
    addFace(keyword);
    return true;
}

// Negative indices count back from the end of the list as read so far; the result must lie in 1..size.
bool ObjParser::resolve(const RawCorner& raw, FaceCorner& out) const {
    auto index = [](long written, size_t size, int32_t& stored) {
        long count = static_cast<long>(size);
        long value = written < 0 ? count + 1 + written : written;
        if (value < 1 || value > count) return false;
        stored = static_cast<int32_t>(value);
        return true;
    };
    out = FaceCorner{};
    if (!index(raw.vertex, vertexCount, out.vertex)) return false;
    if (raw.hasTextureVertex && !index(raw.textureVertex, textureVertexCount, out.textureVertex)) return false;
    if (raw.hasNormal && !index(raw.normal, normalCount, out.normal)) return false;
    return true;
}

// A fan around the first corner keeps the polygon's winding. Faces that would misalign the triangles
// after them (fewer than three corners) or point outside the lists are dropped.
void ObjParser::addFace(std::string_view keyword) {
    if (faceCorners.size() < 3) {
        logError("%s:%d: face with %d corners dropped\n", source.c_str(), lexer.lineOf(keyword),
                 static_cast<int>(faceCorners.size()));
        return;
    }
    resolved.resize(faceCorners.size());
    for (size_t i = 0; i < faceCorners.size(); ++i) {
        if (!resolve(faceCorners[i], resolved[i])) {
            logError("%s:%d: face with an index out of range dropped\n", source.c_str(), lexer.lineOf(keyword));
            return;
        }
    }
    for (size_t k = 2; k < resolved.size(); ++k) sink.triangle(resolved[0], resolved[k - 1], resolved[k]);
}

} // namespace vex::loader
