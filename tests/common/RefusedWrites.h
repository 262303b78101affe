#pragma once

// Ways to make the system refuse a save, and a guard for code that might hang.

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// While it lives, no file of this process may grow beyond `bytes`: a write
// past the limit fails with EFBIG, as on a full disk or a quota, instead of
// raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &oldAction_);
        getrlimit(RLIMIT_FSIZE, &oldLimit_);
        rlimit limit = oldLimit_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &oldLimit_);
        sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit oldLimit_{};
    struct sigaction oldAction_ = {};
};

// Runs `body` in a child process and gives its result (0 to 255), or -1 when
// the child did not end by itself within `seconds` (a hang) and was stopped.
// The child's heap is capped, so that an endless read stops early too.
inline int RunInChild(const std::function<int()> &body, unsigned seconds = 5)
{
    const pid_t child = fork();
    if (child == 0) {
        rlimit heap{};
        getrlimit(RLIMIT_DATA, &heap);
        heap.rlim_cur = rlim_t(2) << 30;  // far above what a test needs
        setrlimit(RLIMIT_DATA, &heap);
        alarm(seconds);
        int result = 255;
        try {
            result = body();
        } catch (...) {
        }
        _exit(result);
    }
    if (child < 0)
        return -2;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
