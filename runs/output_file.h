#pragma once
// The output files of the runs: created anew, written line by line. Lines are gathered and
// written in blocks; flush() writes what is gathered at once. close() and the destructor write
// it too, the destructor also while a fault unwinds the run, so a fault later in a run leaves
// every line written before it complete in the file. A write that fails (a full disk, a file
// size limit) is a Fault; the file is then cut back to its last whole line and closed.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tillora {

class OutputFile {
public:
    // Creates (or truncates) the file; a Fault naming the path and the cause when it cannot.
    explicit OutputFile(std::string path);
    // Writes what is gathered and closes the file; errors are no longer reported here.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Adds the bytes of `line` followed by CR LF; a Fault naming the path and the cause when
    // writing a full block fails.
    void write_line(std::string_view line);
    // Adds the columns joined by one TAB each, followed by CR LF, as write_line does.
    void write_columns(std::initializer_list<std::string_view> columns);
    // Writes the lines gathered so far to the file; a Fault naming the path and the cause when
    // the write fails.
    void flush();
    // Writes the lines gathered so far and closes the file; a Fault when writing or closing
    // reports an error. Later writes are faults.
    void close();

    const std::string& path() const { return path_; }

private:
    // After a failed write: cuts the file back to its last whole line, closes it, and throws.
    [[noreturn]] void write_failed(int error, std::size_t done);

    // Room for n more bytes at the end of the gathered lines; gives where they go.
    char* make_room(std::size_t n);

    std::string path_;
    int fd_ = -1;
    // The lines not yet written to the file: pending_size_ bytes gathered in pending_, which
    // has room for pending_capacity_.
    std::unique_ptr<char[]> pending_;
    std::size_t pending_size_ = 0, pending_capacity_ = 0;
    std::vector<std::size_t> line_ends_;  // where each gathered line ends
    off_t written_ = 0;                   // the bytes of whole lines in the file
};

// The version line that heads every output file.
std::string version_line(const std::string& Modellversion);

// Columns joined by one TAB each.
std::string join_columns(const std::vector<std::string>& columns);

// The path of a run's file: the run folder, the path separator, the file name.
std::string run_file_path(const std::string& Aufruf_Verzeichnis, const std::string& name);

}  // namespace tillora
