#include "loader/MaterialParser.h"

namespace vex::loader {

using Colour = MaterialSink::Colour;
using Map = MaterialSink::Map;
using Value = MaterialSink::Value;

namespace {

bool startsStatement(MaterialToken token) {
    switch (token) {
    case MaterialToken::Newmtl:
    case MaterialToken::Ka:
    case MaterialToken::Kd:
    case MaterialToken::Ks:
    case MaterialToken::Tf:
    case MaterialToken::Illum:
    case MaterialToken::D:
    case MaterialToken::Ns:
    case MaterialToken::Ni:
    case MaterialToken::Sharpness:
    case MaterialToken::MapKd:
    case MaterialToken::MapKa:
    case MaterialToken::MapKs:
    case MaterialToken::MapBump:
    case MaterialToken::MapD:
    case MaterialToken::Shader: return true;
    default: return false;
    }
}

} // namespace

MaterialParser::MaterialParser(std::string_view text, std::string sourceName, MaterialSink& target)
    : lexer(text, sourceName), source(std::move(sourceName)), sink(target) {}

ParseResult MaterialParser::parse() {
    advance();
    // A library holds at least one statement.
    do {
        if (!statement()) {
            const std::string found = token == MaterialToken::End ? "end of file" : "'" + std::string(lexer.text()) + "'";
            return syntaxError(source, lexer.lineOf(lexer.text()), "unexpected " + found);
        }
    } while (token != MaterialToken::End);
    return kParsed;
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

bool MaterialParser::colour(Colour which) {
    float rgb[3];
    if (!number(rgb[0]) || !number(rgb[1]) || !number(rgb[2])) return false;
    if (inMaterial) sink.colour(which, {rgb[0], rgb[1], rgb[2]});
    return true;
}

bool MaterialParser::value(Value which) {
    float read = 0.0f;
    if (!number(read)) return false;
    if (inMaterial) sink.value(which, read);
    return true;
}

// [ALPHA [ALPHA]] STRING "." STRING; without a map ("map_d"): read, nothing handed on.
bool MaterialParser::texture(std::optional<Map> which) {
    int alphas = 0;
    while (alphas < 2 && accept(MaterialToken::Alpha)) ++alphas;
    std::string base, extension;
    if (!string(base) || !accept(MaterialToken::Dot) || !string(extension)) return false;
    if (which && inMaterial) sink.map(*which, alphas >= 1, alphas == 2, base, extension);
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
    if (inMaterial) sink.shader(names[0], names[1], names[2]);
    return true;
}

bool MaterialParser::statement() {
    const MaterialToken keyword = token;
    if (!startsStatement(keyword)) return false; // it stays the current token, for the report
    advance();
    switch (keyword) {
    case MaterialToken::Newmtl: {
        std::string name;
        if (!string(name)) return false;
        sink.newMaterial(name);
        inMaterial = true;
        return true;
    }
    case MaterialToken::Ka: return colour(Colour::Ambient);
    case MaterialToken::Kd: return colour(Colour::Diffuse);
    case MaterialToken::Ks: return colour(Colour::Specular);
    case MaterialToken::Tf: return colour(Colour::Transmission);
    case MaterialToken::Illum:
        if (token != MaterialToken::Integer) return false;
        if (inMaterial) sink.illum(static_cast<int>(lexer.integer()));
        advance();
        return true;
    case MaterialToken::D:
        accept(MaterialToken::Halo);
        return value(Value::Dissolve);
    case MaterialToken::Ns: return value(Value::Shininess);
    case MaterialToken::Ni: return value(Value::Refraction);
    case MaterialToken::Sharpness: return value(Value::Sharpness);
    case MaterialToken::MapKd: return texture(Map::Diffuse);
    case MaterialToken::MapKa: return texture(Map::Ambient);
    case MaterialToken::MapKs: return texture(Map::Specular);
    case MaterialToken::MapBump: return texture(Map::Bump);
    case MaterialToken::MapD: return texture(std::nullopt);
    case MaterialToken::Shader: return shader();
    default: return false;
    }
}

} // namespace vex::loader
