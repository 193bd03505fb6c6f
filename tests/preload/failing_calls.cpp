// Makes chosen calls of the C library fail or end the program, for the end-to-end tests of what a
// failing disk or a killed run leaves. Loaded into the program with LD_PRELOAD, it
// - fails every call named in TILLORA_FAIL (a comma-separated list of fdatasync and fsync) with
//   EIO;
// - kills the program with SIGKILL at the call named in TILLORA_KILL_AT=<call>:<n>:<when>: the
//   n-th call (from 1) of write, fdatasync or renameat, just before the real call (when is
//   "before") or just after it ("after"). Only the writes to the program's own files count, not
//   those to standard output or standard error;
// and passes every other call on. A setting it cannot read ends the program at its first call
// of one of these with exit status 97 and a line on standard error.
#include <dlfcn.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool fails(const char* call) {
    const char* list = std::getenv("TILLORA_FAIL");
    if (!list) return false;
    const std::size_t n = std::strlen(call);
    for (const char* at = list; (at = std::strstr(at, call)) != nullptr; at += n)
        if ((at == list || at[-1] == ',') && (at[n] == '\0' || at[n] == ',')) return true;
    return false;
}

template <typename Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

// The call that TILLORA_KILL_AT names; no call when it is not set.
struct KillPoint {
    char call[16] = "";
    long n = 0;
    bool after = false;
};

KillPoint read_kill_point() {
    KillPoint k;
    const char* setting = std::getenv("TILLORA_KILL_AT");
    if (!setting) return k;
    char when[8] = "";
    int end = 0;
    if (std::sscanf(setting, "%15[a-z]:%ld:%7[a-z]%n", k.call, &k.n, when, &end) == 3 &&
        setting[end] == '\0' && k.n >= 1 &&
        (!std::strcmp(k.call, "write") || !std::strcmp(k.call, "fdatasync") ||
         !std::strcmp(k.call, "renameat")) &&
        (!std::strcmp(when, "before") || !std::strcmp(when, "after"))) {
        k.after = !std::strcmp(when, "after");
        return k;
    }
    constexpr char kUsage[] =
        "failing_calls: TILLORA_KILL_AT is not <write|fdatasync|renameat>:<n>:<before|after>\n";
    (void)!next<ssize_t (*)(int, const void*, size_t)>("write")(2, kUsage, sizeof kUsage - 1);
    ::_exit(97);
}

const KillPoint& kill_point() {
    static const KillPoint k = read_kill_point();
    return k;
}

[[noreturn]] void die() {
    ::kill(::getpid(), SIGKILL);
    // SIGKILL cannot be held off: the process ends before the call returns.
    ::_exit(98);
}

// Makes the call `name` (done by `real`, the `calls`-th counted one), killing the program just
// before or just after it when it is the one TILLORA_KILL_AT names.
template <typename Real>
auto around(const char* name, std::atomic<long>& calls, Real real) {
    const KillPoint& k = kill_point();
    const bool here = !std::strcmp(k.call, name) && ++calls == k.n;
    if (here && !k.after) die();
    const auto result = real();
    if (here) die();
    return result;
}

std::atomic<long> writes{0}, fdatasyncs{0}, renameats{0};

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd <= STDERR_FILENO) return real(fd, data, size);
    return around("write", writes, [&] { return real(fd, data, size); });
}

int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    return around("fdatasync", fdatasyncs, [&] {
        if (!fails("fdatasync")) return real(fd);
        errno = EIO;
        return -1;
    });
}

int renameat(int from_folder, const char* from, int to_folder, const char* to) {
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    return around("renameat", renameats, [&] { return real(from_folder, from, to_folder, to); });
}

int fsync(int fd) {
    if (fails("fsync")) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int)>("fsync")(fd);
}

}  // extern "C"
