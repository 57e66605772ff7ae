// The player's creature in the scene graph: its first child is the body (a collision model with a
// character controller), further children are segments pulled after it. Steers, grows and keeps the
// camera behind itself by the rules of Creature, whose heading, size and look inputs it carries.
// A process-wide single instance. Needs no window: the level simulator plays it as the game does.
#pragma once

#include "base/Singleton.h"
#include "physics/Creature.h"
#include "scenegraph/SGGroup.h"

namespace vex::scenegraph {

class CollisionBody;

// The move keys held in a frame.
struct HeldMoves {
    bool forward = false, backward = false, left = false, right = false;
};

class SGActor : public SGGroup, public Creature, public Singleton<SGActor> {
public:
    ~SGActor() override;

    // One step of the given length along the heading (Creature::step), on the body's controller.
    void move(float distance);
    // Turns as Creature::steer allows; an accepted turn turns the body's drawn model with it.
    void turn(float degrees);
    // Adds growth points as the meal rule grows the creature: growth steps play "growing" and scale it.
    void grow(float amount);
    // A frame's steering: a step forward or backward at 0.5 units a second, a turn at 60 degrees a second.
    void drive(const HeldMoves& held, float seconds);
    // Scales every child's drawn model and the size by the factor.
    void scaleBy(float factor);

    // As a group; then the segments become the body's tail, which its moves pass through.
    void init() override;
    // Children, segments following the body, then the camera placed behind and above the body; the
    // frame's contacts end.
    void update(float seconds) override;
    // Children keep their own parent matrices: their world matrices come from their physics poses.
    void updateTransformation() override;
    void printType() override;

private:
    friend class Singleton<SGActor>;
    SGActor();

    void pullSegments();
    void placeCamera();
    CollisionBody* body() const;

    float tailReach = 0.0f; // how far a segment may trail before it slips through to the body
};

} // namespace vex::scenegraph
