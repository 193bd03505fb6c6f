#pragma once
// A run's folder, and the one path by which a run writes its files. The folder is opened and
// locked for the length of the run, the running user's leftovers of the files the runs write
// there are cleared, and each output is written through write(): the run gives the file's name
// and a body that writes its lines. When the body ends with an input fault (a faulty table or
// request), the whole lines written so far take the name; when the disk cannot store the file,
// the previous file stays as it was; every fault is reported with the one that followed it, and
// the folder is flushed once at the end, on every path (in_run_folder).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "runs/output_file.h"

namespace tillora {

class Tillora;

// Thrown when a run ended after showing its own message (the batch run's faulty request), or
// when more than one fault ended it (a fault, and then an output file that could not keep its
// lines or a folder that could not be flushed): `faults` says what went wrong, one message each,
// in the order it happened.
struct RunFailed {
    std::vector<std::string> faults;
};

class RunFolder {
public:
    // Opens the folder `path` for a run: takes its lock (waiting as Folder::lock says, with
    // `on_long_wait`), lists it and clears the running user's leftovers of the files `outputs`.
    // A Fault naming the folder and the cause when it is not there, is not a folder or cannot
    // be read.
    RunFolder(std::string path, const std::vector<std::string>& outputs,
              const std::function<void()>& on_long_wait);

    const std::string& path() const { return folder_.path(); }
    int fd() const { return folder_.fd(); }
    // The names the folder held once the run had it.
    const std::vector<std::string>& names() const { return names_; }

    // Writes the output `name` of the folder: `body` writes its lines. A fault that ends the body
    // goes on: with the whole lines written before it under the name when it is a fault of the
    // run's input, with the previous file left as it was when the disk could not store the file;
    // a fault of keeping the lines follows it. When the body completes, so does the file, and a
    // fault of doing so drops the file and leaves the previous one.
    void write(const std::string& name, const std::function<void(OutputFile&)>& body);

    // Makes the names the outputs took durable: a Fault naming the folder and the cause when the
    // disk cannot store them; nothing to do when no output took a name.
    void flush();
    // The same at the end of a run that a fault ended: the fault of flushing, if there is one.
    std::optional<std::string> flush_after_fault() noexcept;

private:
    Folder folder_;
    std::vector<std::string> names_;
    bool new_names_ = false;  // an output took its name since the last flush
};

// Performs `body` in the run folder of the window's run (`Aufruf_Verzeichnis`; a relative one
// lies below the program folder, and messages name the whole path), which it opens for the
// run's length: a second run in the same folder waits until this one has ended and, when that
// takes more than a moment, says so through the host. The folder is flushed when the body ends,
// also when a fault ends it, whose fault the flush's follows.
void in_run_folder(Tillora& window, const std::function<void(RunFolder&)>& body);

}  // namespace tillora
