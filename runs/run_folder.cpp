#include "runs/run_folder.h"

#include "mainwindow/main_window.h"
#include "platform/leftovers.h"
#include "runs/runs.h"

namespace tillora {

namespace {

// Runs `body`; when a fault ends it, `after()` runs, and the fault it gives, if any, follows the
// body's: the body's fault goes on alone or as the first of a RunFailed.
template <typename Body, typename After>
void with_following_fault(Body&& body, After&& after) {
    try {
        body();
    } catch (RunFailed& failed) {
        if (std::optional<std::string> also = after()) failed.faults.push_back(*also);
        throw;
    } catch (const std::exception& e) {
        if (std::optional<std::string> also = after()) throw RunFailed{{e.what(), *also}};
        throw;
    }
}

}  // namespace

RunFolder::RunFolder(std::string path, const std::vector<std::string>& outputs,
                     const std::function<void()>& on_long_wait)
    : folder_(std::move(path)) {
    folder_.lock(on_long_wait);
    // Listed once the lock is held: what a run before this one left is there to be seen. A folder
    // that cannot be listed is no run folder either.
    names_ = folder_.names();
    remove_abandoned_files(folder_.fd(), names_, outputs);
}

void RunFolder::write(const std::string& name, const std::function<void(OutputFile&)>& body) {
    OutputFile out(folder_.fd(), folder_.path(), name);
    // The whole lines written so far take the file's name, and a fault of doing so follows the
    // one that ended the body.
    auto keep_lines = [&] {
        std::optional<std::string> also = out.keep_written_lines();
        new_names_ = new_names_ || out.completed();
        return also;
    };
    with_following_fault([&] { body(out); }, keep_lines);
    out.complete();
    new_names_ = true;
}

void RunFolder::flush() {
    if (!new_names_) return;
    folder_.sync();
    new_names_ = false;
}

std::optional<std::string> RunFolder::flush_after_fault() noexcept {
    try {
        flush();
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

void in_run_folder(Tillora& window, const std::function<void(RunFolder&)>& body) {
    const std::string& Aufruf_Verzeichnis = window.pv.Aufruf_Verzeichnis;
    // The current directory is the program folder: a relative run folder lies below it, and it
    // is opened and named by the whole path.
    const std::string path = Aufruf_Verzeichnis.empty() ? std::string("/")
                             : Aufruf_Verzeichnis[0] == '/'
                                 ? Aufruf_Verzeichnis
                                 : path_in(window.pv.Programmpfad, Aufruf_Verzeichnis);
    RunFolder folder(path, declared_outputs(window),
                     [&] { window.host.note("waiting for the run that is using " + path); });
    with_following_fault([&] { body(folder); }, [&] { return folder.flush_after_fault(); });
    folder.flush();
}

}  // namespace tillora
