#include "scenegraph/SGDirectionalLight.h"

#include "base/Log.h"
#include "scenegraph/ProgramUniforms.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>

namespace vex::scenegraph {

namespace {

// A zero vector has no direction: the light keeps the one it had rather than turning into not-a-number.
bool normalise(const glm::dvec3& vector, glm::vec3& result, const char* what) {
    const double length = glm::length(vector);
    if (!(length > 0.0) || !std::isfinite(length)) {
        logError("Directional light: %s (%g, %g, %g) gives no direction\n", what, vector.x, vector.y, vector.z);
        return false;
    }
    result = glm::vec3(vector / length);
    return true;
}

} // namespace

void SGDirectionalLight::setDirection(glm::dvec3 newDirection) { normalise(newDirection, direction, "direction"); }

void SGDirectionalLight::setTarget(glm::dvec3 target) {
    normalise(glm::dvec3(position) - target, direction, "position minus target");
}

void SGDirectionalLight::addProgram(unsigned program) {
    SGPointLight::addProgram(program);
    const int location = ProgramUniforms::current().locate(program, "lightDirection");
    if (location != -1) directionalLightUniforms[program].lightDirection = location;
}

void SGDirectionalLight::updateTransformation() {
    worldPosition = glm::vec3(world * glm::vec4(position, 1.0f));
    // A direction turns with the node but does not move with it.
    const glm::vec3 turned = glm::mat3(world) * direction;
    const float length = glm::length(turned);
    worldDirection = length > 0.0f ? turned / length : turned;
    // Any up vector not parallel to the viewing direction gives the same shadow map up to a turn about it.
    const glm::vec3 up = std::abs(worldDirection.z) > 0.99f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
    lightTransformation = projection * glm::lookAt(worldPosition, worldPosition - worldDirection, up);
}

void SGDirectionalLight::printType() { logDebug("SG_DirectionalLight\n"); }

void SGDirectionalLight::setLightUniforms(unsigned program) {
    SGPointLight::setLightUniforms(program);
    auto entry = directionalLightUniforms.find(program);
    if (entry == directionalLightUniforms.end() || entry->second.lightDirection == -1) return;
    ProgramUniforms::current().uniform3fv(program, entry->second.lightDirection, glm::value_ptr(worldDirection));
}

} // namespace vex::scenegraph
