/*
 * A fixed pool of detached worker threads fed from one mutex-guarded FIFO queue. spawn queues each
 * task with its failure callback and wakes one worker; the first spawn also starts the workers,
 * which keep the Shared block alive through their own shared_ptr.
 */
#include "platform/async_runtime.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/exception_text.hpp"

namespace velmora::platform {

struct AsyncRuntime::Shared {
    struct Task {
        std::function<void()> run;
        TaskFailure on_failure;
    };
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Task> queue;
    bool started = false;
};

namespace {

// No exception leaves a worker: one that did would end the process.
void run_task(std::function<void()>& run, const TaskFailure& on_failure) noexcept {
    try {
        run();
    } catch (...) {
        const std::string cause = current_exception_cause();
        // If on_failure itself throws, the cause is still logged once.
        try {
            if (on_failure) on_failure(cause);
            else log_failure("A background task failed", cause);
        } catch (...) {
            log_failure("A background task failed", cause);
        }
    }
}

}  // namespace

AsyncRuntime::AsyncRuntime() : shared_(std::make_shared<Shared>()) {}

void AsyncRuntime::spawn(std::function<void()> task, TaskFailure on_failure) {
    std::unique_lock lock(shared_->mutex);
    shared_->queue.push_back({std::move(task), std::move(on_failure)});
    if (!shared_->started) {
        shared_->started = true;
        // hardware_concurrency may report 0, and the floor of 4 covers that case; 16 cores give 16
        // workers.
        const unsigned count = std::max(4u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i) {
            // Each worker holds the queue alive; the process ends without waiting for them.
            std::thread([shared = shared_] {
                for (;;) {
                    std::unique_lock worker_lock(shared->mutex);
                    // The predicate re-checks the queue, so spurious wake-ups, and notifies sent
                    // before a worker waits, lose no task.
                    shared->ready.wait(worker_lock, [&] { return !shared->queue.empty(); });
                    Shared::Task next = std::move(shared->queue.front());
                    shared->queue.pop_front();
                    // The lock is released before running, so other workers can take tasks
                    // meanwhile.
                    worker_lock.unlock();
                    run_task(next.run, next.on_failure);
                }
            }).detach();
        }
    }
    lock.unlock();
    shared_->ready.notify_one();
}

}  // namespace velmora::platform
