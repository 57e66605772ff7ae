// Entry point: options, settings, the game thread.
#include "core/GameManager.h"

int main() {
    return 0;
}
