#pragma once
// Reading the data tables: whole files as bytes, lines, TAB-separated fields with the cut of the
// unread rest, and the number readings the tables share.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tables/fault.h"

namespace tillora {

// The bytes of a file; a Fault naming the path and the cause when it cannot be read.
std::string read_file(const std::string& path);

// Lines of a byte buffer. A line ends at CR LF or at a CR alone; a LF alone stays in the line.
// A CR LF at the very end opens no further line.
class LineReader {
public:
    LineReader(std::string display_name, std::string bytes)
        : name_(std::move(display_name)), bytes_(std::move(bytes)) {}

    bool at_end() const { return pos_ >= bytes_.size(); }
    // The next line without its line end; reading past the end is a Fault.
    std::string read_line();
    // Passes over the next line.
    void skip_line() { (void)read_line(); }
    // The number of the line read last (1 for the first line).
    int line_number() const { return line_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::string bytes_;
    std::size_t pos_ = 0;
    int line_ = 0;
};

// The fields of one line. The reader keeps the unread rest: taking a field gives the text before
// the rest's first TAB, blanks removed at both ends (a rest without a TAB has no field to take);
// advancing drops the text up to and including that TAB and cuts the rest to `cap` characters.
class FieldReader {
public:
    FieldReader(const LineReader& where, std::string line, std::size_t cap)
        : where_(where), rest_(std::move(line)), cap_(cap) {}

    std::string take() const;
    void advance();
    const std::string& rest() const { return rest_; }
    bool rest_has_tab() const { return rest_.find('\t') != std::string::npos; }
    // The number of advances so far (also those over a rest without a TAB): the number of the
    // field that take() gives, as the loaders count the fields of a line.
    int field() const { return field_; }

    // A fault at this line and field, naming what was found.
    [[noreturn]] void fault(const std::string& what) const;

private:
    const LineReader& where_;
    std::string rest_;
    std::size_t cap_;
    int field_ = 0;
};

// Runs `body` for the line of `f`; an UnplacedFault from it (an index past a table's bound, a
// number out of range) comes back as a Fault with the file, line and field of `f` in front.
template <typename Body>
void placed(const FieldReader& f, Body&& body) {
    try {
        body();
    } catch (const UnplacedFault& e) {
        f.fault(e.what());
    }
}

// The lines of `relative` below `folder`, the name matched without regard to letter case; the
// reader names the file by its path below `folder` as found ("BBCH_GW_Hamburg.tab",
// "climate files/C_07.cli"). A missing file is a Fault naming the path.
LineReader open_lines(const std::string& folder, const std::string& relative);

// A text as a fault message shows what was found: in double quotes, a TAB as \t, other control
// characters as \xNN, cut after 60 characters.
std::string found_text(std::string_view s);

// "file, line N, field K: " in front of a message.
std::string place(const std::string& file, int line, int field);
std::string place(const std::string& file, int line);

// Blanks removed at both ends (blanks only; TABs stay).
std::string trim_blanks(std::string_view s);

// The leading number of a text with "." as the decimal point: blanks, TABs and line feeds are
// passed over anywhere, also between digits; a text that does not start with a number reads 0.
double leading_number(std::string_view s);

// Round to the nearest whole number, a half to the even neighbour, then check the element's
// range; outside it an UnplacedFault that names the value.
std::int16_t to_int16(double v);
std::uint8_t to_uint8(double v);

// The whole text as a number (the interception table's values): optional sign, digits with "."
// as the decimal point, optional exponent; nothing else. Empty or anything else gives nothing.
std::optional<double> whole_number_text(std::string_view s);

// A double as the window shows it: at most 15 significant digits, trailing zeros removed
// (25, 12.5, 2.625, 1E-05), as "%.15G" gives it.
std::string number_text(double v);

}  // namespace tillora
