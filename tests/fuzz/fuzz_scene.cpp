// libFuzzer target for the level reader: any text the scanner accepts must parse or fail cleanly.
// Inputs with a character that starts no token are skipped, because the scanner ends the process on them.
#include "loader/SceneParser.h"
#include "scenegraph/SGGroup.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using vex::scenegraph::SGGroup;
using vex::scenegraph::SGObject;

// Builds plain nodes and frees everything it was handed.
class PlainBuilder : public vex::loader::SceneSink {
public:
    ~PlainBuilder() override {
        for (SGObject* node : held) {
            node->cleanup();
            delete node;
        }
    }
    void sound(const std::string&, const std::string&, const std::string&) override {}
    SGObject* mesh(const std::string&, bool) override { return new SGObject(); }
    SGObject* collision(int, SGObject* mesh, std::optional<float>) override { return mesh; }
    SGObject* group(const std::vector<SGObject*>& children) override { return makeGroup(children); }
    SGObject* eatable(std::optional<float>, const std::vector<SGObject*>& children) override {
        return makeGroup(children);
    }
    SGObject* light(const vex::loader::LightDecl&) override { return new SGObject(); }
    void camera(const glm::mat4*, const glm::mat4*, SGObject* content) override { hold(content); }
    void actor(const std::vector<SGObject*>& nodes) override { holdAll(nodes); }
    void skybox(const std::vector<SGObject*>& nodes) override { holdAll(nodes); }
    void transform(SGObject* node, const glm::mat4& placement) override { node->setTransformation(placement); }
    void discard(SGObject* node) override {
        node->cleanup();
        delete node;
    }
    void finish() override {}

private:
    SGObject* makeGroup(const std::vector<SGObject*>& children) {
        auto* group = new SGGroup();
        for (SGObject* child : children) group->addChild(child);
        return group;
    }
    void hold(SGObject* node) {
        if (node) held.push_back(node);
    }
    void holdAll(const std::vector<SGObject*>& nodes) {
        for (SGObject* node : nodes) hold(node);
    }
    std::vector<SGObject*> held;
};

bool startsNoToken(char c, bool inComment) {
    if (inComment || c == '#' || c == ' ' || c == '\t' || c == '\n') return false;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return false;
    return std::string("_-.,;:(){}[]").find(c) == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    bool inComment = false;
    for (char c : text) {
        if (c == '#') inComment = true;
        if (c == '\n') inComment = false;
        if (startsNoToken(c, inComment)) return 0;
    }
    PlainBuilder builder;
    vex::loader::SceneParser(text, "fuzz.scene", builder).parse();
    return 0;
}
