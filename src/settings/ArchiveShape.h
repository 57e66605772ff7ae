// The element layout of a settings archive, checked before the serialization library reads one. The
// library compares a closing tag with the name it expects by reading as many bytes of that name as the tag
// has (past its end when the tag is longer), so the names are judged here and not left to it.
#pragma once

#include <string_view>

namespace vex::settings {

class ArchiveShape {
public:
    // Whether the text's elements are exactly: boost_serialization holding keys (a count, then items),
    // then twice a count followed by key/value pairs. The declaration, the doctype, comments and the text
    // between the tags are left to the library.
    static bool matches(std::string_view text);
};

} // namespace vex::settings
