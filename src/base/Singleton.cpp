#include "base/Singleton.h"

#include <algorithm>
#include <vector>

namespace vex {
namespace {

// The destroy operations of the instances made so far, in the order they were made.
std::vector<void (*)()>& enrolled() {
    static std::vector<void (*)()> destroys;
    return destroys;
}

} // namespace

void Singletons::enroll(void (*destroy)()) {
    auto& destroys = enrolled();
    if (std::find(destroys.begin(), destroys.end(), destroy) == destroys.end()) destroys.push_back(destroy);
}

void Singletons::destroyAll() {
    auto& destroys = enrolled();
    // A destructor may reach another instance and make it anew: that one is ended too.
    while (!destroys.empty()) {
        void (*destroy)() = destroys.back();
        destroys.pop_back();
        destroy();
    }
}

} // namespace vex
