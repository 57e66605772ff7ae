#include "platform/DisplayErrors.h"

#include "base/Log.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <map>
#include <string>

namespace vex::platform {
namespace {

// Extension names by major opcode, gathered at installation: the error handler may not send requests,
// and asking the server is a request.
std::map<int, std::string>& extensionNames() {
    static std::map<int, std::string> names;
    return names;
}

void gatherExtensionNames(Display* display) {
    int count = 0;
    char** names = XListExtensions(display, &count);
    for (int i = 0; i < count; ++i) {
        int major = 0, firstEvent = 0, firstError = 0;
        if (XQueryExtension(display, names[i], &major, &firstEvent, &firstError)) extensionNames()[major] = names[i];
    }
    if (names) XFreeExtensionList(names);
}

// The request's name from Xlib's error database, as its own handler would print it ("X_ShmPutImage").
std::string requestName(Display* display, const XErrorEvent& event) {
    std::string key = std::to_string(event.request_code);
    auto extension = extensionNames().find(event.request_code);
    if (event.request_code >= 128 && extension != extensionNames().end())
        key = extension->second + "." + std::to_string(event.minor_code);
    char name[256] = "";
    XGetErrorDatabaseText(display, "XRequest", key.c_str(), "", name, sizeof name);
    if (name[0] != '\0') return name;
    return std::to_string(event.request_code) + "." + std::to_string(event.minor_code);
}

int onError(Display* display, XErrorEvent* event) {
    char error[256] = "";
    XGetErrorText(display, event->error_code, error, sizeof error);
    fatal(kExitFatal, LogLevel::Emergency, "X error %s in request %s\n", error, requestName(display, *event).c_str());
}

int onConnectionLost(Display* display) {
    fatal(kExitFatal, LogLevel::Emergency, "Lost the connection to the X display %s\n", DisplayString(display));
}

} // namespace

void DisplayErrors::install() {
    Display* display = glfwGetX11Display();
    if (!display) return;
    if (extensionNames().empty()) gatherExtensionNames(display);
    XSetErrorHandler(onError);
    XSetIOErrorHandler(onConnectionLost);
}

} // namespace vex::platform
