#include "scenegraph/FramePresenter.h"

#include "platform/Input.h"
#include "scenegraph/Screenshot.h"

namespace vex::scenegraph {

// F12 saves the finished frame before the swap leaves the back buffer undefined.
void FramePresenter::show() {
    Screenshot::instance().captureIfRequested();
    platform::swapBuffers();
}

} // namespace vex::scenegraph
