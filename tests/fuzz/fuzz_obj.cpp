// Any bytes as an OBJ model, read into a sink that checks what the reader hands on: every corner of a
// triangle names a vertex, texture vertex and normal that was read before it (or none), since the
// model builder indexes its lists with them unchecked. A byte no token accepts ends the scan instead
// of the process, so only real faults (crashes, leaks, hangs, undefined behaviour) stop the fuzzer.
#include "loader/ObjParser.h"
#include "loader/ObjSink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

class CheckingObjSink : public vex::loader::ObjSink {
public:
    void vertex(const glm::vec3&) override { ++vertices; }
    void textureVertex(const glm::vec2&) override { ++textureVertices; }
    void normal(const glm::vec3&) override { ++normals; }
    void triangle(const vex::loader::FaceCorner& a, const vex::loader::FaceCorner& b,
                  const vex::loader::FaceCorner& c) override {
        for (const auto& corner : {a, b, c}) {
            if (corner.vertex < 1 || corner.vertex > vertices) __builtin_trap();
            if (corner.textureVertex < 0 || corner.textureVertex > textureVertices) __builtin_trap();
            if (corner.normal < 0 || corner.normal > normals) __builtin_trap();
        }
    }
    void materialLibrary(const std::string& name) override {
        if (name.empty()) __builtin_trap();
    }
    void useMaterial(const std::string& name) override {
        if (name.empty()) __builtin_trap();
    }
    void group() override {}
    void unmatchedByte(unsigned char) override {}

private:
    long vertices = 0, textureVertices = 0, normals = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckingObjSink sink;
    vex::loader::ObjParser(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.obj", sink).parse();
    return 0;
}
