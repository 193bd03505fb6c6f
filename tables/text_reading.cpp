#include "tables/text_reading.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "tables/fault.h"
#include "tables/file_names.h"

namespace tillora {

namespace {

// The bytes of the open file `fd`, which is closed at the end; faults name `path`.
std::string read_open_file(int fd, const std::string& path) {
    std::string bytes;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            // A folder opens like a file but cannot be read.
            if (e == EISDIR) throw Fault(path + ": cannot read: is a directory");
            throw Fault(path + ": cannot read: " + std::strerror(e));
        }
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace

std::string read_file(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Fault(path + ": cannot open: " + std::strerror(errno));
    return read_open_file(fd, path);
}

std::string_view LineReader::read_line_view() {
    if (at_end())
        throw Fault(place(name_, line_ + 1) + "the file ends before this line");
    const std::string_view bytes(bytes_);
    std::size_t end = bytes.find('\r', pos_);
    if (ends_ == LineEnds::CrLf)
        while (end != std::string_view::npos && (end + 1 >= bytes.size() || bytes[end + 1] != '\n'))
            end = bytes.find('\r', end + 1);
    std::string_view line;
    if (end == std::string_view::npos) {
        line = bytes.substr(pos_);
        pos_ = bytes.size();
    } else {
        line = bytes.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (pos_ < bytes.size() && bytes[pos_] == '\n') ++pos_;
    }
    ++line_;
    return line;
}

LineReader open_lines(const std::string& folder, const std::string& relative) {
    // A name that stands in the folder as written opens at once (every part of it matches
    // exactly, so the search would find just this path); one in another letter case is searched.
    const std::string exact = folder + "/" + relative;
    const int fd = ::open(exact.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) return LineReader(relative, read_open_file(fd, exact));
    std::string path = require_file(folder, relative);
    std::string name = path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0
                           ? path.substr(folder.size() + 1)
                           : path;
    return LineReader(std::move(name), read_file(path));
}

std::string place(const std::string& file, int line, int field) {
    return file + ", line " + std::to_string(line) + ", field " + std::to_string(field) + ": ";
}

std::string place(const std::string& file, int line) {
    return file + ", line " + std::to_string(line) + ": ";
}

std::string found_text(std::string_view s) {
    constexpr std::size_t kMax = 60;
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size() && i < kMax; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else out += s[i];
    }
    if (s.size() > kMax) out += "...";
    return out + "\"";
}

void FieldReader::no_tab_fault() const {
    fault("no TAB closes the field; found " + found_text(rest_));
}

void FieldReader::fault(const std::string& what) const {
    throw Fault(place(where_.name(), where_.line_number(), field_) + what);
}

std::string trim_blanks(std::string_view s) { return std::string(trim_blanks_view(s)); }

namespace {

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

// The value of a text of the form [sign] digits [. digits] [e [sign] digits] (one of the two digit
// runs may be empty), correctly rounded to the nearest double as strtod gives it: a value too
// large for a double reads as an infinity, one too small as zero or the nearest subnormal. The
// decimal point is "." whatever the process's locale.
double decimal_value(std::string_view s) {
    const PlainDecimal d = plain_decimal(s);
    if (d.length == s.size() && d.exact()) return d.value();
    const char* first = s.data();
    const char* last = first + s.size();
    if (first != last && *first == '+') ++first;  // from_chars takes no "+"
    double v = 0;
    const std::from_chars_result r = std::from_chars(first, last, v);
    if (r.ec == std::errc() && r.ptr == last) return v;
    // Out of range (or not the whole text): the C library's reading, in the "C" locale.
    static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return ::strtod_l(std::string(s).c_str(), nullptr, c_locale);
}

// Whether a character after a number's digits may still belong to the number: a blank, TAB or
// line feed passed over, or the start of an exponent.
bool may_continue_number(char ch) {
    switch (ch) {
        case ' ': case '\t': case '\n': case 'e': case 'E': case 'd': case 'D': return true;
        default: return false;
    }
}

}  // namespace

namespace {

// The number at the start of a text, its characters gathered over blanks, TABs and line feeds.
[[gnu::noinline]] double gathered_number(std::string_view s) {
    std::string num;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
    };
    auto digits = [&] {
        bool any = false;
        for (;;) {
            skip();
            if (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                num += s[i++];
                any = true;
            } else break;
        }
        return any;
    };
    skip();
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    bool int_digits = digits();
    bool frac_digits = false;
    skip();
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        frac_digits = digits();
    }
    if (!int_digits && !frac_digits) return 0.0;
    skip();
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t save_i = i;
        std::string save_num = num;
        ++i;
        num += 'e';
        skip();
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
        if (!digits()) {
            i = save_i;
            num = save_num;
        }
    }
    return decimal_value(num);
}

}  // namespace

double leading_number(std::string_view s) {
    // The code lists' entries: two digits.
    if (s.size() == 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9')
        return (s[0] - '0') * 10 + (s[1] - '0');
    // A short number written without blanks, TABs or line feeds in it and without an exponent is
    // read where it stands (also with only blanks, TABs and line feeds behind it).
    const PlainDecimal d = plain_decimal(s);
    if (d.exact() && (d.length == s.size() || !may_continue_number(s[d.length]) ||
                      s.find_first_not_of(" \t\n", d.length) == std::string_view::npos))
        return d.value();
    // Gather the characters of the number, passing over blanks, TABs and line feeds.
    return gathered_number(s);
}

static double round_half_even(double v) {
    double r = std::nearbyint(v);  // the default rounding mode rounds a half to even
    return r;
}

std::int16_t to_int16(double v) {
    // A whole number in range needs no rounding.
    if (v >= -32768.0 && v <= 32767.0 && v == static_cast<double>(static_cast<int>(v)))
        return static_cast<std::int16_t>(v);
    double r = round_half_even(v);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw UnplacedFault(number_text(v) + " is outside the range -32768..32767");
    return static_cast<std::int16_t>(r);
}

std::uint8_t to_uint8(double v) {
    if (v >= 0.0 && v <= 255.0 && v == static_cast<double>(static_cast<int>(v)))
        return static_cast<std::uint8_t>(v);
    double r = round_half_even(v);
    if (!(r >= 0.0 && r <= 255.0))
        throw UnplacedFault(number_text(v) + " is outside the range 0..255");
    return static_cast<std::uint8_t>(r);
}

std::optional<double> whole_number_text(std::string_view s) {
    // Most values are a few plain digits.
    {
        const PlainDecimal d = plain_decimal(s);
        if (d.length == s.size() && d.exact()) return d.value();
    }
    std::size_t i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t int_start = i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
    bool int_digits = i > int_start;
    bool frac_digits = false;
    if (i < n && s[i] == '.') {
        ++i;
        std::size_t frac_start = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
        frac_digits = i > frac_start;
    }
    if (!int_digits && !frac_digits) return std::nullopt;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exp_start = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == exp_start) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    double v = decimal_value(s);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::string number_text(double v) {
    if (v == 0.0) return "0";  // also -0
    char buf[64];
    // A whole number below 10^15 shows all its digits and nothing else.
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
        const std::to_chars_result r =
            std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        return std::string(buf, r.ptr);
    }
    if (std::isfinite(v)) {
        // to_chars with a precision prints as printf does in the "C" locale; "%G" writes "E".
        const std::to_chars_result r =
            std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
        if (r.ec == std::errc()) {
            for (char* p = buf; p != r.ptr; ++p)
                if (*p == 'e') *p = 'E';
            return std::string(buf, r.ptr);
        }
    }
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return buf;
}

}  // namespace tillora
