// Kind codes of collision models, as the scene file's keywords name them: gcollision 0, pcollision 1,
// ecollision 2, acollision 3, dcollision 4, icollision 5.
#pragma once

namespace vex {

enum CollisionKind { kGround = 0, kPushable = 1, kEatableBody = 2, kActorBody = 3, kDynamic = 4, kInvisible = 5 };

} // namespace vex
