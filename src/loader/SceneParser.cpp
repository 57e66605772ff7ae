#include "loader/SceneParser.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace vex::loader {

using scenegraph::SGObject;

namespace {

// Counts one level of nesting for as long as it lives.
class NestingGuard {
public:
    explicit NestingGuard(int& depth) : depth(depth) { ++depth; }
    ~NestingGuard() { --depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& depth;
};

SceneToken closerOf(SceneToken opener) {
    return opener == SceneToken::LBracket ? SceneToken::RBracket : SceneToken::RParen;
}

bool isOpener(SceneToken token) { return token == SceneToken::LBracket || token == SceneToken::LParen; }

} // namespace

SceneParser::SceneParser(std::string_view text, std::string sourceName, SceneSink& target)
    : lexer(text, std::move(sourceName)), sink(target) {}

ParseResult SceneParser::parse() {
    failed = false;
    nesting = 0;
    advance();
    return scene() ? kParsed : kSyntaxError;
}

void SceneParser::advance() { token = lexer.lex(); }

bool SceneParser::accept(SceneToken expected) {
    if (token != expected) return false;
    advance();
    return true;
}

bool SceneParser::expect(SceneToken expected) { return accept(expected) || fail(); }

bool SceneParser::fail() { return stop(std::string("unexpected ") + describe(token)); }

// Only the first error is reported; the constructs around it unwind through here without a word.
bool SceneParser::stop(const std::string& reason) {
    if (!failed) {
        failed = true;
        syntaxError(lexer.source(), lexer.line(), reason);
    }
    return false;
}

std::vector<SGObject*> SceneParser::release(NodeList& nodes) {
    std::vector<SGObject*> raw;
    raw.reserve(nodes.size());
    for (Node& node : nodes) raw.push_back(node.release());
    return raw;
}

// scene = { soundDecl } cameraStmt [ actorStmt [ skyboxStmt ] ]
bool SceneParser::scene() {
    while (token == SceneToken::LParen)
        if (!soundDecl()) return false;
    if (!cameraStmt()) return false;
    if (accept(SceneToken::Actor)) {
        NodeList nodes;
        if (!expect(SceneToken::LParen) || !nodeList(nodes) || !expect(SceneToken::RParen)) return false;
        sink.actor(release(nodes));
        if (accept(SceneToken::Skybox)) {
            nodes.clear();
            if (!expect(SceneToken::LParen) || !nodeList(nodes) || !expect(SceneToken::RParen)) return false;
            sink.skybox(release(nodes));
        }
    }
    if (token != SceneToken::End) return fail();
    sink.finish();
    return true;
}

// soundDecl = "(" NAME "." NAME "," NAME ")"
bool SceneParser::soundDecl() {
    std::string base, extension, soundName;
    if (!expect(SceneToken::LParen) || !name(base) || !expect(SceneToken::Dot) || !name(extension) ||
        !expect(SceneToken::Separator) || !name(soundName) || !expect(SceneToken::RParen))
        return false;
    sink.sound(base, extension, soundName);
    return true;
}

// cameraStmt = camera "(" matrix "," matrix "," content ")" | camera "(" content ")"
bool SceneParser::cameraStmt() {
    if (!expect(SceneToken::Camera) || !expect(SceneToken::LParen)) return false;
    glm::mat4 projection(1.0f), view(1.0f);
    bool withMatrices = isOpener(token) || token == SceneToken::Perspective;
    if (withMatrices && (!matrix(projection) || !expect(SceneToken::Separator) || !matrix(view) ||
                         !expect(SceneToken::Separator)))
        return false;
    Node root = none();
    if (!content(root) || !expect(SceneToken::RParen)) return false;
    sink.camera(withMatrices ? &projection : nullptr, withMatrices ? &view : nullptr, root.release());
    return true;
}

// content = node | nodeList | group nodeList; a lone node stands for itself, a list makes a group.
bool SceneParser::content(Node& result) {
    if (token != SceneToken::LBrace && token != SceneToken::Group) return node(result);
    accept(SceneToken::Group);
    NodeList children;
    if (!nodeList(children)) return false;
    result.reset(sink.group(release(children)));
    return true;
}

// nodeList = "{" node { "," node } "}" | node; an npc leaves no entry.
bool SceneParser::nodeList(NodeList& result) {
    bool braced = accept(SceneToken::LBrace);
    do {
        Node element = none();
        if (!node(element)) return false;
        if (element) result.push_back(std::move(element));
    } while (braced && accept(SceneToken::Separator));
    return !braced || expect(SceneToken::RBrace);
}

bool SceneParser::startsNode() const {
    switch (token) {
    case SceneToken::GCollision:
    case SceneToken::PCollision:
    case SceneToken::ECollision:
    case SceneToken::ACollision:
    case SceneToken::DCollision:
    case SceneToken::ICollision:
    case SceneToken::DLight:
    case SceneToken::PLight:
    case SceneToken::Mesh:
    case SceneToken::Tf:
    case SceneToken::Npc:
    case SceneToken::Eatable: return true;
    default: return false;
    }
}

// Every nested construct passes through here, so this is where the nesting is bounded.
bool SceneParser::node(Node& result) {
    NestingGuard guard(nesting);
    if (nesting > kMaxNesting)
        return stop("nodes nested deeper than the limit of " + std::to_string(kMaxNesting) + " levels");
    if (!startsNode()) return fail();
    SceneToken keyword = token;
    switch (keyword) {
    case SceneToken::Mesh: return meshNode(result);
    case SceneToken::Tf: return transformNode(result);
    case SceneToken::Eatable: return eatableNode(result);
    case SceneToken::Npc: return npcNode();
    case SceneToken::DLight:
    case SceneToken::PLight: return light(keyword == SceneToken::PLight, result);
    default: break;
    }
    advance();
    switch (keyword) {
    case SceneToken::GCollision: return collisionNode(kGround, result);
    case SceneToken::PCollision: return collisionNode(kPushable, result);
    case SceneToken::ECollision: return collisionNode(kEatableBody, result);
    case SceneToken::ACollision: return collisionNode(kActorBody, result);
    case SceneToken::DCollision: return collisionNode(kDynamic, result);
    default: return collisionNode(kInvisible, result);
    }
}

// meshNode = mesh "(" NAME ")" | mesh front "(" NAME ")"
bool SceneParser::meshNode(Node& result) {
    std::string model;
    if (!expect(SceneToken::Mesh)) return false;
    bool front = accept(SceneToken::Front);
    if (!expect(SceneToken::LParen) || !name(model) || !expect(SceneToken::RParen)) return false;
    result.reset(sink.mesh(model, front));
    return true;
}

// collisionNode = keyword meshNode | ecollision meshNode "(" number ")"
bool SceneParser::collisionNode(int kind, Node& result) {
    Node mesh = none();
    if (!meshNode(mesh)) return false;
    std::optional<float> size;
    if (kind == kEatableBody && accept(SceneToken::LParen)) {
        double value = 0.0;
        if (!number(value) || !expect(SceneToken::RParen)) return false;
        size = static_cast<float>(value);
    }
    result.reset(sink.collision(kind, mesh.release(), size));
    return true;
}

// eatableNode = eatable "(" nodeList ")" | eatable "(" number "," nodeList ")"
bool SceneParser::eatableNode(Node& result) {
    if (!expect(SceneToken::Eatable) || !expect(SceneToken::LParen)) return false;
    std::optional<float> value;
    if (token == SceneToken::Integer || token == SceneToken::Float) {
        double number_ = 0.0;
        if (!number(number_) || !expect(SceneToken::Separator)) return false;
        value = static_cast<float>(number_);
    }
    NodeList children;
    if (!nodeList(children) || !expect(SceneToken::RParen)) return false;
    result.reset(sink.eatable(value, release(children)));
    return true;
}

// npcNode = npc "(" NAME "," NAME ")": read and dropped.
bool SceneParser::npcNode() {
    std::string first, second;
    return expect(SceneToken::Npc) && expect(SceneToken::LParen) && name(first) &&
           expect(SceneToken::Separator) && name(second) && expect(SceneToken::RParen);
}

// transformNode = tf "(" matrix "," content ")": replaces the content's local matrix.
bool SceneParser::transformNode(Node& result) {
    glm::mat4 placement(1.0f);
    if (!expect(SceneToken::Tf) || !expect(SceneToken::LParen) || !matrix(placement) ||
        !expect(SceneToken::Separator) || !content(result) || !expect(SceneToken::RParen))
        return false;
    if (result) sink.transform(result.get(), placement);
    return true;
}

// directionalLight = dlight "(" vector "," vector "," [ to ] vector "," shaderSpecs ")"
// pointLight = plight "(" vector "," vector "," shaderSpecs ")"
bool SceneParser::light(bool point, Node& result) {
    LightDecl decl;
    decl.point = point;
    advance();
    if (!expect(SceneToken::LParen) || !vector(decl.position) || !expect(SceneToken::Separator) ||
        !vector(decl.colour) || !expect(SceneToken::Separator))
        return false;
    if (!point) {
        decl.aim = accept(SceneToken::To) ? LightDecl::Aim::Target : LightDecl::Aim::Direction;
        if (!vector(decl.aimVector) || !expect(SceneToken::Separator)) return false;
    }
    if (!shaderSpecs(decl.programs) || !expect(SceneToken::RParen)) return false;
    result.reset(sink.light(decl));
    return true;
}

// shaderSpecs = "{" shaderSpec { "," shaderSpec } "}" | shaderSpec; a braced list registers its last
// spec first.
bool SceneParser::shaderSpecs(std::vector<ShaderSpec>& result) {
    if (!accept(SceneToken::LBrace)) return shaderSpec(result);
    do {
        if (!shaderSpec(result)) return false;
    } while (accept(SceneToken::Separator));
    if (!expect(SceneToken::RBrace)) return false;
    std::reverse(result.begin(), result.end());
    return true;
}

// shaderSpec = "(" NAME "," NAME [ "," NAME ] ")"
bool SceneParser::shaderSpec(std::vector<ShaderSpec>& result) {
    ShaderSpec spec;
    if (!expect(SceneToken::LParen) || !name(spec.vertex) || !expect(SceneToken::Separator) ||
        !name(spec.fragment))
        return false;
    if (accept(SceneToken::Separator) && !name(spec.geometry)) return false;
    if (!expect(SceneToken::RParen)) return false;
    result.push_back(std::move(spec));
    return true;
}

bool SceneParser::name(std::string& result) {
    if (token != SceneToken::Name) return fail();
    result = lexer.name();
    advance();
    return true;
}

// number = FLOAT | INTEGER
bool SceneParser::number(double& result) {
    if (token == SceneToken::Float)
        result = lexer.real();
    else if (token == SceneToken::Integer)
        result = static_cast<double>(lexer.integer());
    else
        return fail();
    advance();
    return true;
}

// vector = "[" n "," n "," n [ "," n ] "]" or the same in parentheses; w defaults to 1.
bool SceneParser::vector(glm::vec4& result) {
    SceneToken opener = token;
    if (!isOpener(opener)) return fail();
    advance();
    double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
    if (!number(x) || !expect(SceneToken::Separator) || !number(y) || !expect(SceneToken::Separator) ||
        !number(z))
        return false;
    if (accept(SceneToken::Separator) && !number(w)) return false;
    if (!expect(closerOf(opener))) return false;
    result = glm::vec4(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w));
    return true;
}

