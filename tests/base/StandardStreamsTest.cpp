// The standard descriptors whoever started the game: closed ones are opened onto /dev/null before the
// game opens anything, and a log pipe whose reader went away does not end the process.
#include "base/StandardStreams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isDevNull(int descriptor) {
    struct stat seen {}, null {};
    return fstat(descriptor, &seen) == 0 && stat("/dev/null", &null) == 0 && seen.st_rdev == null.st_rdev &&
           S_ISCHR(seen.st_mode);
}

// Each row closes some of 0-2 in a child; afterwards all three are open, the closed ones onto /dev/null,
// and the next file opened gets a number above 2, as the X connection would.
TEST(StandardStreamsDeathTest, ClosedDescriptorsAreOpenedOntoNull) {
    struct Row {
        const char* name;
        bool close[3];
    };
    const Row rows[] = {{"stderr", {false, false, true}},
                        {"stdin", {true, false, false}},
                        {"all three", {true, true, true}},
                        {"stdout and stderr", {false, true, true}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(
            {
                for (int descriptor = 0; descriptor < 3; ++descriptor)
                    if (row.close[descriptor]) close(descriptor);
                if (!vex::StandardStreams::openClosedOntoNull()) std::_Exit(10);
                for (int descriptor = 0; descriptor < 3; ++descriptor) {
                    if (fcntl(descriptor, F_GETFD) == -1) std::_Exit(11);
                    if (row.close[descriptor] && !isDevNull(descriptor)) std::_Exit(12);
                }
                const int next = open("/dev/null", O_RDONLY);
                std::_Exit(next > 2 ? 0 : 13);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST(StandardStreamsDeathTest, AWriteIntoAClosedPipeFailsAndTheProcessGoesOn) {
    EXPECT_EXIT(
        {
            vex::StandardStreams::ignoreBrokenPipes();
            int ends[2];
            if (pipe(ends) != 0) std::_Exit(10);
            close(ends[0]); // the reader has gone, as head does after its lines
            const char line[] = "[INFO]      Stopping...\n";
            const ssize_t written = write(ends[1], line, std::strlen(line));
            std::_Exit(written == -1 && errno == EPIPE ? 0 : 11);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
