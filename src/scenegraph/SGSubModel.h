// One material run of a model as drawn: its part of the model's geometry (flattened per corner by
// prepare), uploaded into one static buffer (vertices, then normals, then texture vertices) and drawn
// with its material in the colour pass or with the game's outline and shadow programs.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace vex::scenegraph {

class SGMaterial;
class SubModelGeometry;

class SGSubModel {
public:
    // Draws geometry, a part the model's geometry owns and keeps for as long as the sub-model.
    explicit SGSubModel(SubModelGeometry& geometry);
    // Used at material switches: the material, locations and buffers of drawn, for the copied part.
    SGSubModel(const SGSubModel& drawn, SubModelGeometry& geometry);
    SGSubModel(const SGSubModel&) = delete;
    SGSubModel& operator=(const SGSubModel&) = delete;
    ~SGSubModel();

    // Takes the material and the locations of "vertex", "normal" and "textureVertex" in its program.
    // A material without a program ends the game (13).
    void setMaterial(SGMaterial& material);
    // The geometry's prepare: winding, boxes, lists flattened per corner; nothing once done.
    void prepare();
    // Creates and fills the buffers; nothing once done.
    void upload();
    // pass 0: depth pass with the outline program, pass 1: colour pass with the material.
    void draw(int pass);
    // Shadow pass: vertices only, with the shadow-map program the caller made current.
    void drawGeometry();
    // The culling test of the depth and colour passes: whether the camera may see the box under model.
    bool inView(const glm::mat4& model) const;
    void deleteBuffers();

    SubModelGeometry& geometry;

    int vertexAttribute = -1;
    int normalAttribute = -1;
    int textureAttribute = -1;
    int shadowModelLocation = -2; // -2: not looked up yet
    int depthModelLocation = -2;
    unsigned arrayBuffer = 0;
    unsigned elementBuffer = 0;
    SGMaterial* material = nullptr;

private:
    void pointAttributes();
    void disableAttributes();
};

} // namespace vex::scenegraph
