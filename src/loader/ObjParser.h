// Reader of OBJ model files: positions, texture vertices, normals, polygon faces (split as fans),
// material libraries and switches, groups, objects and smoothing groups, handed to an ObjSink.
// Reads from memory; "Syntax error" ends the parse, with the statements before it handed on.
#pragma once

#include "loader/ObjLexer.h"
#include "loader/ObjSink.h"
#include "loader/ParseResult.h"

#include <string>
#include <string_view>
#include <vector>

namespace vex::loader {

class ObjParser {
public:
    // sourceName names the model file in diagnostics.
    ObjParser(std::string_view text, std::string sourceName, ObjSink& sink);

    ParseResult parse();

    // The lines of an OBJ text that hold a face statement ("f" first on the line): at least the number of
    // faces a whole file yields.
    static int countFaceLines(std::string_view text);

private:
    struct RawCorner {
        long vertex = 0, textureVertex = 0, normal = 0;
        bool hasTextureVertex = false, hasNormal = false;
    };

    void advance() { token = lexer.next(); }
    bool isNumber() const { return token == ObjToken::Integer || token == ObjToken::Float; }
    bool number(float& value);
    bool numbers(float* values, int required, int optional);
    bool integer(long& value);
    bool name(std::string& value);
    bool corner(RawCorner& out);
    bool statement();
    bool face();
    void addFace(std::string_view keyword);
    bool resolve(const RawCorner& raw, FaceCorner& out) const;

    ObjLexer lexer;
    ObjToken token = ObjToken::End;
    std::string source;
    ObjSink& sink;
    // What the indices of a face can reach: everything read so far.
    size_t vertexCount = 0, textureVertexCount = 0, normalCount = 0;
    std::vector<RawCorner> faceCorners;
    std::vector<FaceCorner> resolved;
};

} // namespace vex::loader
