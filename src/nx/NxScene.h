// A simulated world: materials, timing, stepping and the actors in it.
#pragma once

#include "nx/NxActor.h"
#include "nx/NxTypes.h"

class NxMaterialDesc {
public:
    bool isValid() const { return restitution >= 0 && restitution <= 1 && staticFriction >= 0 && dynamicFriction >= 0; }
    NxReal restitution = 0;
    NxReal staticFriction = 0.5f;
    NxReal dynamicFriction = 0.5f;
};

// Surface properties of shapes. A touching pair uses the average of both shapes' values.
class NxMaterial {
public:
    virtual ~NxMaterial() = default;
    virtual NxMaterialIndex getMaterialIndex() const = 0;
    virtual void setRestitution(NxReal restitution) = 0;
    virtual NxReal getRestitution() const = 0;
    virtual void setStaticFriction(NxReal friction) = 0;
    virtual NxReal getStaticFriction() const = 0;
    virtual void setDynamicFriction(NxReal friction) = 0;
    virtual NxReal getDynamicFriction() const = 0;
};

class NxSceneDesc {
public:
    bool isValid() const { return gravity.isFinite() && maxTimestep > 0 && maxIter > 0; }
    NxVec3 gravity;
    NxSimulationType simType = NX_SIMULATION_SW;
    NxReal maxTimestep = 1.0f / 60.0f;
    NxU32 maxIter = 8;
    NxTimeStepMethod timeStepMethod = NX_TIMESTEP_FIXED;
};

class NxScene {
public:
    virtual ~NxScene() = default;
    virtual void setGravity(const NxVec3& gravity) = 0;
    virtual NxVec3 getGravity() const = 0;
    virtual NxMaterial* getMaterialFromIndex(NxMaterialIndex index) = 0;
    virtual NxMaterial* createMaterial(const NxMaterialDesc& desc) = 0;
    // Fixed: steps of maxTimestep, the remainder carried to the next call, at most maxIter per call.
    // Variable: the elapsed time split into ceil(elapsed / maxTimestep) equal steps, at most maxIter,
    // none longer than maxTimestep (time beyond maxIter steps is dropped).
    virtual void setTiming(NxReal maxTimestep = 1.0f / 60.0f, NxU32 maxIter = 8,
                           NxTimeStepMethod method = NX_TIMESTEP_FIXED) = 0;
    // Runs the whole step at once; the number of sub-steps taken is returned.
    virtual NxU32 simulate(NxReal elapsedTime) = 0;
    // Hands the scene what was made since the last step: new bodies are placed (lifted out of the static
    // geometry they were put in) now instead of at the start of the next step.
    virtual bool flushStream() = 0;
    // The step has always finished when this is called, so it answers true at once.
    virtual bool fetchResults(NxSimulationStatus status, bool block = false, NxU32* errorState = nullptr) = 0;
    // Null on an invalid descriptor or a shape that cannot be built.
    virtual NxActor* createActor(const NxActorDesc& desc) = 0;
    // Safe at any time; inside a controller move the actor leaves the scene when the move ends.
    virtual void releaseActor(NxActor& actor) = 0;
    virtual NxU32 getNbActors() const = 0;
    virtual NxActor** getActors() = 0;
    // Whether shapes of the two groups collide in the simulation; every pair does by default.
    virtual void setGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2, bool enable) = 0;
    virtual bool getGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2) const = 0;
};
