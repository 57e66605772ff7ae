// What a controller reports while it moves, and what the answers do to the touched bodies.
#include "NxTestWorld.h"

#include <cmath>
#include <functional>
#include <map>

namespace vex::testing {
namespace {

struct Recorder : NxUserControllerHitReport {
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override {
        hits.push_back(hit);
        ++perShape[hit.shape];
        return whenHit ? whenHit(hit) : answer;
    }
    NxControllerAction onControllerHit(const NxControllersHit&) override { return NX_ACTION_NONE; }

    std::vector<NxControllerShapeHit> hits;
    std::map<NxShape*, int> perShape;
    NxControllerAction answer = NX_ACTION_NONE;
    std::function<NxControllerAction(const NxControllerShapeHit&)> whenHit;
};

class HitReport : public NxWorld {
protected:
    void walk(NxController* controller, float seconds, NxVec3 velocity = {1, 0, -0.5f}) {
        for (int i = 0; i < static_cast<int>(std::round(seconds / kMoveSeconds)); ++i) {
            NxU32 flags;
            controller->move(velocity * kMoveSeconds, 0xFFFFFFFF, 1e-7f, flags, 1.0f);
            scene->simulate(kMoveSeconds);
        }
    }
    Recorder report;
};

TEST_F(HitReport, ReportsOnlyDuringMovesOncePerShapeWithItsFields) {
    NxActor* floor = addMesh(gridFloor(-5, -5, 5, 5, 0, 0.25f));
    NxActor* wall = addMesh(wallQuad(1, -5, 1, 5, -1, 2));
    NxController* controller = addController({1 - 0.11f, 0, kRestHeight}, &report);
    simulateSeconds(1);
    EXPECT_TRUE(report.hits.empty());

    NxU32 flags;
    controller->move(NxVec3(0.05f, 0, -0.01f), 0xFFFFFFFF, 1e-7f, flags, 1.0f);
    ASSERT_EQ(report.perShape.size(), 2u);
    EXPECT_EQ(report.perShape[floor->getShapes()[0]], 1);
    EXPECT_EQ(report.perShape[wall->getShapes()[0]], 1);
    for (const auto& hit : report.hits) {
        EXPECT_EQ(hit.controller, controller);
        EXPECT_NEAR(hit.worldNormal.magnitude(), 1, 1e-4);
        EXPECT_NEAR(hit.dir.magnitude(), 1, 1e-4);
        if (hit.shape != wall->getShapes()[0]) continue;
        EXPECT_NEAR(hit.worldPos.x, 1, 1e-3); // on the wall
        EXPECT_NEAR(hit.worldNormal.x, -1, 1e-3);
        EXPECT_NEAR(hit.dir.x, 1, 1e-4);
        EXPECT_NEAR(hit.length, 0.05, 1e-4);
    }
}

TEST_F(HitReport, PushAnswerMovesFreeBoxAlongMotion) {
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.5f));
    NxActor* box = addDynamicBox({0.5f, 0, 0.1f}, {0.1f, 0.1f, 0.1f});
    simulateSeconds(1);
    report.answer = NX_ACTION_PUSH;
    NxController* controller = addController({0, 0, kRestHeight}, &report);
    walk(controller, 2);
    EXPECT_GT(box->getGlobalPosition().x, 1.5f);
    EXPECT_NEAR(box->getGlobalPosition().y, 0, 0.02);
    EXPECT_NEAR(box->getGlobalPosition().z, 0.1, 0.005);
}

TEST_F(HitReport, PushNeverDrivesBoxIntoWall) {
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.5f));
    addStaticBox({1.5f, 0, 0.5f}, {0.5f, 5, 0.5f}); // wall face at x = 1
    NxActor* box = addDynamicBox({0.5f, 0, 0.1f}, {0.1f, 0.1f, 0.1f});
    simulateSeconds(1);
    report.answer = NX_ACTION_PUSH;
    NxController* controller = addController({0, 0, kRestHeight}, &report);
    float furthest = 0;
    for (int i = 0; i < 300; ++i) {
        walk(controller, kMoveSeconds);
        furthest = std::max(furthest, box->getGlobalPosition().x);
    }
    EXPECT_LT(furthest, 1 - 0.1f + 0.002f);
    EXPECT_GT(box->getGlobalPosition().x, 0.85f); // it did reach the wall
}

TEST_F(HitReport, NoPushAnswerNeverMovesTheBox) {
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.5f));
    NxActor* box = addDynamicBox({0.5f, 0, 0.1f}, {0.1f, 0.1f, 0.1f});
    simulateSeconds(1);
    NxVec3 before = box->getGlobalPosition();
    NxController* controller = addController({0, 0, kRestHeight}, &report);
    walk(controller, 2);
    EXPECT_NEAR(box->getGlobalPosition().x, before.x, 1e-3);
    EXPECT_NEAR(box->getGlobalPosition().y, before.y, 1e-3);
    EXPECT_NEAR(controller->getPosition().x, 0.5 - 0.1 - 0.11, 2e-3);
}

TEST_F(HitReport, ReleasingTheTouchedActorInsideTheReportIsSafe) {
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.5f));
    NxActor* box = addDynamicBox({0.5f, 0, 0.1f}, {0.1f, 0.1f, 0.1f});
    simulateSeconds(1);
    int released = 0;
    report.whenHit = [&](const NxControllerShapeHit& hit) {
        if (&hit.shape->getActor() == box) {
            scene->releaseActor(hit.shape->getActor());
            scene->releaseActor(hit.shape->getActor()); // twice is harmless
            ++released;
        }
        return NX_ACTION_PUSH;
    };
    NxController* controller = addController({0, 0, kRestHeight}, &report);
    NxU32 actorsBefore = scene->getNbActors();
    walk(controller, 2);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(scene->getNbActors(), actorsBefore - 1);
    EXPECT_NEAR(controller->getPosition().x, 2.0, 2e-3); // walked on where the box stood
}

} // namespace
} // namespace vex::testing
