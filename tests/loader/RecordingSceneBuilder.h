// A scene builder that records every call in order and builds labelled stand-in nodes, so the
// parser's grammar and reduction order can be checked without a window.
#pragma once

#include "loader/SceneSink.h"
#include "scenegraph/SGGroup.h"

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vex::testing {

// A leaf standing for a mesh, collision model or light; counts the live ones.
class LabelledNode : public scenegraph::SGObject {
public:
    explicit LabelledNode(std::string label) : label(std::move(label)) { ++live(); }
    ~LabelledNode() override { --live(); }
    static int& live() {
        static int count = 0;
        return count;
    }
    std::string label;
};

class LabelledGroup : public scenegraph::SGGroup {
public:
    explicit LabelledGroup(std::string kind) : kind(std::move(kind)) { ++LabelledNode::live(); }
    ~LabelledGroup() override { --LabelledNode::live(); }
    std::string kind;
};

// "x", "group(a,b)", "eatable(...)"; "null" for no node.
inline std::string describeNode(const scenegraph::SGObject* node) {
    if (!node) return "null";
    if (auto* leaf = dynamic_cast<const LabelledNode*>(node)) return leaf->label;
    auto* group = dynamic_cast<const LabelledGroup*>(node);
    if (!group) return "?";
    std::string text = group->kind + "(";
    for (size_t i = 0; i < group->getChildren().size(); ++i)
        text += (i ? "," : "") + describeNode(group->getChildren()[i]);
    return text + ")";
}

inline std::string describeList(const std::vector<scenegraph::SGObject*>& nodes) {
    std::string text;
    for (size_t i = 0; i < nodes.size(); ++i) text += (i ? "," : "") + describeNode(nodes[i]);
    return text;
}

class RecordingSceneBuilder : public loader::SceneSink {
public:
    ~RecordingSceneBuilder() override {
        for (scenegraph::SGObject* node : kept) {
            node->cleanup();
            delete node;
        }
    }

    void sound(const std::string& base, const std::string& extension, const std::string& name) override {
        calls.push_back("sound " + base + "." + extension + " " + name);
    }
    scenegraph::SGObject* mesh(const std::string& model, bool front) override {
        calls.push_back(std::string(front ? "mesh front " : "mesh ") + model);
        return new LabelledNode(model);
    }
    scenegraph::SGObject* collision(int kind, scenegraph::SGObject* mesh, std::optional<float> size) override {
        std::string label = "c" + std::to_string(kind) + ":" + describeNode(mesh);
        if (size) label += "(" + number(*size) + ")";
        calls.push_back("collision " + label);
        delete mesh;
        return new LabelledNode(label);
    }
    scenegraph::SGObject* group(const std::vector<scenegraph::SGObject*>& children) override {
        return makeGroup("group", children);
    }
    scenegraph::SGObject* eatable(std::optional<float> value,
                                  const std::vector<scenegraph::SGObject*>& children) override {
        return makeGroup(value ? "eatable" + number(*value) : std::string("eatable"), children);
    }
    scenegraph::SGObject* light(const loader::LightDecl& decl) override {
        lights.push_back(decl);
        std::string label = decl.point ? "plight" : "dlight";
        calls.push_back(label);
        for (const loader::ShaderSpec& spec : decl.programs)
            calls.push_back("program " + spec.vertex + " " + spec.fragment + " " + spec.geometry);
        return new LabelledNode(label);
    }
    void camera(const glm::mat4* projection, const glm::mat4* view, scenegraph::SGObject* content) override {
        if (projection) this->projection = *projection;
        if (view) this->view = *view;
        calls.push_back(std::string(projection ? "camera matrices " : "camera ") + describeNode(content));
        keep(content);
    }
    void actor(const std::vector<scenegraph::SGObject*>& nodes) override {
        calls.push_back("actor " + describeList(nodes));
        for (auto* node : nodes) keep(node);
    }
    void skybox(const std::vector<scenegraph::SGObject*>& nodes) override {
        calls.push_back("skybox " + describeList(nodes));
        for (auto* node : nodes) keep(node);
    }
    void transform(scenegraph::SGObject* node, const glm::mat4& placement) override { node->setTransformation(placement); }
    void discard(scenegraph::SGObject* node) override {
        node->cleanup();
        delete node;
    }
    void finish() override { calls.push_back("finish"); }

    std::vector<std::string> calls;
    std::vector<loader::LightDecl> lights;
    std::optional<glm::mat4> projection, view;
    std::vector<scenegraph::SGObject*> kept;

private:
    static std::string number(float value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }
    scenegraph::SGObject* makeGroup(const std::string& kind, const std::vector<scenegraph::SGObject*>& children) {
        auto* made = new LabelledGroup(kind);
        for (auto* child : children) made->addChild(child);
        calls.push_back(describeNode(made));
        return made;
    }
    void keep(scenegraph::SGObject* node) {
        if (node) kept.push_back(node);
    }
};

} // namespace vex::testing
