// Reads a level file's token stream and builds it through a SceneBuilder while it reads: every construct
// is built when its closing token has been read. Stops at the first syntax error ("Syntax error").
#pragma once

#include "loader/SceneBuilder.h"
#include "loader/SceneLexer.h"

#include <memory>
#include <string>
#include <vector>

namespace vex::loader {

class SceneParser {
public:
    // Deeper nesting of nodes than this is a syntax error rather than a stack overflow.
    static constexpr int kMaxNesting = 256;

    SceneParser(SceneLexer& lexer, SceneBuilder& builder);

    // 0 when the whole file was accepted, 1 after a syntax error.
    int parse();

private:
    // A node not yet handed to the builder: cleaned up and deleted if parsing stops.
    struct Discard {
        void operator()(scenegraph::SGObject* node) const;
    };
    using Node = std::unique_ptr<scenegraph::SGObject, Discard>;
    using NodeList = std::vector<Node>;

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

    SceneLexer& lexer;
    SceneBuilder& builder;
    SceneToken token = SceneToken::End;
    int nesting = 0;
    bool failed = false;
};

} // namespace vex::loader
