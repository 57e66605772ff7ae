// Reader of OBJ model files: positions, texture vertices, normals, polygon faces (split as fans),
// material libraries and switches, groups, objects and smoothing groups, into an SGModel.
// Reads from memory; "Syntax error" ends the parse, with the statements before it applied.
#pragma once

#include "loader/ObjLexer.h"
#include "scenegraph/SGSubModel.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vex::scenegraph {
class SGModel;
}

namespace vex::loader {

class ObjParser {
public:
    // What the statements ask of the rest of the game; the defaults are the game's own.
    struct Services {
        // "mtllib": reads "./models/<name>.mtl" through the material loader.
        std::function<void(const std::string& library)> loadLibrary = defaultLoadLibrary;
        // "usemtl": the sub-model takes the named material (ends the game when there is none).
        std::function<void(scenegraph::SGSubModel& subModel, const std::string& material)> applyMaterial = defaultApplyMaterial;
        ObjLexer::UnmatchedByteHandler onUnmatchedByte = ObjLexer::exitOnUnmatchedByte;
    };

    // sourceName names the model file in diagnostics.
    ObjParser(std::string_view text, std::string sourceName, scenegraph::SGModel* model);
    ObjParser(std::string_view text, std::string sourceName, scenegraph::SGModel* model, Services services);

    // True when the whole text was read; false after "Syntax error".
    bool parse();

private:
    struct RawCorner {
        long vertex = 0, textureVertex = 0, normal = 0;
        bool hasTextureVertex = false, hasNormal = false;
    };

    static void defaultLoadLibrary(const std::string& library);
    static void defaultApplyMaterial(scenegraph::SGSubModel& subModel, const std::string& material);

    void advance() { token = lexer.next(); }
    bool isNumber() const { return token == ObjToken::Integer || token == ObjToken::Float; }
    bool number(float& value);
    bool numbers(float* values, int required, int optional);
    bool integer(long& value);
    bool corner(RawCorner& out);
    bool statement();
    bool face();
    void addFace();
    bool resolve(const RawCorner& raw, const scenegraph::SGSubModel* subModel, scenegraph::ObjCorner& out) const;

    ObjLexer lexer;
    ObjToken token = ObjToken::End;
    std::string source;
    scenegraph::SGModel* model;
    Services services;
    std::vector<RawCorner> faceCorners;
    std::vector<scenegraph::ObjCorner> resolved;
};

} // namespace vex::loader
