// The settings archive: its exact layout, what loading keeps, and that a save never destroys the old file.
#include "base/Log.h"
#include "settings/SettingsManager.h"
#include "support/ExactMessage.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vex::settings::SettingsManager;
using vex::testing::ScopedWorkDir;

const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<!DOCTYPE boost_serialization>\n"
    "<boost_serialization signature=\"serialization::archive\" version=\"18\">\n";

std::string keysElement(const std::vector<int>& codes) {
    std::string text = "<keys>\n\t<count>" + std::to_string(codes.size()) + "</count>\n";
    for (int code : codes) text += "\t<item>" + std::to_string(code) + "</item>\n";
    return text + "</keys>\n";
}

std::string pair(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key>\n<value>" + value + "</value>\n";
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

const std::vector<int> kNineKeys{87, 83, 65, 68, 32, 289, 293, 69, 81};

const char* const kFooter = "</boost_serialization>\n\n";

// The files beside the archive that a save made or left (its temporary ones), by path.
std::vector<std::filesystem::path> besideTheArchive(const std::filesystem::path& folder,
                                                    const std::string& prefix = "settings.xml.") {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    return found;
}

// What write logs for an archive of the default keys and no named values.
std::string savedLines() { return "[INFO]      Maplen: 0\n[INFO]      Maplen: 0\n"; }

class SettingsManagerTest : public ::testing::Test {
protected:
    // Death tests fork right here, so the child works on this test's files and the parent can check them.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
    // The next test in this process starts without a manager; nothing is written on the way out.
    void TearDown() override {
        SettingsManager::instance().fileName.clear();
        SettingsManager::cleanup();
    }

    ScopedWorkDir scratch;
    SettingsManager& settings = SettingsManager::instance();
    std::string archive = (scratch.path() / "settings.xml").string();
};

TEST_F(SettingsManagerTest, RoundTripWritesBothMapsInAscendingKeyOrder) {
    scratch.write("settings.xml",
                  std::string(kHeader) + keysElement({90, 88, 67, 86, 32, 70, 71, 72, 74}) + "<count>2</count>\n" +
                      pair("zeta", "last &amp; &lt;least&gt;") + pair("alpha", "first") + "<count>3</count>\n" +
                      pair("width", "1280") + pair("show mouse", "0") + pair("height", "-1") +
                      kFooter);
    ASSERT_TRUE(settings.load(archive));
    EXPECT_EQ(settings.fileName, archive);
    EXPECT_EQ(settings.strings.at("zeta"), "last & <least>");
    EXPECT_EQ(settings.getInt("height"), -1);

    std::string copy = (scratch.path() / "copy.xml").string();
    ASSERT_TRUE(settings.save(copy));
    EXPECT_EQ(readFile(copy),
              std::string(kHeader) + keysElement({90, 88, 67, 86, 32, 70, 71, 72, 74}) + "<count>2</count>\n" +
                  pair("alpha", "first") + pair("zeta", "last &amp; &lt;least&gt;") + "<count>3</count>\n" +
                  pair("height", "-1") + pair("show mouse", "0") + pair("width", "1280") +
                  kFooter);
    EXPECT_TRUE(besideTheArchive(scratch.path(), "copy.xml.").empty()) << "no temporary file left";
}

TEST_F(SettingsManagerTest, ShippedDefaultArchiveIsWhatSaveWrites) {
    std::string shipped = readFile(GRUMBIT_SOURCE_DIR "/data/cfg/settings.xml");
    scratch.write("settings.xml", shipped);
    ASSERT_TRUE(settings.load(archive));
    for (int key = 0; key < SettingsManager::KeyCount; ++key) EXPECT_EQ(settings.keys[key], kNineKeys[key]);
    for (const char* name : {"width", "height", "fullscreen", "show mouse", "invert mouse"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(settings.ints.count(name), 1u);
        EXPECT_EQ(settings.getInt(name), SettingsManager::defaultInt(name));
    }
    ASSERT_TRUE(settings.save(archive));
    EXPECT_EQ(readFile(archive), shipped);
}

TEST_F(SettingsManagerTest, KeyCountAboveNineIsRejectedAndTheFileKept) {
    std::string text = std::string(kHeader) + keysElement({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) +
                       "<count>0</count>\n<count>0</count>\n</boost_serialization>\n";
    scratch.write("settings.xml", text);
    EXPECT_EXIT(settings.load(archive), ::testing::ExitedWithCode(vex::kExitFatal),
                vex::testing::exactMessage("[DEBUG]     Loading settings from " + archive + "\n" +
                                           "[EMERGENCY] Error reading settings file " + archive + "\n"));
    EXPECT_EQ(readFile(archive), text);
}

TEST_F(SettingsManagerTest, KeyCountBelowNineLoadsOnlyThoseKeys) {
    scratch.write("settings.xml", std::string(kHeader) + keysElement({1, 2, 3, 4, 5, 6, 7, 8}) +
                                      "<count>0</count>\n<count>0</count>\n</boost_serialization>\n");
    ASSERT_TRUE(settings.load(archive));
    for (int key = 0; key < 8; ++key) EXPECT_EQ(settings.keys[key], key + 1);
    EXPECT_EQ(settings.keys[8], SettingsManager::kDefaultKeys[8]);
}

TEST_F(SettingsManagerTest, BrokenArchivesAreFatalAndLeftAlone) {
    struct Row {
        const char* name;
        std::string text;
        std::string log; // what loading logs before it fails
    };
    const Row rows[] = {
        {"empty", "", ""},
        {"notXml", "width=800\n", ""},
        {"truncated", std::string(kHeader) + keysElement(kNineKeys) + "<count>2</count>\n" + pair("a", "b"), ""},
        {"wrongElement", std::string(kHeader) + "<buttons>\n</buttons>\n", ""},
        {"textForANumber", std::string(kHeader) + keysElement(kNineKeys) + "<count>0</count>\n<count>1</count>\n" +
                               pair("width", "wide") + kFooter,
         "[INFO]      Maplen: 0\n[INFO]      Maplen: 1\n"},
        // Counts that cannot be right: a negative one would drop the entries after it, and so would a
        // count below the entries present; the next save would write the archive without them.
        {"negativeIntCount", std::string(kHeader) + keysElement(kNineKeys) + "<count>0</count>\n<count>-1</count>\n" +
                                 pair("fullscreen", "0") + pair("height", "768") + pair("width", "1024") + kFooter,
         "[INFO]      Maplen: 0\n[INFO]      Maplen: -1\n"},
        {"negativeStringCount", std::string(kHeader) + keysElement(kNineKeys) + "<count>-3</count>\n<count>0</count>\n" +
                                    kFooter,
         "[INFO]      Maplen: -3\n"},
        {"intCountBelowEntries", std::string(kHeader) + keysElement(kNineKeys) + "<count>0</count>\n<count>1</count>\n" +
                                     pair("height", "768") + pair("width", "1024") + kFooter,
         "[INFO]      Maplen: 0\n[INFO]      Maplen: 1\n[INFO]      Load [height] = 768\n"},
        {"intCountAboveEntries", std::string(kHeader) + keysElement(kNineKeys) + "<count>0</count>\n<count>3</count>\n" +
                                     pair("height", "768") + kFooter,
         "[INFO]      Maplen: 0\n[INFO]      Maplen: 3\n[INFO]      Load [height] = 768\n"},
        {"stringCountAboveEntries", std::string(kHeader) + keysElement(kNineKeys) + "<count>2</count>\n" +
                                        pair("a", "b") + "<count>0</count>\n" + kFooter,
         "[INFO]      Maplen: 2\n[INFO]      Load [a] = b\n"},
        {"hugeCount", std::string(kHeader) + keysElement(kNineKeys) + "<count>0</count>\n<count>2147483647</count>\n" +
                          pair("height", "768") + kFooter,
         "[INFO]      Maplen: 0\n[INFO]      Maplen: 2147483647\n[INFO]      Load [height] = 768\n"},
        // The two maps the wrong way round: the ints would be read as strings and ignored from then on.
        {"mapsSwapped", std::string(kHeader) + keysElement(kNineKeys) + "<count>2</count>\n" + pair("height", "768") +
                            pair("width", "1024") + "<count>0</count>\n" + kFooter,
         "[INFO]      Maplen: 2\n[INFO]      Load [height] = 768\n[INFO]      Load [width] = 1024\n"
         "[INFO]      Maplen: 0\n"},
        {"negativeKeyCount", std::string(kHeader) + "<keys>\n\t<count>-1</count>\n</keys>\n<count>0</count>\n"
                                 "<count>0</count>\n" + kFooter,
         ""},
        {"noClosingTag", std::string(kHeader) + keysElement(kNineKeys) + "<count>0</count>\n<count>1</count>\n" +
                             pair("width", "1024"),
         ""},
        {"closingTagLongerThanExpected", std::string(kHeader) + "<keys>\n\t<count>8</count>\n\t<item>87</ist_serialization>\n",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scratch.write("settings.xml", row.text);
        EXPECT_EXIT(settings.load(archive), ::testing::ExitedWithCode(vex::kExitFatal),
                    vex::testing::exactMessage("[DEBUG]     Loading settings from " + archive + "\n" + row.log +
                                               "[EMERGENCY] Error reading settings file " + archive + "\n"));
        EXPECT_EQ(readFile(archive), row.text);
    }
}

// What is not a regular file within the limit is never opened: a folder, a named pipe (which would block
// the start for ever), a link to an endless device, a file too large. Each is named, refused and left alone.
TEST_F(SettingsManagerTest, ArchiveThatIsNoRegularFileWithinTheLimitIsFatalAndLeftAlone) {
    const std::filesystem::path dir = scratch.path();
    std::filesystem::create_directory(dir / "folder.xml");
    ASSERT_EQ(::mkfifo((dir / "pipe.xml").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.xml");
    {
        std::ofstream large(dir / "large.xml");
        large << kHeader;
    }
    std::filesystem::resize_file(dir / "large.xml", 2 * 1024 * 1024);
    const struct {
        const char* file;
        std::string why;
    } rows[] = {
        {"folder.xml", "is a folder, not a regular file: not read"},
        {"pipe.xml", "is a named pipe, not a regular file: not read"},
        {"zero.xml", "is a device, not a regular file: not read"},
        {"large.xml", "is 2097152 bytes, more than the 1048576 a settings file may have: not read"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string path = (dir / row.file).string();
        const auto before = std::filesystem::symlink_status(path).type();
        EXPECT_EXIT(settings.load(path), ::testing::ExitedWithCode(vex::kExitFatal),
                    vex::testing::exactMessage("[DEBUG]     Loading settings from " + path + "\n[ERROR]     " + path +
                                               " " + row.why + "\n[EMERGENCY] Error reading settings file " + path +
                                               "\n"));
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
    }
    EXPECT_EQ(std::filesystem::file_size(dir / "large.xml"), 2u * 1024 * 1024);
}

TEST_F(SettingsManagerTest, ReadThatFailsChangesNothing) {
    settings.setInt("width", 640);
    settings.strings["name"] = "kept";
    std::istringstream broken(std::string(kHeader) + keysElement({1, 2, 3, 4, 5, 6, 7, 8, 9}) +
                              "<count>1</count>\n" + pair("name", "lost") + "<count>-1</count>\n" + kFooter);
    EXPECT_FALSE(settings.read(broken));
    EXPECT_EQ(settings.getInt("width"), 640);
    EXPECT_EQ(settings.strings.at("name"), "kept");
    EXPECT_EQ(settings.keys[0], 'W');
}

TEST_F(SettingsManagerTest, ClosingTagMayCarrySpacesAndTextMayFollowIt) {
    scratch.write("settings.xml", std::string(kHeader) + keysElement(kNineKeys) + "<count>0</count>\n<count>1</count>\n" +
                                      pair("width", "1280") + "  </boost_serialization\n >\n<!-- saved by hand -->\n");
    ASSERT_TRUE(settings.load(archive));
    EXPECT_EQ(settings.getInt("width"), 1280);
}

// A process that ends any other way than through cleanup (a fatal error, a library's exit()) writes nothing.
TEST_F(SettingsManagerTest, ExitWithoutCleanupLeavesTheArchiveAlone) {
    settings.setInt("width", 1024);
    ASSERT_TRUE(settings.save(archive));
    const std::string before = readFile(archive);
    EXPECT_EXIT(
        {
            SettingsManager& loaded = SettingsManager::instance();
            loaded.load(archive);
            loaded.setInt("width", 40000);
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(readFile(archive), before);
}

TEST_F(SettingsManagerTest, MissingArchiveStartsFromDefaultsAndIsWrittenAtCleanup) {
    EXPECT_FALSE(settings.load(archive));
    EXPECT_EQ(settings.getInt("width"), 1024);
    settings.setInt("width", 800);
    SettingsManager::cleanup();
    SettingsManager& reloaded = SettingsManager::instance();
    ASSERT_TRUE(reloaded.load(archive));
    EXPECT_EQ(reloaded.getInt("width"), 800);
    EXPECT_EQ(reloaded.ints.size(), 8u) << "the window, mouse and sound settings";
    EXPECT_EQ(reloaded.keys[0], 'W');
}

// An archive of the game before the mouse and sound settings, as it saved one after a player changed keys
// and window: it loads as it was, the new settings read as their defaults, and once set they are saved
// among the others and load again.
TEST_F(SettingsManagerTest, ArchiveWithoutTheMouseAndSoundSettingsLoadsUnchangedAndKeepsThemOnceSet) {
    const std::string old = std::string(kHeader) + keysElement({73, 75, 74, 76, 32, 289, 293, 69, 81}) +
                            "<count>0</count>\n<count>5</count>\n" + pair("fullscreen", "0") +
                            pair("height", "720") + pair("invert mouse", "1") + pair("show mouse", "1") +
                            pair("width", "1280") + kFooter;
    scratch.write("settings.xml", old);
    ASSERT_TRUE(settings.load(archive));
    EXPECT_EQ(settings.ints, (SettingsManager::IntMap{
                                 {"fullscreen", 0}, {"height", 720}, {"invert mouse", 1}, {"show mouse", 1},
                                 {"width", 1280}}));
    EXPECT_EQ(settings.keys[0], 'I');
    for (const char* name : {SettingsManager::kMouseSensitivity, SettingsManager::kMusicVolume,
                             SettingsManager::kEffectsVolume})
        EXPECT_EQ(settings.getInt(name), 100) << name;
    ASSERT_TRUE(settings.save(archive));
    EXPECT_EQ(readFile(archive), old) << "saved again unchanged";

    settings.setInt(SettingsManager::kMusicVolume, 40);
    settings.setInt(SettingsManager::kMouseSensitivity, 60);
    SettingsManager::cleanup();
    SettingsManager& restarted = SettingsManager::instance();
    ASSERT_TRUE(restarted.load(archive));
    EXPECT_EQ(restarted.getInt(SettingsManager::kMusicVolume), 40);
    EXPECT_EQ(restarted.getInt(SettingsManager::kMouseSensitivity), 60);
    EXPECT_EQ(restarted.getInt(SettingsManager::kEffectsVolume), 100);
    EXPECT_EQ(restarted.getInt("width"), 1280);
    EXPECT_EQ(restarted.keys[1], 'K');
}

TEST_F(SettingsManagerTest, ValueSetOverALoadedOneIsWrittenBack) {
    scratch.write("settings.xml", std::string(kHeader) + keysElement(kNineKeys) + "<count>0</count>\n" +
                                      "<count>2</count>\n" + pair("height", "768") + pair("width", "1024") +
                                      kFooter);
    ASSERT_TRUE(settings.load(archive));
    settings.setInt("width", 1600);
    settings.keys[0] = 'I';
    SettingsManager::cleanup();
    EXPECT_EQ(readFile(archive), std::string(kHeader) +
                                                   keysElement({73, 83, 65, 68, 32, 289, 293, 69, 81}) +
                                                   "<count>0</count>\n<count>2</count>\n" + pair("height", "768") +
                                                   pair("width", "1600") + kFooter);
}

TEST_F(SettingsManagerTest, NamesTheArchiveLacksReadAsDefaults) {
    struct Row {
        const char* name;
        int value;
    };
    for (const Row& row : {Row{"width", 1024}, Row{"height", 768}, Row{"fullscreen", 0}, Row{"show mouse", 1},
                           Row{"invert mouse", 0}, Row{"mouse sensitivity", 100}, Row{"music volume", 100},
                           Row{"effects volume", 100}, Row{"anything else", 0}}) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(settings.getInt(row.name), row.value);
    }
    EXPECT_TRUE(settings.ints.empty());
}

// Saves in a child process whose files may not grow beyond a few bytes, like a disk that fills up
// halfway through; stderr goes to /dev/null, which the limit does not cover.
int saveWithFileSizeLimit(const std::string& archive, bool dieOnLimit) {
    pid_t child = fork();
    if (child == 0) {
        int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDERR_FILENO);
        std::signal(SIGXFSZ, dieOnLimit ? SIG_DFL : SIG_IGN);
        rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        SettingsManager& settings = SettingsManager::instance();
        settings.setInt("width", 1600);
        _exit(settings.save(archive) ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST_F(SettingsManagerTest, SaveKilledHalfwayLeavesThePreviousArchive) {
    settings.setInt("width", 1024);
    ASSERT_TRUE(settings.save(archive));
    std::string before = readFile(archive);
    int status = saveWithFileSizeLimit(archive, true);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(readFile(archive), before);
    // The child did get as far as writing: the cut-off copy is the temporary one.
    const std::vector<std::filesystem::path> others = besideTheArchive(scratch.path());
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(others[0]), 64u);
}

TEST_F(SettingsManagerTest, SaveOntoAFullDiskFailsAndLeavesThePreviousArchive) {
    settings.setInt("width", 1024);
    ASSERT_TRUE(settings.save(archive));
    std::string before = readFile(archive);
    int status = saveWithFileSizeLimit(archive, false);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "save reported success";
    EXPECT_EQ(readFile(archive), before);
    EXPECT_TRUE(besideTheArchive(scratch.path()).empty());
}

// Whatever lies beside the archive under a fixed temporary name (a link to a file that is not the game's,
// a stale copy) is never opened: the save makes a file of its own.
TEST_F(SettingsManagerTest, SaveWritesThroughNoFileOrLinkBesideTheArchive) {
    scratch.write("victim.txt", "not the game's\n");
    std::filesystem::create_symlink(scratch.path() / "victim.txt", archive + ".tmp");
    settings.setInt("width", 1280);
    ASSERT_TRUE(settings.save(archive));
    EXPECT_EQ(readFile(scratch.path() / "victim.txt"), "not the game's\n");
    EXPECT_TRUE(std::filesystem::is_symlink(archive + ".tmp"));
    EXPECT_EQ(besideTheArchive(scratch.path()), std::vector<std::filesystem::path>{archive + ".tmp"});
    ASSERT_TRUE(settings.load(archive));
    EXPECT_EQ(settings.getInt("width"), 1280);
}

// The folder removed while the game runs is made again; where it cannot be, the line says the settings
// are lost (there is no previous file to keep).
TEST_F(SettingsManagerTest, SaveIntoARemovedFolderMakesItAgainOrSaysTheSettingsAreLost) {
    const std::string inFolder = (scratch.path() / "cfg" / "settings.xml").string();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(settings.save(inFolder));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[DEBUG]     Saving settings to " + inFolder + "\n" +
                                                          "[INFO]      Created the folder " +
                                                          (scratch.path() / "cfg").string() +
                                                          " again for the settings\n" + savedLines());
    scratch.write("file", "");
    const std::string underAFile = (scratch.path() / "file" / "settings.xml").string();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(settings.save(underAFile));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[DEBUG]     Saving settings to " + underAFile + "\n" +
                                                          savedLines() + "[ERROR]     Couldn't save settings to " +
                                                          underAFile + ", the settings of this run are lost\n");
}

// Two copies of the game running at once: this one loads the archive, the other saves its own changes
// into it before this one ends. Neither copy's changes may be lost.
struct TwoCopiesCase {
    const char* name;
    const char* atStart;       // the archive when this copy loads it; nullptr: none yet (a first run)
    std::string otherSaves;    // what the other copy writes there meanwhile
    int forwardKey;            // this copy's forward key at the end (it starts as W)
    int width;                 // this copy's width at the end (it starts as the archive's)
    std::vector<int> keys;     // the archive's keys after this copy ends
    SettingsManager::IntMap ints; // and its ints
    bool mergeLogged;
};

std::string archiveWith(const std::vector<int>& codes, const std::vector<std::pair<std::string, int>>& ints) {
    std::string text = std::string(kHeader) + keysElement(codes) + "<count>0</count>\n<count>" +
                       std::to_string(ints.size()) + "</count>\n";
    for (const auto& [name, value] : ints) text += pair(name, std::to_string(value));
    return text + kFooter;
}

TEST_F(SettingsManagerTest, TwoCopiesRunningAtOnceKeepEachOthersChanges) {
    const std::string start = archiveWith(kNineKeys, {{"height", 768}, {"width", 1024}});
    const std::vector<int> otherKeys{87, 83, 'J', 68, 32, 289, 293, 69, 81}; // left moved to J
    const TwoCopiesCase rows[] = {
        {"different settings: both kept", start.c_str(),
         archiveWith(otherKeys, {{"height", 600}, {"music volume", 40}, {"width", 1024}}), 'I', 1280,
         {'I', 83, 'J', 68, 32, 289, 293, 69, 81}, {{"height", 600}, {"music volume", 40}, {"width", 1280}}, true},
        {"the same setting: this copy's, which saved last", start.c_str(),
         archiveWith({'K', 83, 65, 68, 32, 289, 293, 69, 81}, {{"height", 768}, {"width", 800}}), 'I', 1280,
         {'I', 83, 65, 68, 32, 289, 293, 69, 81}, {{"height", 768}, {"width", 1280}}, false},
        {"this copy changed nothing: the other's stay", start.c_str(),
         archiveWith(otherKeys, {{"height", 768}, {"width", 800}}), 'W', 1024, otherKeys,
         {{"height", 768}, {"width", 800}}, true},
        {"first run of both", nullptr, archiveWith(otherKeys, {{"height", 768}, {"width", 1024}}), 'I', 1024,
         {'I', 83, 'J', 68, 32, 289, 293, 69, 81},
         {{"effects volume", 100}, {"fullscreen", 0}, {"height", 768}, {"invert mouse", 0},
          {"mouse sensitivity", 100}, {"music volume", 100}, {"show mouse", 1}, {"width", 1024}},
         true},
        {"the other left a broken file: this copy's settings", start.c_str(), "<keys>broken", 'I', 1280,
         {'I', 83, 65, 68, 32, 289, 293, 69, 81}, {{"height", 768}, {"width", 1280}}, false},
    };
    for (const TwoCopiesCase& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(archive);
        if (row.atStart) scratch.write("settings.xml", row.atStart);
        SettingsManager& copy = SettingsManager::instance();
        copy.load(archive);
        copy.keys[SettingsManager::Forward] = row.forwardKey;
        copy.setInt("width", row.width);
        scratch.write("settings.xml", row.otherSaves);
        ::testing::internal::CaptureStderr();
        SettingsManager::cleanup();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("were changed by another copy of the game") != std::string::npos, row.mergeLogged) << log;

        SettingsManager& next = SettingsManager::instance();
        ASSERT_TRUE(next.load(archive));
        EXPECT_EQ(std::vector<int>(next.keys, next.keys + SettingsManager::KeyCount), row.keys);
        EXPECT_EQ(next.ints, row.ints);
        next.fileName.clear();
        SettingsManager::cleanup();
    }
}

TEST(SettingsManagerLifecycle, CleanupWithoutAManagerDoesNothingAndWithoutAFileWritesNothing) {
    SettingsManager::cleanup();
    ScopedWorkDir scratch;
    SettingsManager::instance().setInt("width", 800);
    SettingsManager::cleanup();
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
    EXPECT_EQ(SettingsManager::instance().getInt("width"), 1024);
}

} // namespace
