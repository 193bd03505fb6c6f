// Makes chosen calls of the C library fail, or end or stop the program, for the end-to-end tests
// of what a failing disk or a killed run leaves and of what a run shows at a known point. Loaded
// into the program with LD_PRELOAD, it
// - fails every call named in TILLORA_FAIL, a comma-separated list of items <call> or
//   <call>:<error>, the error one of EIO, EINVAL, ENOTSUP, EOPNOTSUPP, ENOSYS, EPERM, ENOSPC and
//   EACCES. The calls, each with the error it fails with when the item names none:
//     fdatasync, fsync  EIO
//     fchmod, fchown    EPERM
//     tmpfile           EOPNOTSUPP: an open or openat with O_TMPFILE, as on a file system that
//                       cannot make unnamed files
//     create            ENOSPC: an open or openat with O_CREAT or O_TMPFILE, as on a disk that
//                       has no inodes left;
// - kills the program with SIGKILL at the call named in TILLORA_KILL_AT=<call>:<n>:<when>: the
//   n-th call (from 1) of write, fdatasync, renameat or create (an open or openat with O_CREAT,
//   one that may make a file with a name), just before the real call (when is "before") or just
//   after it ("after"). Only the writes to the program's own files count, not those to standard
//   output or standard error;
// - stops the program with SIGSTOP at the call named in TILLORA_STOP_AT, of the same form and
//   counted the same: it goes on from there when it gets SIGCONT;
// and passes every other call on (open64 and openat64 are open and openat). A setting it cannot
// read ends the program at its first call of one of these with exit status 97 and a line on
// standard error.
// The C library's checked versions of open would stand in the way of the ones defined here.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

// Ends the program for a setting it cannot read, with `usage` on standard error.
[[noreturn]] void bad_setting(const char* usage) {
    (void)!next<ssize_t (*)(int, const void*, size_t)>("write")(2, usage, std::strlen(usage));
    ::_exit(97);
}

// The calls TILLORA_FAIL fails, each with its error.
struct Failures {
    static constexpr int kMost = 16;
    struct Item {
        char call[16];
        int error;
    } items[kMost] = {};
    int count = 0;
};

// The error number that `name` stands for; 0 for a name not in the list.
int error_named(const char* name) {
    static const struct {
        const char* name;
        int error;
    } errors[] = {
        {"EIO", EIO},       {"EINVAL", EINVAL}, {"ENOTSUP", ENOTSUP}, {"EOPNOTSUPP", EOPNOTSUPP},
        {"ENOSYS", ENOSYS}, {"EPERM", EPERM},   {"ENOSPC", ENOSPC},   {"EACCES", EACCES}};
    for (const auto& e : errors)
        if (!std::strcmp(name, e.name)) return e.error;
    return 0;
}

// The error a call that may fail fails with when its item names none; 0 for any other call.
int default_error(const char* call) {
    static const struct {
        const char* call;
        int error;
    } calls[] = {{"fdatasync", EIO}, {"fsync", EIO},          {"fchmod", EPERM},
                 {"fchown", EPERM},  {"tmpfile", EOPNOTSUPP}, {"create", ENOSPC}};
    for (const auto& c : calls)
        if (!std::strcmp(call, c.call)) return c.error;
    return 0;
}

Failures read_failures() {
    Failures f;
    const char* setting = std::getenv("TILLORA_FAIL");
    if (!setting || !*setting) return f;
    constexpr char kUsage[] =
        "failing_calls: TILLORA_FAIL is not a comma-separated list of "
        "<fdatasync|fsync|fchmod|fchown|tmpfile|create>[:<EIO|EINVAL|ENOTSUP|EOPNOTSUPP|ENOSYS|"
        "EPERM|ENOSPC|EACCES>]\n";
    for (const char* at = setting;;) {
        char call[16] = "", error[16] = "";
        int end = 0;
        if (std::sscanf(at, "%15[a-z]%n", call, &end) != 1) bad_setting(kUsage);
        int error_number = default_error(call);
        if (error_number != 0 && at[end] == ':') {
            at += end + 1;
            end = 0;
            if (std::sscanf(at, "%15[A-Z]%n", error, &end) != 1) bad_setting(kUsage);
            error_number = error_named(error);
        }
        if (error_number == 0 || f.count == Failures::kMost) bad_setting(kUsage);
        std::strcpy(f.items[f.count].call, call);
        f.items[f.count++].error = error_number;
        at += end;
        if (*at == '\0') return f;
        if (*at++ != ',') bad_setting(kUsage);
    }
}

// The error with which TILLORA_FAIL makes `call` fail; 0 when it does not.
int failure(const char* call) {
    static const Failures f = read_failures();
    for (int i = 0; i < f.count; ++i)
        if (!std::strcmp(f.items[i].call, call)) return f.items[i].error;
    return 0;
}

