#include "nx/ConvexPrecook.h"

#include <sched.h>

#include <algorithm>
#include <cstring>

namespace vex::nx {

namespace {

bool samePoints(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// One core stays with the thread that asked: it goes on loading, and runs whatever it needs first itself.
unsigned workerCount() {
    cpu_set_t cores;
    const int usable = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 2;
    return static_cast<unsigned>(std::max(usable - 1, 1));
}

} // namespace

struct ConvexPrecook::Job {
    enum class State { Waiting, Running, Done };
    std::vector<float> points;       // as cooking is handed them
    Hull hull;
    std::vector<float> cookedPoints; // the hull's vertices, as mesh creation reads them back
    std::unique_ptr<BtConvexMesh> mesh;
    State state = State::Waiting;
    bool hullTaken = false;
};

ConvexPrecook& ConvexPrecook::instance() {
    static ConvexPrecook precook;
    return precook;
}

ConvexPrecook::~ConvexPrecook() { clear(); }

void ConvexPrecook::start(std::vector<std::vector<float>> pointSets) {
    std::lock_guard<std::mutex> lock(mutex);
    for (std::vector<float>& points : pointSets) {
        auto job = std::make_shared<Job>();
        job->points = std::move(points);
        jobs.push_back(std::move(job));
    }
    for (unsigned i = 0; i < workerCount(); ++i) workers.emplace_back([this] { work(); });
}

void ConvexPrecook::run(Job& job) {
    job.hull = BtConvexMesh::computeHull(job.points.data(), 12, static_cast<int>(job.points.size() / 3));
    if (!job.hull.solid()) return;
    job.cookedPoints = job.hull.packedVertices();
    job.mesh = BtConvexMesh::build(job.cookedPoints);
}

void ConvexPrecook::work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        auto next = std::find_if(jobs.begin(), jobs.end(), [](const auto& job) { return job->state == Job::State::Waiting; });
        if (next == jobs.end()) return;
        std::shared_ptr<Job> job = *next;
        job->state = Job::State::Running;
        lock.unlock();
        run(*job);
        lock.lock();
        job->state = Job::State::Done;
        finished.notify_all();
    }
}

std::shared_ptr<ConvexPrecook::Job> ConvexPrecook::take(const std::vector<float>& points, bool byCookedPoints,
                                                        std::unique_lock<std::mutex>& lock) {
    auto found = std::find_if(jobs.begin(), jobs.end(), [&](const auto& job) {
        return byCookedPoints ? job->hullTaken && job->mesh && samePoints(job->cookedPoints, points)
                              : !job->hullTaken && samePoints(job->points, points);
    });
    if (found == jobs.end()) return nullptr;
    std::shared_ptr<Job> job = *found;
    if (job->state == Job::State::Waiting) {
        job->state = Job::State::Running;
        lock.unlock();
        run(*job);
        lock.lock();
        job->state = Job::State::Done;
    }
    finished.wait(lock, [&] { return job->state == Job::State::Done; });
    return job;
}

Hull ConvexPrecook::hull(const std::vector<float>& points) {
    std::unique_lock<std::mutex> lock(mutex);
    std::shared_ptr<Job> job = take(points, false, lock);
    if (!job) {
        lock.unlock();
        return BtConvexMesh::computeHull(points.data(), 12, static_cast<int>(points.size() / 3));
    }
    job->hullTaken = true;
    // A hull that makes no solid is not created: nothing more to take from it.
    if (!job->mesh) jobs.erase(std::find(jobs.begin(), jobs.end(), job));
    return job->hull;
}

std::unique_ptr<BtConvexMesh> ConvexPrecook::mesh(const std::vector<float>& points) {
    std::unique_lock<std::mutex> lock(mutex);
    std::shared_ptr<Job> job = take(points, true, lock);
    if (!job) {
        lock.unlock();
        return BtConvexMesh::build(points);
    }
    jobs.erase(std::find(jobs.begin(), jobs.end(), job));
    return std::move(job->mesh);
}

void ConvexPrecook::clear() {
    std::vector<std::thread> running;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Jobs nobody started are dropped; the workers finish the one in hand and find no other.
        jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [](const auto& job) { return job->state == Job::State::Waiting; }),
                   jobs.end());
        running.swap(workers);
    }
    for (std::thread& worker : running) worker.join();
    std::lock_guard<std::mutex> lock(mutex);
    jobs.clear();
}

} // namespace vex::nx
