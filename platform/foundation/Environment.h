#pragma once

#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

namespace foundation {

// The process's services in one place: settings, user defaults, the home, the global queue,
// and every service the layers above keep for the whole process (reachability, URL caches,
// the image loader, the progress indicator, the stores, ...). Each layer's class operations
// (Settings::shared(), LKHistoryManager::shareDefault(), ...) read their service from the
// current environment, which makes it on first use and owns it.
//
// The program's entry installs one environment for its whole run; a test installs a fresh one
// and puts the previous one back afterwards, so nothing one test set reaches the next. A lower
// layer never names a higher layer's types: every service is found by its own type.
//
// The main thread's run loop is not kept here: it belongs to the main thread, and work on
// other threads posts to it at any time.
class Environment {
public:
    Environment() = default;
    // Releases the services, the most recently made first, so a service goes before the ones
    // it was made from.
    ~Environment() { releaseServices(); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // Releases every service now, the most recently made first (the destructor does the same).
    void releaseServices();

    // The environment installed last; a process that installed none gets one of its own.
    static Environment& current();
    // Makes `environment` the current one and hands back the one it replaces.
    static std::shared_ptr<Environment> install(std::shared_ptr<Environment> environment);

    // The service of this type, made by `make()` (a std::shared_ptr<Service>) on first use.
    template <class Service, class Make>
    std::shared_ptr<Service> service(Make&& make)
    {
        std::lock_guard lock(m_mutex);
        auto* slot = find(typeid(Service));
        if (slot && slot->service) return std::static_pointer_cast<Service>(slot->service);
        std::shared_ptr<Service> made = make();
        // Making it may have added slots, so the slot is looked up again.
        if ((slot = find(typeid(Service)))) {
            slot->service = made;
        } else {
            m_slots.push_back({typeid(Service), made});
        }
        return made;
    }

    // The service of this type, made by its default constructor on first use (a class that keeps
    // its constructor private makes Environment a friend).
    template <class Service>
    std::shared_ptr<Service> service()
    {
        return service<Service>([] { return std::shared_ptr<Service>(new Service()); });
    }

    // The service of this type if one was made or set; nothing otherwise.
    template <class Service>
    std::shared_ptr<Service> existing()
    {
        std::lock_guard lock(m_mutex);
        auto* slot = find(typeid(Service));
        return slot ? std::static_pointer_cast<Service>(slot->service) : nullptr;
    }

    // Puts `service` in place of the one of its type (nothing: the next use makes a new one).
    // The service it replaces is released after the lock is given up.
    template <class Service>
    void set(std::shared_ptr<Service> service)
    {
        std::shared_ptr<void> previous;
        std::lock_guard lock(m_mutex);
        if (auto* slot = find(typeid(Service))) {
            previous = std::exchange(slot->service, std::move(service));
        } else if (service) {
            m_slots.push_back({typeid(Service), std::move(service)});
        }
    }

private:
    struct Slot {
        std::type_index type;
        std::shared_ptr<void> service;
    };
    Slot* find(std::type_index type);

    // Recursive: making one service may ask for another (the stores ask for the home).
    std::recursive_mutex m_mutex;
    std::vector<Slot> m_slots;
};

} // namespace foundation
