#pragma once
// The lines of one output file of a run, gathered and written in blocks to a file that replaces
// the file of its name whole (see ReplacingFile). An output file is begun, completed or dropped
// by its run folder's write() alone (runs/run_folder.h): a file that write() did not complete is
// dropped, whatever stood at its name stays, and no destructor gives it the name.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/replacing_file.h"

namespace tillora {

class RunFolder;

class OutputFile {
public:
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Adds the bytes of `line` followed by CR LF; a Fault naming the path and the cause when
    // writing a full block fails (the file is then dropped).
    void write_line(std::string_view line) { write_columns({line}); }
    // Adds the columns (texts of any kind) joined by one TAB each, followed by CR LF, as
    // write_line does.
    template <typename Columns>
    void write_columns(const Columns& columns);
    void write_columns(std::initializer_list<std::string_view> columns) {
        write_columns<std::initializer_list<std::string_view>>(columns);
    }

    const std::string& path() const { return file_.path(); }

private:
    friend class RunFolder;
    // Begins the file `name` in the folder open as `folder` (`folder_path` for messages); a
    // Fault naming the path, the cause and what stays under the name when it cannot.
    OutputFile(int folder, const std::string& folder_path, std::string name);

    // Writes what is gathered and gives the file its final name; a Fault when writing or naming
    // it fails. Later writes are faults.
    void complete();
    // After a fault has ended the run's work on the file: the whole lines written so far take the
    // final name. Gives the fault of doing so, if there is one; nothing when the file was dropped
    // already (the disk could not store it) or is complete.
    std::optional<std::string> keep_written_lines() noexcept;
    // Whether the file took its final name.
    bool completed() const { return completed_; }

    // Writes the lines gathered so far to the file.
    void flush();
    // Room for a line of `size` bytes; a Fault once the file is closed.
    char* begin_line(std::size_t size);
    // Ends the line begun last; writes a full block.
    void end_line();
    // Room for n more bytes at the end of the gathered lines; gives where they go.
    char* make_room(std::size_t n);

    ReplacingFile file_;
    // The lines not yet written to the file: pending_size_ bytes gathered in pending_, which
    // has room for pending_capacity_.
    std::unique_ptr<char[]> pending_;
    std::size_t pending_size_ = 0, pending_capacity_ = 0;
    bool completed_ = false;
};

template <typename Columns>
void OutputFile::write_columns(const Columns& columns) {
    std::size_t size = 2, n = 0;
    for (const auto& column : columns) size += std::string_view(column).size() + (n++ > 0);
    char* out = begin_line(size);
    n = 0;
    for (const auto& column : columns) {
        const std::string_view text(column);
        if (n++ > 0) *out++ = '\t';
        text.copy(out, text.size());
        out += text.size();
    }
    out[0] = '\r';
    out[1] = '\n';
    end_line();
}

// The version line that heads every output file.
std::string version_line(const std::string& Modellversion);

}  // namespace tillora
