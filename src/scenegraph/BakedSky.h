// The sky's picture in a cube map. The sky's colour depends on the direction alone (the dome only travels
// with the creature), so the "skyPicture" program paints it once, at load, and the dome's program looks it
// up ("SkyMap") instead of working out the noise of the clouds for every pixel of every frame.
#pragma once

#include "base/Singleton.h"

namespace vex::scenegraph {

class BakedSky : public Singleton<BakedSky> {
public:
    // Texels a side of each face for a window windowHeight pixels high, seen through the level camera's
    // 60 degree field of view: at least as many texels per radian at a face's centre (the sparsest place
    // of a cube map) as the window has pixels per radian at the centre of the view, up to 1536 (54 MiB).
    static int faceSizeFor(int windowHeight);

    // The cube map, painted on the first call at the face size for windowHeight (needs the GL context and
    // "./shader/skyPicture.*"). Later calls give the same map: the window keeps its size.
    unsigned cubeMap(int windowHeight);
    // Deletes the cube map; a later cubeMap paints it again.
    void release();

    int faceSize() const { return side; }

private:
    friend class Singleton<BakedSky>;
    BakedSky() = default;

    void paint(int size);

    unsigned texture = 0;
    int side = 0;
};

} // namespace vex::scenegraph
