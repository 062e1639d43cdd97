#pragma once
// A fixed number of permits handed out in the order they were asked for.
// The predictions at once are bounded by --jobs; a semaphore lets a newcomer
// overtake a request that has waited long, which under load makes the
// slowest answers several times the typical one. Here a released permit
// goes straight to the request that has waited longest, and only it wakes.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace mvx::serve {

class FifoPermits {
  public:
    explicit FifoPermits(int permits) : free_(permits) {}
    FifoPermits(const FifoPermits&) = delete;
    FifoPermits& operator=(const FifoPermits&) = delete;

    void acquire() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (free_ > 0 && queue_.empty()) {
            --free_;
            return;
        }
        Waiter me;
        queue_.push_back(&me);
        me.turn.wait(lock, [&] { return me.granted; });
    }

    void release() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) {
            ++free_;
            return;
        }
        Waiter* next = queue_.front();
        queue_.pop_front();
        next->granted = true;
        // Under the lock: the waiter cannot see `granted` and leave (its
        // condition variable with it) before it is told.
        next->turn.notify_one();
    }

    // Those waiting for a permit now.
    std::size_t waiting() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return queue_.size();
    }

  private:
    struct Waiter {
        std::condition_variable turn;
        bool granted = false;
    };
    mutable std::mutex mutex_;
    int free_;
    std::deque<Waiter*> queue_;
};

}  // namespace mvx::serve
