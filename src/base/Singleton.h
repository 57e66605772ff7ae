// The one way the game makes a process-wide single instance: T derives from Singleton<T>, keeps its
// constructor private and befriends Singleton<T>; T::instance() then creates the object on first use.
//
// Why single instances: the game has one window with one GL context, one sound device, one physics
// scene, one level and one menu, and the managers, loaders, renderer, camera, actor, skybox and
// directors that stand for them are reached from wherever they are needed without handing references
// through every call. Creating one touches no GL, AL or file; that is the work of its explicit
// operations. None is destroyed at the end of the process: clean-up is each one's explicit operation,
// in the order the game manager gives, and static destructors would run after GLFW and OpenAL are gone.
// Test programs end every instance between cases (Singletons::destroyAll), so each case starts as in a
// process of its own.
#pragma once

namespace vex {

class Singletons {
public:
    // Destroys every instance made so far, the latest first; the next instance() of each makes a new one.
    static void destroyAll();

private:
    template <class T>
    friend class Singleton;
    static void enroll(void (*destroy)());
};

template <class T>
class Singleton {
public:
    static T& instance() {
        if (object == nullptr) {
            object = new T();
            Singletons::enroll(&destroy);
        }
        return *object;
    }
    // Ends the instance now (for the classes whose clean-up ends it); a later instance() makes a new one.
    static void destroy() {
        T* ending = object;
        object = nullptr;
        delete ending;
    }
    static bool exists() { return object != nullptr; }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline T* object = nullptr;
};

} // namespace vex
