// The level grammar and the order in which it builds, through a recording builder.
#include "loader/SceneParser.h"
#include "RecordingSceneBuilder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using vex::loader::LightDecl;
using vex::loader::SceneParser;
using vex::testing::LabelledNode;
using vex::testing::RecordingSceneBuilder;

namespace {

struct Parsed {
    int result;
    std::string stderrText;
};

Parsed parseInto(RecordingSceneBuilder& builder, const std::string& text) {
    SceneParser parser(text, "test.scene", builder);
    ::testing::internal::CaptureStderr();
    int result = parser.parse();
    return {result, ::testing::internal::GetCapturedStderr()};
}

struct GrammarCase {
    const char* name;
    const char* text;
    std::vector<std::string> calls;
};

TEST(SceneParserTest, BuildsInFileOrder) {
    const std::vector<GrammarCase> cases = {
        {"lone node is the content itself", "camera(mesh(x))", {"mesh x", "camera x", "finish"}},
        {"braced single node makes a group", "camera({mesh(x)})", {"mesh x", "group(x)", "camera group(x)", "finish"}},
        {"group keyword makes a group", "camera(group mesh(x))", {"mesh x", "group(x)", "camera group(x)", "finish"}},
        {"group with a braced list", "cam(group {m(a), m(b)})",
         {"mesh a", "mesh b", "group(a,b)", "camera group(a,b)", "finish"}},
        {"npc builds nothing", "camera(npc(bob, walker))", {"camera null", "finish"}},
        {"npc is skipped in a list", "camera({m(a), npc(b,c), m(d)})",
         {"mesh a", "mesh d", "group(a,d)", "camera group(a,d)", "finish"}},
        {"children before their group", "camera({m(a), tf([(1,0,0),(0,1,0),(0,0,1)], {m(b), m(c)}), m(d)})",
         {"mesh a", "mesh b", "mesh c", "group(b,c)", "mesh d", "group(a,group(b,c),d)",
          "camera group(a,group(b,c),d)", "finish"}},
        {"front mesh", "camera(m front(head))", {"mesh front head", "camera head", "finish"}},
        {"sounds first", "(eat.wav, eating) (bg.ogg; background) cam(m(x))",
         {"sound eat.wav eating", "sound bg.ogg background", "mesh x", "camera x", "finish"}},
        {"names as in the table", "cam({m(2d), m(-), m(a-b_c)})",
         {"mesh 2d", "mesh -", "mesh a-b_c", "group(2d,-,a-b_c)", "camera group(2d,-,a-b_c)", "finish"}},
        {"collision kinds", "cam({gcollision m(g), pcollision m(p), ecollision m(e), acollision m(a), "
                            "dcollision m(d), icollision m(i)})",
         {"mesh g", "collision c0:g", "mesh p", "collision c1:p", "mesh e", "collision c2:e", "mesh a",
          "collision c3:a", "mesh d", "collision c4:d", "mesh i", "collision c5:i",
          "group(c0:g,c1:p,c2:e,c3:a,c4:d,c5:i)", "camera group(c0:g,c1:p,c2:e,c3:a,c4:d,c5:i)", "finish"}},
        {"eatable body with a size", "cam(ecollision mesh(goal)(2.0))",
         {"mesh goal", "collision c2:goal(2)", "camera c2:goal(2)", "finish"}},
        {"eatable with and without value", "cam({eatable(0.5, m(a)), eatable({m(b), m(c)})})",
         {"mesh a", "eatable0.5(a)", "mesh b", "mesh c", "eatable(b,c)",
          "group(eatable0.5(a),eatable(b,c))", "camera group(eatable0.5(a),eatable(b,c))", "finish"}},
        {"actor and skybox after the camera", "cam(m(x)) actor({m(body), m front(head)}) skybox(mesh(sky))",
         {"mesh x", "camera x", "mesh body", "mesh front head", "actor body,head", "mesh sky", "skybox sky",
          "finish"}},
        {"only a camera", "camera(m(x))\n", {"mesh x", "camera x", "finish"}},
        {"comment at end of file", "camera(m(x)) # the end", {"mesh x", "camera x", "finish"}},
        {"camera with matrices", "camera(perspective(60,1.333,0.01,1000), [(1,0,0,0),(0,1,0,0),(0,0,1,0),(0,-2,-10,1)], m(x))",
         {"mesh x", "camera matrices x", "finish"}},
        {"semicolons and colons separate", "camera([[1;0;0]:[0;1;0]:[0;0;1]]; ([1,0,0],[0,1,0],[0,0,1]); m(x))",
         {"mesh x", "camera matrices x", "finish"}},
    };
    for (const GrammarCase& row : cases) {
        SCOPED_TRACE(row.name);
        RecordingSceneBuilder builder;
        Parsed parsed = parseInto(builder, row.text);
        EXPECT_EQ(parsed.result, 0) << parsed.stderrText;
        EXPECT_EQ(parsed.stderrText.find("Syntax error"), std::string::npos);
        EXPECT_EQ(builder.calls, row.calls);
    }
}

TEST(SceneParserTest, ReadsTheExampleLevel) {
    const char* level =
        "# level one\n"
        "(eat.wav, eating)\n"
        "camera(perspective(60, 1.333, 0.01, 1000), [(1,0,0,0),(0,1,0,0),(0,0,1,0),(0,-2,-10,1)], { gcollision "
        "mesh(ground), dlight([10,20,10],[1,1,1,1],to [0,0,0],{(toon,toon),(shadow,shadow)}), "
        "tf([(1,0,0,0),(0,1,0,0),(0,0,1,0),(5,0,0,1)], eatable(0.5, ecollision mesh(apple))) })\n"
        "actor({ m(body), m front(head) })\n"
        "skybox(mesh(sky))\n";
    RecordingSceneBuilder builder;
    Parsed parsed = parseInto(builder, level);
    ASSERT_EQ(parsed.result, 0) << parsed.stderrText;
    const std::vector<std::string> expected = {
        "sound eat.wav eating", "mesh ground", "collision c0:ground", "dlight", "program shadow shadow ",
        "program toon toon ", "mesh apple", "collision c2:apple", "eatable0.5(c2:apple)",
        "group(c0:ground,dlight,eatable0.5(c2:apple))", "camera matrices group(c0:ground,dlight,eatable0.5(c2:apple))",
        "mesh body", "mesh front head", "actor body,head", "mesh sky", "skybox sky", "finish"};
    EXPECT_EQ(builder.calls, expected);
    ASSERT_TRUE(builder.view.has_value());
    EXPECT_EQ((*builder.view)[3], glm::vec4(0.0f, -2.0f, -10.0f, 1.0f));
    auto* eatable = dynamic_cast<vex::testing::LabelledGroup*>(
        dynamic_cast<vex::testing::LabelledGroup*>(builder.kept[0])->getChildren()[2]);
    ASSERT_NE(eatable, nullptr);
    EXPECT_EQ(eatable->localMatrix()[3], glm::vec4(5.0f, 0.0f, 0.0f, 1.0f));
}

TEST(SceneParserTest, PerspectiveIsTheStandardProjection) {
    RecordingSceneBuilder builder;
    ASSERT_EQ(parseInto(builder, "camera(perspective(60, 1.333, 0.01, 1000), (1,0,0), m(x))").result, 1)
        << "a three-number vector is not a matrix";
    RecordingSceneBuilder ok;
    ASSERT_EQ(parseInto(ok, "camera(perspective(60, 1.333, 0.01, 1000), ((1,0,0),(0,1,0),(0,0,1)), m(x))").result, 0);
    glm::mat4 expected = glm::perspective(glm::radians(60.0), 1.333, 0.01, 1000.0);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
            EXPECT_NEAR((*ok.projection)[column][row], expected[column][row], 1e-6);
        }
    EXPECT_FLOAT_EQ((*ok.projection)[1][1], static_cast<float>(1.0 / std::tan(30.0 * 3.14159265358979 / 180.0)));
    EXPECT_EQ((*ok.projection)[2][3], -1.0f);
    EXPECT_EQ((*ok.projection)[3][3], 0.0f);
}

