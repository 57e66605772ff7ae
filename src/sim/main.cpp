// grumbit-sim: plays a level without a window, far faster than the game, with seeded random keys or a
// recorded replay, and reports every play that gets stuck, loses a body, stretches the tail or leaves a
// meal out of reach. The level is built once; each play runs in a process of its own forked from it, so
// every play starts from the same world and several run at once.
#include "base/Log.h"
#include "sim/GeometryLibrary.h"
#include "sim/LevelSimulator.h"
#include "sim/PlayRunner.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

using namespace vex::sim;

namespace {

constexpr int kExitFailures = 1, kExitUsage = 2;

const char* const kHelp =
    "Usage: grumbit-sim [options]\n"
    "Plays a level of Grumbit 3D without a window and reports the plays that fail: the creature stuck\n"
    "(2 s of driving it in all eight directions round the compass), a body fallen below the ground or\n"
    "escaped from the field, a tail segment more than two body lengths from the body, a meal inside the\n"
    "geometry.\n"
    "Run it in the game directory (build/game) or name that with --data.\n"
    "  --help            this text\n"
    "  --plays N         random plays, seeds K, K+1, ... (default 1)\n"
    "  --seconds S       simulated seconds of each random play (default 120)\n"
    "  --seed K          the first seed (default 1)\n"
    "  --jobs J          plays run at once, each in a process of its own (default 1)\n"
    "  --replay FILE     play the frames recorded in FILE instead, and fail as it failed\n"
    "  --out DIR         where failed plays write their replays (default sim-replays)\n"
    "  --frame-time S    seconds of every frame (default: each random play takes 1/60, 1/30 or\n"
    "                    1/20 by its seed, as fast and slow machines run the game)\n"
    "  --level NAME      the level to play, scenes/NAME.scene (default level1), or a FILE.scene\n"
    "  --data DIR        the game directory to read scenes/ and models/ from (default: here)\n"
    "  --verbose         keep the game's log lines\n"
    "Exit code: 0 no play failed, 1 some failed, 2 bad options or an unplayable level.\n";

struct Options {
    long plays = 1, seed = 1, jobs = 1;
    double seconds = 120.0, frameTime = 0.0; // 0: by the seed
    std::string replay, out = "sim-replays", level = "level1", data;
    bool verbose = false;
};

bool number(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help") {
            std::fputs(kHelp, stdout);
            std::exit(0);
        }
        if (name == "--verbose") {
            options.verbose = true;
            continue;
        }
        static const char* const kValued[] = {"--plays", "--seed", "--jobs", "--seconds", "--frame-time",
                                              "--replay", "--out", "--level", "--data"};
        if (std::find(std::begin(kValued), std::end(kValued), name) == std::end(kValued)) {
            std::fprintf(stderr, "grumbit-sim: unknown option %s (see --help)\n", name.c_str());
            return false;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "grumbit-sim: %s needs a value (see --help)\n", name.c_str());
            return false;
        }
        const char* value = argv[++i];
        double v = 0;
        bool ok = true;
        if (name == "--plays") ok = number(value, v) && v >= 1 && v <= 1e7 && (options.plays = static_cast<long>(v)) == v;
        else if (name == "--seed") ok = number(value, v) && v >= 0 && v <= 1e15 && (options.seed = static_cast<long>(v)) == v;
        else if (name == "--jobs") ok = number(value, v) && v >= 1 && v <= 256 && (options.jobs = static_cast<long>(v)) == v;
        else if (name == "--seconds") ok = number(value, v) && v > 0 && v <= 1e5 && ((options.seconds = v), true);
        else if (name == "--frame-time") ok = number(value, v) && v > 0 && v <= 1 && ((options.frameTime = v), true);
        else if (name == "--replay") options.replay = value;
        else if (name == "--out") options.out = value;
        else if (name == "--level") options.level = value;
        else options.data = value;
        if (!ok) {
            std::fprintf(stderr, "grumbit-sim: bad value \"%s\" for %s (see --help)\n", value, name.c_str());
            return false;
        }
    }
    return true;
}

// One line per play, as a child hands it to the parent.
std::string describe(const Replay& replay, const PlayOutcome& outcome, const std::string& saved) {
    char line[768];
    const auto& t = outcome.tally;
    std::snprintf(line, sizeof line, "%llu %s %.3f %d %d %d %d %d %.3f %d|%s|%s\n",
                  static_cast<unsigned long long>(replay.seed),
                  outcome.failure ? Failure::name(outcome.failure->kind) : "ok",
                  outcome.frames * static_cast<double>(replay.frameSeconds), t.bodiesEaten, t.groupsEaten,
                  t.refusals, t.growthSteps, t.won ? 1 : 0, static_cast<double>(outcome.size), outcome.mealsLeft,
                  outcome.failure ? outcome.failure->what.c_str() : "", saved.c_str());
    return line;
}

// A random play of that seed: every other one starts with the creature grown by a few stages, and the
// frame time is the one asked for or one of a fast, a middling and a slow machine's.
Replay randomPlay(uint64_t seed, const Options& options) {
    static constexpr float kFrameTimes[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 20.0f};
    Replay replay;
    replay.seed = seed;
    replay.frameSeconds = options.frameTime > 0 ? static_cast<float>(options.frameTime) : kFrameTimes[seed / 10 % 3];
    replay.stage = seed % 2 == 0 ? 0 : static_cast<int>(seed / 2 % 5);
    return replay;
}

