// The whole physics layer: SDK, scenes, actors, shapes, cooking and character controllers.
#pragma once

#include "nx/NxActor.h"
#include "nx/NxController.h"
#include "nx/NxCooking.h"
#include "nx/NxPhysicsSDK.h"
#include "nx/NxScene.h"
#include "nx/NxShape.h"
#include "nx/NxStream.h"
#include "nx/NxTypes.h"
#include "nx/NxUserAllocator.h"
#include "nx/NxUserControllerHitReport.h"
#include "nx/NxUserOutputStream.h"