TEST(SceneParserTest, CompletesVectorsAndMatrices) {
    RecordingSceneBuilder builder;
    ASSERT_EQ(parseInto(builder, "camera([[1,2,3],[4,5,6],(7,8,9)], ([1,2,3,4],[5,6,7,8],[9,1,2,3],[4,5,6,7]), m(x))").result, 0);
    const glm::mat4& projection = *builder.projection;
    EXPECT_EQ(projection[0], glm::vec4(1, 2, 3, 1));
    EXPECT_EQ(projection[1], glm::vec4(4, 5, 6, 1));
    EXPECT_EQ(projection[2], glm::vec4(7, 8, 9, 1));
    EXPECT_EQ(projection[3], glm::vec4(0, 0, 0, 1));
    EXPECT_EQ((*builder.view)[3], glm::vec4(4, 5, 6, 7));
}

TEST(SceneParserTest, TransformReplacesTheLocalMatrix) {
    RecordingSceneBuilder builder;
    ASSERT_EQ(parseInto(builder, "camera(tf([(1,0,0,0),(0,1,0,0),(0,0,1,0),(1,2,3)], tf([(2,0,0,0),(0,2,0,0),(0,0,2,0),(9,9,9)], m(x))))").result, 0);
    ASSERT_EQ(builder.kept.size(), 1u);
    glm::mat4 outer = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
    EXPECT_EQ(builder.kept[0]->localMatrix(), outer);

    RecordingSceneBuilder npc;
    EXPECT_EQ(parseInto(npc, "camera({tf([(1,0,0),(0,1,0),(0,0,1)], npc(a,b))})").result, 0);
    EXPECT_EQ(npc.calls, (std::vector<std::string>{"group()", "camera group()", "finish"}));
}