std::string playOnce(LevelSimulator& level, Replay& replay, double seconds, const std::string& outDir) {
    const int frames = static_cast<int>(seconds / static_cast<double>(replay.frameSeconds) + 0.5);
    PlayOutcome outcome = PlayRunner::play(level, replay, frames);
    std::string saved;
    if (outcome.failure) {
        ::mkdir(outDir.c_str(), 0777);
        saved = outDir + "/seed-" + std::to_string(replay.seed) + ".replay";
        if (!replay.write(saved)) saved = "(cannot write " + saved + ")";
    }
    return describe(replay, outcome, saved);
}

struct Summary {
    std::map<std::string, int> failures;
    long plays = 0, meals = 0, groups = 0, refusals = 0, growth = 0, wins = 0, crashed = 0;
    double simulated = 0;

    // Takes one play's line; prints it when the play failed.
    void add(const std::string& line) {
        unsigned long long seed = 0;
        char kind[32] = {};
        double seconds = 0, size = 0;
        int eaten = 0, group = 0, refused = 0, grew = 0, won = 0, left = 0;
        if (std::sscanf(line.c_str(), "%llu %31s %lf %d %d %d %d %d %lf %d", &seed, kind, &seconds, &eaten, &group,
                        &refused, &grew, &won, &size, &left) != 10) {
            ++crashed;
            return;
        }
        ++plays;
        simulated += seconds;
        meals += eaten, groups += group, refusals += refused, growth += grew, wins += won;
        if (std::strcmp(kind, "ok") == 0) return;
        ++failures[kind];
        const size_t bar = line.find('|'), second = line.find('|', bar + 1);
        std::printf("seed %llu: %s after %.2f s: %s; replay %s\n", seed, kind, seconds,
                    line.substr(bar + 1, second - bar - 1).c_str(),
                    line.substr(second + 1, line.size() - second - 2).c_str());
    }
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return kExitUsage;
    // A level named by its file is found from where the program started.
    std::string levelPath = "./scenes/" + options.level + ".scene";
    if (options.level.ends_with(".scene")) {
        char* absolute = ::realpath(options.level.c_str(), nullptr);
        levelPath = absolute ? absolute : options.level;
        std::free(absolute);
    }
    Replay recorded;
    if (!options.replay.empty()) {
        std::string error;
        std::optional<Replay> read = Replay::read(options.replay, error);
        if (!read) {
            std::fprintf(stderr, "grumbit-sim: %s\n", error.c_str());
            return kExitUsage;
        }
        recorded = *read;
    }
    if (!options.data.empty() && ::chdir(options.data.c_str()) != 0) {
        std::fprintf(stderr, "grumbit-sim: cannot change to %s: %s\n", options.data.c_str(), std::strerror(errno));
        return kExitUsage;
    }
    if (!options.verbose) vex::setLogThreshold(vex::LogLevel::Error);

    const auto started = std::chrono::steady_clock::now();
    GeometryLibrary library;
    LevelSimulator level;
    if (!level.load(levelPath, library)) return kExitUsage;

    Summary summary;
    if (!options.replay.empty()) {
        summary.add(playOnce(level, recorded, 0.0, options.out));
    } else if (options.plays == 1 && options.jobs == 1) {
        Replay replay = randomPlay(static_cast<uint64_t>(options.seed), options);
        summary.add(playOnce(level, replay, options.seconds, options.out));
    } else {
        std::map<pid_t, int> running; // child → the read end of its pipe
        long next = 0;
        std::fflush(stdout);
        while (next < options.plays || !running.empty()) {
            if (next < options.plays && static_cast<long>(running.size()) < options.jobs) {
                int ends[2];
                if (::pipe(ends) != 0) return kExitUsage;
                const uint64_t seed = static_cast<uint64_t>(options.seed + next++);
                const pid_t child = ::fork();
                if (child == 0) {
                    ::close(ends[0]);
                    Replay replay = randomPlay(seed, options);
                    const std::string line = playOnce(level, replay, options.seconds, options.out);
                    ssize_t written = ::write(ends[1], line.data(), line.size());
                    (void)written;
                    ::_exit(0);
                }
                ::close(ends[1]);
                running[child] = ends[0];
                continue;
            }
            int status = 0;
            const pid_t ended = ::wait(&status);
            auto found = running.find(ended);
            if (found == running.end()) continue;
            std::string line;
            char buffer[1024];
            for (ssize_t got; (got = ::read(found->second, buffer, sizeof buffer)) > 0;) line.append(buffer, static_cast<size_t>(got));
            ::close(found->second);
            running.erase(found);
            summary.add(line);
        }
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const auto count = [&](const char* kind) { return summary.failures.count(kind) ? summary.failures[kind] : 0; };
    std::printf("%ld plays, %.0f simulated s: %d stuck, %d fallen, %d escaped, %d tail, %d unreachable%s; "
                "%ld meals, %ld groups, %ld refusals, %ld growth steps, %ld wins; %.1f s\n",
                summary.plays, summary.simulated, count("stuck"), count("fallen"), count("escaped"), count("tail"),
                count("unreachable"), summary.crashed ? (", " + std::to_string(summary.crashed) + " crashed").c_str() : "",
                summary.meals, summary.groups, summary.refusals, summary.growth, summary.wins, took);
    return summary.failures.empty() && summary.crashed == 0 ? 0 : kExitFailures;
}
