#include "scenegraph/SGCamera.h"

#include "base/Log.h"
#include "scenegraph/ProgramUniforms.h"

#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace vex::scenegraph {

SGCamera::SGCamera() { logInfo("Camera created\n"); }

SGCamera::~SGCamera() {
    logInfo("Camera destroyed\n");
    delete child;
}

void SGCamera::setProjection(glm::mat4 matrix) {
    projection = matrix;
    dirty = true;
}

void SGCamera::setView(glm::mat4 matrix) {
    view = matrix;
    dirty = true;
}

void SGCamera::setViewVolume(float halfAngle, float nearDistance, float farDistance, float aspectRatio) {
    halfViewAngle = halfAngle;
    nearPlane = nearDistance;
    farPlane = farDistance;
    aspect = aspectRatio;
    dirty = true;
}

void SGCamera::setChild(SGObject* newChild) {
    if (newChild == child) return;
    delete child;
    child = newChild;
}

void SGCamera::registerProgram(unsigned program) {
    // 0 is a material without a program: there is nothing to ask (GL would only raise an error).
    if (program == 0 || uniforms.count(program)) return;
    ProgramUniforms& shader = ProgramUniforms::current();
    ShaderCameraMatrix locations;
    locations.extrinsic = shader.locate(program, "extrinsic");
    locations.camera = shader.locate(program, "camera");
    locations.orthogonal = shader.locate(program, "orthogonal");
    locations.eyePosition = shader.locate(program, "eyePosition");
    if (locations.extrinsic != -1 || locations.camera != -1 || locations.orthogonal != -1 ||
        locations.eyePosition != -1)
        uniforms[program] = locations;
}

void SGCamera::bindMatrices(unsigned program) {
    auto entry = uniforms.find(program);
    if (entry == uniforms.end()) return;
    const ShaderCameraMatrix& locations = entry->second;
    ProgramUniforms& shader = ProgramUniforms::current();
    shader.uniformMatrix4fv(program, locations.extrinsic, glm::value_ptr(view));
    shader.uniformMatrix4fv(program, locations.camera, glm::value_ptr(volume.cameraMatrix()));
    shader.uniformMatrix4fv(program, locations.orthogonal, glm::value_ptr(orthogonal));
    shader.uniform3fv(program, locations.eyePosition, glm::value_ptr(volume.eyePosition()));
}

void SGCamera::recompute() {
    volume = ViewVolume(projection, view, halfViewAngle, nearPlane, farPlane, aspect);
    dirty = false;
}

void SGCamera::init() {
    // The programs of every material take the camera matrices.
    std::vector<unsigned> programs;
    if (collectMaterialPrograms) collectMaterialPrograms(programs);
    for (unsigned program : programs) registerProgram(program);
    if (!child) return;
    child->updateTransformation();
    child->init();
}

void SGCamera::updateTransformation() {
    if (!child) return;
    child->setParentTransformation(world);
    child->updateTransformation();
}

void SGCamera::update(float seconds) {
    if (child) child->update(seconds);
}

void SGCamera::updateMatrices() {
    if (dirty) recompute();
}

void SGCamera::draw(const DrawContext& context) {
    updateMatrices();
    if (child) child->draw(context);
}

void SGCamera::drawGeometry(const DrawContext& context) {
    if (child) child->drawGeometry(context);
}

void SGCamera::cleanup() {
    if (child) child->cleanup();
}

void SGCamera::printType() { logDebug("SG_Camera\n"); }

} // namespace vex::scenegraph
