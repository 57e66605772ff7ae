// A leaf node for traversal tests: writes every operation it receives, and its deletion, into a journal.
#pragma once

#include "scenegraph/SGObject.h"

#include <string>
#include <vector>

namespace vex::testing {

class ProbeNode : public scenegraph::SGObject {
public:
    ProbeNode(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
    ~ProbeNode() override { journal.push_back("delete " + name); }
    void init() override { journal.push_back("init " + name); }
    void updateTransformation() override { journal.push_back("updateTransformation " + name); }
    void update(float seconds) override { journal.push_back("update " + name + " " + std::to_string(seconds)); }
    void draw(const scenegraph::DrawContext& context) override {
        journal.push_back("draw " + name + " " + std::to_string(static_cast<int>(context.pass)));
    }
    void drawGeometry(const scenegraph::DrawContext&) override { journal.push_back("drawGeometry " + name); }
    void cleanup() override { journal.push_back("cleanup " + name); }

private:
    std::string name;
    std::vector<std::string>& journal;
};

} // namespace vex::testing
