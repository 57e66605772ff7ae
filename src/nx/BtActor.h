// An actor: its shapes, and either one rigid body (dynamic, kinematic) or one static object per shape.
#pragma once

#include "nx/BtShape.h"
#include "nx/NxActor.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btDefaultMotionState.h>

#include <memory>
#include <string>
#include <vector>

namespace vex::nx {

class BtScene;
class BtCapsuleController;

class BtActor : public NxActor {
public:
    BtActor(BtScene& scene, const NxActorDesc& desc);
    ~BtActor() override;
    // Creates the shapes and the Bullet objects and adds them to the world; false when a shape fails.
    bool build(const NxActorDesc& desc);
    void removeFromWorld();

    NxScene& getScene() const override;
    NxU32 getNbShapes() const override { return static_cast<NxU32>(shapeList.size()); }
    NxShape* const* getShapes() const override { return shapeList.data(); }
    void setGroup(NxActorGroup newGroup) override { group = newGroup; }
    NxActorGroup getGroup() const override { return group; }
    const char* getName() const override { return name.c_str(); }
    bool isDynamic() const override { return body != nullptr && !kinematic; }
    NxMat34 getGlobalPose() const override;
    NxVec3 getGlobalPosition() const override;
    void setGlobalPose(const NxMat34& pose) override;
    void setGlobalPosition(const NxVec3& position) override;
    NxReal getMass() const override;
    NxVec3 getLinearVelocity() const override;
    void setLinearVelocity(const NxVec3& velocity) override;
    NxVec3 getAngularVelocity() const override;
    bool isSleeping() const override;

    btTransform pose() const;
    void setPose(const btTransform& pose);
    // The shape a Bullet object (and compound child) stands for.
    BtShape* shapeOf(const btCollisionObject* object, int childIndex) const;
    // Called when a shape's group changes: pairs are decided again.
    void groupsChanged();
    void applyMaterial(NxMaterialIndex index, btScalar friction, btScalar restitution);
    // A dynamic body placed partly inside static geometry is moved up (against gravity) onto it: the
    // contacts of a body deeper than half inside a one-sided surface push it on through, and it falls
    // for ever.
    void liftOutOfStaticGeometry();
    bool usesCompound() const { return compound != nullptr; }

    BtScene& scene;
    std::vector<std::unique_ptr<BtShape>> shapes;
    std::vector<NxShape*> shapeList;
    NxActorGroup group;
    std::string name;
    bool kinematic = false;
    bool releasePending = false;
    BtCapsuleController* controller = nullptr; // set for a controller's own actor
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motionState; // kinematic bodies: Bullet derives their velocity
    btTransform massFrame = btTransform::getIdentity(); // body frame in the actor frame
    btTransform staticPose = btTransform::getIdentity();

private:
    // Sweeps a fast-moving dynamic body of one box or hull with the ball inside it.
    void keepFromPassingThrough();
};

} // namespace vex::nx
