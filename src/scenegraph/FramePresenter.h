// Shows a finished frame: saves it first when a screenshot is pending (F12), then swaps the buffers. The
// window's events are handled afterwards by the platform's frame step, not here. A listener, when set,
// hears the end of each step of the toon renderer's presentFrame (the frame benchmark times them).
#pragma once

namespace vex::scenegraph {

class FramePresenter {
public:
    // The steps of presentFrame, in their order.
    enum class Stage { Mipmaps, ToonQuad, Texts, Overlay, Swap };
    using StageListener = void (*)(Stage stage);

    // Saves the frame in the back buffer when a picture is pending, then swaps.
    void show();
    void setStageListener(StageListener listener) { this->listener = listener; }
    void stageDone(Stage stage) const {
        if (listener) listener(stage);
    }

private:
    StageListener listener = nullptr;
};

} // namespace vex::scenegraph
