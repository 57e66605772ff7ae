// The test context itself: a 3.3 compatibility context whose GLEW has the renderer's entry points, and the
// renderer's check of them.
#include "scenegraph/SGFBO.h"
#include "support/GLTestContext.h"

#include <GL/glew.h>

class GLContextGLTest : public vex::testing::GLTest {};

TEST_F(GLContextGLTest, HasCompatibilityContextAndEntryPoints) {
    EXPECT_TRUE(glewIsSupported("GL_VERSION_3_3"));
    vex::scenegraph::SGFBO::instance().loadEntryPoints(); // returns: GLEW has them all
    EXPECT_NE(glGenerateMipmap, nullptr);
    EXPECT_NE(glDeleteFramebuffers, nullptr);
}

// A driver whose GLEW lacks one of the renderer's entry points ends the game at start-up, naming it,
// instead of crashing at the first frame.
TEST_F(GLContextGLTest, MissingEntryPointEndsTheGame) {
    EXPECT_EXIT(
        {
            __glewBlitFramebuffer = nullptr;
            vex::scenegraph::SGFBO::instance().loadEntryPoints();
        },
        testing::ExitedWithCode(14), "\\[EMERGENCY\\] OpenGL entry point glBlitFramebuffer missing\n");
}
