/*
 * Runs posted tasks on a fixed set of worker threads started by the constructor. async appends to
 * a shared deque under one mutex and wakes one worker, which pops tasks first in, first out.
 * m_running counts tasks taken but not yet finished, so waitIdle and isIdle see work in flight as
 * well as work queued. The destructor sets m_stopping and joins every worker, and a worker exits
 * only once the queue is empty, so tasks posted before destruction still run.
 */
#include "platform/foundation/GlobalQueue.h"

#include "platform/foundation/Environment.h"
#include <algorithm>

namespace foundation {

GlobalQueue& GlobalQueue::shared()
{
    // Created once per Environment on first use. For example, a machine reporting 8 hardware
    // threads gets 4 workers, and one reporting 0 (unknown) gets 2.
    return *Environment::current().service<GlobalQueue>(
        [] { return std::make_shared<GlobalQueue>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)); });
}

GlobalQueue::GlobalQueue(unsigned threads)
{
    // A count of 0 still starts one worker, so posted tasks always have a thread to run them.
    for (unsigned i = 0; i < std::max(threads, 1u); ++i) m_threads.emplace_back([this] { worker(); });
}

GlobalQueue::~GlobalQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_cv.notify_all();
    for (auto& t : m_threads) t.join();
}

void GlobalQueue::async(Task task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_cv.notify_one();
}

void GlobalQueue::waitIdle()
{
    std::unique_lock lock(m_mutex);
    m_idleCv.wait(lock, [this] { return m_tasks.empty() && m_running == 0; });
}

bool GlobalQueue::isIdle() const
{
    std::lock_guard lock(m_mutex);
    return m_tasks.empty() && m_running == 0;
}

void GlobalQueue::worker()
{
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_cv.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            if (m_tasks.empty()) return; // stopping, with nothing left
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
            ++m_running;
        }
        task();
        task = nullptr; // release captures before reporting idle
        {
            std::lock_guard lock(m_mutex);
            --m_running;
        }
        // The count drops before the notify, so a waiter in waitIdle rechecks its condition with
        // m_running already lowered.
        m_idleCv.notify_all();
    }
}

} // namespace foundation
