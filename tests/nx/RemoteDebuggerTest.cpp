// The remote-debugger stream: a line per actor to a loopback listener, nothing when none listens.
#include "NxTestWorld.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace vex::testing {
namespace {

class RemoteDebugger : public NxWorld {
protected:
    // A listening loopback socket on a free port.
    int listen(unsigned& port) {
        int server = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(server, 1), 0);
        socklen_t length = sizeof address;
        getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        return server;
    }
};

TEST_F(RemoteDebugger, SendsOneLinePerActorToAListener) {
    unsigned port;
    int server = listen(port);
    NxRemoteDebugger& debugger = sdk->getFoundationSDK().getRemoteDebugger();
    debugger.connect("localhost", port, NX_DBG_EVENTMASK_EVERYTHING);
    int client = accept(server, nullptr, nullptr);
    ASSERT_GE(client, 0);
    NxActorDesc desc;
    NxBoxShapeDesc box;
    box.dimensions = NxVec3(1, 1, 1);
    desc.shapes.pushBack(&box);
    desc.name = "crate";
    box.group = 4;
    desc.globalPose.t = NxVec3(1, 2, 3);
    scene->createActor(desc);
    scene->simulate(kMoveSeconds);
    EXPECT_TRUE(debugger.isConnected());
    pollfd readable{client, POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, 2000), 1);
    char buffer[256] = {};
    ssize_t got = recv(client, buffer, sizeof buffer - 1, 0);
    ASSERT_GT(got, 0);
    EXPECT_EQ(std::string(buffer), "crate 4 1.0000 2.0000 3.0000\n");
    close(client);
    close(server);
}

TEST_F(RemoteDebugger, NothingListeningChangesNothing) {
    unsigned port;
    int server = listen(port);
    close(server); // the port is free again: nothing listens there
    NxRemoteDebugger& debugger = sdk->getFoundationSDK().getRemoteDebugger();
    debugger.connect("127.0.0.1", port, NX_DBG_EVENTMASK_EVERYTHING);
    NxActor* box = addDynamicBox({0, 0, 1}, {0.1f, 0.1f, 0.1f});
    scene->simulate(kMoveSeconds);
    scene->simulate(kMoveSeconds);
    EXPECT_FALSE(debugger.isConnected());
    EXPECT_LT(box->getGlobalPosition().z, 1);
}

TEST_F(RemoteDebugger, RefusesHostsOffTheLocalMachine) {
    NxRemoteDebugger& debugger = sdk->getFoundationSDK().getRemoteDebugger();
    debugger.connect("192.0.2.1", 5425, NX_DBG_EVENTMASK_EVERYTHING);
    EXPECT_FALSE(debugger.isConnected());
}

} // namespace
} // namespace vex::testing
