// One material run of a model as drawn: its part of the model's geometry (flattened per corner by
// prepare), uploaded into one static buffer (vertices, then normals, then texture vertices) and drawn
// with its material in the colour pass or with the game's outline and shadow programs.
#pragma once

#include "scenegraph/DrawContext.h"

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
    // The depth pass with the context's outline program, or the colour pass with the material.
    void draw(const DrawContext& context);
    // Shadow pass: vertices only, with the context's shadow-map program, which the caller made current.
    void drawGeometry(const DrawContext& context);
    // The culling test of the depth and colour passes: whether the camera may see the box under model.
    bool inView(const glm::mat4& model) const;
    void deleteBuffers();

    SubModelGeometry& geometry;

    int vertexAttribute = -1;
    int normalAttribute = -1;
    int textureAttribute = -1;
    // The "model" uniform of a pass's own program (the outline or the shadow-map program), looked up the
    // first time the sub-model is drawn with that program.
    struct ProgramLocation {
        unsigned program = 0;
        int location = -1;
        // The location in program; -1 where it has none, and for program 0 (none) without a look-up.
        int in(unsigned program);
    };
    ProgramLocation shadowModelLocation;
    ProgramLocation depthModelLocation;
    unsigned arrayBuffer = 0;
    unsigned elementBuffer = 0;
    SGMaterial* material = nullptr;

private:
    // From the buffers when fromBuffer, else from the lists in memory.
    void pointAttributes(bool fromBuffer);
    void disableAttributes();
};

} // namespace vex::scenegraph
