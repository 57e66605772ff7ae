// The player's creature: its first child is the body (a collision model with a character controller),
// further children are segments pulled after it. Steers, grows, and keeps the camera behind itself.
// A process-wide single instance.
#pragma once

#include "base/Singleton.h"
#include "scenegraph/SGGroup.h"

#include <glm/vec3.hpp>

namespace vex::scenegraph {

class SGCollisionModel;

class SGActor : public SGGroup, public Singleton<SGActor> {
public:
    ~SGActor() override;

    // One step of the given length along the heading, on the body's controller.
    void move(float distance);
    // Turns by the given degrees unless that leads more than 60 degrees away from the last step.
    void turn(float degrees);
    // Adds growth points; every 2 points make one growth step of 15 %.
    void grow(float amount);
    // Scales every child's drawn model and the size by the factor.
    void scaleBy(float factor);

    // As a group; then the segments become the body's tail, which its moves pass through.
    void init() override;
    // Children, segments following the body, then the camera placed behind and above the body.
    void update(float seconds) override;
    // Children keep their own parent matrices: their world matrices come from their physics poses.
    void updateTransformation() override;
    void printType() override;

    // The displacement of a step of the given length at the heading (degrees; 0 is +y, 90 is -x).
    static glm::vec3 stepVector(float heading, float distance);
    // Where the camera sits and looks, for a body at the given position.
    static glm::vec3 cameraEye(glm::vec3 body, float heading, float size);
    static glm::vec3 cameraCentre(glm::vec3 body, float size, float lookY);
    // The look input that aims the camera of a creature of the given size just below the horizon, ahead
    // over the meadow (-0.85 at the starting size 0.1).
    static float lookAhead(float size);

    float heading = 0.0f;
    float size = 0.1f;
    float lastMoveHeading = 0.0f;
    float lookX = 0.0f;
    float lookY = 0.0f;
    float growthPoints = 0.0f;

private:
    friend class Singleton<SGActor>;
    SGActor();

    void pullSegments();
    void placeCamera();
    SGCollisionModel* body() const;
};

} // namespace vex::scenegraph
