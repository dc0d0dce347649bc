/*
 * Sends each log line to one process-wide sink held behind a mutex, falling back to stderr when
 * the sink is empty. format and dealloc build a line and hand it to line. setSink swaps the sink
 * and returns the old one, which LogCapture keeps and restores in its destructor. LogCapture's
 * sink shares a string and its own mutex with the object, so appends from other threads and text()
 * take the same lock.
 */
#include "platform/foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string_view>
#include <vector>

namespace foundation {

namespace {
std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}
Log::Sink& currentSink()
{
    static Log::Sink sink;
    return sink;
}
} // namespace

void Log::line(const std::string& text)
{
    // The sink is copied under the lock and called outside it, so a sink that logs or calls
    // setSink does not block on the non-recursive mutex.
    Sink sink;
    {
        std::lock_guard lock(sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void Log::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // A first pass with no buffer measures the length. args is copied for it because a va_list can
    // be walked only once. A negative result or zero leaves the line empty.
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
        text.assign(buffer.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    line(text);
}

void Log::dealloc(const char* function)
{
    // Destructors are passed as the compiler spells them; "virtual " says nothing about which
    // object went away.
    std::string_view name = function ? function : "";
    constexpr std::string_view kVirtual = "virtual ";
    // For example, "virtual Screen::~Screen()" logs "Screen::~Screen()--dealloc", and a null name
    // logs just "--dealloc".
    if (name.substr(0, kVirtual.size()) == kVirtual) name.remove_prefix(kVirtual.size());
    line(std::string(name) + "--dealloc");
}

Log::Sink Log::setSink(Sink sink)
{
    std::lock_guard lock(sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() : m_text(std::make_shared<std::string>())
{
    auto text = m_text;
    auto mutex = std::make_shared<std::mutex>();
    m_previous = Log::setSink([text, mutex](const std::string& line) {
        std::lock_guard lock(*mutex);
        text->append(line).push_back('\n');
    });
    m_mutex = mutex;
}

LogCapture::~LogCapture()
{
    Log::setSink(std::move(m_previous));
}

std::string LogCapture::text() const
{
    std::lock_guard lock(*m_mutex);
    return *m_text;
}

bool LogCapture::contains(const std::string& needle) const
{
    return text().find(needle) != std::string::npos;
}

} // namespace foundation
