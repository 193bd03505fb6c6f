#pragma once
// A local web server for the update-check tests: tests/support/version_server.py on 127.0.0.1,
// at a port that the system chooses. It serves the files of a folder and ends with the object
// (or by itself after its lifetime, or with the test).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_support.h"

namespace tillora::test {

// A fetch time-out longer than any test's time limit (a minute or two, set in the tests'
// CMakeLists.txt), for fetches that must end without one: a fetch of a server that is gone
// must fail at once, and with this time-out one that waited for it instead cannot pass, however
// slow or fast the machine.
inline constexpr long kTimeOutBeyondTestLimits = 3600;

class VersionServer {
public:
    // Serves `root`; with `cert` and `key` over TLS.
    explicit VersionServer(const std::string& root, const std::string& cert = {},
                           const std::string& key = {}) {
        std::vector<std::string> args = {"python3",
                                         TILLORA_SOURCE_DIR "/tests/support/version_server.py",
                                         root, "--lifetime", "300"};
        if (!cert.empty()) {
            args.push_back("--tls");
            args.push_back(cert);
            args.push_back(key);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
        const pid_t test = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // The server ends with the test, whatever its own lifetime.
            end_with_the_test(test);
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ::execvp("python3", argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        if (pid_ < 0) {
            ::close(out[0]);
            throw std::runtime_error("cannot start python3");
        }
        // The first line is the port. However slowly the server starts, it says it or ends (and
        // the pipe with it); the test's own time limit covers a server that does neither.
        std::string line;
        while (line.find('\n') == std::string::npos) {
            char buf[64];
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        port_ = std::atoi(line.c_str());
        if (port_ <= 0) {
            stop();
            throw std::runtime_error("the version server did not say its port");
        }
    }
    ~VersionServer() { stop(); }
    VersionServer(const VersionServer&) = delete;
    VersionServer& operator=(const VersionServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Ends the server now; later fetches find nothing listening at its port.
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace tillora::test
