// Whatever the bytes of "bbch.in", the batch run on the headless host either answers every
// request or stops at the first faulty one with the record message; the rows written are those
// of the requests before it. Only an input without a header line may end in a Fault.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/support/fuzz_folder.h"
#include "mainwindow/main_window.h"
#include "platform/fault.h"
#include "platform/headless_host.h"
#include "runs/run_dispatch.h"

using namespace tillora;
namespace fs = std::filesystem;

namespace {

// The program folder: the small tables of the run tests and 180 climate files of a heading
// only, written once per process; the run folder "run" inside it.
void prepare_folder() {
    static const bool done = [] {
        const fs::path from = fs::path(TILLORA_SOURCE_DIR) / "tests/fixtures/runs_tables";
        for (const auto& e : fs::directory_iterator(from))
            fs::copy_file(e.path(), fs::path(fuzz::folder()) / e.path().filename(),
                          fs::copy_options::overwrite_existing);
        fuzz::put_climate_headings();
        fs::create_directories(fs::path(fuzz::folder()) / "run");
        return true;
    }();
    (void)done;
}

// The number of request lines: a line ends at a LF (a CR before it belongs to the line end, a
// CR alone stays in the line), a last line needs no line end, and the first line is the header.
long requests_in(const std::uint8_t* d, std::size_t n) {
    long lines = 0;
    std::size_t i = 0;
    while (i < n) {
        while (i < n && d[i] != '\n') ++i;
        if (i < n) ++i;  // the LF
        ++lines;
    }
    return lines > 0 ? lines - 1 : 0;
}

long crlf_lines(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    long n = 0;
    for (std::size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at + 2)) ++n;
    return n;
}

// Start-up makes the program folder the current directory; the fuzzer's own relative paths
// (inputs, artifacts) need the old one back before anything else happens.
class KeepDirectory {
public:
    KeepDirectory() : path_(fs::current_path()) {}
    ~KeepDirectory() { restore(); }
    void restore() const {
        std::error_code ec;
        fs::current_path(path_, ec);
    }

private:
    fs::path path_;
};

[[noreturn]] void fail(const KeepDirectory& keep, const char* why) {
    keep.restore();
    std::fprintf(stderr, "batch_input_fuzz: %s\n", why);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const KeepDirectory keep;
    // Every request reloads its compartment's tables, a few milliseconds under the sanitizers:
    // the first 8 KiB (up to some 900 requests) stay well inside the fuzzer's time limit, and
    // more of them would only repeat the same work.
    size = std::min<std::size_t>(size, 8192);
    prepare_folder();
    const std::string run = fuzz::folder() + "/run";
    fuzz::put("run/bbch.in", data, size);
    const long requests = requests_in(data, size);

    // One window for the process: building its tables costs far more than a run. Start-up
    // loads everything anew and every request reloads its compartment, so what an earlier input
    // left in the window does not decide the outcome.
    static HeadlessHost host;
    static Tillora* const window = [] {
        auto* w = new Tillora(host);
        w->program_folder = [] { return fuzz::folder(); };
        return w;
    }();
    host.messages.clear();
    host.quit_requested = false;
    long failed_at = 0;
    try {
        window->Form_Load("/B " + run);
        Form_Activate(*window);
    } catch (const RunFailed&) {
        if (host.messages.size() != 1) fail(keep, "a failed run without exactly one message");
        const std::string& m = host.messages[0].text;
        const std::string head = "Problem in file BBCH.in at record ", tail = ". Please check!";
        if (m.compare(0, head.size(), head) != 0 || m.size() <= head.size() + tail.size() ||
            m.compare(m.size() - tail.size(), tail.size(), tail) != 0)
            fail(keep, "a failed run without the record message");
        failed_at = std::atol(m.c_str() + head.size());
        if (failed_at < 1 || failed_at > requests) fail(keep, "a record number out of the input");
    } catch (const Fault& f) {
        // Only reading the header line of an empty input may fail outside a request.
        if (size != 0) {
            keep.restore();
            std::fprintf(stderr, "batch_input_fuzz: unexpected fault: %s\n", f.what());
            std::abort();
        }
        return 0;
    }
    if (!host.quit_requested) fail(keep, "the run did not end the program");
    // The version line, the header and one row per request answered.
    const long rows = failed_at ? failed_at - 1 : requests;
    if (crlf_lines(run + "/bbch.out") != 2 + rows) fail(keep, "rows and answered requests differ");
    return 0;
}
