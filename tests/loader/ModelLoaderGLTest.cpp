// The model and material loaders on real files in a scratch directory: caching by path, missing
// files, the exit codes of material switches, the release logs. The loaders own the models' buffers and
// the materials' textures and programs, so they live with the GL tests, though these cases open no window.
#include "loader/MaterialLoader.h"
#include "loader/ModelLoader.h"
#include "scenegraph/SGMaterial.h"
#include "scenegraph/SGModel.h"
#include "scenegraph/SGSubModel.h"
#include "scenegraph/SubModelGeometry.h"
#include "support/ExactMessage.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using vex::loader::MaterialLoader;
using vex::loader::ModelLoader;
using vex::testing::ScopedWorkDir;

namespace {

TEST(ModelLoaderGLTest, LoadsEachPathOnceAndSharesTheModel) {
    ScopedWorkDir dir;
    dir.write("models/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    testing::internal::CaptureStderr();
    auto* first = ModelLoader::instance().load("tri");
    dir.write("models/tri.obj", "v 5 5 5\n");
    auto* second = ModelLoader::instance().load("tri");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[INFO]      Create model\n");
    EXPECT_EQ(first, second);
    ASSERT_EQ(first->subModels().size(), 1u);
    EXPECT_EQ(first->subModels()[0]->geometry.vertices.size(), 3u);
    EXPECT_EQ(first->subModels()[0]->geometry.corners.size(), 3u);
}

// Never silent: a model without faces leaves a hole in the level that its line explains.
TEST(ModelLoaderGLTest, FileThatCannotBeReadIsNamedOnceAndGivesAModelWithoutParts) {
    ScopedWorkDir dir;
    std::filesystem::create_directories(dir.path() / "models/folder.obj");
    dir.write("models/empty.obj", "");
    struct Row {
        const char* name;
        const char* log;
    } rows[] = {
        {"nothing", "[INFO]      Create model\n[ERROR]     Cannot open model file ./models/nothing.obj\n"},
        {"folder", "[INFO]      Create model\n[ERROR]     ./models/folder.obj is a folder, not a regular file: not read\n"
                   "[ERROR]     Cannot open model file ./models/folder.obj\n"},
        {"empty",
         "[INFO]      Create model\n[ERROR]     Model file ./models/empty.obj has no faces: its meshes draw nothing\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testing::internal::CaptureStderr();
        auto* model = ModelLoader::instance().load(row.name);
        ModelLoader::instance().load(row.name);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.log) << "one line, however many meshes use it";
        EXPECT_TRUE(model->subModels().empty());
    }
}

// A file cut short, inside a line or so that face lines yield no triangles, is named; what it holds is used.
TEST(ModelLoaderGLTest, ModelNotReadWholeIsNamedAndMarked) {
    ScopedWorkDir dir;
    dir.write("models/whole.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3 4\n");
    dir.write("models/cut.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 3");
    dir.write("models/lost.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 9\n");
    const struct {
        const char* name;
        bool whole;
        std::string log;
    } rows[] = {
        {"whole", true, ""},
        {"cut", false, "[ERROR]     Model file ./models/cut.obj was not read whole: 2 triangles from 2 face lines, and it "
                       "ends inside a line\n"},
        {"lost", false, "[ERROR]     ./models/lost.obj:5: face with an index out of range dropped\n"
                        "[ERROR]     Model file ./models/lost.obj was not read whole: 1 triangles from 2 face lines\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing::internal::CaptureStderr();
        auto* model = ModelLoader::instance().load(row.name);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "[INFO]      Create model\n" + row.log);
        EXPECT_EQ(model->geometry.readWhole, row.whole);
        EXPECT_EQ(model->geometry.source, std::string("./models/") + row.name + ".obj");
    }
}

TEST(ModelLoaderGLTest, SyntaxErrorKeepsTheModelAsFarAsItWasBuilt) {
    ScopedWorkDir dir;
    dir.write("models/broken.obj", "v 1 2 3\nv 4 5\nv 7 8 9\n");
    testing::internal::CaptureStderr();
    auto* model = ModelLoader::instance().load("broken");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[INFO]      Create model\nSyntax error\n[ERROR]     ./models/broken.obj:3: unexpected 'v'\n"
              "[ERROR]     Model file ./models/broken.obj has no faces: its meshes draw nothing\n");
    EXPECT_EQ(ModelLoader::instance().load("broken"), model);
    ASSERT_EQ(model->subModels().size(), 1u);
    EXPECT_EQ(model->subModels()[0]->geometry.vertices.size(), 1u);
}

TEST(ModelLoaderGLTest, MaterialSwitchesThatCannotBeAppliedEndTheGame) {
    ScopedWorkDir dir;
    dir.write("models/plain.mtl", "newmtl plain\nKd 1 0 0\n");
    dir.write("models/noshader.obj", "mtllib plain.mtl\nv 0 0 0\nusemtl plain\n");
    dir.write("models/unknown.obj", "mtllib plain.mtl\nv 0 0 0\nusemtl velvet\n");
    dir.write("models/comment.obj", "v 0 0 0\n# no line end");
    EXPECT_EXIT(ModelLoader::instance().load("noshader"), testing::ExitedWithCode(13),
                vex::testing::exactMessage("[INFO]      Create model\n[ERROR]     You forgot to specify a shader!\n"));
    EXPECT_EXIT(ModelLoader::instance().load("unknown"), testing::ExitedWithCode(13),
                vex::testing::exactMessage("[INFO]      Create model\n[ERROR]     usemtl names the unknown material 'velvet'\n"));
    EXPECT_EXIT(ModelLoader::instance().load("comment"), testing::ExitedWithCode(1),
                vex::testing::exactMessage("[INFO]      Create model\n"
                                           "[ERROR]     ./models/comment.obj:2: unmatched character '#'\n"
                                           "ERROR  unmatched '#'.\n"));
}

TEST(ModelLoaderGLTest, DeleteModelsCleansUpAndDeletesInPathOrder) {
    ScopedWorkDir dir;
    dir.write("models/b.obj", "v 0 0 0\n");
    ModelLoader::instance().load("nothing");
    ModelLoader::instance().load("b");
    testing::internal::CaptureStderr();
    ModelLoader::instance().deleteModels();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[INFO]      Model cleanup\n[INFO]      SubModel cleanup\n[INFO]      Cleanup 1\n"
              "[INFO]      Delete model\n[INFO]      SubModel cleanup\n[INFO]      Delete model\n"
              "[INFO]      Model cleanup\n[INFO]      Cleanup 2\n[INFO]      Delete model\n");
}

