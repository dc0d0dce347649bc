#include "platform/foundation/Environment.h"

namespace foundation {

namespace {

std::mutex& installMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Never destroyed: threads of the process's services may still ask for it while it exits.
std::shared_ptr<Environment>& installed()
{
    static auto* environment = new std::shared_ptr<Environment>();
    return *environment;
}

} // namespace

void Environment::releaseServices()
{
    // One at a time and outside the lock: a service's destructor may wait for a thread of its
    // own that is asking this environment for another service.
    for (;;) {
        std::shared_ptr<void> service;
        {
            std::lock_guard lock(m_mutex);
            if (m_slots.empty()) return;
            service = std::move(m_slots.back().service);
            m_slots.pop_back();
        }
    }
}

Environment& Environment::current()
{
    std::lock_guard lock(installMutex());
    auto& environment = installed();
    if (!environment) environment = std::make_shared<Environment>();
    return *environment;
}

std::shared_ptr<Environment> Environment::install(std::shared_ptr<Environment> environment)
{
    std::lock_guard lock(installMutex());
    return std::exchange(installed(), std::move(environment));
}

Environment::Slot* Environment::find(std::type_index type)
{
    for (auto& slot : m_slots) {
        if (slot.type == type) return &slot;
    }
    return nullptr;
}

} // namespace foundation
