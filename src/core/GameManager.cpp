#include "core/GameManager.h"

#include "core/GameDirector.h"
#include "platform/Log.h"

#include <GL/glew.h>
#include <boost/thread/thread.hpp>

namespace vex::game {

GameManager& GameManager::instance() {
    static GameManager* manager = new GameManager();
    return *manager;
}

GameManager::~GameManager() = default;

void GameManager::setDirector(std::unique_ptr<GameDirector> newDirector) { director = std::move(newDirector); }

void GameManager::stop() {
    logInfo("Stopping...\n");
    running = false;
}

void GameManager::useProgram(unsigned int program) {
    if (program == currentProgram) return;
    glUseProgram(program);
    currentProgram = program;
}

void GameManager::bindArrayBuffer(unsigned int buffer) {
    if (buffer == currentArrayBuffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    currentArrayBuffer = buffer;
}

void GameManager::bindElementBuffer(unsigned int buffer) {
    if (buffer == currentElementBuffer) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    currentElementBuffer = buffer;
}

} // namespace vex::game