TEST(MaterialLoaderGLTest, ReadsEachLibraryOnceAndKeepsTheLaterDefinition) {
    ScopedWorkDir dir;
    dir.write("models/one.mtl", "newmtl shared\nKd 1 0 0\nnewmtl first\n");
    dir.write("models/two.mtl", "newmtl shared\nKd 0 0 1\n");
    auto& loader = MaterialLoader::instance();
    loader.load("one");
    auto* fromOne = loader.getMaterial("shared");
    dir.write("models/one.mtl", "newmtl shared\nKd 0 1 0\n");
    loader.load("one");
    EXPECT_EQ(loader.getMaterial("shared"), fromOne);
    EXPECT_EQ(fromOne->kd, glm::vec3(1, 0, 0));
    loader.load("two");
    ASSERT_NE(loader.getMaterial("shared"), nullptr);
    EXPECT_EQ(loader.getMaterial("shared")->kd, glm::vec3(0, 0, 1));
    EXPECT_NE(loader.getMaterial("first"), nullptr);
    EXPECT_EQ(loader.getMaterial("second"), nullptr);
}

TEST(MaterialLoaderGLTest, MissingLibraryIsOneSyntaxErrorAndCountsAsRead) {
    ScopedWorkDir dir;
    testing::internal::CaptureStderr();
    MaterialLoader::instance().load("absent");
    MaterialLoader::instance().load("absent");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Syntax error\n[ERROR]     ./models/absent.mtl:1: unexpected end of file\n");
}

TEST(MaterialLoaderGLTest, ProgramsInNameOrderAndReleaseLog) {
    auto& loader = MaterialLoader::instance();
    loader.newMaterial("zinc")->program = 7;
    loader.newMaterial("amber")->program = 3;
    loader.newMaterial("moss");
    loader.newMaterial("moss")->program = 3;
    std::vector<unsigned> programs{99};
    loader.collectPrograms(programs);
    EXPECT_EQ(programs, (std::vector<unsigned>{99, 3, 3, 7}));
    testing::internal::CaptureStderr();
    loader.deleteMaterials();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[INFO]      Delete material\n[INFO]      Delete material\n[INFO]      Delete material\n");
}

} // namespace
