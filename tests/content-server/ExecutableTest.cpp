/*
 * Runs the built content-server executable as a child process and checks its command-line
 * behaviour from outside. Program spawns it with standard output on a pipe, reads the lines it
 * prints, sends it signals and waits for its exit status. Its destructor kills and reaps any child
 * still running. The first test reads the two announced addresses, queries both servers and
 * compares one answer with an in-process ContentServer built from the same seed. The second
 * expects exit status 2 for each bad command line.
 */
#include "TestClient.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace {

// Upper bound for both reading a line and waiting for exit, so a hung child fails the test after
// ten seconds instead of blocking it.
constexpr int kWaitMilliseconds = 10000;

// The content-server program, started with its output on a pipe.
class Program {
public:
    // If pipe fails the constructor returns early and leaves m_pid and m_output at -1, so the
    // destructor does nothing. The child's standard output becomes the pipe's write end, and the
    // child does not keep the read end.
    explicit Program(std::vector<std::string> arguments)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // argv[0] is the program path. The data() pointers stay valid because arguments is not
        // changed after this loop.
        arguments.insert(arguments.begin(), CONTENT_SERVER_PROGRAM);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, CONTENT_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Closing the parent's copy of the write end lets read return 0 once the child exits.
        // Without it, readLine would wait out the full timeout.
        close(fds[1]);
        m_output = fds[0];
    }

    ~Program()
    {
        // m_pid is -1 once waitForExit has reaped the child, so only a child still running gets
        // SIGKILL and is reaped here.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
            close(m_output);
    }

    // The next line of output, or an empty text when none comes in time.
    std::string readLine()
    {
        std::string line;
        char c = 0;
        pollfd fd{m_output, POLLIN, 0};
        // Reads one byte at a time so nothing after the newline is consumed. It stops on a
        // timeout, end of file or the newline, and the newline is not returned. For example,
        // output "abc\n" gives "abc".
        while (poll(&fd, 1, kWaitMilliseconds) == 1 && read(m_output, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    void signal(int number) { kill(m_pid, number); }

    // The exit status, or -1 when the program has not ended in time.
    int waitForExit()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // WNOHANG lets the loop poll every 5 ms until the deadline. A child ended by a signal
            // also gives -1.
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
};

std::string afterPrefix(const std::string& line, const std::string& prefix)
{
    return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : std::string();
}

} // namespace

TEST(ContentServerProgram, PrintsItsAddressesServesTheSeedsCatalogueAndStopsOnTerm)
{
    // Port 0 leaves the choice of free ports to the system, and the program prints the addresses
    // it got as its first two lines, in this order.
    Program program({"--port", "0", "--article-port", "0", "--seed", "3"});
    std::string base = afterPrefix(program.readLine(), "content-server listening on ");
    std::string articleHost = afterPrefix(program.readLine(), "article host ");
    ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
    ASSERT_EQ(articleHost.rfind("http://127.0.0.1:", 0), 0u) << articleHost;

    // Built with the same seed 3, so its first comic is expected to be the one the program answers
    // for id 1.
    contentserver::ContentServer reference(contentserver::Options{3, {}, {}});
    nlohmann::json detail = TestClient(base).json("/api/mh/getCartoonInfo.php?id=1&os=ios");
    EXPECT_EQ(detail["name"], reference.catalogue().comics()[0].name);
    EXPECT_EQ(TestClient(articleHost).get(contentserver::Catalogue::articlePath(1))->status, 200);

    // SIGTERM is expected to end the program with status 0, unlike the destructor's SIGKILL.
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitForExit(), 0);
}

TEST(ContentServerProgram, RefusesUnknownOrMalformedOptions)
{
    // The options are refused for a missing value, a non-numeric or out-of-range port, an unknown
    // option, a featured entry lacking a name or author around the slash, and featured-pages given
    // alone, as zero or as a non-number.
    for (std::vector<std::string> arguments : {std::vector<std::string>{"--port"}, {"--port", "abc"}, {"--port", "70000"}, {"--colour", "1"},
             {"--featured", "no-author"}, {"--featured", "/author"}, {"--featured", "name/"},
             {"--featured-pages", "40"}, {"--featured", "name/author", "--featured-pages", "0"},
             {"--featured", "name/author", "--featured-pages", "many"}}) {
        Program program(arguments);
        EXPECT_EQ(program.waitForExit(), 2) << arguments[0];
    }
}
