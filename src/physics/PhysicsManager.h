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
    // The scene's flushStream outside a step: the level's new bodies are placed while it loads, not in
    // its first frame.
    void placeNewBodies();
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
