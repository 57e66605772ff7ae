#include "loader/ObjParser.h"

#include "base/Log.h"
#include "loader/MaterialLoader.h"
#include "scenegraph/SGModel.h"
#include "scenegraph/SGSubModel.h"

#include <iostream>

namespace vex::loader {

using scenegraph::ObjCorner;
using scenegraph::SGSubModel;

void ObjParser::defaultLoadLibrary(const std::string& library) { MaterialLoader::instance().load(library); }

void ObjParser::defaultApplyMaterial(SGSubModel& subModel, const std::string& material) {
    scenegraph::SGMaterial* found = MaterialLoader::instance().getMaterial(material);
    if (!found) fatal(kExitLevelObject, LogLevel::Error, "usemtl names the unknown material '%s'\n", material.c_str());
    subModel.setMaterial(*found);
}

ObjParser::ObjParser(std::string_view text, std::string sourceName, scenegraph::SGModel* target)
    : ObjParser(text, std::move(sourceName), target, Services{}) {}

ObjParser::ObjParser(std::string_view text, std::string sourceName, scenegraph::SGModel* target, Services parserServices)
    : lexer(text, parserServices.onUnmatchedByte), source(std::move(sourceName)), model(target),
      services(std::move(parserServices)) {}

bool ObjParser::parse() {
    advance();
    while (token != ObjToken::End) {
        if (!statement()) {
            std::cerr << "Syntax error" << std::endl;
            return false;
        }
    }
    return true;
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

bool ObjParser::statement() {
    float values[3];
    switch (token) {
    case ObjToken::V:
        advance();
        if (!numbers(values, 3, 1)) return false;
        model->currentSubModel().vertices.emplace_back(values[0], values[1], values[2]);
        return true;
    case ObjToken::Vn:
        advance();
        if (!numbers(values, 3, 1)) return false;
        model->currentSubModel().normals.emplace_back(values[0], values[1], values[2]);
        return true;
    case ObjToken::Vt:
        advance();
        if (!numbers(values, 2, 1)) return false;
        model->currentSubModel().textureVertices.emplace_back(values[0], values[1]);
        return true;
    case ObjToken::Vp:
        advance();
        return numbers(values, 3, 1);
    case ObjToken::F: return face();
    case ObjToken::Mtllib: {
        advance();
        if (token != ObjToken::String) return false;
        std::string library(lexer.text());
        advance();
        if (token != ObjToken::MtlExt) return false;
        advance();
        services.loadLibrary(library);
        return true;
    }
    case ObjToken::Usemtl: {
        advance();
        if (token != ObjToken::String) return false;
        std::string material(lexer.text());
        advance();
        services.applyMaterial(model->subModelForMaterialSwitch(), material);
        return true;
    }
    case ObjToken::G:
        advance();
        if (token != ObjToken::String) return false;
        advance();
        model->currentSubModel();
        return true;
    case ObjToken::O:
        advance();
        if (token != ObjToken::String) return false;
        advance();
        return true;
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
    advance();
    faceCorners.clear();
    do {
        faceCorners.emplace_back();
        if (!corner(faceCorners.back())) return false;
    } while (token == ObjToken::Integer);
    addFace();
    return true;
}

// Negative indices count back from the end of the list as read so far; the result must lie in 1..size.
bool ObjParser::resolve(const RawCorner& raw, const SGSubModel* subModel, ObjCorner& out) const {
    auto index = [](long written, size_t size, int32_t& stored) {
        long count = static_cast<long>(size);
        long value = written < 0 ? count + 1 + written : written;
        if (value < 1 || value > count) return false;
        stored = static_cast<int32_t>(value);
        return true;
    };
    out = ObjCorner{};
    const size_t vertexCount = subModel ? subModel->vertices.size() : 0;
    const size_t textureCount = subModel ? subModel->textureVertices.size() : 0;
    const size_t normalCount = subModel ? subModel->normals.size() : 0;
    if (!index(raw.vertex, vertexCount, out.vertex)) return false;
    if (raw.hasTextureVertex && !index(raw.textureVertex, textureCount, out.textureVertex)) return false;
    if (raw.hasNormal && !index(raw.normal, normalCount, out.normal)) return false;
    return true;
}

// A fan around the first corner keeps the polygon's winding. Faces that would misalign the triangles
// after them (fewer than three corners) or point outside the lists are dropped.
void ObjParser::addFace() {
    if (faceCorners.size() < 3) {
        logError("%s: face with %d corners dropped\n", source.c_str(), static_cast<int>(faceCorners.size()));
        return;
    }
    const SGSubModel* subModel = model->subModels().empty() ? nullptr : &model->currentSubModel();
    resolved.resize(faceCorners.size());
    for (size_t i = 0; i < faceCorners.size(); ++i) {
        if (!resolve(faceCorners[i], subModel, resolved[i])) {
            logError("%s: face with an index out of range dropped\n", source.c_str());
            return;
        }
    }
    std::vector<ObjCorner>& corners = model->currentSubModel().corners;
    for (size_t k = 2; k < resolved.size(); ++k) {
        corners.push_back(resolved[0]);
        corners.push_back(resolved[k - 1]);
        corners.push_back(resolved[k]);
    }
}

} // namespace vex::loader
