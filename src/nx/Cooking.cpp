// Cooking writes our own format through the stream; meshes are rebuilt from exactly those bytes.
#include "nx/NxCooking.h"

#include "nx/BtConvexMesh.h"
#include "nx/ConvexPrecook.h"
#include "nx/CookedFormat.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

bool cookingOpen = false;

void writeHeader(NxStream& stream, NxU32 kind) {
    stream.storeDword(vex::nx::kCookedMagic).storeDword(vex::nx::kCookedVersion).storeDword(kind);
}

// The points of a descriptor, packed 3 floats each; false when one is not finite.
bool gatherPoints(const void* points, NxU32 count, NxU32 strideBytes, std::vector<float>& out) {
    out.resize(static_cast<size_t>(count) * 3);
    const auto* bytes = static_cast<const unsigned char*>(points);
    for (NxU32 i = 0; i < count; ++i) {
        std::memcpy(&out[i * 3], bytes + static_cast<size_t>(i) * strideBytes, 3 * sizeof(float));
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(out[i * 3 + k])) return false;
    }
    return true;
}

class Cooking : public NxCookingInterface {
public:
    bool NxInitCooking(NxUserAllocator* allocator, NxUserOutputStream* outputStream) override {
        return ::NxInitCooking(allocator, outputStream);
    }
    bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream) override {
        return ::NxCookTriangleMesh(desc, stream);
    }
    bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream) override {
        return ::NxCookConvexMesh(desc, stream);
    }
    void NxCloseCooking() override { ::NxCloseCooking(); }
};

} // namespace

NxCookingInterface* NxGetCookingLib(NxU32 sdkVersion) {
    static Cooking cooking;
    return sdkVersion == NX_PHYSICS_SDK_VERSION ? &cooking : nullptr;
}

bool NxInitCooking(NxUserAllocator*, NxUserOutputStream*) {
    cookingOpen = true;
    return true;
}

void NxCloseCooking() {
    cookingOpen = false;
    vex::nx::ConvexPrecook::instance().clear();
}

void NxPrecookConvexMeshes(const NxConvexMeshDesc* descs, NxU32 count) {
    if (!cookingOpen) return;
    std::vector<std::vector<float>> pointSets;
    for (NxU32 i = 0; i < count; ++i) {
        std::vector<float> points;
        if (descs[i].isValid() && gatherPoints(descs[i].points, descs[i].numVertices, descs[i].pointStrideBytes, points))
            pointSets.push_back(std::move(points));
    }
    vex::nx::ConvexPrecook::instance().start(std::move(pointSets));
}

bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream) {
    if (!cookingOpen || !desc.isValid()) return false;
    std::vector<float> points;
    if (!gatherPoints(desc.points, desc.numVertices, desc.pointStrideBytes, points)) return false;
    bool sixteenBit = (desc.flags & NX_MF_16_BIT_INDICES) != 0;
    std::vector<NxU32> indices(static_cast<size_t>(desc.numTriangles) * 3);
    const auto* bytes = static_cast<const unsigned char*>(desc.triangles);
    for (NxU32 t = 0; t < desc.numTriangles; ++t) {
        const unsigned char* row = bytes + static_cast<size_t>(t) * desc.triangleStrideBytes;
        for (int k = 0; k < 3; ++k) {
            NxU32 index;
            if (sixteenBit) {
                NxU16 small;
                std::memcpy(&small, row + k * 2, 2);
                index = small;
            } else {
                std::memcpy(&index, row + k * 4, 4);
            }
            if (index >= desc.numVertices) return false;
            indices[t * 3 + k] = index;
        }
        if (desc.flags & NX_MF_FLIPNORMALS) std::swap(indices[t * 3 + 1], indices[t * 3 + 2]);
    }
    writeHeader(stream, vex::nx::kCookedTriangleMesh);
    stream.storeDword(desc.numVertices).storeDword(desc.numTriangles);
    for (float value : points) stream.storeFloat(value);
    for (NxU32 index : indices) stream.storeDword(index);
    return true;
}

bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream) {
    if (!cookingOpen || !desc.isValid()) return false;
    std::vector<float> points;
    if (!gatherPoints(desc.points, desc.numVertices, desc.pointStrideBytes, points)) return false;
    vex::nx::Hull hull = vex::nx::ConvexPrecook::instance().hull(points);
    if (!hull.solid()) return false;
    writeHeader(stream, vex::nx::kCookedConvexMesh);
    stream.storeDword(static_cast<NxU32>(hull.vertices.size()));
    for (float value : hull.packedVertices()) stream.storeFloat(value);
    return true;
}
