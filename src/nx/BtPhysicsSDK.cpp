#include "nx/BtPhysicsSDK.h"

#include <algorithm>
#include <cstdlib>

namespace vex::nx {

namespace {

BtPhysicsSDK* theSDK = nullptr;

class HeapAllocator : public NxUserAllocator {
public:
    void* malloc(size_t size) override { return std::malloc(size); }
    void* realloc(void* memory, size_t size) override { return std::realloc(memory, size); }
    void free(void* memory) override { std::free(memory); }
};

template <typename T, typename Base>
void eraseOwned(std::vector<std::unique_ptr<T>>& owned, Base& item) {
    owned.erase(std::remove_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == &item; }), owned.end());
}

} // namespace

bool BtPhysicsSDK::setParameter(NxParameter parameter, NxReal value) {
    if (parameter < 0 || parameter >= NX_PARAMS_NUM_VALUES) {
        if (output) output->reportError(NXE_INVALID_PARAMETER, "unknown SDK parameter", __FILE__, __LINE__);
        return false;
    }
    parameters[parameter] = value;
    return true;
}

NxReal BtPhysicsSDK::getParameter(NxParameter parameter) const {
    return parameter >= 0 && parameter < NX_PARAMS_NUM_VALUES ? parameters[parameter] : 0;
}

NxScene* BtPhysicsSDK::createScene(const NxSceneDesc& desc) {
    // There is no simulation hardware: asking for it fails, and the caller falls back to software.
    if (!desc.isValid() || desc.simType == NX_SIMULATION_HW) return nullptr;
    scenes.push_back(std::make_unique<BtScene>(*this, desc));
    return scenes.back().get();
}

void BtPhysicsSDK::releaseScene(NxScene& scene) { eraseOwned(scenes, scene); }

NxTriangleMesh* BtPhysicsSDK::createTriangleMesh(const NxStream& stream) {
    auto mesh = BtTriangleMesh::read(stream);
    if (!mesh) return nullptr;
    triangleMeshes.push_back(std::move(mesh));
    return triangleMeshes.back().get();
}

NxConvexMesh* BtPhysicsSDK::createConvexMesh(const NxStream& stream) {
    auto mesh = BtConvexMesh::read(stream);
    if (!mesh) return nullptr;
    convexMeshes.push_back(std::move(mesh));
    return convexMeshes.back().get();
}

// Shapes built on a mesh share its data, so releasing the mesh never pulls arrays from under them.
void BtPhysicsSDK::releaseTriangleMesh(NxTriangleMesh& mesh) { eraseOwned(triangleMeshes, mesh); }
void BtPhysicsSDK::releaseConvexMesh(NxConvexMesh& mesh) { eraseOwned(convexMeshes, mesh); }

void BtPhysicsSDK::release() {
    if (theSDK == this) theSDK = nullptr;
    scenes.clear();
    delete this;
}

} // namespace vex::nx

NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 sdkVersion, NxUserAllocator*, NxUserOutputStream* outputStream,
                                 const NxPhysicsSDKDesc& desc, NxSDKCreateError* errorCode, const char*) {
    auto fail = [&](NxSDKCreateError error) -> NxPhysicsSDK* {
        if (errorCode) *errorCode = error;
        return nullptr;
    };
    if (sdkVersion != NX_PHYSICS_SDK_VERSION) return fail(NXCE_WRONG_VERSION);
    if (!desc.isValid()) return fail(NXCE_DESCRIPTOR_INVALID);
    if (errorCode) *errorCode = NXCE_NO_ERROR;
    if (vex::nx::theSDK == nullptr) vex::nx::theSDK = new vex::nx::BtPhysicsSDK(outputStream);
    return vex::nx::theSDK;
}

NxUserAllocator* NxGetPhysicsSDKAllocator() {
    static vex::nx::HeapAllocator allocator;
    return &allocator;
}
