// A light at a point: feeds its world position, colour, animation counter and light transformation
// (projection × view, for the shadow map) to the programs registered with it. Every light is listed in
// one registry while it exists, which the material binds and the render passes walk.
#pragma once

#include "scenegraph/SGObject.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <vector>

namespace vex::scenegraph {

// Where a program takes a light's values; -1 for a uniform the program lacks.
struct ShaderPointLightMatrix {
    int lightPosition = -1;
    int lightColor = -1;
    int lightTransformation = -1;
    int time = -1;
};

class SGPointLight : public SGObject {
public:
    // Joins the registry.
    SGPointLight();
    // Leaves the registry.
    ~SGPointLight() override;

    // Every light's setLightUniforms, then every light's setLightTransformationUniform, in registry order,
    // for the program the caller has made current.
    static void setLightUniformsAll(unsigned program);
    static void setLightTransformationAll(unsigned program);
    static const std::vector<SGPointLight*>& registry();
    // The "time" value at the given timer reading: ten steps a second through 0 … 24.
    static int animationStep(double seconds);

    // In the node's local space.
    void setPosition(double x, double y, double z);
    void setColour(double r, double g, double b, double a);
    // Records where the program takes this light's values; a program with none of them, or one already
    // recorded, is left out. Call it on the light's own type: a directional light records more.
    void addProgram(unsigned program);

    // Sets the shadow projection: 90 degrees, square, near 0.5, far 1000.
    void init() override;
    // World position from the world matrix; light transformation = projection × the view from there
    // looking down (-z).
    void updateTransformation() override;
    void printType() override;

    // Uploads position, colour and "time" to a registered program, which the caller has made current.
    virtual void setLightUniforms(unsigned program);
    virtual void setLightTransformationUniform(unsigned program);
    virtual const glm::mat4* getLightTransformation() { return &lightTransformation; }

    const glm::vec3& getPosition() const { return position; }
    const glm::vec3& getWorldPosition() const { return worldPosition; }
    const glm::vec4& getColour() const { return colour; }
    const glm::mat4& getProjection() const { return projection; }
    const std::map<unsigned, ShaderPointLightMatrix>& getPointLightUniforms() const { return pointLightUniforms; }

protected:
    glm::vec3 position{0.0f};
    glm::vec3 worldPosition{0.0f};
    glm::vec4 colour{0.0f};
    glm::mat4 lightTransformation{1.0f};
    glm::mat4 projection{1.0f};
    std::map<unsigned, ShaderPointLightMatrix> pointLightUniforms;
};

} // namespace vex::scenegraph
