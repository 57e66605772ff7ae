// One OBJ file: a list of sub-models, one per material run. Loaded once by the model loader, which owns
// it, and shared by every mesh that names it; each mesh sets its own world matrix before drawing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

namespace vex::scenegraph {

class SGSubModel;

class SGModel {
public:
    SGModel();
    ~SGModel();
    SGModel(const SGModel&) = delete;
    SGModel& operator=(const SGModel&) = delete;

    // While the file is read: the sub-model statements add to, made first if there is none.
    SGSubModel& currentSubModel();
    // The sub-model a material switch applies to: a copy of the current one with its corners emptied
    // once the current one has a material, else the current one. Marks the material assigned.
    SGSubModel& subModelForMaterialSwitch();

    void prepare();
    void upload();
    void setModelMatrix(const glm::mat4* matrix);
    // Skips sub-models outside the camera's view when culling is on.
    void draw(int pass);
    void drawGeometry();
    // The winding stays as stored: the scene marks such models "front".
    void markFront();
    void cleanup();

    const std::vector<SGSubModel*>& subModels() const { return parts; }

    // Geometry for the physics: counts over all sub-models, new arrays the caller frees with delete[].
    int vertexCount() const;
    int triangleCount() const;
    float* worldVertices() const;
    uint32_t* triangleIndices() const;
    // Minimum x, y, z then maximum x, y, z of the sub-models' box corners in world space.
    std::array<float, 6> worldBox() const;

private:
    SGSubModel* addSubModel(SGSubModel* subModel);

    std::vector<SGSubModel*> parts;
    SGSubModel* current = nullptr;
    bool materialAssigned = false;
};

} // namespace vex::scenegraph
