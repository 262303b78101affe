#pragma once

// Ways to make the system refuse a save, and a guard for code that might hang.

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// While it lives, no file of this process may grow beyond `bytes`: a write
// past the limit fails with EFBIG, as on a full disk or a quota, instead of
// raising SIGXFSZ. The program ignores that signal from its start-up on;
// tests/app shows that it does, in a process that has not been told to.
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

// The data this process has mapped now (VmData), in bytes; 0 where it cannot
// be read. A sanitizer's own reservations (terabytes of shadow memory) count
// there too. Read with plain system calls into the stack, as it runs in a
// child forked from a process with threads.
inline rlim_t DataMapped()
{
    char status[16384];
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    size_t size = 0;
    for (ssize_t n; size < sizeof status - 1 && (n = read(fd, status + size, sizeof status - 1 - size)) != 0;) {
        if (n > 0)
            size += size_t(n);
        else if (errno != EINTR)
            break;
    }
    close(fd);
    status[size] = '\0';
    const char *line = std::strstr(status, "\nVmData:");
    return line ? rlim_t(std::strtoull(line + 8, nullptr, 10)) * 1024 : 0;
}

// Runs `body` in a child process and gives its result (0 to 255), or -1 when
// the child did not end by itself within `seconds` (a hang) and was stopped:
// a safety net far beyond what the body takes on a healthy run. The child's
// heap may grow by 2 GiB at most over what it has mapped at its start, so
// that an endless read stops early too, while what is mapped already (a
// sanitizer's shadow memory included) stays usable.
inline int RunInChild(const std::function<int()> &body, unsigned seconds = 30)
{
    const pid_t child = fork();
    if (child == 0) {
        rlimit heap{};
        getrlimit(RLIMIT_DATA, &heap);
        heap.rlim_cur = DataMapped() + (rlim_t(2) << 30);  // far above what a test needs
        if (heap.rlim_max != RLIM_INFINITY && heap.rlim_cur > heap.rlim_max)
            heap.rlim_cur = heap.rlim_max;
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

// From now on, for good, the system answers each call `number` (of the
// descriptor `fd`, or of any when it is -1) with the error, and lets every
// other call through; for a child process (RunInChild). False where it cannot
// be arranged.
inline bool RefuseSystemCall(long number, int fd, int error)
{
#if defined(__x86_64__)
    constexpr uint32_t arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr uint32_t arch = AUDIT_ARCH_AARCH64;
#else
    constexpr uint32_t arch = 0;
    return false;
#endif
    // The descriptor is the low half of the first argument on these machines.
    const uint8_t anyDescriptor = fd < 0 ? 2 : 0;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(number), anyDescriptor, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(fd), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | uint32_t(error)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Each fsync of the descriptor fails with EIO, as a disk that fails does.
inline bool RefuseFsyncOf(int fd)
{
    return RefuseSystemCall(__NR_fsync, fd, EIO);
}

// No space is reserved ahead (fallocate fails with EOPNOTSUPP), as on a file
// system that does not offer it: space is taken only as a write needs it.
inline bool ReserveNoSpace()
{
    return RefuseSystemCall(__NR_fallocate, -1, EOPNOTSUPP);
}
