// What an OBJ model file says, statement by statement in file order, as the OBJ parser hands it on.
// ModelBuilder makes a model's geometry of it; tests and fuzzers record it.
#pragma once

#include "base/FaceCorner.h"
#include "loader/ObjLexer.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace vex::loader {

using vex::FaceCorner;

class ObjSink {
public:
    virtual ~ObjSink() = default;

    virtual void vertex(const glm::vec3& position) = 0;      // "v"; a fourth number is dropped
    virtual void textureVertex(const glm::vec2& uv) = 0;     // "vt"; a third number is dropped
    virtual void normal(const glm::vec3& direction) = 0;     // "vn"
    // One triangle of an "f" statement's fan around its first corner, in the file's winding.
    virtual void triangle(const FaceCorner& a, const FaceCorner& b, const FaceCorner& c) = 0;
    virtual void materialLibrary(const std::string& name) = 0; // "mtllib <name>.mtl"
    virtual void useMaterial(const std::string& name) = 0;     // "usemtl"
    virtual void group() = 0;                                  // "g"; the name is not kept
    // A byte no token accepts. The game's answer ends the process; if it returns, the text ends there.
    virtual void unmatchedByte(unsigned char byte) { ObjLexer::exitOnUnmatchedByte(byte); }
};

} // namespace vex::loader
