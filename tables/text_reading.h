#pragma once
// Reading the data tables: whole files as bytes, lines, TAB-separated fields with the cut of the
// unread rest, and the number readings the tables share.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fault.h"
#include "platform/input_files.h"

namespace tillora {

// The most bytes a data table or climate file may have: far above any real one (the largest
// default table has some 15 KB), so that a file that is no table cannot take the memory.
inline constexpr std::size_t kMaxDataFileBytes = 16 << 20;

// The bytes of a data file; a Fault naming the path and the cause when it cannot be read, is
// not a plain file or is larger than kMaxDataFileBytes.
FileBytes read_file(const std::string& path);

// How lines end: the tables, the climate files and the batch input end their lines at CR LF or
// at a LF alone; the version page at CR LF or at a CR alone.
enum class LineEnds { CrLfOrLf, CrLfOrCr };

// Where the text of a line that begins at `begin` ends, when the line ends at the LF at `lf`: a
// CR just before it is part of the line end.
inline std::size_t before_line_end(const char* data, std::size_t begin, std::size_t lf) {
    return lf > begin && data[lf - 1] == '\r' ? lf - 1 : lf;
}

// Lines of a byte buffer. A line ends at CR LF or at a LF alone (or, where asked, at CR LF or a
// CR alone); a CR alone stays in the line (where asked, a LF alone). A line end at the very end
// opens no further line.
class LineReader {
public:
    LineReader(std::string display_name, FileBytes bytes, LineEnds ends = LineEnds::CrLfOrLf)
        : name_(std::move(display_name)),
          file_(std::move(bytes)),
          bytes_(file_.view()),
          ends_(ends) {}
    LineReader(std::string display_name, std::string_view bytes, LineEnds ends = LineEnds::CrLfOrLf)
        : LineReader(std::move(display_name), FileBytes(bytes), ends) {}
    // A moved reader keeps its bytes where they are, and the lines read stay valid.
    LineReader(LineReader&& other) noexcept
        : name_(std::move(other.name_)),
          file_(std::move(other.file_)),
          bytes_(file_.view()),
          ends_(other.ends_),
          pos_(other.pos_),
          line_(other.line_) {}
    LineReader(const LineReader&) = delete;

    bool at_end() const { return pos_ >= bytes_.size(); }
    // The next line without its line end; reading past the end is a Fault.
    std::string read_line() { return std::string(read_line_view()); }
    // The same line as a view into the reader's bytes, valid as long as the reader lives.
    std::string_view read_line_view() {
        const std::size_t size = bytes_.size();
        if (ends_ == LineEnds::CrLfOrLf && pos_ < size) {
            const char* const data = bytes_.data();
            const void* lf = std::memchr(data + pos_, '\n', size - pos_);
            const std::size_t end =
                lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
            const std::size_t line_end = lf ? before_line_end(data, pos_, end) : end;
            const std::string_view line(data + pos_, line_end - pos_);
            pos_ = lf ? end + 1 : size;
            ++line_;
            return line;
        }
        return read_other_line();
    }
    // Passes over the next line.
    void skip_line() { (void)read_line_view(); }
    // The number of the line read last (1 for the first line).
    int line_number() const { return line_; }
    const std::string& name() const { return name_; }
    // All the bytes of the file.
    std::string_view bytes() const { return bytes_; }
    // The number of lines left, counted without reading them, as LineEnds::CrLfOrLf reads them.
    std::size_t lines_left() const;

private:
    std::string_view read_other_line();

    std::string name_;
    FileBytes file_;
    std::string_view bytes_;  // the bytes of file_
    LineEnds ends_;
    std::size_t pos_ = 0;
    int line_ = 0;
};

// The most bytes a line of the batch input may have, its line end not counted: far above any
// real request, so that a file that holds no requests cannot take the memory.
inline constexpr std::size_t kMaxBatchLineBytes = 1 << 20;

// Lines read from an open file a block at a time, as LineReader reads them with
// LineEnds::CrLfOrLf: the memory taken grows with the longest line, not with the file, and a
// line longer than the cap is found while it is read, holding no more than the cap, the CR of a
// CR LF and a block.
class StreamLineReader {
public:
    // `display_name` names the file in faults; `max_line` is the most bytes a line may have
    // without its line end.
    StreamLineReader(std::string display_name, FileDescriptor file,
                     std::size_t max_line = kMaxBatchLineBytes)
        : name_(std::move(display_name)), file_(std::move(file)), max_line_(max_line) {}

    // Whether the file has no line left; a Fault when reading fails.
    bool at_end();
    // The next line without its line end, valid until the next read. Reading past the end, or a
    // line too long to be held in memory, is a Fault naming the file and the line; a line longer
    // than the cap is an UnplacedFault whose text is the cause alone ("line longer than 1048576
    // bytes"), for the caller to say where it stands.
    std::string_view read_line();
    void skip_line() { (void)read_line(); }
    int line_number() const { return line_; }
    const std::string& name() const { return name_; }

private:
    // Reads the next block behind what is held; false at the end of the file.
    bool read_more();
    [[noreturn]] void too_long_fault() const;

