// Any bytes as an MTL library, read into a sink that checks what the reader hands on: nothing before
// the first "newmtl" (the material builder writes into the current material unchecked), and every
// texture and shader with a name.
#include "loader/MaterialParser.h"
#include "loader/MaterialSink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

class CheckingMaterialSink : public vex::loader::MaterialSink {
public:
    void newMaterial(const std::string& name) override {
        if (name.empty()) __builtin_trap();
        inMaterial = true;
    }
    void colour(Colour, const glm::vec3&) override { statement(); }
    void value(Value, float) override { statement(); }
    void illum(int) override { statement(); }
    void map(Map, bool sourceHasAlpha, bool storeAlpha, const std::string& base, const std::string& extension) override {
        statement();
        if (base.empty() || extension.empty() || (storeAlpha && !sourceHasAlpha)) __builtin_trap();
    }
    void shader(const std::string& vertex, const std::string& fragment, const std::string&) override {
        statement();
        if (vertex.empty() || fragment.empty()) __builtin_trap();
    }

private:
    void statement() const {
        if (!inMaterial) __builtin_trap();
    }
    bool inMaterial = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckingMaterialSink sink;
    vex::loader::MaterialParser(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.mtl", sink).parse();
    return 0;
}
