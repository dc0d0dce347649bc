#pragma once

#include <functional>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace killtest {

// A child program of the kill tests, run with its standard output piped back (its errors are
// dropped), to be killed with SIGKILL at a moment the test picks.
class KilledChild {
public:
    explicit KilledChild(const std::vector<std::string>& argv)
    {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> texts = argv;
        std::vector<char*> pointers;
        for (auto& text : texts) pointers.push_back(text.data());
        pointers.push_back(nullptr);
        if (posix_spawn(&m_pid, texts.at(0).c_str(), &actions, nullptr, pointers.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_output = fds[0];
    }

    ~KilledChild()
    {
        kill();
        if (m_output >= 0) close(m_output);
    }

    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    bool started() const { return m_pid > 0; }
    const std::string& output() const { return m_text; }

    // Reads what the child prints until `enough` holds of all it printed, it stops printing, or
    // `timeoutMs` pass without a word from it.
    bool readUntil(const std::function<bool(const std::string& output)>& enough, int timeoutMs)
    {
        pollfd readable{m_output, POLLIN, 0};
        while (!enough(m_text)) {
            if (poll(&readable, 1, timeoutMs) != 1 || !readMore()) return false;
        }
        return true;
    }

    // Kills the child at once (SIGKILL), reaps it and reads the rest of what it printed;
    // answers how it ended, as waitpid gives it.
    int kill()
    {
        if (m_pid <= 0) return m_status;
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
        m_pid = -1;
        while (readMore()) {
        }
        return m_status;
    }

private:
    bool readMore()
    {
        char buffer[4096];
        ssize_t n = read(m_output, buffer, sizeof buffer);
        if (n <= 0) return false;
        m_text.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t m_pid = -1;
    int m_output = -1;
    int m_status = 0;
    std::string m_text;
};

} // namespace killtest
