// The SDK object: parameters, scenes, cooked meshes and the remote debugger.
#pragma once

#include "nx/BtConvexMesh.h"
#include "nx/BtRemoteDebugger.h"
#include "nx/BtScene.h"
#include "nx/BtTriangleMesh.h"
#include "nx/NxPhysicsSDK.h"

#include <memory>
#include <vector>

namespace vex::nx {

class BtPhysicsSDK : public NxPhysicsSDK, public NxFoundationSDK {
public:
    explicit BtPhysicsSDK(NxUserOutputStream* outputStream) : output(outputStream) {}

    bool setParameter(NxParameter parameter, NxReal value) override;
    NxReal getParameter(NxParameter parameter) const override;
    NxScene* createScene(const NxSceneDesc& desc) override;
    void releaseScene(NxScene& scene) override;
    NxFoundationSDK& getFoundationSDK() override { return *this; }
    NxRemoteDebugger& getRemoteDebugger() override { return remoteDebugger; }
    NxTriangleMesh* createTriangleMesh(const NxStream& stream) override;
    NxConvexMesh* createConvexMesh(const NxStream& stream) override;
    void releaseTriangleMesh(NxTriangleMesh& mesh) override;
    void releaseConvexMesh(NxConvexMesh& mesh) override;
    void release() override;

    BtRemoteDebugger remoteDebugger;

private:
    NxUserOutputStream* output;
    NxReal parameters[NX_PARAMS_NUM_VALUES] = {0, 0.025f, 0.0225f};
    std::vector<std::unique_ptr<BtScene>> scenes;
    std::vector<std::unique_ptr<BtTriangleMesh>> triangleMeshes;
    std::vector<std::unique_ptr<BtConvexMesh>> convexMeshes;
};

} // namespace vex::nx
