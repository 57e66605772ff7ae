// Base of every scene-graph node: local, parent and world matrices and the fixed node operations.
#pragma once

#include "scenegraph/DrawContext.h"

#include <glm/mat4x4.hpp>

namespace vex::scenegraph {

class SGObject {
public:
    SGObject() = default;
    virtual ~SGObject() = default;

    // Called once after the graph is built, before the first frame.
    virtual void init() {}
    virtual void setTransformation(glm::mat4 matrix);
    virtual void setParentTransformation(glm::mat4 matrix);
    // parent := matrix × parent
    virtual void preMultiply(glm::mat4 matrix);
    // parent := parent × matrix
    virtual void postMultiply(glm::mat4 matrix);
    virtual const glm::mat4* getWorldTransformation() { return &world; }
    virtual const glm::mat4* getParentTransformation() { return &parent; }
    virtual void updateTransformation() {}
    virtual void update(float /*seconds*/) {}
    // The depth (outline) or the colour pass of the context, which is handed down unchanged.
    virtual void draw(const DrawContext& /*context*/) {}
    // Shadow pass: geometry only, with the context's shadow program, which the caller has bound.
    virtual void drawGeometry(const DrawContext& /*context*/) {}
    // Releases what init and the node's life acquired, before deletion.
    virtual void cleanup() {}
    virtual void printType();

    const glm::mat4& localMatrix() const { return local; }

protected:
    void recomputeWorld() { world = parent * local; }

    glm::mat4 local{1.0f};
    glm::mat4 parent{1.0f};
    glm::mat4 world{1.0f};
};

} // namespace vex::scenegraph
