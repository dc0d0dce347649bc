// The lumeko program's own answers before it opens a window: usage, a bad argument, no display.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

// How long the program may go without a line before it counts as hung: its start-up under the
// sanitizers, beside a full parallel test run, has been seen silent for twenty seconds.
constexpr int kWaitMilliseconds = 60000;

struct Outcome {
    int status = -1;
    std::string output;
};

// The environment of this test without any display, plus `extra`.
std::vector<std::string> environmentWithoutDisplay(const std::vector<std::string>& extra)
{
    std::vector<std::string> env = extra;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
        env.push_back(entry);
    }
    return env;
}

// Runs the program to its end with stdout and stderr on one pipe.
Outcome runProgram(std::vector<std::string> arguments, const std::vector<std::string>& extraEnvironment = {})
{
    Outcome outcome;
    int fds[2];
    if (pipe(fds) != 0) return outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    arguments.insert(arguments.begin(), LUMEKO_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto env = environmentWithoutDisplay(extraEnvironment);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, LUMEKO_PROGRAM, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return outcome;
    }
    char buffer[512];
    pollfd fd{fds[0], POLLIN, 0};
    bool ended = false;
    while (!ended && poll(&fd, 1, kWaitMilliseconds) == 1) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) ended = true;
        else outcome.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    // The output ends when the program does; one that hangs is stopped and counts as failed.
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (ended && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    return outcome;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        home = std::filesystem::temp_directory_path() / ("lumeko-program-" + std::to_string(rd()));
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    std::filesystem::path home;
};

} // namespace

TEST_F(ProgramTest, WithoutADisplayItSaysHowToRunItAndLeavesTheHomeAlone)
{
    Outcome run = runProgram({"--home=" + home.string(), "--fresh", "--weChatAppSecret=wcsecret-Pq7Rs8Tu9",
                              "--shareAppKey=sk-Distinct-4d5e6f"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("xvfb-run -a ./run"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("wcsecret-Pq7Rs8Tu9"), std::string::npos);
    EXPECT_EQ(run.output.find("sk-Distinct-4d5e6f"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home)) << "nothing is made or wiped before a window can open";
}

TEST_F(ProgramTest, UsageAndBadArguments)
{
    Outcome help = runProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: lumeko"), std::string::npos) << help.output;

    Outcome bad = runProgram({"--home=" + home.string(), "stray"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("unknown argument stray"), std::string::npos) << bad.output;
}

TEST_F(ProgramTest, FreshRemovesOnlyTheAppsOwnFoldersFromTheHome)
{
    std::filesystem::create_directories(home / "Documents");
    std::filesystem::create_directories(home / "Library" / "Preferences");
    std::filesystem::create_directories(home / "keep");
    { std::ofstream(home / "Documents" / "LKHistory.db") << "x"; }
    { std::ofstream(home / "Library" / "Preferences" / "com.lumeko.comic.json") << R"({"FirstLoading":"x"})"; }
    { std::ofstream(home / "notes.txt") << "mine"; }

    // A display that does not exist: the program gets as far as opening the window, then stops.
    // Trying the display starts the desktop bus library, which keeps a buffer for the life of the
    // process; under the leak checker that would be the exit status, so leaks are not checked here.
    Outcome run = runProgram({"--home=" + home.string(), "--fresh"}, {"DISPLAY=:65000", "ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_FALSE(std::filesystem::exists(home / "Documents" / "LKHistory.db"));
    EXPECT_FALSE(std::filesystem::exists(home / "Library" / "Preferences" / "com.lumeko.comic.json"));
    EXPECT_TRUE(std::filesystem::exists(home / "notes.txt")) << "what is not the app's stays";
    EXPECT_TRUE(std::filesystem::exists(home / "keep"));
}

TEST_F(ProgramTest, TheRealStartUpLogsNoSecret)
{
    // Secrets from a settings file and from the command line; one given as a list, which the
    // settings log as unusable, by its key.
    std::filesystem::create_directories(home);
    const std::filesystem::path settings = home / "settings.json";
    std::ofstream(settings) << R"({"shareAppKey": "sk-FromFile-81c2e7", "qqAppKey": "qqkey-FromFile-Lm4Np",)"
                            << R"( "weiboAppSecret": ["wbsecret-InAList-90817"], "weChatAppSecret": "wcsecret-FromFile-Xy3"})";
    const std::vector<std::string> secrets = {"sk-FromFile-81c2e7", "qqkey-FromFile-Lm4Np", "wbsecret-InAList-90817", "wcsecret-FromFile-Xy3",
                                              "wcsecret-FromArgs-Bb6Cc7", "wbsecret-FromArgs-Dd8Ee9"};

    // A display that does not exist: the whole start-up runs (settings, the application's launch
    // with the social kit's registration, the first screen), then opening the window fails.
    Outcome run = runProgram({"--home=" + home.string(), "--settings=" + settings.string(),
                              "--weChatAppSecret=wcsecret-FromArgs-Bb6Cc7", "--weiboAppSecret=wbsecret-FromArgs-Dd8Ee9"},
                             {"DISPLAY=:65000", "ASAN_OPTIONS=detect_leaks=0"});

    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("weiboAppSecret in " + settings.string() + " is not a text value"), std::string::npos)
        << "the log is read: " << run.output;
    for (const auto& secret : secrets) {
        EXPECT_EQ(run.output.find(secret), std::string::npos) << secret << " appeared in the log:\n" << run.output;
    }
}
