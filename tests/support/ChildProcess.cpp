/*
 * Starts a program with fork and exec and follows it until it ends. The constructor returns in the
 * parent at once, while the child applies the options and then becomes the program. waitFor reaps
 * the child and records how it ended. After that the pid is neither signalled nor waited for
 * again, because the system may give the number to another process.
 */
#include "support/ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// When the file cannot be opened, the descriptor keeps what the child inherited.
void redirect(const std::filesystem::path& file, int descriptor)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ::dup2(fd, descriptor);
        ::close(fd);
    }
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const Options& options)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // fork gives -1 on failure, which leaves started() false. A program that cannot be executed
    // still counts as started and shows up later as exit status 127.
    pid = ::fork();
    if (pid != 0)
        return;
    // Child: only async-signal-safe work from here on would be strictly right, but the test
    // process is single-threaded when it starts programs.
    if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0)
        ::_exit(126);
    for (const auto& [name, value] : options.setEnvironment)
        ::setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : options.unsetEnvironment)
        ::unsetenv(name.c_str());
    const int devNull = ::open("/dev/null", O_RDONLY);
    ::dup2(devNull, STDIN_FILENO);
    if (!options.stdoutFile.empty())
        redirect(options.stdoutFile, STDOUT_FILENO);
    if (!options.stderrFile.empty())
        redirect(options.stderrFile, STDERR_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

ChildProcess::~ChildProcess()
{
    if (pid > 0 && !ended) {
        ::kill(pid, SIGKILL);
        // Waiting after the kill reaps the child, which would otherwise stay behind as a zombie.
        int ignored = 0;
        ::waitpid(pid, &ignored, 0);
    }
}

void ChildProcess::sendSignal(int number)
{
    if (pid > 0 && !ended)
        ::kill(pid, number);
}

bool ChildProcess::waitFor(std::chrono::milliseconds limit)
{
    if (pid <= 0 || ended)
        return ended;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int raw = 0;
        // WNOHANG returns 0 while the program runs. As this comes before the deadline check, a
        // limit of zero still looks once.
        const pid_t done = ::waitpid(pid, &raw, WNOHANG);
        if (done == pid) {
            ended = true;
            if (WIFEXITED(raw))
                status = WEXITSTATUS(raw);
            else if (WIFSIGNALED(raw))
                signal = WTERMSIG(raw);
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string ChildProcess::endDescription() const
{
    if (!ended)
        return "still running";
    if (signal != 0)
        return "killed by signal " + std::to_string(signal);
    return "exit status " + std::to_string(status);
}
