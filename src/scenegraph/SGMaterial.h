// One material of an MTL library: colours, values, textures, the shader program and the locations of
// its uniforms. The material loader creates and owns materials; sub-models bind them in the colour pass.
// Making and filling one needs no GL (the material builder does so without a window): the constructor
// stays inline; setShader and bind are the GL work.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace vex::scenegraph {

class SGMaterial {
public:
    SGMaterial() = default;

    // Takes the program and looks up every uniform the material feeds ("KdMap", else "textureMap", ...);
    // loads the "cartoon" ramp when the program samples "CartoonMap", reads its bands when the program
    // takes "bandLimits" or "bandLevels", and has the sky painted into its cube map (BakedSky) when it
    // samples "SkyMap". Needs the GL context.
    void setShader(unsigned program);
    // Makes the program current with the camera and light uniforms, binds the textures (units 0-4, the
    // sky's cube map on 5, the shadow map on 9) and uploads the shadow bias matrix, colours and values.
    void bind();

    int kdMapLocation = -1;
    int kaMapLocation = -1;
    int ksMapLocation = -1;
    int bumpMapLocation = -1;
    int shadowMapLocation = -1;
    int kdLocation = -1;
    int kaLocation = -1;
    int ksLocation = -1;
    int tfLocation = -1;
    int shadowMatrixLocation = -1;
    int dLocation = -1;
    int nsLocation = -1;
    int niLocation = -1;
    int sharpnessLocation = -1;
    unsigned cartoonMap = 0;
    int cartoonMapLocation = -1;
    unsigned skyMap = 0;
    int skyMapLocation = -1;
    unsigned kdMap = 0, kaMap = 0, ksMap = 0, bumpMap = 0;
    unsigned program = 0;
    glm::vec3 kd{1.0f}, ka{1.0f}, ks{1.0f}, tf{1.0f};
    int illum = 0;
    float d = 0.0f;
    float ns = 0.0f, ni = 0.0f, sharpness = 0.0f;
    int modelLocation = -1;
    int normalMatrixLocation = -1;
    // "edible": the strength of the cue on a meal the creature can eat now (hud::MealCue), 0 elsewhere.
    int edibleLocation = -1;
    // "highlightCosine": the cosine from which pow(cos, Ns) reaches one half, worked out once a bind rather
    // than for every pixel; above 1 when the material has no shininess.
    int highlightCosineLocation = -1;
    // "bandLimits" and "bandLevels": the bands of the "cartoon" ramp (ToonBands), which the toon programs
    // step through with arithmetic instead of sampling the ramp for every pixel.
    int bandLimitsLocation = -1;
    int bandLevelsLocation = -1;
    glm::vec3 bandLimits{2.0f};
    glm::vec4 bandLevels{1.0f};
};

} // namespace vex::scenegraph
