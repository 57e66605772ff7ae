// The test context itself: a 3.3 compatibility context with the frame-buffer entry points loaded.
#include "scenegraph/SGFBO.h"
#include "support/GLTestContext.h"

#include <GL/glew.h>

class GLContextGLTest : public vex::testing::GLTest {};

TEST_F(GLContextGLTest, HasCompatibilityContextAndEntryPoints) {
    EXPECT_TRUE(glewIsSupported("GL_VERSION_3_3"));
    auto& fbo = vex::scenegraph::SGFBO::instance();
    EXPECT_NE(fbo.generateMipmap, nullptr);
    EXPECT_NE(fbo.deleteFramebuffers, nullptr);
}
