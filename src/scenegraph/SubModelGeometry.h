// What one material run of a model holds apart from its drawing: the lists read from the OBJ file,
// flattened per corner by prepare, with the boxes and the winding that prepare works out from them.
// Needs no GL: the builders, the physics and the tests use it without a window; SGSubModel draws it.
#pragma once

#include "base/FaceCorner.h"

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vex::scenegraph {

class SubModelGeometry {
public:
    // Fixes the winding, computes the boxes and flattens the lists per corner, so that vertex, normal
    // and texture vertex i belong to corner i; nothing once done (the corners are emptied).
    void prepare();
    // Whether a normal of the surface (or one between its corners' normals) may have a positive part along
    // direction, in model space; false only when every one points away from it.
    bool mayFace(const glm::vec3& direction) const;

    glm::vec3 boxMin{0.0f};
    glm::vec3 boxMax{0.0f};
    glm::vec3 normalMin{-1.0f}; // box of the normals, from prepare; every direction until then
    glm::vec3 normalMax{1.0f};
    const glm::mat4* modelMatrix = nullptr; // world matrix of the mesh drawing the part now
    int frontSign = 1;                      // -1: the model is marked front, its winding is kept
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> textureVertices;
    std::vector<FaceCorner> corners; // three per triangle; emptied by prepare
    std::vector<uint32_t> indices;  // 0 .. n-1 once prepared

private:
    void fillMissingAttributes();
};

} // namespace vex::scenegraph
