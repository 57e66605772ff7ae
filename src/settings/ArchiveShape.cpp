#include "settings/ArchiveShape.h"

#include <cstddef>
#include <vector>

namespace vex::settings {
namespace {

struct Tag {
    bool closing;
    std::string_view name;
};

constexpr std::string_view kSpace = " \t\r\n";

// The start and end tags in order; false for markup the library does not write (an empty-element tag,
// an end tag with attributes) or that does not end.
bool scanTags(std::string_view text, std::vector<Tag>& tags) {
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<?") || rest.starts_with("<!")) {
            const std::string_view closer = rest.starts_with("<?") ? "?>" : rest.starts_with("<!--") ? "-->" : ">";
            const size_t end = text.find(closer, at + 2);
            if (end == std::string_view::npos) return false;
            at = end + closer.size();
            continue;
        }
        const bool closing = rest.starts_with("</");
        const size_t nameStart = at + (closing ? 2 : 1);
        const size_t nameEnd = text.find_first_of(" \t\r\n/>", nameStart);
        if (nameEnd == std::string_view::npos || nameEnd == nameStart) return false;
        size_t end = nameEnd;
        for (char quote = 0; end < text.size() && (quote || text[end] != '>'); ++end) {
            if (quote && text[end] == quote) quote = 0;
            else if (!quote && (text[end] == '"' || text[end] == '\'')) quote = text[end];
        }
        if (end == text.size() || text[end - 1] == '/') return false;
        if (closing && text.find_first_not_of(kSpace, nameEnd) != end) return false;
        tags.push_back({closing, text.substr(nameStart, nameEnd - nameStart)});
        at = end + 1;
    }
    return true;
}

class TagCursor {
public:
    explicit TagCursor(const std::vector<Tag>& tags) : tags(tags) {}

    bool take(bool closing, std::string_view name) {
        if (next == tags.size() || tags[next].closing != closing || tags[next].name != name) return false;
        ++next;
        return true;
    }
    // A start tag and its end tag with nothing between them but text.
    bool element(std::string_view name) { return take(false, name) && take(true, name); }
    bool atEnd() const { return next == tags.size(); }

private:
    const std::vector<Tag>& tags;
    size_t next = 0;
};

} // namespace

bool ArchiveShape::matches(std::string_view text) {
    std::vector<Tag> tags;
    if (!scanTags(text, tags)) return false;
    TagCursor cursor(tags);
    if (!cursor.take(false, "boost_serialization") || !cursor.take(false, "keys") || !cursor.element("count"))
        return false;
    while (cursor.element("item")) {
    }
    if (!cursor.take(true, "keys")) return false;
    for (int map = 0; map < 2; ++map) {
        if (!cursor.element("count")) return false;
        while (cursor.element("key"))
            if (!cursor.element("value")) return false;
    }
    return cursor.take(true, "boost_serialization") && cursor.atEnd();
}

} // namespace vex::settings
