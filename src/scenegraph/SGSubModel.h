// One material run of a model: its geometry as read from the OBJ file, flattened per corner by
// prepare, uploaded into one static buffer (vertices, then normals, then texture vertices) and drawn
// with its material in the colour pass or with the game's outline and shadow programs.
#pragma once

#include "base/FaceCorner.h"

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vex::scenegraph {

class SGMaterial;

class SGSubModel {
public:
    SGSubModel() = default;
    // Used at material switches: every field, lists included, in storage of its own.
    SGSubModel(const SGSubModel&) = default;
    SGSubModel& operator=(const SGSubModel&) = delete;
    ~SGSubModel();

    // Takes the material and the locations of "vertex", "normal" and "textureVertex" in its program.
    // A material without a program ends the game (13).
    void setMaterial(SGMaterial& material);
    // Fixes the winding, computes the box and flattens the lists per corner; nothing once done.
    void prepare();
    // Creates and fills the buffers; nothing once done.
    void upload();
    // pass 0: depth pass with the outline program, pass 1: colour pass with the material.
    void draw(int pass);
    // Shadow pass: vertices only, with the shadow-map program the caller made current.
    void drawGeometry();
    // The culling test of the depth and colour passes: whether the camera may see the box under model.
    bool inView(const glm::mat4& model) const;
    // Whether a normal of the surface (or one between its corners' normals) may have a positive part along
    // direction, in model space; false only when every one points away from it.
    bool mayFace(const glm::vec3& direction) const;
    void deleteBuffers();

    int vertexAttribute = -1;
    int normalAttribute = -1;
    int textureAttribute = -1;
    int shadowModelLocation = -2; // -2: not looked up yet
    int depthModelLocation = -2;
    unsigned arrayBuffer = 0;
    unsigned elementBuffer = 0;
    glm::vec3 boxMin{0.0f};
    glm::vec3 boxMax{0.0f};
    glm::vec3 normalMin{-1.0f}; // box of the normals, from prepare; every direction until then
    glm::vec3 normalMax{1.0f};
    const glm::mat4* modelMatrix = nullptr; // world matrix of the mesh drawing the sub-model now
    int frontSign = 1;                      // -1: the model is marked front, its winding is kept
    SGMaterial* material = nullptr;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> textureVertices;
    std::vector<FaceCorner> corners; // three per triangle; emptied by prepare
    std::vector<uint32_t> indices;  // 0 .. n-1 after upload

private:
    void fillMissingAttributes();
    void pointAttributes();
    void disableAttributes();
};

} // namespace vex::scenegraph
