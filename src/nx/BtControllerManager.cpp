#include "nx/BtControllerManager.h"

#include "nx/BtScene.h"

#include <algorithm>

namespace vex::nx {

NxController* BtControllerManager::createController(NxScene* scene, const NxCapsuleControllerDesc& desc) {
    auto* btScene = dynamic_cast<BtScene*>(scene);
    if (btScene == nullptr || !desc.isValid()) return nullptr;
    auto controller = std::make_unique<BtCapsuleController>(*btScene, desc);
    if (!controller->valid()) return nullptr;
    controllers.push_back(std::move(controller));
    return controllers.back().get();
}

void BtControllerManager::releaseController(NxController& controller) {
    for (const auto& owned : controllers)
        if (owned->trails(controller)) owned->setLeader(nullptr);
    controllers.erase(std::remove_if(controllers.begin(), controllers.end(),
                                     [&](const auto& owned) { return owned.get() == &controller; }),
                      controllers.end());
}

NxController* BtControllerManager::getController(NxU32 index) {
    return index < controllers.size() ? controllers[index].get() : nullptr;
}

} // namespace vex::nx

NxControllerManager* NxCreateControllerManager(NxUserAllocator*) { return new vex::nx::BtControllerManager(); }

void NxReleaseControllerManager(NxControllerManager* manager) { delete manager; }
