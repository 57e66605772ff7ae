#include "physics/SGActor.h"

#include "base/Log.h"
#include "nx/NxActor.h"
#include "nx/NxController.h"
#include "physics/SGCollisionModel.h"
#include "scenegraph/SGCamera.h"
#include "sound/SoundManager.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace vex::scenegraph {

namespace {

// Controllers of the creature collide with level geometry (group 1) and eatables (group 3).
constexpr unsigned int kActiveGroups = 10;
constexpr float kMinMoveDistance = 0.00001f;
constexpr float kSharpness = 0.5f;
// Segments are pulled to this distance from the body's centre.
constexpr float kSegmentGap = 0.015f;

void moveController(SGCollisionModel* model, glm::vec3 displacement) {
    NxController* controller = model->getController();
    if (controller == nullptr) return;
    NxU32 collisionFlags = 0;
    controller->move(NxVec3(displacement.x, displacement.y, displacement.z), kActiveGroups, kMinMoveDistance,
                     collisionFlags, kSharpness, nullptr);
}

glm::vec3 actorPosition(SGCollisionModel* model) {
    NxVec3 p = model->getPhysicsActor()->getGlobalPosition();
    return {p.x, p.y, p.z};
}

} // namespace

SGActor::SGActor() { logInfo("Actor created\n"); }

SGActor::~SGActor() { logInfo("Actor destroyed\n"); }

SGCollisionModel* SGActor::body() const {
    return children.empty() ? nullptr : dynamic_cast<SGCollisionModel*>(children.front());
}

glm::vec3 SGActor::stepVector(float heading, float distance) {
    float a = heading * 3.14159f / 180.0f;
    return {-std::sin(a) * distance, std::cos(a) * distance, 0.0f};
}

glm::vec3 SGActor::cameraEye(glm::vec3 body, float heading, float size) {
    glm::mat3 rotation(glm::rotate(glm::mat4(1.0f), glm::radians(-heading), glm::vec3(0.0f, 0.0f, 1.0f)));
    glm::vec3 offset(0.0f, 0.1f * size + 0.35f, -0.15f * size - 0.25f);
    return body - offset * rotation; // the offset as a row vector: behind the body and above it
}

glm::vec3 SGActor::cameraCentre(glm::vec3 body, float size, float lookY) {
    return body + glm::vec3(0.0f, 0.0f, 1.0f + size + lookY);
}

float SGActor::lookAhead(float size) {
    // The camera looks at its centre over the body; tilted this far down it shows the meadow ahead up
    // to the horizon, with a band of sky above it.
    constexpr float kDownwardSlope = 0.0437f; // tan(2.5 degrees)
    const glm::vec3 eye = cameraEye(glm::vec3(0.0f), 0.0f, size);
    const glm::vec3 centre = cameraCentre(glm::vec3(0.0f), size, 0.0f);
    const float reach = glm::length(glm::vec2(centre - eye));
    return eye.z - centre.z - kDownwardSlope * reach;
}

void SGActor::move(float distance) {
    lastMoveHeading = heading;
    if (SGCollisionModel* model = body()) moveController(model, stepVector(heading, distance));
}

void SGActor::turn(float degrees) {
    float turned = heading + degrees;
    int away = static_cast<int>(lastMoveHeading - turned + 360.0f) % 360;
    if (away > 60 && 360 - away > 60) return;
    heading = turned;
    while (heading >= 180.0f) heading -= 360.0f;
    while (heading < -180.0f) heading += 360.0f;
    if (!children.empty())
        children.front()->postMultiply(
            glm::rotate(glm::mat4(1.0f), degrees * 0.017453293f, glm::vec3(0.0f, -1.0f, 0.0f)));
}

void SGActor::grow(float amount) {
    growthPoints = amount * 0.3f + growthPoints;
    int steps = static_cast<int>(growthPoints * 0.5f);
    if (steps < 1) return;
    sound::SoundManager::instance().play("growing", false);
    logInfo("Grow by %d\n", steps);
    scaleBy(static_cast<float>(steps) * 0.15f + 1.0f);
    growthPoints = 0.0f; // what is left over goes with the step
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
    SGCollisionModel* model = body();
    if (model == nullptr || model->getController() == nullptr) return;
    for (size_t i = 1; i < children.size(); ++i)
        if (auto* segment = dynamic_cast<SGCollisionModel*>(children[i]); segment && segment->getController())
            segment->getController()->setLeader(model->getController());
}

void SGActor::update(float seconds) {
    SGGroup::update(seconds);
    pullSegments();
    placeCamera();
}

void SGActor::pullSegments() {
    SGCollisionModel* model = body();
    if (model == nullptr || model->getPhysicsActor() == nullptr) return;
    glm::vec3 bodyCentre = actorPosition(model);
    for (size_t i = 1; i < children.size(); ++i) {
        auto* segment = dynamic_cast<SGCollisionModel*>(children[i]);
        if (segment == nullptr || segment->getPhysicsActor() == nullptr) continue;
        glm::vec3 delta = actorPosition(segment) - bodyCentre;
        float distance = glm::length(delta);
        glm::vec3 direction(delta.x, delta.y, delta.z + 0.02f); // approach slightly from above
        if (glm::length(direction) != 0.0f) direction = glm::normalize(direction);
        moveController(segment, -(distance - kSegmentGap) * direction);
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
