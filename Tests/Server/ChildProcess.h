// A child process of the torka program for the tests that run servers and clients as processes: its
// standard output is read line by line with a time limit; the destructor kills a child still running.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace TorkaTest {

class ChildProcess
{
public:
    // Starts `args` (args[0] the program); standard error goes to `stderrFile` when given.
    explicit ChildProcess(const std::vector<std::string>& args, const std::string& stderrFile = "")
    {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        if (!stderrFile.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int rc = posix_spawn(&mPid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        mOut = fds[0];
        if (rc != 0) {
            close(mOut);
            throw std::runtime_error("cannot start " + args[0]);
        }
    }
    ~ChildProcess()
    {
        if (mPid > 0 && !mExit) {
            kill(mPid, SIGKILL);
            int status = 0;
            waitpid(mPid, &status, 0);
        }
        close(mOut);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return mPid; }

    // The next line of standard output (without its newline) within `timeoutMs`; none at the end or on
    // time-out.
    std::optional<std::string> ReadLine(int timeoutMs = 10000)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto nl = mBuffer.find('\n');
            if (nl != std::string::npos) {
                std::string line = mBuffer.substr(0, nl);
                mBuffer.erase(0, nl + 1);
                mOutput += line + "\n";
                return line;
            }
            if (mEof)
                return std::nullopt;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd p{mOut, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = read(mOut, chunk, sizeof chunk);
            if (n <= 0)
                mEof = true;
            else
                mBuffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // Every remaining line until the end of output or the time limit.
    std::vector<std::string> ReadLines(int timeoutMs = 60000)
    {
        std::vector<std::string> lines;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (auto line = ReadLine(static_cast<int>(
                   std::max<long long>(1, std::chrono::duration_cast<std::chrono::milliseconds>(
                                              until - std::chrono::steady_clock::now())
                                              .count()))))
            lines.push_back(*line);
        return lines;
    }
    // Everything read so far.
    const std::string& Output() const { return mOutput; }

    void Signal(int sig) { kill(mPid, sig); }
    // The exit code (128 + signal when killed), or none when it has not ended within `timeoutMs`.
    std::optional<int> Wait(int timeoutMs = 60000)
    {
        if (mExit)
            return mExit;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int status = 0;
            const pid_t r = waitpid(mPid, &status, WNOHANG);
            if (r == mPid) {
                mExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return mExit;
            }
            if (std::chrono::steady_clock::now() >= until)
                return std::nullopt;
            usleep(2000);
        }
    }

private:
    pid_t mPid = -1;
    int mOut = -1;
    std::string mBuffer;
    std::string mOutput;
    bool mEof = false;
    std::optional<int> mExit;
};

}  // namespace TorkaTest
