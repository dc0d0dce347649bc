#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace foundation {

// The app's log: one line a call, to stderr unless a test installs a sink.
class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    static void line(const std::string& text);
    // printf-style formatting.
    static void format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    // "<function>--dealloc", written by a screen's destructor.
    static void dealloc(const char* function);

    // Replaces the sink; returns the previous one. An empty sink means stderr.
    static Sink setSink(Sink sink);
};

// Collects log lines for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const;
    bool contains(const std::string& needle) const;

private:
    Log::Sink m_previous;
    std::shared_ptr<std::string> m_text;
    std::shared_ptr<std::mutex> m_mutex;
};

} // namespace foundation