// matrix = "[" vector "," vector "," vector [ "," vector ] "]" (or parentheses) | perspectiveExpr; the
// vectors are columns, the fourth defaults to (0, 0, 0, 1).
bool SceneParser::matrix(glm::mat4& result) {
    if (token == SceneToken::Perspective) return perspective(result);
    SceneToken opener = token;
    if (!isOpener(opener)) return fail();
    advance();
    glm::mat4 columns(1.0f);
    if (!vector(columns[0]) || !expect(SceneToken::Separator) || !vector(columns[1]) ||
        !expect(SceneToken::Separator) || !vector(columns[2]))
        return false;
    if (accept(SceneToken::Separator) && !vector(columns[3])) return false;
    if (!expect(closerOf(opener))) return false;
    result = columns;
    return true;
}

// perspectiveExpr = perspective "(" fovy "," aspect "," near "," far ")", as gluPerspective, in doubles.
bool SceneParser::perspective(glm::mat4& result) {
    double fovy = 0.0, aspect = 0.0, zNear = 0.0, zFar = 0.0;
    if (!expect(SceneToken::Perspective) || !expect(SceneToken::LParen) || !number(fovy) ||
        !expect(SceneToken::Separator) || !number(aspect) || !expect(SceneToken::Separator) ||
        !number(zNear) || !expect(SceneToken::Separator) || !number(zFar) || !expect(SceneToken::RParen))
        return false;
    double t = std::tan(fovy / 2.0 * std::numbers::pi / 180.0);
    glm::mat4 m(0.0f);
    m[0][0] = static_cast<float>(1.0 / (aspect * t));
    m[1][1] = static_cast<float>(1.0 / t);
    m[2][2] = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
    m[2][3] = -1.0f;
    m[3][2] = static_cast<float>(-2.0 * zFar * zNear / (zFar - zNear));
    result = m;
    return true;
}

} // namespace vex::loader