    std::string name_;
    FileDescriptor file_;
    std::size_t max_line_;
    std::vector<char> held_;  // bytes read and not yet given out, from begin_ on
    std::size_t begin_ = 0;
    bool ended_ = false;  // the file has no more bytes
    int line_ = 0;
};

// Blanks removed at both ends (blanks only; TABs stay), as a view into the text.
inline std::string_view trim_blanks_view(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.substr(b, e - b);
}

// The fields of one line. The reader keeps the unread rest: taking a field gives the text before
// the rest's first TAB, blanks removed at both ends (a rest without a TAB has no field to take);
// advancing drops the text up to and including that TAB and cuts the rest to `cap` characters.
class FieldReader {
public:
    // The fields of the next line of `lines`, read in place (a Fault past the end).
    FieldReader(LineReader& lines, std::size_t cap)
        : where_(lines), rest_(lines.read_line_view()), tab_(first_tab(rest_)), cap_(cap) {}
    // The rest may point into the reader itself.
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    std::string take() const { return std::string(take_view()); }
    // The same field as a view into the line.
    std::string_view take_view() const {
        if (tab_ == std::string_view::npos) no_tab_fault();
        return trim_blanks_view(rest_.substr(0, tab_));
    }
    void advance() {
        ++field_;
        if (tab_ == std::string_view::npos) return;
        rest_.remove_prefix(tab_ + 1);
        if (rest_.size() > cap_) rest_ = rest_.substr(0, cap_);
        tab_ = first_tab(rest_);
    }
    std::string_view rest() const { return rest_; }
    bool rest_has_tab() const { return tab_ != std::string_view::npos; }
    // The number of advances so far (also those over a rest without a TAB): the number of the
    // field that take() gives, as the loaders count the fields of a line.
    int field() const { return field_; }

    // A fault at this line and field, naming what was found.
    [[noreturn]] void fault(const std::string& what) const;

private:
    // The position of the first TAB, npos when there is none. The fields are short: a plain
    // loop finds the TAB sooner than a library search is set up.
    static std::size_t first_tab(std::string_view s) {
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i] == '\t') return i;
        return std::string_view::npos;
    }
    [[noreturn]] void no_tab_fault() const;

    const LineReader& where_;
    std::string_view rest_;  // the unread rest, in the LineReader's bytes
    std::size_t tab_;        // the rest's first TAB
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

namespace detail {

// A plain decimal at the start of a text: [sign] digits [. digits], no blanks in it.
struct PlainDecimal {
    std::size_t length = 0;    // characters it takes
    std::uint64_t digits = 0;  // its digits as a whole number (when there are at most 19)
    int count = 0;             // the number of digits
    int fraction = 0;          // the number of digits behind the point
    bool negative = false;

    // Up to 15 digits are held exactly, and so is ten to the power of the fraction digits, so
    // one division gives the correctly rounded value.
    bool exact() const { return count >= 1 && count <= 15; }
    double value() const {
        static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double whole = static_cast<double>(static_cast<std::int64_t>(digits));
        const double v = fraction == 0 ? whole : whole / kPowersOfTen[fraction];
        return negative ? -v : v;
    }
};

inline PlainDecimal plain_decimal(std::string_view s) {
    const char* const begin = s.data();
    const char* const end = begin + s.size();
    const char* p = begin;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    std::uint64_t digits = 0;  // wraps past 19 digits, which are not read this way
    const char* first_digit = p;
    int fraction = 0;
    for (; p != end && static_cast<unsigned char>(*p - '0') < 10; ++p)
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    if (p != end && *p == '.') {
        const char* point = p++;
        for (; p != end && static_cast<unsigned char>(*p - '0') < 10; ++p)
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        fraction = static_cast<int>(p - point - 1);
        ++first_digit;  // the point is no digit
    }
    PlainDecimal d;
    d.length = static_cast<std::size_t>(p - begin);
    d.digits = digits;
    d.count = static_cast<int>(p - first_digit);
    d.fraction = fraction;
    d.negative = negative;
    return d;
}

// Whether a character after a number's digits may still belong to the number: a blank, TAB or
// line feed passed over, or the start of an exponent.
inline bool may_continue_number(char ch) {
    switch (ch) {
        case ' ':
        case '\t':
        case '\n':
        case 'e':
        case 'E':
        case 'd':
        case 'D': return true;
        default: return false;
    }
}

// The leading number of a text whose characters are gathered over blanks, TABs and line feeds.
double gathered_number(std::string_view s);

}  // namespace detail

// The leading number of a text with "." as the decimal point: blanks, TABs and line feeds are
// passed over anywhere, also between digits; a text that does not start with a number reads 0.
inline double leading_number(std::string_view s) {
    // The code lists' entries: two digits.
    if (s.size() == 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9')
        return (s[0] - '0') * 10 + (s[1] - '0');
    // A short number written without blanks, TABs or line feeds in it and without an exponent is
    // read where it stands (also with only blanks, TABs and line feeds behind it).
    const detail::PlainDecimal d = detail::plain_decimal(s);
    if (d.exact() && (d.length == s.size() || !detail::may_continue_number(s[d.length]) ||
                      s.find_first_not_of(" \t\n", d.length) == std::string_view::npos))
        return d.value();
    return detail::gathered_number(s);
}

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
