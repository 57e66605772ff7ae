// What one OBJ file holds apart from its drawing: its parts, one per material run, as the model builder
// makes them, and what the physics reads of them. Owns the parts. Needs no GL: the builders, the
// physics data and the tests use it without a window; SGModel draws it, one sub-model per part.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

namespace vex::scenegraph {

class SubModelGeometry;

class ModelGeometry {
public:
    // partAdded hears of every new part right after it is appended (SGModel gives each its sub-model).
    explicit ModelGeometry(std::function<void(SubModelGeometry&)> partAdded = nullptr);
    ~ModelGeometry();
    ModelGeometry(const ModelGeometry&) = delete;
    ModelGeometry& operator=(const ModelGeometry&) = delete;

    // While the file is read: the part the statements add to, made first if there is none.
    SubModelGeometry& currentSubModel();
    // The part a material switch applies to: a copy of the current one with its corners emptied once the
    // current one has a material, else the current one. Marks the material assigned.
    SubModelGeometry& subModelForMaterialSwitch();

    void prepare();
    void setModelMatrix(const glm::mat4* matrix);
    // The winding stays as stored: the scene marks such models "front".
    void markFront();

    const std::vector<SubModelGeometry*>& subModels() const { return parts; }

    // Geometry for the physics: counts over all parts, new arrays the caller frees with delete[].
    int vertexCount() const;
    int triangleCount() const;
    float* worldVertices() const;
    uint32_t* triangleIndices() const;
    // Minimum x, y, z then maximum x, y, z of the parts' box corners in world space.
    std::array<float, 6> worldBox() const;

    // The file it was read from, and whether all of it was (set by the model loader): false for fewer
    // triangles than the file has face lines, or a file that ends inside a line (cut short). A collision
    // mesh cannot stand either.
    std::string source;
    bool readWhole = true;

private:
    SubModelGeometry& addSubModel(SubModelGeometry* part);

    std::vector<SubModelGeometry*> parts;
    SubModelGeometry* current = nullptr;
    bool materialAssigned = false;
    std::function<void(SubModelGeometry&)> partAdded;
};

} // namespace vex::scenegraph
