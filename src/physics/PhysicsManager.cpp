#include "physics/PhysicsManager.h"

#include "base/Log.h"
#include "physics/ErrorStream.h"

namespace vex::game {

namespace {
constexpr const char* kApplicationId = "6f1d2c84-3b9a-4e57-a0c2-58d7e91b4f36";
constexpr unsigned kRemoteDebuggerPort = 5425;
} // namespace

void PhysicsManager::init(bool connectDebugger) {
    // Handed to the SDK and to cooking; one for the process, however often the physics starts again.
    static ErrorStream errorStream;
    NxSDKCreateError creationError;
    sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, &errorStream, NxPhysicsSDKDesc(), &creationError,
                             kApplicationId);
    if (sdk == nullptr) fatal(kExitFatal, LogLevel::Emergency, "Problem creating PhysX SDK\n");
    if (connectDebugger)
        sdk->getFoundationSDK().getRemoteDebugger().connect("localhost", kRemoteDebuggerPort, NX_DBG_EVENTMASK_EVERYTHING);
    allocator = NxGetPhysicsSDKAllocator();
    cooking = NxGetCookingLib(NX_PHYSICS_SDK_VERSION);
    if (!NxInitCooking(allocator, &errorStream)) fatal(kExitFatal, LogLevel::Emergency, "Problem creating Cooking\n");
    sdk->setParameter(NX_SKIN_WIDTH, 0.01f);

    sceneDesc = std::make_unique<NxSceneDesc>();
    sceneDesc->gravity = NxVec3(0, 0, -5); // z points up
    sceneDesc->simType = NX_SIMULATION_HW;
    scene = sdk->createScene(*sceneDesc);
    if (scene == nullptr) {
        sceneDesc->simType = NX_SIMULATION_SW;
        scene = sdk->createScene(*sceneDesc);
    }
    if (scene == nullptr) fatal(kExitFatal, LogLevel::Emergency, "Problem creating scene\n");

    defaultMaterial = scene->getMaterialFromIndex(0);
    defaultMaterial->setRestitution(0.5f);
    defaultMaterial->setStaticFriction(0.5f);
    defaultMaterial->setDynamicFriction(0.5f);
    scene->setTiming(1.0f / 60.0f, 8, NX_TIMESTEP_VARIABLE);
    controllerManager = NxCreateControllerManager(allocator);
}

void PhysicsManager::step(float seconds) {
    scene->simulate(seconds);
    scene->flushStream();
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
}

void PhysicsManager::closeCooking() { NxCloseCooking(); }

namespace {
bool anyBodyAwake(NxScene& scene) {
    NxActor* const* actors = scene.getActors();
    for (NxU32 i = 0; i < scene.getNbActors(); ++i)
        if (actors[i]->isDynamic() && !actors[i]->isSleeping()) return true;
    return false;
}
} // namespace

float PhysicsManager::settleBodies(float longestSeconds) {
    if (scene == nullptr) return 0;
    scene->flushStream();
    // Counted in steps, so that the bound is the same number of them whatever the rounding of the sum.
    const int longestSteps = static_cast<int>(longestSeconds / kSettleStepSeconds + 1e-3f);
    int steps = 0;
    for (; steps < longestSteps && anyBodyAwake(*scene); ++steps) step(kSettleStepSeconds);
    return steps * kSettleStepSeconds;
}

void PhysicsManager::shutdown() {
    if (controllerManager != nullptr) controllerManager->purgeControllers();
    NxReleaseControllerManager(controllerManager);
    controllerManager = nullptr;
    if (sdk != nullptr && scene != nullptr) sdk->releaseScene(*scene);
    scene = nullptr;
    defaultMaterial = nullptr;
    if (sdk != nullptr) sdk->release();
    sdk = nullptr;
}

} // namespace vex::game
