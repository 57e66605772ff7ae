#include "nx/BtTriangleMesh.h"

#include "nx/CookedFormat.h"

namespace vex::nx {

btVector3 TriangleMeshData::faceNormal(int triangle) const {
    const int* corner = &indices[static_cast<size_t>(triangle) * 3];
    auto point = [&](int i) { return btVector3(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]); };
    btVector3 normal = (point(corner[1]) - point(corner[0])).cross(point(corner[2]) - point(corner[0]));
    btScalar length = normal.length();
    return length > 0 ? normal / length : btVector3(0, 0, 1);
}

std::unique_ptr<BtTriangleMesh> BtTriangleMesh::read(const NxStream& stream) {
    if (stream.readDword() != kCookedMagic || stream.readDword() != kCookedVersion ||
        stream.readDword() != kCookedTriangleMesh)
        return nullptr;
    auto data = std::make_shared<TriangleMeshData>();
    NxU32 vertexCount = stream.readDword();
    NxU32 triangleCount = stream.readDword();
    if (vertexCount > kMaxCookedCount || triangleCount > kMaxCookedCount) return nullptr;
    data->points.resize(static_cast<size_t>(vertexCount) * 3);
    for (float& value : data->points) value = stream.readFloat();
    data->indices.resize(static_cast<size_t>(triangleCount) * 3);
    for (int& index : data->indices) {
        index = static_cast<int>(stream.readDword());
        if (index < 0 || static_cast<NxU32>(index) >= vertexCount) return nullptr;
    }
    if (vertexCount < 3 || triangleCount < 1) return nullptr;

    data->arrays = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(triangleCount), data->indices.data(),
                                                                 3 * static_cast<int>(sizeof(int)),
                                                                 static_cast<int>(vertexCount), data->points.data(),
                                                                 3 * static_cast<int>(sizeof(float)));
    data->shape = std::make_unique<btBvhTriangleMeshShape>(data->arrays.get(), true);
    data->edgeInfo = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(data->shape.get(), data->edgeInfo.get());

    auto mesh = std::make_unique<BtTriangleMesh>();
    mesh->data = std::move(data);
    return mesh;
}

} // namespace vex::nx
