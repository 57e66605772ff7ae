// Owns the character controllers of every scene.
#pragma once

#include "nx/BtCapsuleController.h"
#include "nx/NxController.h"

#include <memory>
#include <vector>

namespace vex::nx {

class BtControllerManager : public NxControllerManager {
public:
    ~BtControllerManager() override { purgeControllers(); }
    NxController* createController(NxScene* scene, const NxCapsuleControllerDesc& desc) override;
    void releaseController(NxController& controller) override;
    NxU32 getNbControllers() const override { return static_cast<NxU32>(controllers.size()); }
    NxController* getController(NxU32 index) override;
    void purgeControllers() override { controllers.clear(); }

private:
    std::vector<std::unique_ptr<BtCapsuleController>> controllers;
};

} // namespace vex::nx
