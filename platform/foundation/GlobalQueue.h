#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace foundation {

// A small pool of background threads (the global queue of default priority). Work posted
// here hands its results back with RunLoop::main().post().
class GlobalQueue {
public:
    using Task = std::function<void()>;

    static GlobalQueue& shared();

    void async(Task task);
    // Blocks until no task is queued or running (tests and orderly shutdown).
    void waitIdle();
    bool isIdle() const;

    explicit GlobalQueue(unsigned threads);
    ~GlobalQueue();
    GlobalQueue(const GlobalQueue&) = delete;
    GlobalQueue& operator=(const GlobalQueue&) = delete;

private:
    void worker();

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::condition_variable m_idleCv;
    std::deque<Task> m_tasks;
    std::vector<std::thread> m_threads;
    unsigned m_running = 0;
    bool m_stopping = false;
};

} // namespace foundation
