// A light with a direction: adds "lightDirection" (the unit vector towards the light) to the point
// light's uniforms, and its shadow map looks from its position along the opposite of that vector.
#pragma once

#include "scenegraph/SGPointLight.h"

#include <glm/vec3.hpp>

namespace vex::scenegraph {

// Where a program takes the light's direction; -1 when it lacks it.
struct ShaderDirectionalLightMatrix {
    int lightDirection = -1;
};

class SGDirectionalLight : public SGPointLight {
public:
    SGDirectionalLight() = default;

    // The direction towards the light, in local space; stored normalised. A zero vector is refused
    // with an ERROR line and the direction stays as it was.
    void setDirection(glm::dvec3 direction);
    // Shines from the position set before towards the point (direction := position − target, normalised).
    void setTarget(glm::dvec3 target);
    // The point light's uniforms, then "lightDirection".
    void addProgram(unsigned program);

    // World position and direction; light transformation = projection × the view from the world position
    // looking along −(world direction).
    void updateTransformation() override;
    void printType() override;
    void setLightUniforms(unsigned program) override;

    const glm::vec3& getDirection() const { return direction; }
    const glm::vec3& getWorldDirection() const { return worldDirection; }
    const std::map<unsigned, ShaderDirectionalLightMatrix>& getDirectionalLightUniforms() const {
        return directionalLightUniforms;
    }

private:
    glm::vec3 direction{0.0f};
    glm::vec3 worldDirection{0.0f};
    std::map<unsigned, ShaderDirectionalLightMatrix> directionalLightUniforms;
};

} // namespace vex::scenegraph
