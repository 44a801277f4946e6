#include "server/connection_pool.h"

#include <utility>

#include "server/background_priority.h"

namespace selvano::server {

void ConnectionGate::open_for_stop() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
}

ConnectionPool::ConnectionPool(std::size_t capacity, ConnectionGate& gate)
    : capacity_(capacity), gate_(gate) {
    threads_.reserve(capacity);
}

ConnectionPool::~ConnectionPool() {
    shutdown();
}

void ConnectionPool::enqueue(std::function<void()> fn) {
    std::unique_lock lock(gate_.mutex);
    gate_.changed.wait(lock, [this] { return gate_.open < capacity_ || gate_.stopping; });
    if (gate_.stopping) {
        // The library closes a connection it is handed after the stop unanswered.
        lock.unlock();
        fn();
        return;
    }
    ++gate_.open;
    jobs_.push_back(std::move(fn));
    // A thread either waits or answers one of the `open` connections, so
    // while fewer than `capacity` are open a new one never passes it.
    if (waiting_ < jobs_.size())
        threads_.emplace_back([this] { work(); });
    lock.unlock();
    ready_.notify_one();
}

void ConnectionPool::shutdown() {
    {
        std::lock_guard lock(gate_.mutex);
        if (shut_)
            return;
        shut_ = true;
    }
    ready_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void ConnectionPool::work() {
    yield_to_foreground();
    std::unique_lock lock(gate_.mutex);
    for (;;) {
        // Counted as waiting from the moment its connection is counted
        // closed, so enqueue never starts a thread past the capacity.
        ++waiting_;
        ready_.wait(lock, [this] { return !jobs_.empty() || shut_; });
        --waiting_;
        if (jobs_.empty())
            return;  // shut and nothing left to answer
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        --gate_.open;
        gate_.changed.notify_one();  // only the accepting thread waits on it
    }
}

}  // namespace selvano::server
