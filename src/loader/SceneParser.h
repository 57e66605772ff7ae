// Reader of level files: hands every construct to a SceneSink as soon as its closing token has been read,
// so the level is built while it is read. Reads from memory; "Syntax error" ends the parse, with the
// constructs before it handed on.
#pragma once

#include "loader/ParseResult.h"
#include "loader/SceneLexer.h"
#include "loader/SceneSink.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vex::loader {

class SceneParser {
public:
    // Deeper nesting of nodes than this is a syntax error rather than a stack overflow.
    static constexpr int kMaxNesting = 256;

    // sourceName names the level file in diagnostics.
    SceneParser(std::string_view text, std::string sourceName, SceneSink& sink);

    ParseResult parse();

private:
    // A node not yet handed on: given back to the sink if parsing stops.
    struct Discard {
        SceneSink* sink;
        void operator()(scenegraph::SGObject* node) const { sink->discard(node); }
    };
    using Node = std::unique_ptr<scenegraph::SGObject, Discard>;
    using NodeList = std::vector<Node>;

    Node none() { return Node(nullptr, Discard{&sink}); }

    void advance();
    bool accept(SceneToken token);
    bool expect(SceneToken token);
    bool fail();
    bool stop(const std::string& reason);
    bool startsNode() const;

    bool scene();
    bool soundDecl();
    bool cameraStmt();
    bool content(Node& result);
    bool nodeList(NodeList& result);
    bool node(Node& result);
    bool meshNode(Node& result);
    bool collisionNode(int kind, Node& result);
    bool eatableNode(Node& result);
    bool npcNode();
    bool transformNode(Node& result);
    bool light(bool point, Node& result);
    bool shaderSpecs(std::vector<ShaderSpec>& result);
    bool shaderSpec(std::vector<ShaderSpec>& result);
    bool name(std::string& result);
    bool number(double& result);
    bool vector(glm::vec4& result);
    bool matrix(glm::mat4& result);
    bool perspective(glm::mat4& result);

    static std::vector<scenegraph::SGObject*> release(NodeList& nodes);

    SceneLexer lexer;
    SceneSink& sink;
    SceneToken token = SceneToken::End;
    int nesting = 0;
    bool failed = false;
};

} // namespace vex::loader
