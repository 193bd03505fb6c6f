#pragma once
// The output files of the runs. Each is written under a name of its own in the run folder and
// takes its final name by an atomic rename when it is closed: until then the file it replaces
// stays exactly as it was, a run that is killed leaves it so, and a link in its place is
// replaced rather than followed. When a fault ends a run, the whole lines written so far take
// the final name in the same way before the fault is reported (the destructor does it when
// nothing else has). Lines are gathered and written in blocks. A write that fails (a full disk,
// a quota, a file size limit, a failing disk) is a Fault; the new file is then dropped and the
// file of that name stays as it was.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tillora {

class OutputFile {
public:
    // Begins the file `name` in `folder`, which must outlive it; a Fault naming the path and the
    // cause when it cannot.
    OutputFile(const Folder& folder, std::string name);
    OutputFile(const Folder&& folder, std::string name) = delete;
    // When the file was not closed: keeps the whole lines written so far.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Adds the bytes of `line` followed by CR LF; a Fault naming the path and the cause when
    // writing a full block fails.
    void write_line(std::string_view line) { write_columns({line}); }
    // Adds the columns (texts of any kind) joined by one TAB each, followed by CR LF, as
    // write_line does.
    template <typename Columns>
    void write_columns(const Columns& columns);
    void write_columns(std::initializer_list<std::string_view> columns) {
        write_columns<std::initializer_list<std::string_view>>(columns);
    }
    // Writes what is gathered and gives the file its final name (noted in the folder); a Fault
    // when writing or naming it fails. Later writes are faults.
    void close();
    // After a fault has ended the run: the whole lines written so far take the final name.
    // Gives the fault of doing so, if there is one; nothing once the file is closed.
    std::optional<std::string> keep_written_lines() noexcept;

    const std::string& path() const { return file_.path(); }

private:
    // Writes the lines gathered so far to the file.
    void flush();
    // Room for a line of `size` bytes; a Fault once the file is closed.
    char* begin_line(std::size_t size);
    // Ends the line begun last; writes a full block.
    void end_line();

    // Room for n more bytes at the end of the gathered lines; gives where they go.
    char* make_room(std::size_t n);

    const Folder& folder_;
    ReplacingFile file_;
    // The lines not yet written to the file: pending_size_ bytes gathered in pending_, which
    // has room for pending_capacity_.
    std::unique_ptr<char[]> pending_;
    std::size_t pending_size_ = 0, pending_capacity_ = 0;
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
