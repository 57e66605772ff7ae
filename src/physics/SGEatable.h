// An eatable group: once the creature is at least as big as its value and close enough in the
// horizontal plane, it is eaten (the meal rule sounds and grows) and its subtree is neither updated nor
// drawn again.
#pragma once

#include "scenegraph/SGGroup.h"

#include <glm/vec3.hpp>

namespace vex::scenegraph {

class SGEatable : public SGGroup {
public:
    SGEatable();
    ~SGEatable() override;

    void update(float seconds) override;
    void draw(const DrawContext& context) override;
    void drawGeometry(const DrawContext& context) override;
    void printType() override;

    void setValue(float newValue) { value = newValue; }
    float getValue() const { return value; }
    bool isEaten() const { return eaten; }
    // Whether coming close eats it now: not eaten yet, and the creature is at least as big as its value.
    bool edibleNow() const;
    // Where it stands: its placement's origin, which the proximity rule measures from.
    glm::vec3 place() const;

private:
    float value = 1.0f;
    bool eaten = false;
};

} // namespace vex::scenegraph
