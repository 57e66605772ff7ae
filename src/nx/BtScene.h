// A scene on one Bullet dynamics world: group-pair filtering, averaged materials, timing, and the
// deferred release of actors touched during a controller move.
#pragma once

#include "nx/BtActor.h"
#include "nx/NxScene.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace vex::nx {

class BtPhysicsSDK;
class BtScene;

class BtMaterial : public NxMaterial {
public:
    BtMaterial(BtScene& owner, NxMaterialIndex materialIndex, const NxMaterialDesc& desc)
        : scene(owner), index(materialIndex), values(desc) {}
    NxMaterialIndex getMaterialIndex() const override { return index; }
    void setRestitution(NxReal restitution) override;
    NxReal getRestitution() const override { return values.restitution; }
    void setStaticFriction(NxReal friction) override { values.staticFriction = friction; }
    NxReal getStaticFriction() const override { return values.staticFriction; }
    // Bullet has one friction coefficient: the dynamic one.
    void setDynamicFriction(NxReal friction) override;
    NxReal getDynamicFriction() const override { return values.dynamicFriction; }

private:
    BtScene& scene;
    NxMaterialIndex index;
    NxMaterialDesc values;
};

// Decides broadphase pairs: Bullet's own static/dynamic masks, then the scene's group-pair table.
class GroupPairFilter : public btOverlapFilterCallback {
public:
    explicit GroupPairFilter(const BtScene& owner) : scene(owner) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const BtScene& scene;
};

class BtScene : public NxScene {
public:
    BtScene(BtPhysicsSDK& sdk, const NxSceneDesc& desc);
    ~BtScene() override;

    void setGravity(const NxVec3& gravity) override;
    NxVec3 getGravity() const override;
    NxMaterial* getMaterialFromIndex(NxMaterialIndex index) override;
    NxMaterial* createMaterial(const NxMaterialDesc& desc) override;
    void setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method) override;
    NxU32 simulate(NxReal elapsedTime) override;
    bool flushStream() override;
    bool fetchResults(NxSimulationStatus status, bool block, NxU32* errorState) override;
    NxActor* createActor(const NxActorDesc& desc) override;
    void releaseActor(NxActor& actor) override;
    NxU32 getNbActors() const override { return static_cast<NxU32>(actorList.size()); }
    NxActor** getActors() override { return actorList.data(); }
    void setGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2, bool enable) override;
    bool getGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2) const override;

    // Whether two shapes' groups collide in the simulation.
    bool groupsCollide(NxCollisionGroup group1, NxCollisionGroup group2) const {
        return (groupPairs[group1 & 31] >> (group2 & 31)) & 1u;
    }
    // A controller move is running: releases wait until it ends.
    void beginMove() { ++movesRunning; }
    void endMove();
    const BtMaterial& material(NxMaterialIndex index) const;
    // Length of one simulation step.
    btScalar stepTime() const { return maxTimestep; }
    void materialChanged(NxMaterialIndex index);

    BtPhysicsSDK& sdk;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // The character controllers in this scene (they register themselves).
    std::vector<BtCapsuleController*> controllers;

private:
    void destroy(BtActor* actor);
    // Lifts the dynamic bodies made since the last step out of the static geometry they were put in.
    void placeNewBodies();

    GroupPairFilter pairFilter{*this};
    std::vector<std::unique_ptr<BtMaterial>> materials;
    std::vector<std::unique_ptr<BtActor>> actors;
    std::vector<NxActor*> actorList;
    std::vector<BtActor*> pendingRelease;
    // Dynamic bodies made since the last step: it first lifts them out of the static geometry they
    // were placed in, whatever order the geometry and the bodies were made in.
    std::vector<BtActor*> newlyPlaced;
    int movesRunning = 0;
    NxU32 groupPairs[32];
    NxReal maxTimestep;
    NxU32 maxIterations;
    NxTimeStepMethod timeStepMethod;
};

} // namespace vex::nx
