// Reader of MTL material libraries, with the game's own "shader" statement and "alpha" texture option:
// every "newmtl" creates a material, the statements after it fill it in.
// Reads from memory; "Syntax error" ends the parse, with the statements before it applied.
#pragma once

#include "loader/MaterialLexer.h"

#include <functional>
#include <string>
#include <string_view>

namespace vex::scenegraph {
class SGMaterial;
}

namespace vex::loader {

class MaterialParser {
public:
    // What the statements ask of the rest of the game; the defaults are the texture and shader loaders.
    struct Services {
        // "newmtl": a new material with the defaults, registered under the name (replacing an earlier one).
        std::function<scenegraph::SGMaterial*(const std::string& name)> newMaterial = defaultNewMaterial;
        // "map_...": the texture "./images/<base>.<extension>".
        std::function<unsigned(bool sourceHasAlpha, bool storeAlpha, const std::string& base, const std::string& extension)>
            loadTexture2D = defaultLoadTexture2D;
        // "shader": the material takes the program of these sources (an empty geometry name: none).
        std::function<void(scenegraph::SGMaterial& material, const std::string& vertex, const std::string& fragment,
                           const std::string& geometry)>
            setShader = defaultSetShader;
    };

    explicit MaterialParser(std::string_view text);
    MaterialParser(std::string_view text, Services services);

    // True when the library was read to its end; false after "Syntax error".
    bool parse();

private:
    static scenegraph::SGMaterial* defaultNewMaterial(const std::string& name);
    static unsigned defaultLoadTexture2D(bool sourceHasAlpha, bool storeAlpha, const std::string& base,
                                         const std::string& extension);
    static void defaultSetShader(scenegraph::SGMaterial& material, const std::string& vertex,
                                 const std::string& fragment, const std::string& geometry);

    void advance() { token = lexer.next(); }
    bool accept(MaterialToken expected);
    bool string(std::string& value);
    bool number(float& value);
    bool colour(float* rgb);
    bool texture(unsigned* target);
    bool shader();
    bool statement();

    MaterialLexer lexer;
    MaterialToken token = MaterialToken::End;
    Services services;
    // The material of the latest "newmtl"; statements before the first one are read and ignored.
    scenegraph::SGMaterial* current = nullptr;
};

} // namespace vex::loader
