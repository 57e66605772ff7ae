// What the process needs from its standard streams whoever started it: descriptors 0-2 that are open,
// and a log whose reader may go away.
#pragma once

namespace vex {

class StandardStreams {
public:
    // Opens /dev/null onto each of descriptors 0, 1 and 2 that is closed. Call first thing in main: a
    // descriptor opened later (the X connection, a level file) would otherwise take the free number and
    // receive the log. Returns false when /dev/null cannot be opened.
    static bool openClosedOntoNull();
    // A log written into a pipe whose reader has gone (| head, quitting less) must not end the game:
    // the write fails quietly and the game goes on to save its settings at the end.
    static void ignoreBrokenPipes();
};

} // namespace vex
