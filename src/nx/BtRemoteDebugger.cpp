#include "nx/BtRemoteDebugger.h"

#include "nx/BtScene.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace vex::nx {

BtRemoteDebugger::~BtRemoteDebugger() { disconnect(); }

void BtRemoteDebugger::connect(const char* host, unsigned int port, NxU32) {
    disconnect();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    // Only the local machine: "localhost" or a loopback address, so no name lookup can stall the game.
    const char* numeric = (host == nullptr || std::strcmp(host, "localhost") == 0) ? "127.0.0.1" : host;
    if (inet_pton(AF_INET, numeric, &address.sin_addr) != 1 || (ntohl(address.sin_addr.s_addr) >> 24) != 127) return;
    socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) return;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        established = true;
    } else if (errno != EINPROGRESS) {
        disconnect();
    }
}

void BtRemoteDebugger::disconnect() {
    if (socket >= 0) ::close(socket);
    socket = -1;
    established = false;
}

bool BtRemoteDebugger::isConnected() {
    if (socket < 0) return false;
    if (established) return true;
    // Still connecting: look without waiting.
    pollfd descriptor{socket, POLLOUT, 0};
    if (poll(&descriptor, 1, 0) <= 0) return false;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        disconnect();
        return false;
    }
    established = true;
    return true;
}

void BtRemoteDebugger::sendFrame(BtScene& scene) {
    if (!isConnected()) return;
    std::string frame;
    char line[256];
    NxActor** actors = scene.getActors();
    for (NxU32 i = 0; i < scene.getNbActors(); ++i) {
        NxVec3 position = actors[i]->getGlobalPosition();
        const char* name = actors[i]->getName();
        std::string label = name[0] ? name : "actor" + std::to_string(i);
        // The collision group of its (first) shape is what decides what it meets.
        unsigned group = actors[i]->getNbShapes() > 0 ? actors[i]->getShapes()[0]->getGroup() : actors[i]->getGroup();
        std::snprintf(line, sizeof line, "%s %u %.4f %.4f %.4f\n", label.c_str(), group, position.x, position.y,
                      position.z);
        frame += line;
    }
    if (frame.empty()) return;
    ssize_t sent = ::send(socket, frame.data(), frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    // A listener that went away ends the connection; a full buffer only drops this frame.
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) disconnect();
}

} // namespace vex::nx