TEST(SceneParserTest, LightForms) {
    RecordingSceneBuilder builder;
    ASSERT_EQ(parseInto(builder, "camera({"
                                 "dlight([1,2,3],[0.5,0.5,0.5,1],[0,0,-1],(toon,toon)),"
                                 "dirlight((1,2,3),(1,1,1),to (0,0,0),{(a,b),(c,d,e),(f,g)}),"
                                 "pointlight([4,5,6],[1,0,0,1],(p,q,r))})")
                  .result,
              0);
    ASSERT_EQ(builder.lights.size(), 3u);
    const LightDecl& direction = builder.lights[0];
    EXPECT_FALSE(direction.point);
    EXPECT_EQ(direction.position, glm::vec4(1, 2, 3, 1));
    EXPECT_EQ(direction.colour, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(direction.aim, LightDecl::Aim::Direction);
    EXPECT_EQ(direction.aimVector, glm::vec4(0, 0, -1, 1));
    const LightDecl& target = builder.lights[1];
    EXPECT_EQ(target.aim, LightDecl::Aim::Target);
    EXPECT_EQ(target.colour, glm::vec4(1, 1, 1, 1)) << "three-number colour gets alpha 1";
    const LightDecl& point = builder.lights[2];
    EXPECT_TRUE(point.point);
    EXPECT_EQ(point.aim, LightDecl::Aim::None);
    const std::vector<std::string> expected = {
        "dlight", "program toon toon ", "dlight", "program f g ", "program c d e", "program a b ",
        "plight", "program p q r", "group(dlight,dlight,plight)", "camera group(dlight,dlight,plight)", "finish"};
    EXPECT_EQ(builder.calls, expected);
}

struct ErrorCase {
    const char* name;
    const char* text;
};

TEST(SceneParserTest, SyntaxErrorsStopAtOnce) {
    const std::vector<ErrorCase> cases = {
        {"empty file", ""},
        {"no camera", "(eat.wav, eating)"},
        {"leading dot number", "camera({dlight([.5,1,1],[1,1,1],[0,0,1],(a,b))})"},
        {"exponent", "camera({dlight([1.5e3,1,1],[1,1,1],[0,0,1],(a,b))})"},
        {"dash runs into a name", "camera({dlight([1-2,3],[1,1,1],[0,0,1],(a,b))})"},
        {"empty brace list", "camera({})"},
        {"empty shader list", "camera(dlight([1,1,1],[1,1,1],[0,0,1],{}))"},
        {"skybox without actor", "camera(m(x)) skybox(m(sky))"},
        {"sound after camera", "camera(m(x)) (eat.wav, eating)"},
        {"two cameras", "camera(m(x)) camera(m(y))"},
        {"keyword as a name", "camera(m(t))"},
        {"mismatched closers", "camera(tf([(1,0,0),(0,1,0),(0,0,1)), m(x)))"},
        {"vector closes with the other bracket", "camera(dlight([1,1,1),[1,1,1],[0,0,1],(a,b)))"},
        {"two-number vector", "camera(dlight([1,1],[1,1,1],[0,0,1],(a,b)))"},
        {"five-number vector", "camera(dlight([1,1,1,1,1],[1,1,1],[0,0,1],(a,b)))"},
        {"size on a ground collision", "camera(gcollision m(g)(2.0))"},
        {"group without a list", "camera(group)"},
        {"missing closing parenthesis", "camera(m(x)"},
        {"trailing separator", "camera({m(x),})"},
        {"perspective needs four numbers", "camera(perspective(60,1,0.1), ((1,0,0),(0,1,0),(0,0,1)), m(x))"},
        {"one-name shader spec", "camera(dlight([1,1,1],[1,1,1],[0,0,1],(a)))"},
        {"actor without nodes", "camera(m(x)) actor()"},
    };
    for (const ErrorCase& row : cases) {
        SCOPED_TRACE(row.name);
        RecordingSceneBuilder builder;
        Parsed parsed = parseInto(builder, row.text);
        EXPECT_EQ(parsed.result, 1);
        EXPECT_EQ(parsed.stderrText.rfind("Syntax error\n", 0), 0u) << parsed.stderrText;
        EXPECT_EQ(parsed.stderrText.find("Syntax error", 1), std::string::npos) << "reported once";
        EXPECT_TRUE(builder.calls.empty() || builder.calls.back() != "finish");
    }
}

TEST(SceneParserTest, ErrorNamesTheFileAndLine) {
    RecordingSceneBuilder builder;
    Parsed parsed = parseInto(builder, "camera(\n  m(x)\n  ]");
    EXPECT_EQ(parsed.stderrText, "Syntax error\n[ERROR]     test.scene:3: unexpected ']'\n");
}

TEST(SceneParserTest, WhatWasBuiltBeforeAnErrorStaysAndLooseNodesAreFreed) {
    RecordingSceneBuilder builder;
    int liveBefore = LabelledNode::live();
    Parsed parsed = parseInto(builder, "camera(m(x)) actor({m(a), tf([(1,0,0),(0,1,0),(0,0,1)], {m(b), m(c)}) ]");
    EXPECT_EQ(parsed.result, 1);
    EXPECT_EQ(builder.calls, (std::vector<std::string>{"mesh x", "camera x", "mesh a", "mesh b", "mesh c", "group(b,c)"}));
    EXPECT_EQ(LabelledNode::live() - liveBefore, 1) << "only the camera's content is still held";
}

TEST(SceneParserTest, NestingIsBounded) {
    auto nested = [](int depth) {
        std::string text = "camera(";
        for (int i = 0; i < depth; ++i) text += "tf([(1,0,0),(0,1,0),(0,0,1)],";
        text += "m(x)";
        for (int i = 0; i < depth; ++i) text += ")";
        return text + ")";
    };
    RecordingSceneBuilder shallow;
    EXPECT_EQ(parseInto(shallow, nested(SceneParser::kMaxNesting - 2)).result, 0);
    RecordingSceneBuilder limit;
    EXPECT_EQ(parseInto(limit, nested(SceneParser::kMaxNesting - 1)).result, 0) << "the node itself is a level";
    RecordingSceneBuilder deep;
    Parsed parsed = parseInto(deep, nested(100000));
    EXPECT_EQ(parsed.result, 1);
    EXPECT_EQ(parsed.stderrText, "Syntax error\n[ERROR]     test.scene:1: nodes nested deeper than the limit of 256 levels\n");

    std::string lists = "camera(";
    for (int i = 0; i < 100000; ++i) lists += "eatable({";
    RecordingSceneBuilder deepLists;
    parsed = parseInto(deepLists, lists);
    EXPECT_EQ(parsed.result, 1);
    EXPECT_EQ(parsed.stderrText, "Syntax error\n[ERROR]     test.scene:1: nodes nested deeper than the limit of 256 levels\n");
}

} // namespace
