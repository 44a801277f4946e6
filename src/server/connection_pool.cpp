#include "server/connection_pool.h"

#include <utility>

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
    for (std::size_t i = 0; i < capacity; ++i)
        threads_.emplace_back([this] { work(); });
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
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(gate_.mutex);
            ready_.wait(lock, [this] { return !jobs_.empty() || shut_; });
            if (jobs_.empty())
                return;  // shut and nothing left to answer
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
        {
            std::lock_guard lock(gate_.mutex);
            --gate_.open;
        }
        gate_.changed.notify_one();  // only the accepting thread waits on it
    }
}

}  // namespace selvano::server
