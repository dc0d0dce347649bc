#pragma once

#include <chrono>

namespace foundation {

// Time source of the run loop, in seconds from an arbitrary origin.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    // A manual clock moves only when told; the run loop then never sleeps for a deadline.
    virtual bool isManual() const { return false; }
};

class SteadyClock final : public Clock {
public:
    double now() const override;
};

// A clock that tests move forward by hand. RunLoop::advance() drives it so that
// everything falling due on the way runs in time order.
class ManualClock final : public Clock {
public:
    double now() const override { return m_now; }
    bool isManual() const override { return true; }
    void setNow(double t) { m_now = t; }

private:
    double m_now = 0.0;
};

} // namespace foundation
