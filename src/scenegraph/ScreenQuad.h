// The full-window quad that the screen passes (toon, menu, texts) draw: four corners from (-1, -1) to
// (1, 1) as one triangle fan, their positions in the first 32 bytes of the array buffer and their texture
// coordinates after them. Every bind goes through the binding cache.
#pragma once

#include <cstddef>

namespace vex::scenegraph {

class ScreenQuad {
public:
    // Where the texture coordinates start in the array buffer.
    static constexpr std::size_t kTextureOffset = 32;

    // Creates and fills both buffers and leaves them bound.
    void init();
    // Deletes both buffers (unbinding them first); nothing when init has not run.
    void release();
    void bind() const;
    // Draws the bound quad with the given attribute locations (negative: absent).
    void draw(int vertexLocation, int textureVertexLocation) const;
    // Only the fan, for a caller that has enabled the attributes (the texts, a glyph at a time).
    void drawElements() const;

    // Positions from the start of the bound array buffer, texture coordinates from textureOffset bytes,
    // two floats a corner each.
    static void enableAttributes(int vertexLocation, int textureVertexLocation, std::size_t textureOffset);
    static void disableAttributes(int vertexLocation, int textureVertexLocation);
    // Makes a program current through the cache, then binds the camera's matrices and the lights to it
    // (a program 0 only unbinds).
    static void selectProgram(unsigned int program);

    unsigned int vertexBuffer() const { return vertices; }
    unsigned int indexBuffer() const { return indices; }

private:
    unsigned int vertices = 0, indices = 0;
};

} // namespace vex::scenegraph
