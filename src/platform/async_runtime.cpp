#include "platform/async_runtime.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace velmora::platform {

struct AsyncRuntime::Shared {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::function<void()>> queue;
    bool started = false;
};

AsyncRuntime::AsyncRuntime() : shared_(std::make_shared<Shared>()) {}

void AsyncRuntime::spawn(std::function<void()> task) {
    std::unique_lock lock(shared_->mutex);
    shared_->queue.push_back(std::move(task));
    if (!shared_->started) {
        shared_->started = true;
        const unsigned count = std::max(4u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i) {
            // Each worker holds the queue alive; the process ends without waiting for them.
            std::thread([shared = shared_] {
                for (;;) {
                    std::unique_lock worker_lock(shared->mutex);
                    shared->ready.wait(worker_lock, [&] { return !shared->queue.empty(); });
                    auto next = std::move(shared->queue.front());
                    shared->queue.pop_front();
                    worker_lock.unlock();
                    next();
                }
            }).detach();
        }
    }
    lock.unlock();
    shared_->ready.notify_one();
}

}  // namespace velmora::platform
