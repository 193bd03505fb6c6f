/*
 * Gathers the lines of one output file in a byte buffer and writes them to a ReplacingFile in
 * blocks of at least kBlock bytes. write_columns asks begin_line for room, which make_room gives,
 * fills it and calls end_line, which flushes once a block is gathered. complete writes the rest
 * and commits the file. keep_written_lines does the same after a fault and gives the commit's
 * fault as a message.
 */
#include "runs/output_file.h"

#include <algorithm>
#include <cstring>

#include "platform/file_fault.h"

namespace tillora {

namespace {
// Lines gathered before they are written: a block of this size goes to the file at once.
constexpr std::size_t kBlock = 64 * 1024;
}  // namespace

OutputFile::OutputFile(int folder, const std::string& folder_path, std::string name)
    : file_(folder, folder_path, std::move(name)) {
    // A block and the usual line that ends it fit without moving the gathered lines.
    pending_capacity_ = kBlock + 1024;
    pending_ = std::make_unique_for_overwrite<char[]>(pending_capacity_);
}

char* OutputFile::make_room(std::size_t n) {
    if (n > pending_capacity_ - pending_size_) {
        // Grows to at least twice the capacity, or to exactly what the line needs: with 66560 of
        // room, 66000 gathered and a 1000-byte line, it takes max(133120, 67000) = 133120.
        const std::size_t capacity = std::max(2 * pending_capacity_, pending_size_ + n);
        std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity);
        if (pending_size_ > 0) std::memcpy(larger.get(), pending_.get(), pending_size_);
        pending_ = std::move(larger);
        pending_capacity_ = capacity;
    }
    // The pointer holds only until the next make_room, which may move the gathered lines.
    char* const at = pending_.get() + pending_size_;
    pending_size_ += n;
    return at;
}

std::optional<std::string> OutputFile::keep_written_lines() noexcept {
    // A file that is no longer open has nothing left to keep.
    if (!file_.is_open()) return std::nullopt;
    try {
        complete();
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

char* OutputFile::begin_line(std::size_t size) {
    if (!file_.is_open()) throw file_fault(path(), "cannot write", "the file is closed");
    return make_room(size);
}

void OutputFile::end_line() {
    if (pending_size_ >= kBlock) flush();
}

void OutputFile::flush() {
    file_.write_all(pending_.get(), pending_size_);
    // Reset only after write_all returns, so a failing write leaves the lines gathered.
    pending_size_ = 0;
}

void OutputFile::complete() {
    flush();
    file_.commit();
    completed_ = true;
}

std::string version_line(const std::string& Modellversion) {
    return "Tillora version:\t" + Modellversion;
}

}  // namespace tillora
