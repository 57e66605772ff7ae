#include "physics/SGActor.h"

#include "base/Log.h"
#include "nx/NxActor.h"
#include "nx/NxController.h"
#include "physics/CollisionBody.h"
#include "physics/MealRule.h"
#include "scenegraph/SGCamera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace vex::scenegraph {

namespace {

// Controllers of the creature collide with level geometry (group 1) and eatables (group 3).
constexpr unsigned int kActiveGroups = 10;
constexpr float kMinMoveDistance = 0.00001f;
constexpr float kSharpness = 0.5f;
// Segments are pulled to this distance from the body's centre.
constexpr float kSegmentGap = 0.015f;
// A segment farther than this many body lengths from the body's centre is caught behind something.
constexpr float kTailReach = 1.5f;

void moveController(CollisionBody* model, glm::vec3 displacement) {
    NxController* controller = model->getController();
    if (controller == nullptr) return;
    NxU32 collisionFlags = 0;
    controller->move(NxVec3(displacement.x, displacement.y, displacement.z), kActiveGroups, kMinMoveDistance,
                     collisionFlags, kSharpness, nullptr);
}

glm::vec3 actorPosition(CollisionBody* model) {
    NxVec3 p = model->getPhysicsActor()->getGlobalPosition();
    return {p.x, p.y, p.z};
}

} // namespace

SGActor::SGActor() { logInfo("Actor created\n"); }

SGActor::~SGActor() { logInfo("Actor destroyed\n"); }

CollisionBody* SGActor::body() const {
    return children.empty() ? nullptr : dynamic_cast<CollisionBody*>(children.front());
}

void SGActor::move(float distance) {
    glm::vec3 displacement = step(distance);
    if (CollisionBody* model = body()) moveController(model, displacement);
}

void SGActor::turn(float degrees) {
    if (!steer(degrees)) return;
    if (!children.empty())
        children.front()->postMultiply(
            glm::rotate(glm::mat4(1.0f), degrees * 0.017453293f, glm::vec3(0.0f, -1.0f, 0.0f)));
}

void SGActor::grow(float amount) { MealRule::instance().grow(amount); }

void SGActor::drive(const HeldMoves& held, float seconds) {
    if (held.forward) move(seconds * 0.5f);
    if (held.backward) move(seconds * -0.5f);
    if (held.left) turn(seconds * 60.0f);
    if (held.right) turn(seconds * -60.0f);
}

void SGActor::scaleBy(float factor) {
    glm::mat4 scale = glm::scale(glm::mat4(1.0f), glm::vec3(factor));
    for (SGObject* child : children) child->postMultiply(scale);
    size *= factor;
    updateTransformation();
}

void SGActor::init() {
    SGGroup::init();
    // Pulled against the body every frame, the segments would otherwise block every move it makes
    // towards them: backwards, and sideways after a turn.
    CollisionBody* model = body();
    if (model == nullptr || model->getController() == nullptr) return;
    if (model->getController()->getType() == NX_CONTROLLER_CAPSULE) {
        auto* capsule = static_cast<NxCapsuleController*>(model->getController());
        tailReach = kTailReach * (capsule->getHeight() + 2.0f * capsule->getRadius());
    }
    for (size_t i = 1; i < children.size(); ++i)
        if (auto* segment = dynamic_cast<CollisionBody*>(children[i]); segment && segment->getController())
            segment->getController()->setLeader(model->getController());
}

void SGActor::update(float seconds) {
    SGGroup::update(seconds);
    pullSegments();
    placeCamera();
    MealRule::instance().endFrame();
}

void SGActor::pullSegments() {
    CollisionBody* model = body();
    if (model == nullptr || model->getPhysicsActor() == nullptr) return;
    glm::vec3 bodyCentre = actorPosition(model);
    for (size_t i = 1; i < children.size(); ++i) {
        auto* segment = dynamic_cast<CollisionBody*>(children[i]);
        if (segment == nullptr || segment->getPhysicsActor() == nullptr) continue;
        glm::vec3 delta = actorPosition(segment) - bodyCentre;
        float distance = glm::length(delta);
        glm::vec3 direction(delta.x, delta.y, delta.z + 0.02f); // approach slightly from above
        if (glm::length(direction) != 0.0f) direction = glm::normalize(direction);
        moveController(segment, -(distance - kSegmentGap) * direction);
        // Caught on a rock or a trunk while the body went on: it slips through to the body, whose way
        // is free, rather than stretch the tail across the meadow.
        glm::vec3 behind = actorPosition(segment) - bodyCentre;
        if (tailReach > 0.0f && glm::length(behind) > tailReach) {
            segment->getController()->setCollision(false);
            moveController(segment, -(glm::length(behind) - kSegmentGap) * glm::normalize(behind));
            segment->getController()->setCollision(true);
        }
    }
}

void SGActor::placeCamera() {
    if (children.empty()) return;
    glm::vec3 position(*children.front()->getWorldTransformation() * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    SGCamera::instance().setView(glm::lookAt(cameraEye(position, heading, size),
                                             cameraCentre(position, size, lookY), glm::vec3(0.0f, 0.0f, 1.0f)));
}

void SGActor::updateTransformation() {
    for (SGObject* child : children) child->updateTransformation();
}

void SGActor::printType() { logDebug("SG_Actor\n"); }

} // namespace vex::scenegraph
