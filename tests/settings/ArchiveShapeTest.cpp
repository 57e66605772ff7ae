// Which element layouts reach the serialization library: exactly the archive's, whatever the text between.
#include "settings/ArchiveShape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vex::settings::ArchiveShape;

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<!DOCTYPE boost_serialization>\n"
                          "<boost_serialization signature=\"serialization::archive\" version=\"18\">\n";
const std::string kKeys = "<keys><count>2</count><item>87</item><item>83</item></keys>\n";
const std::string kMaps = "<count>1</count><key>name</key><value>a &lt; b > c</value>\n"
                          "<count>1</count><key>width</key><value>1024</value>\n";
const std::string kTail = "</boost_serialization>\n";

TEST(ArchiveShapeTest, OnlyTheArchivesOwnLayoutMatches) {
    struct Row {
        const char* name;
        std::string text;
        bool matches;
    } rows[] = {
        {"archive", kHead + kKeys + kMaps + kTail, true},
        {"empty maps and keys", kHead + "<keys><count>0</count></keys><count>0</count><count>0</count>" + kTail, true},
        {"comment and spaces in tags", kHead + "<!-- mine -->" + kKeys + kMaps + "</boost_serialization  >", true},
        {"quoted > in an attribute", "<boost_serialization a=\"x>y\">" + kKeys + kMaps + kTail, true},
        {"longer closing tag", kHead + "<keys><count>1</count><item>87</ist_serialization>" + kTail, false},
        {"wrong closing tag", kHead + "<keys><count>1</count><item>87</value></keys>" + kMaps + kTail, false},
        {"element inside an item", kHead + "<keys><count>1</count><item><b>1</b></item></keys>" + kMaps + kTail, false},
        {"value without key", kHead + kKeys + "<count>1</count><value>1</value><count>0</count>" + kTail, false},
        {"key without value", kHead + kKeys + "<count>1</count><key>a</key><count>0</count>" + kTail, false},
        {"empty-element tag", kHead + "<keys><count/></keys>" + kMaps + kTail, false},
        {"third map", kHead + kKeys + kMaps + "<count>0</count>" + kTail, false},
        {"no closing root tag", kHead + kKeys + kMaps, false},
        {"element after the root", kHead + kKeys + kMaps + kTail + "<keys></keys>", false},
        {"unfinished tag", kHead + kKeys + kMaps + "</boost_serialization", false},
        {"unfinished comment", kHead + "<!-- " + kKeys + kMaps + kTail, false},
        {"no keys", kHead + "<count>0</count><count>0</count>" + kTail, false},
        {"nothing", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ArchiveShape::matches(row.text), row.matches);
    }
}

} // namespace
