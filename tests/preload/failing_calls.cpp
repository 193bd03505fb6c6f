// Makes chosen calls of the C library fail, for the end-to-end tests of faults that a file
// system gives only on a failing disk. Loaded into the program with LD_PRELOAD, it fails every
// call named in TILLORA_FAIL (a comma-separated list of fdatasync, fsync and ftruncate) with
// EIO, and passes every other call on.
#include <dlfcn.h>
#include <sys/types.h>
#include <cerrno>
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

}  // namespace

extern "C" {

int fdatasync(int fd) {
    if (fails("fdatasync")) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int)>("fdatasync")(fd);
}

int fsync(int fd) {
    if (fails("fsync")) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int)>("fsync")(fd);
}

int ftruncate(int fd, off_t size) {
    if (fails("ftruncate")) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int, off_t)>("ftruncate")(fd, size);
}

}  // extern "C"
