// Static and dynamic bodies of a scene, and their descriptors.
#pragma once

#include "nx/NxArray.h"
#include "nx/NxShape.h"
#include "nx/NxTypes.h"

class NxScene;

class NxBodyDesc {
public:
    NxBodyDesc() { massLocalPose.id(); }
    bool isValid() const {
        return mass >= 0 && linearDamping >= 0 && angularDamping >= 0 && linearVelocity.isFinite() &&
               angularVelocity.isFinite();
    }

    NxMat34 massLocalPose;
    NxVec3 massSpaceInertia; // zero: from the shapes
    NxReal mass = 0;         // zero: from the density
    NxVec3 linearVelocity;
    NxVec3 angularVelocity;
    // Velocity decays as exp(-damping × t).
    NxReal linearDamping = 0;
    NxReal angularDamping = 0.05f;
    NxU32 flags = 0; // NxBodyFlag
};

class NxActorDesc {
public:
    NxActorDesc() { globalPose.id(); }
    // Needs at least one valid shape; a dynamic actor needs a density or a body mass and no triangle mesh.
    bool isValid() const {
        if (shapes.empty() || !globalPose.t.isFinite() || density < 0) return false;
        for (size_t i = 0; i < shapes.size(); ++i) {
            if (shapes[i] == nullptr || !shapes[i]->isValid()) return false;
            if (body != nullptr && shapes[i]->type == NX_SHAPE_MESH) return false;
        }
        if (body != nullptr && (!body->isValid() || (density <= 0 && body->mass <= 0))) return false;
        return true;
    }

    NxArray<NxShapeDesc*> shapes;
    const NxBodyDesc* body = nullptr; // null: a static actor
    NxReal density = 0;
    NxMat34 globalPose;
    NxActorGroup group = 0;
    void* userData = nullptr;
    const char* name = nullptr;
};

class NxActor {
public:
    virtual ~NxActor() = default;
    virtual NxScene& getScene() const = 0;
    virtual NxU32 getNbShapes() const = 0;
    virtual NxShape* const* getShapes() const = 0;
    virtual void setGroup(NxActorGroup group) = 0;
    virtual NxActorGroup getGroup() const = 0;
    virtual const char* getName() const = 0;
    virtual bool isDynamic() const = 0;
    virtual NxMat34 getGlobalPose() const = 0;
    virtual NxVec3 getGlobalPosition() const = 0;
    virtual void setGlobalPose(const NxMat34& pose) = 0;
    virtual void setGlobalPosition(const NxVec3& position) = 0;
    // Dynamic actors only; static ones answer 0 and ignore the setters.
    virtual NxReal getMass() const = 0;
    virtual NxVec3 getLinearVelocity() const = 0;
    virtual void setLinearVelocity(const NxVec3& velocity) = 0;
    virtual NxVec3 getAngularVelocity() const = 0;
    virtual bool isSleeping() const = 0;

    void* userData = nullptr;
};
