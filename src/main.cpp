// Entry point of Grumbit 3D.
#include "core/GameSession.h"
#include "core/Launcher.h"

#include <iostream>

int main(int argc, char** argv) {
    return vex::game::Launcher::run(argc, argv, std::cout, vex::game::GameSession::run);
}
