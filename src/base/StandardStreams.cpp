#include "base/StandardStreams.h"

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace vex {

bool StandardStreams::openClosedOntoNull() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1) continue;
        // open returns the lowest free number, which is this one since the lower ones are open.
        const int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (opened < 0) return false;
        if (opened != descriptor) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
    return true;
}

void StandardStreams::ignoreBrokenPipes() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

} // namespace vex
