#include "scenegraph/SGCamera.h"

#include "base/Log.h"
#include "platform/BindingCache.h"

#include <GL/glew.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <vector>

namespace vex::scenegraph {

namespace {
// Clip-space slack, so a box lying exactly on a plane counts as inside.
constexpr float kClipMargin = 0.0001f;
} // namespace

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
    ShaderCameraMatrix locations;
    locations.extrinsic = glGetUniformLocation(program, "extrinsic");
    locations.camera = glGetUniformLocation(program, "camera");
    locations.orthogonal = glGetUniformLocation(program, "orthogonal");
    locations.eyePosition = glGetUniformLocation(program, "eyePosition");
    if (locations.extrinsic != -1 || locations.camera != -1 || locations.orthogonal != -1 ||
        locations.eyePosition != -1)
        uniforms[program] = locations;
}

void SGCamera::bindMatrices(unsigned program) {
    auto entry = uniforms.find(program);
    if (entry == uniforms.end()) return;
    const ShaderCameraMatrix& locations = entry->second;
    platform::BindingCache& bindings = platform::BindingCache::instance();
    bindings.uniformMatrix4fv(program, locations.extrinsic, glm::value_ptr(view));
    bindings.uniformMatrix4fv(program, locations.camera, glm::value_ptr(cameraMatrix));
    bindings.uniformMatrix4fv(program, locations.orthogonal, glm::value_ptr(orthogonal));
    bindings.uniform3fv(program, locations.eyePosition, glm::value_ptr(eyePosition));
}

void SGCamera::recompute() {
    cameraMatrix = projection * view;
    eyePosition = glm::vec3(glm::inverse(view)[3]);
    sphereCentre = glm::vec3(view * glm::vec4(0.0f, (nearPlane + farPlane) * 0.5f, 0.0f, 1.0f));
    const float h = std::tan(halfViewAngle) * farPlane;
    sphereRadius = glm::length(glm::vec3(aspect * h, farPlane, h) - sphereCentre);
    dirty = false;
}

bool SGCamera::isVisible(float x0, float y0, float z0, float x1, float y1, float z1) const {
    int outside[6] = {};
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 corner(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0, 1.0f);
        if (glm::length(glm::vec3(corner) - sphereCentre) > sphereRadius) return false;
        const glm::vec4 clip = cameraMatrix * corner;
        const float w = clip.w + kClipMargin;
        outside[0] += clip.x > w;
        outside[1] += clip.x < -w;
        outside[2] += clip.y > w;
        outside[3] += clip.y < -w;
        outside[4] += clip.z > w;
        outside[5] += clip.z < -w;
    }
    for (int count : outside) {
        if (count == 8) return false;
    }
    return true;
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

void SGCamera::draw(int pass) {
    updateMatrices();
    if (child) child->draw(pass);
}

void SGCamera::drawGeometry() {
    if (child) child->drawGeometry();
}

void SGCamera::cleanup() {
    if (child) child->cleanup();
}

void SGCamera::printType() { logDebug("SG_Camera\n"); }

} // namespace vex::scenegraph
