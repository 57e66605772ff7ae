// Streams the world to a listener on a loopback port: one text line per actor after every step.
// Connecting never blocks; when nothing listens, nothing happens.
#pragma once

#include "nx/NxPhysicsSDK.h"

namespace vex::nx {

class BtScene;

class BtRemoteDebugger : public NxRemoteDebugger {
public:
    ~BtRemoteDebugger() override;
    void connect(const char* host, unsigned int port, NxU32 eventMask) override;
    void disconnect() override;
    bool isConnected() override;
    // One line per actor: name (or "actor" and its index), its first shape's group, position.
    void sendFrame(BtScene& scene);

private:
    int socket = -1;
    bool established = false;
};

} // namespace vex::nx
