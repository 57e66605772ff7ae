// The one camera: projection and view, the matrices it hands to shader programs, the view-volume test
// the mesh renderer culls with, and the top of the level's graph (its single child).
#pragma once

#include "base/Singleton.h"
#include "scenegraph/SGObject.h"
#include "scenegraph/ViewVolume.h"

#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <vector>

namespace vex::scenegraph {

// Where a program takes the camera matrices; -1 for a uniform the program lacks.
struct ShaderCameraMatrix {
    int extrinsic = -1;  // view
    int camera = -1;     // projection × view
    int orthogonal = -1; // identity
    int eyePosition = -1; // the camera's position in world space, so that no shader inverts the view
};

class SGCamera : public SGObject, public Singleton<SGCamera> {
public:
    // Deletes the child.
    ~SGCamera() override;

    void setProjection(glm::mat4 matrix);
    void setView(glm::mat4 matrix);
    // Half the vertical field of view in radians, the clipping distances, width / height.
    void setViewVolume(float halfAngle, float nearPlane, float farPlane, float aspect);
    float getNear() const { return nearPlane; }
    float getFar() const { return farPlane; }
    const glm::mat4& getProjection() const { return projection; }
    const glm::mat4& getView() const { return view; }
    // projection × view as of the last draw.
    const glm::mat4& getCameraMatrix() const { return volume.cameraMatrix(); }
    // Where the view looks from, in world space, as of the last draw.
    const glm::vec3& getEyePosition() const { return volume.eyePosition(); }
    bool isDirty() const { return dirty; }
    const glm::vec3& getSphereCentre() const { return volume.sphereCentre(); }
    float getSphereRadius() const { return volume.sphereRadius(); }

    // Takes ownership of the level's top node; a previous child is deleted first.
    void setChild(SGObject* newChild);
    SGObject* getChild() const { return child; }

    // Records where the program takes "extrinsic", "camera", "orthogonal" and "eyePosition"; program 0, a
    // program with none of them, or one already recorded, is left out.
    void registerProgram(unsigned program);
    const std::map<unsigned, ShaderCameraMatrix>& getUniforms() const { return uniforms; }
    // Uploads the matrices to a registered program, which the caller has made current.
    void bindMatrices(unsigned program);

    // Whether the world-space box (minimum then maximum corner) may be seen, judged with the matrices of
    // the last draw (ViewVolume::isVisible).
    bool isVisible(float x0, float y0, float z0, float x1, float y1, float z1) const {
        return volume.isVisible(x0, y0, z0, x1, y1, z1);
    }

    // The node operations go to the child; without one (a level whose content is only an npc) the level is
    // empty and they do nothing else. init first registers the program of every material loaded so far.
    void init() override;
    // Adds the programs of every material loaded so far; the material loader sets it when it is made
    // (it sits above the scene graph, which does not include it). Unset: there are no materials.
    static inline std::function<void(std::vector<unsigned>& programs)> collectMaterialPrograms;
    void updateTransformation() override;
    void update(float seconds) override;
    // Recomputes the camera matrix and the sphere after a change.
    void updateMatrices();
    // updateMatrices, then draws the child.
    void draw(const DrawContext& context) override;
    void drawGeometry(const DrawContext& context) override;
    void cleanup() override;
    void printType() override;

private:
    friend class Singleton<SGCamera>;
    SGCamera();

    void recompute();

    float halfViewAngle = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    float aspect = 0.0f;
    SGObject* child = nullptr;
    std::map<unsigned, ShaderCameraMatrix> uniforms;
    bool dirty = true;
    glm::mat4 orthogonal{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 view{1.0f};
    ViewVolume volume; // as of the last draw
};

} // namespace vex::scenegraph
