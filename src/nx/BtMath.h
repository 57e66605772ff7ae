// Conversions between the layer's math types and Bullet's (inside the layer only).
#pragma once

#include "nx/NxTypes.h"

#include <LinearMath/btTransform.h>

namespace vex::nx {

inline btVector3 toBt(const NxVec3& v) { return {v.x, v.y, v.z}; }
inline btVector3 toBt(const NxExtendedVec3& v) {
    return {static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z)};
}
inline NxVec3 toNx(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

inline btTransform toBt(const NxMat34& pose) {
    const auto& m = pose.M.m;
    btMatrix3x3 basis(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
    return btTransform(basis, toBt(pose.t));
}

inline NxMat34 toNx(const btTransform& transform) {
    NxMat34 pose;
    const btMatrix3x3& basis = transform.getBasis();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) pose.M.m[row][column] = basis[row][column];
    pose.t = toNx(transform.getOrigin());
    return pose;
}

} // namespace vex::nx
