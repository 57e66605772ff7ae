#include "nx/BtShape.h"

#include "nx/BtActor.h"
#include "nx/BtConvexMesh.h"
#include "nx/BtHullShape.h"
#include "nx/BtMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

#include <algorithm>

namespace vex::nx {

namespace {
constexpr btScalar kBoxMargin = 0.04f;
constexpr btScalar kThinnest = 0.001f;
} // namespace

BtShape::BtShape(BtActor& actor, const NxShapeDesc& desc)
    : owner(actor), type(desc.type), group(desc.group), material(desc.materialIndex), localPose(toBt(desc.localPose)),
      density(desc.density), explicitMass(desc.mass) {
    userData = desc.userData;
    switch (desc.type) {
    case NX_SHAPE_BOX: {
        const auto& box = static_cast<const NxBoxShapeDesc&>(desc);
        btVector3 half(std::max(box.dimensions.x, kThinnest), std::max(box.dimensions.y, kThinnest),
                       std::max(box.dimensions.z, kThinnest));
        volume = 8 * box.dimensions.x * box.dimensions.y * box.dimensions.z;
        auto shape = std::make_unique<btBoxShape>(half);
        // btBoxShape keeps its outer size; the margin only has to fit inside it.
        shape->setMargin(std::min(kBoxMargin, half[half.minAxis()] * 0.5f));
        innerRadius = half[half.minAxis()];
        ownedShape = std::move(shape);
        break;
    }
    case NX_SHAPE_CONVEX: {
        auto* hull = static_cast<BtConvexMesh*>(static_cast<const NxConvexShapeDesc&>(desc).meshData);
        auto shape = std::make_unique<BtHullShape>(hull->shrunkCentred, hull->graph);
        shape->recalcLocalAabb();
        shape->setMargin(hull->margin);
        shape->setPolyhedralFeatures(hull->faces);
        if (const btConvexPolyhedron* faces = shape->getConvexPolyhedron()) {
            // The planes face outwards (n.x + d = 0) around the centroid at the origin; the margin rounds them.
            btScalar nearest = BT_LARGE_FLOAT;
            for (int f = 0; f < faces->m_faces.size(); ++f) nearest = std::min(nearest, -faces->m_faces[f].m_plane[3]);
            if (nearest < BT_LARGE_FLOAT) innerRadius = std::max(nearest, btScalar(0)) + hull->margin;
        }
        centroid = hull->centroid;
        volume = hull->volume;
        ownedShape = std::move(shape);
        break;
    }
    case NX_SHAPE_CAPSULE: {
        const auto& capsule = static_cast<const NxCapsuleShapeDesc&>(desc);
        volume = SIMD_PI * capsule.radius * capsule.radius * (capsule.height + capsule.radius * 4 / 3);
        ownedShape = std::make_unique<btCapsuleShape>(capsule.radius, capsule.height);
        break;
    }
    case NX_SHAPE_MESH: {
        const auto* triangles =
            static_cast<const BtTriangleMesh*>(static_cast<const NxTriangleMeshShapeDesc&>(desc).meshData);
        mesh = triangles->data;
        collisionShape = mesh->shape.get();
        return;
    }
    default:
        return;
    }
    collisionShape = ownedShape.get();
}

NxActor& BtShape::getActor() const { return owner; }

void BtShape::setGroup(NxCollisionGroup newGroup) {
    group = newGroup;
    owner.groupsChanged();
}

NxMat34 BtShape::getLocalPose() const { return toNx(localPose); }

btVector3 BtShape::faceNormal(const btCollisionObject& object, const btTransform& shapeWorld, int triangle,
                              const btVector3& point, const btVector3& contactNormal) const {
    if (type == NX_SHAPE_MESH) {
        if (triangle < 0 || static_cast<size_t>(triangle) * 3 >= mesh->indices.size()) return contactNormal;
        btVector3 normal = object.getWorldTransform().getBasis() * mesh->faceNormal(triangle);
        // Meshes collide on both sides: the face the controller meets faces it.
        return normal.dot(contactNormal) < 0 ? -normal : normal;
    }
    if (type == NX_SHAPE_BOX || type == NX_SHAPE_CONVEX) {
        const auto* polyhedral = static_cast<const btPolyhedralConvexShape*>(collisionShape);
        if (type == NX_SHAPE_CONVEX && polyhedral->getConvexPolyhedron() == nullptr) return contactNormal;
        btVector3 local = shapeWorld.invXform(point);
        btVector3 localContact = shapeWorld.getBasis().transpose() * contactNormal;
        btScalar tolerance = polyhedral->getMargin() + 0.005f;
        btVector3 best = localContact;
        btScalar bestAlignment = -2;
        auto consider = [&](const btVector3& normal, btScalar planeDistance) {
            if (normal.dot(local) - planeDistance > -tolerance && normal.dot(localContact) > bestAlignment) {
                bestAlignment = normal.dot(localContact);
                best = normal;
            }
        };
        if (type == NX_SHAPE_BOX) {
            btVector3 half = static_cast<const btBoxShape*>(collisionShape)->getHalfExtentsWithMargin();
            for (int axis = 0; axis < 3; ++axis)
                for (btScalar sign : {-1.0f, 1.0f}) {
                    btVector3 normal(0, 0, 0);
                    normal[axis] = sign;
                    consider(normal, half[axis] - polyhedral->getMargin());
                }
        } else {
            const btConvexPolyhedron* hull = polyhedral->getConvexPolyhedron();
            for (int f = 0; f < hull->m_faces.size(); ++f) {
                const auto& plane = hull->m_faces[f].m_plane;
                consider(btVector3(plane[0], plane[1], plane[2]), -plane[3]);
            }
        }
        return (shapeWorld.getBasis() * best).normalized();
    }
    return contactNormal;
}

} // namespace vex::nx
