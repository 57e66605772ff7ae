#include "core/MealEffects.h"

#include "base/LevelState.h"
#include "core/MenuGameDirector.h"
#include "hud/MealFeedback.h"
#include "scenegraph/SGFBO.h"
#include "sound/SoundManager.h"

#include <string>

namespace vex::game {

void MealEffects::mealEvent(const scenegraph::MealEvent& event) {
    using Kind = scenegraph::MealEvent::Kind;
    switch (event.kind) {
    case Kind::BodyEaten:
        hud::MealFeedback::instance().bodyEaten(event.place);
        sound::SoundManager::instance().play("eating", false);
        break;
    case Kind::GroupEaten:
        hud::MealFeedback::instance().groupEaten(event.place);
        sound::SoundManager::instance().play("eating", false);
        break;
    case Kind::Grew:
        sound::SoundManager::instance().play("growing", false);
        hud::MealFeedback::instance().grew();
        break;
    case Kind::Refused: {
        // Made once: a bump into a meal too big to eat costs no heap allocation.
        static const std::string refusal = "You can't eat that right now!";
        scenegraph::SGFBO::instance().addText(refusal, 0.1f, 0.05f, 1.0f, 0.0f, 0.0f, 1.0f, 40.0f);
        break;
    }
    case Kind::GoalReached:
        level.menuRequested = true;
        MenuGameDirector::instance().showWin();
        break;
    }
}

} // namespace vex::game
