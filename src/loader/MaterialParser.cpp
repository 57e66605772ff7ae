#include "loader/MaterialParser.h"

#include "loader/MaterialLoader.h"
#include "scenegraph/SGMaterial.h"
#include "scenegraph/ShaderLoader.h"
#include "scenegraph/TextureLoader.h"

#include <glm/vec3.hpp>

#include <iostream>

namespace vex::loader {

using scenegraph::SGMaterial;

SGMaterial* MaterialParser::defaultNewMaterial(const std::string& name) {
    return MaterialLoader::instance().newMaterial(name);
}

unsigned MaterialParser::defaultLoadTexture2D(bool sourceHasAlpha, bool storeAlpha, const std::string& base,
                                              const std::string& extension) {
    return TextureLoader::instance().loadTexture2D(sourceHasAlpha, storeAlpha, base, extension);
}

void MaterialParser::defaultSetShader(SGMaterial& material, const std::string& vertex, const std::string& fragment,
                                      const std::string& geometry) {
    material.setShader(ShaderLoader::instance().getProgram(vertex, fragment, geometry));
}

MaterialParser::MaterialParser(std::string_view text) : MaterialParser(text, Services{}) {}

MaterialParser::MaterialParser(std::string_view text, Services parserServices)
    : lexer(text), services(std::move(parserServices)) {}

bool MaterialParser::parse() {
    advance();
    // A library holds at least one statement.
    do {
        if (!statement()) {
            std::cerr << "Syntax error" << std::endl;
            return false;
        }
    } while (token != MaterialToken::End);
    return true;
}

bool MaterialParser::accept(MaterialToken expected) {
    if (token != expected) return false;
    advance();
    return true;
}

bool MaterialParser::string(std::string& value) {
    if (token != MaterialToken::String) return false;
    value = lexer.text();
    advance();
    return true;
}

bool MaterialParser::number(float& value) {
    if (token != MaterialToken::Integer && token != MaterialToken::Float) return false;
    value = static_cast<float>(lexer.real());
    advance();
    return true;
}

bool MaterialParser::colour(float* rgb) { return number(rgb[0]) && number(rgb[1]) && number(rgb[2]); }

// [ALPHA [ALPHA]] STRING "." STRING; target null: read, nothing loaded.
bool MaterialParser::texture(unsigned* target) {
    int alphas = 0;
    while (alphas < 2 && accept(MaterialToken::Alpha)) ++alphas;
    std::string base, extension;
    if (!string(base) || !accept(MaterialToken::Dot) || !string(extension)) return false;
    if (target && current) *target = services.loadTexture2D(alphas >= 1, alphas == 2, base, extension);
    return true;
}

// "(" name ["," name ["," name]] ")": vertex, fragment (default: the vertex name), geometry.
bool MaterialParser::shader() {
    std::string names[3];
    if (!accept(MaterialToken::LParen) || !string(names[0])) return false;
    int count = 1;
    while (count < 3 && accept(MaterialToken::Comma)) {
        if (!string(names[count])) return false;
        ++count;
    }
    if (!accept(MaterialToken::RParen)) return false;
    if (count == 1) names[1] = names[0];
    if (current) services.setShader(*current, names[0], names[1], names[2]);
    return true;
}

bool MaterialParser::statement() {
    SGMaterial ignored;
    SGMaterial& material = current ? *current : ignored;
    const MaterialToken keyword = token;
    advance();
    switch (keyword) {
    case MaterialToken::Newmtl: {
        std::string name;
        if (!string(name)) return false;
        current = services.newMaterial(name);
        return true;
    }
    case MaterialToken::Ka:
    case MaterialToken::Kd:
    case MaterialToken::Ks:
    case MaterialToken::Tf: {
        float rgb[3];
        if (!colour(rgb)) return false;
        glm::vec3& target = keyword == MaterialToken::Ka   ? material.ka
                            : keyword == MaterialToken::Kd ? material.kd
                            : keyword == MaterialToken::Ks ? material.ks
                                                           : material.tf;
        target = glm::vec3(rgb[0], rgb[1], rgb[2]);
        return true;
    }
    case MaterialToken::Illum:
        if (token != MaterialToken::Integer) return false;
        material.illum = static_cast<int>(lexer.integer());
        advance();
        return true;
    case MaterialToken::D:
        accept(MaterialToken::Halo);
        return number(material.d);
    case MaterialToken::Ns: return number(material.ns);
    case MaterialToken::Ni: return number(material.ni);
    case MaterialToken::Sharpness: return number(material.sharpness);
    case MaterialToken::MapKd: return texture(&material.kdMap);
    case MaterialToken::MapKa: return texture(&material.kaMap);
    case MaterialToken::MapKs: return texture(&material.ksMap);
    case MaterialToken::MapBump: return texture(&material.bumpMap);
    case MaterialToken::MapD: return texture(nullptr);
    case MaterialToken::Shader: return shader();
    default: return false;
    }
}

} // namespace vex::loader
