// The threads that answer the phones: one thread per open connection, at most
// `capacity` connections at once. When every thread is busy the accepting
// thread waits here, so further phones wait in the system's queue of the
// listening port instead of holding a connection the server cannot serve.
// Threads are started as connections need them, not all at the start: a
// small hall never pays for 256 threads.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace selvano::server {

// Shared by the pool and the server that stops it: the pool is made and owned
// inside the HTTP library's accepting thread, the gate outlives it.
struct ConnectionGate {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t open = 0;  // connections handed to the pool and not yet closed
    bool stopping = false;

    // Lets an accepting thread that waits for a free thread go on at once.
    void open_for_stop();
};

class ConnectionPool final : public httplib::TaskQueue {
  public:
    ConnectionPool(std::size_t capacity, ConnectionGate& gate);
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;
    ~ConnectionPool() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

  private:
    void work();

    std::size_t capacity_;
    ConnectionGate& gate_;
    std::condition_variable ready_;  // a job waits, or the pool shuts
    std::list<std::function<void()>> jobs_;
    bool shut_ = false;
    std::size_t waiting_ = 0;  // threads waiting for a job
    std::vector<std::thread> threads_;
};

}  // namespace selvano::server
