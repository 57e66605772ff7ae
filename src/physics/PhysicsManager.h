// The game's link to the physics SDK: the SDK, the one scene and its default material, the
// allocator and the character-controller manager. Created empty; the game manager initialises it
// once, steps it every level frame and shuts it down at the end.
#pragma once

#include "base/Singleton.h"
#include "nx/NxPhysics.h"

#include <memory>

namespace vex::game {

class ErrorStream;

class PhysicsManager : public Singleton<PhysicsManager> {
public:

    // SDK, remote debugger (port 5425, unless told not to connect), cooking, skin width, scene (hardware,
    // else software), default material, timing and controller manager. A failure ends the game with code 14.
    void init(bool connectDebugger = true);
    // simulate, flush, blocking fetch; the elapsed time is passed as it is.
    void step(float seconds);
    void closeCooking();
    // Places the level's new bodies (the scene's flushStream) and steps the scene by whole steps until
    // every dynamic body sleeps, for at most the given game time: the level starts with its loose bodies
    // lying where they come to rest, not dropping and sliding through the first seconds of play, which
    // then cost no contacts either. Answers the game time stepped.
    float settleBodies(float longestSeconds = kLongestSettleSeconds);
    // The game time that the frames of a game at 60 frames a second would take to bring level1's loose
    // bodies to rest is about 1.6 s; a body that keeps moving (rolling, falling out of the level) must not
    // hold up the load.
    static constexpr float kLongestSettleSeconds = 4.0f;
    static constexpr float kSettleStepSeconds = 1.0f / 60.0f;
    // Purges the controllers, releases the manager, the scene and the SDK.
    void shutdown();

    std::unique_ptr<NxSceneDesc> sceneDesc;
    NxPhysicsSDK* sdk = nullptr;
    NxCookingInterface* cooking = nullptr;
    NxScene* scene = nullptr;
    NxMaterial* defaultMaterial = nullptr;
    NxUserAllocator* allocator = nullptr;
    NxControllerManager* controllerManager = nullptr;

private:
    friend class Singleton<PhysicsManager>;
    PhysicsManager() = default;
};

} // namespace vex::game