// The call at which a setting of TILLORA_KILL_AT's form ends or stops the program: the n-th of
// `call`; no call when it is not set.
struct Point {
    char call[16] = "";
    long n = 0;
    bool after = false;
    std::atomic<long> seen{0};

    // Whether the call `name` being made is the one.
    bool here(const char* name) { return !std::strcmp(call, name) && ++seen == n; }
};

void read_point(const char* name, Point& p) {
    const char* setting = std::getenv(name);
    if (!setting) return;
    char when[8] = "";
    int end = 0;
    if (std::sscanf(setting, "%15[a-z]:%ld:%7[a-z]%n", p.call, &p.n, when, &end) == 3 &&
        setting[end] == '\0' && p.n >= 1 &&
        (!std::strcmp(p.call, "write") || !std::strcmp(p.call, "fdatasync") ||
         !std::strcmp(p.call, "renameat") || !std::strcmp(p.call, "create")) &&
        (!std::strcmp(when, "before") || !std::strcmp(when, "after"))) {
        p.after = !std::strcmp(when, "after");
        return;
    }
    char usage[128];
    std::snprintf(usage, sizeof usage,
                  "failing_calls: %s is not <write|fdatasync|renameat|create>:<n>:<before|after>\n",
                  name);
    bad_setting(usage);
}

struct Points {
    Point kill, stop;
    Points() {
        read_point("TILLORA_KILL_AT", kill);
        read_point("TILLORA_STOP_AT", stop);
    }
};

Points& points() {
    static Points p;
    return p;
}

[[noreturn]] void die() {
    ::kill(::getpid(), SIGKILL);
    // SIGKILL cannot be held off: the process ends before the call returns.
    ::_exit(98);
}

// Stops the whole program until it gets SIGCONT, leaving errno as it was.
void stop() {
    const int error = errno;
    ::kill(::getpid(), SIGSTOP);
    errno = error;
}

// Makes the call `name` (done by `real`), killing or stopping the program just before or just
// after it when it is the one TILLORA_KILL_AT or TILLORA_STOP_AT names.
template <typename Real>
auto around(const char* name, Real real) {
    Points& p = points();
    const bool kill_here = p.kill.here(name), stop_here = p.stop.here(name);
    if (kill_here && !p.kill.after) die();
    if (stop_here && !p.stop.after) stop();
    const auto result = real();
    if (kill_here) die();
    if (stop_here && p.stop.after) stop();
    return result;
}

// The real call `real` with `args`, or -1 with the error that TILLORA_FAIL gives `call`.
template <typename Real, typename... Args>
int unless_failing(const char* call, Real real, Args... args) {
    if (const int error = failure(call)) {
        errno = error;
        return -1;
    }
    return real(args...);
}

bool makes_unnamed(int flags) { return (flags & O_TMPFILE) == O_TMPFILE; }

// An open of `flags` that the real call `open` makes where TILLORA_FAIL lets it.
template <typename Open>
int opening(int flags, Open open) {
    auto attempt = [&] {
        int error = makes_unnamed(flags) ? failure("tmpfile") : 0;
        if (error == 0 && (makes_unnamed(flags) || (flags & O_CREAT))) error = failure("create");
        if (error == 0) return open();
        errno = error;
        return -1;
    };
    return flags & O_CREAT ? around("create", attempt) : attempt();
}

// The mode argument of an open of `flags`: there only where the open may make a file.
mode_t mode_of(int flags, va_list& more) {
    return (flags & O_CREAT) || makes_unnamed(flags) ? static_cast<mode_t>(va_arg(more, int)) : 0;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd <= STDERR_FILENO) return real(fd, data, size);
    return around("write", [&] { return real(fd, data, size); });
}

int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    return around("fdatasync", [&] { return unless_failing("fdatasync", real, fd); });
}

int renameat(int from_folder, const char* from, int to_folder, const char* to) {
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    return around("renameat", [&] { return real(from_folder, from, to_folder, to); });
}

int fsync(int fd) { return unless_failing("fsync", next<int (*)(int)>("fsync"), fd); }

int fchmod(int fd, mode_t mode) {
    return unless_failing("fchmod", next<int (*)(int, mode_t)>("fchmod"), fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
    return unless_failing("fchown", next<int (*)(int, uid_t, gid_t)>("fchown"), fd, owner, group);
}

int open(const char* path, int flags, ...) {
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    va_list more;
    va_start(more, flags);
    const mode_t mode = mode_of(flags, more);
    va_end(more);
    return opening(flags, [&] { return real(path, flags, mode); });
}

int openat(int folder, const char* path, int flags, ...) {
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    va_list more;
    va_start(more, flags);
    const mode_t mode = mode_of(flags, more);
    va_end(more);
    return opening(flags, [&] { return real(folder, path, flags, mode); });
}

int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int folder, const char* path, int flags, ...) __attribute__((alias("openat")));

}  // extern "C"
