// Convex meshes worked out ahead on worker threads while the game does other work: cooking and mesh
// creation find theirs again by their exact points, and compute the same thing themselves otherwise.
#pragma once

#include "nx/BtConvexMesh.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vex::nx {

class ConvexPrecook {
public:
    static ConvexPrecook& instance();
    ~ConvexPrecook();

    // Starts working out the hull of each point set (3 floats a point) and the mesh of that hull.
    void start(std::vector<std::vector<float>> pointSets);
    // The hull of the points: the one worked out ahead for exactly these points, else computed now.
    Hull hull(const std::vector<float>& points);
    // The mesh of cooked hull vertices, likewise; null when they make no solid.
    std::unique_ptr<BtConvexMesh> mesh(const std::vector<float>& points);
    // Waits for the workers and forgets what was not taken.
    void clear();

private:
    struct Job;
    // Runs the first job nobody has started, until there is none.
    void work();
    static void run(Job& job);
    // The job whose key is exactly these points, waited for (or run here when not started); null if none.
    std::shared_ptr<Job> take(const std::vector<float>& points, bool byCookedPoints, std::unique_lock<std::mutex>& lock);

    std::mutex mutex;
    std::condition_variable finished;
    std::vector<std::shared_ptr<Job>> jobs;
    std::vector<std::thread> workers;
};

} // namespace vex::nx
