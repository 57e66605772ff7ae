// Collision shapes of actors and the descriptors they are made from.
#pragma once

#include "nx/NxTypes.h"

class NxActor;
class NxConvexMesh;
class NxTriangleMesh;

class NxShapeDesc {
public:
    explicit NxShapeDesc(NxShapeType shapeType) : type(shapeType) { localPose.id(); }
    virtual ~NxShapeDesc() = default;
    virtual bool isValid() const {
        return localPose.t.isFinite() && group < 32 && materialIndex != 0xFFFF && (skinWidth == -1 || skinWidth >= 0) &&
               density > 0;
    }

    NxShapeType type;
    NxMat34 localPose;
    NxCollisionGroup group = 0;
    NxMaterialIndex materialIndex = 0;
    NxReal density = 1.0f;
    NxReal mass = -1.0f; // negative: from density
    NxReal skinWidth = -1.0f; // negative: the SDK's skin width parameter
    void* userData = nullptr;
    const char* name = nullptr;
};

class NxBoxShapeDesc : public NxShapeDesc {
public:
    NxBoxShapeDesc() : NxShapeDesc(NX_SHAPE_BOX) {}
    bool isValid() const override {
        return dimensions.isFinite() && dimensions.x >= 0 && dimensions.y >= 0 && dimensions.z >= 0 && NxShapeDesc::isValid();
    }
    NxVec3 dimensions; // half extents
};

class NxConvexShapeDesc : public NxShapeDesc {
public:
    NxConvexShapeDesc() : NxShapeDesc(NX_SHAPE_CONVEX) {}
    bool isValid() const override { return meshData != nullptr && NxShapeDesc::isValid(); }
    NxConvexMesh* meshData = nullptr;
};

class NxTriangleMeshShapeDesc : public NxShapeDesc {
public:
    NxTriangleMeshShapeDesc() : NxShapeDesc(NX_SHAPE_MESH) {}
    bool isValid() const override { return meshData != nullptr && NxShapeDesc::isValid(); }
    NxTriangleMesh* meshData = nullptr;
};

// Capsule along the shape's local y axis; height is the distance between the sphere centres.
class NxCapsuleShapeDesc : public NxShapeDesc {
public:
    NxCapsuleShapeDesc() : NxShapeDesc(NX_SHAPE_CAPSULE) {}
    bool isValid() const override { return radius > 0 && height >= 0 && NxShapeDesc::isValid(); }
    NxReal radius = 1.0f;
    NxReal height = 1.0f;
};

class NxShape {
public:
    virtual ~NxShape() = default;
    virtual NxActor& getActor() const = 0;
    virtual NxShapeType getType() const = 0;
    // Changes which pairs the shape takes part in: overlap filtering and controller sweeps read it.
    virtual void setGroup(NxCollisionGroup group) = 0;
    virtual NxCollisionGroup getGroup() const = 0;
    virtual NxMat34 getLocalPose() const = 0;

    void* userData = nullptr;
};
