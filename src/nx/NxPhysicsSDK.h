// The SDK object and the loader's entry points.
#pragma once

#include "nx/NxScene.h"
#include "nx/NxStream.h"
#include "nx/NxTypes.h"
#include "nx/NxUserAllocator.h"
#include "nx/NxUserOutputStream.h"

class NxTriangleMesh {
public:
    virtual ~NxTriangleMesh() = default;
    virtual NxU32 getNbVertices() const = 0;
    virtual NxU32 getNbTriangles() const = 0;
};

class NxConvexMesh {
public:
    virtual ~NxConvexMesh() = default;
    virtual NxU32 getNbVertices() const = 0;
    virtual NxReal getVolume() const = 0;
};

// Streams one line per actor (name or index, shape group, position) to a listener after every step.
class NxRemoteDebugger {
public:
    virtual ~NxRemoteDebugger() = default;
    // Starts a non-blocking connection to a loopback host; when nothing listens nothing happens.
    virtual void connect(const char* host, unsigned int port = 5425, NxU32 eventMask = NX_DBG_EVENTMASK_EVERYTHING) = 0;
    virtual void disconnect() = 0;
    virtual bool isConnected() = 0;
};

class NxFoundationSDK {
public:
    virtual ~NxFoundationSDK() = default;
    virtual NxRemoteDebugger& getRemoteDebugger() = 0;
};

class NxPhysicsSDKDesc {
public:
    bool isValid() const { return true; }
    NxU32 flags = 0;
};

class NxPhysicsSDK {
public:
    virtual ~NxPhysicsSDK() = default;
    virtual bool setParameter(NxParameter parameter, NxReal value) = 0;
    virtual NxReal getParameter(NxParameter parameter) const = 0;
    // Null for an invalid descriptor or a hardware scene (there is no hardware).
    virtual NxScene* createScene(const NxSceneDesc& desc) = 0;
    virtual void releaseScene(NxScene& scene) = 0;
    virtual NxFoundationSDK& getFoundationSDK() = 0;
    // Rebuild meshes from the bytes cooking wrote; null when the bytes are not a cooked mesh.
    virtual NxTriangleMesh* createTriangleMesh(const NxStream& stream) = 0;
    virtual NxConvexMesh* createConvexMesh(const NxStream& stream) = 0;
    virtual void releaseTriangleMesh(NxTriangleMesh& mesh) = 0;
    virtual void releaseConvexMesh(NxConvexMesh& mesh) = 0;
    // Releases every scene and mesh with the SDK.
    virtual void release() = 0;
};

// Null for a version other than NX_PHYSICS_SDK_VERSION or an invalid descriptor; one SDK at a time.
NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 sdkVersion, NxUserAllocator* allocator = nullptr,
                                 NxUserOutputStream* outputStream = nullptr,
                                 const NxPhysicsSDKDesc& desc = NxPhysicsSDKDesc(),
                                 NxSDKCreateError* errorCode = nullptr, const char* applicationId = nullptr);
NxUserAllocator* NxGetPhysicsSDKAllocator();
