// Cooking: turns mesh descriptions into the byte format that mesh creation reads back.
#pragma once

#include "nx/NxStream.h"
#include "nx/NxTypes.h"
#include "nx/NxUserAllocator.h"
#include "nx/NxUserOutputStream.h"

// The vertex and index arrays both mesh descriptors point at.
class NxMeshArraysDesc {
public:
    NxU32 numVertices = 0;
    NxU32 numTriangles = 0;
    NxU32 pointStrideBytes = 0;
    NxU32 triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    NxU32 flags = 0; // NxMeshFlags or NxConvexFlags
};

class NxTriangleMeshDesc : public NxMeshArraysDesc {
public:
    bool isValid() const {
        if (numVertices < 3 || numTriangles < 1 || points == nullptr || triangles == nullptr) return false;
        if (pointStrideBytes < 12) return false;
        bool sixteenBit = (flags & NX_MF_16_BIT_INDICES) != 0;
        if (sixteenBit && numVertices > 0xFFFF) return false;
        return triangleStrideBytes >= (sixteenBit ? 6u : 12u);
    }
};

class NxConvexMeshDesc : public NxMeshArraysDesc {
public:
    bool isValid() const {
        if (numVertices < 3 || points == nullptr || pointStrideBytes < 12) return false;
        if ((flags & NX_CF_COMPUTE_CONVEX) == 0 && (triangles == nullptr || numTriangles < 4)) return false;
        return true;
    }
};

class NxCookingInterface {
public:
    virtual ~NxCookingInterface() = default;
    virtual bool NxInitCooking(NxUserAllocator* allocator = nullptr, NxUserOutputStream* outputStream = nullptr) = 0;
    virtual bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream) = 0;
    virtual bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream) = 0;
    virtual void NxCloseCooking() = 0;
};

NxCookingInterface* NxGetCookingLib(NxU32 sdkVersion);

// False before NxInitCooking or after NxCloseCooking.
bool NxInitCooking(NxUserAllocator* allocator = nullptr, NxUserOutputStream* outputStream = nullptr);
// False for an invalid descriptor or an index out of range.
bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream);
// Computes the hull of the points; false when it has fewer than 4 vertices or faces or no volume.
bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream);
// Also forgets the meshes worked out ahead that nobody cooked.
void NxCloseCooking();
// Starts working out the convex meshes of these descriptors on worker threads (cooking must be open).
// Cooking the same points later, and creating the mesh from those bytes, then takes the result instead
// of computing it again; it is the same as computed on the spot.
void NxPrecookConvexMeshes(const NxConvexMeshDesc* descs, NxU32 count);
