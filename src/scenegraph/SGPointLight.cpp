#include "scenegraph/SGPointLight.h"

#include "base/Log.h"
#include "scenegraph/ProgramUniforms.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace vex::scenegraph {

namespace {

std::vector<SGPointLight*>& lights() {
    static std::vector<SGPointLight*> registered;
    return registered;
}

} // namespace

SGPointLight::SGPointLight() { lights().push_back(this); }

// A level's lights are deleted with its graph; the registry must not hand them out afterwards.
SGPointLight::~SGPointLight() {
    auto& registered = lights();
    registered.erase(std::remove(registered.begin(), registered.end(), this), registered.end());
}

const std::vector<SGPointLight*>& SGPointLight::registry() { return lights(); }

void SGPointLight::setLightUniformsAll(unsigned program) {
    for (SGPointLight* light : lights()) light->setLightUniforms(program);
}

void SGPointLight::setLightTransformationAll(unsigned program) {
    for (SGPointLight* light : lights()) light->setLightTransformationUniform(program);
}

int SGPointLight::animationStep(double seconds) { return static_cast<int>(seconds * 10.0) % 25; }

void SGPointLight::setPosition(double x, double y, double z) {
    position = glm::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void SGPointLight::setColour(double r, double g, double b, double a) {
    colour = glm::vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
}

void SGPointLight::addProgram(unsigned program) {
    if (pointLightUniforms.count(program)) return;
    ProgramUniforms& shader = ProgramUniforms::current();
    ShaderPointLightMatrix locations;
    locations.lightPosition = shader.locate(program, "lightPosition");
    locations.lightColor = shader.locate(program, "lightColor");
    locations.time = shader.locate(program, "time");
    locations.lightTransformation = shader.locate(program, "lightTransformation");
    if (locations.lightPosition != -1 || locations.lightColor != -1 || locations.time != -1 ||
        locations.lightTransformation != -1)
        pointLightUniforms[program] = locations;
}

void SGPointLight::init() {
    projection = glm::perspective(90.0f * 0.017453293f, 1.0f, 0.5f, 1000.0f);
}

void SGPointLight::updateTransformation() {
    worldPosition = glm::vec3(world * glm::vec4(position, 1.0f));
    // The view from the light looking along -z, the world's down: what lies below it casts shadows.
    lightTransformation = projection * glm::translate(glm::mat4(1.0f), -worldPosition);
}

void SGPointLight::printType() { logDebug("SG_PointLight\n"); }

void SGPointLight::setLightUniforms(unsigned program) {
    auto entry = pointLightUniforms.find(program);
    if (entry == pointLightUniforms.end()) return;
    const ShaderPointLightMatrix& locations = entry->second;
    ProgramUniforms& shader = ProgramUniforms::current();
    shader.uniform3fv(program, locations.lightPosition, glm::value_ptr(worldPosition));
    shader.uniform4fv(program, locations.lightColor, glm::value_ptr(colour));
    if (locations.time != -1) shader.uniform1i(program, locations.time, animationStep(shader.seconds()));
}

void SGPointLight::setLightTransformationUniform(unsigned program) {
    auto entry = pointLightUniforms.find(program);
    if (entry == pointLightUniforms.end() || entry->second.lightTransformation == -1) return;
    ProgramUniforms::current().uniformMatrix4fv(program, entry->second.lightTransformation,
                                                glm::value_ptr(*getLightTransformation()));
}

} // namespace vex::scenegraph
