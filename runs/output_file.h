#pragma once
// The output files of the runs: created anew, written line by line. Every line goes to the file
// as soon as it is written, so a fault later in a run leaves the lines written so far complete.
#include <string>
#include <vector>

namespace tillora {

class OutputFile {
public:
    // Creates (or truncates) the file; a Fault naming the path and the cause when it cannot.
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Writes the bytes of `line` followed by CR LF; a Fault naming the path and the cause when
    // the write fails.
    void write_line(const std::string& line);
    // Closes the file; a Fault when closing reports an error. Later writes are faults.
    void close();

    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

// The version line that heads every output file.
std::string version_line(const std::string& Modellversion);

// Columns joined by one TAB each.
std::string join_columns(const std::vector<std::string>& columns);

// The path of a run's file: the run folder, the path separator, the file name.
std::string run_file_path(const std::string& Aufruf_Verzeichnis, const std::string& name);

}  // namespace tillora
