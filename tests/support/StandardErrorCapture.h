#pragma once

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

// Everything written to the process's standard error (by any library, from any thread) goes to a
// temporary file while the object lives; the old standard error comes back with it.
class StandardErrorCapture {
public:
    StandardErrorCapture()
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        m_file = std::tmpfile();
        if (m_file) dup2(fileno(m_file), STDERR_FILENO);
    }
    ~StandardErrorCapture()
    {
        restore();
        if (m_file) std::fclose(m_file);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // What was written so far.
    std::string text() const
    {
        std::fflush(stderr);
        if (!m_file) return {};
        std::string all;
        char buffer[4096];
        for (off_t at = 0;;) {
            ssize_t n = pread(fileno(m_file), buffer, sizeof buffer, at);
            if (n <= 0) break;
            all.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
        return all;
    }

private:
    void restore()
    {
        if (m_saved < 0) return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    int m_saved = -1;
    std::FILE* m_file = nullptr;
};

} // namespace testsupport
