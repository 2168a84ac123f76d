#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// A program started without a shell: its own working directory and environment changes, its
// standard output and error in files, and waiting with a deadline.
class ChildProcess {
public:
    struct Options {
        std::filesystem::path workingDirectory;
        std::vector<std::pair<std::string, std::string>> setEnvironment;
        std::vector<std::string> unsetEnvironment;
        std::filesystem::path stdoutFile;
        std::filesystem::path stderrFile;
    };

    ChildProcess(const std::vector<std::string>& arguments, const Options& options);
    // Kills the program if it is still running.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid > 0; }
    pid_t processId() const { return pid; }
    // Sends signal `number` to the program unless it has ended.
    void sendSignal(int number);
    // Waits at most `limit`; false if the program is still running then.
    bool waitFor(std::chrono::milliseconds limit);
    // Exit status once it ended normally, -1 after a signal or while it runs.
    int exitStatus() const { return status; }
    std::string endDescription() const;

private:
    pid_t pid = -1;
    bool ended = false;
    int status = -1;
    int signal = 0;
};
