#include "tables/text_reading.h"

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fault.h"
#include "platform/file_fault.h"
#include "platform/system_call.h"
#include "tables/file_names.h"

namespace tillora {

FileBytes read_file(const std::string& path) {
    return read_input(AT_FDCWD, path, path, kMaxDataFileBytes);
}

std::string_view LineReader::read_other_line() {
    if (at_end()) throw Fault(place(name_, line_ + 1) + "the file ends before this line");
    // A line that ends at CR LF or at a CR alone.
    const std::string_view bytes = bytes_;
    const std::size_t end = bytes.find('\r', pos_);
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

std::size_t LineReader::lines_left() const {
    const std::string_view rest = bytes_.substr(pos_);
    // Counted sixteen bytes at a time, in counters of one byte each that are added up before
    // they could overflow: the compiler turns the inner loop into vector instructions.
    std::size_t line_feeds = 0;
    const char* p = rest.data();
    for (std::size_t left = rest.size(); left > 0;) {
        const std::size_t block = std::min<std::size_t>(left, 255 * 16);
        unsigned char counts[16] = {};
        std::size_t i = 0;
        for (; i + 16 <= block; i += 16)
            for (std::size_t j = 0; j < 16; ++j) counts[j] += p[i + j] == '\n';
        for (const unsigned char c : counts) line_feeds += c;
        for (; i < block; ++i) line_feeds += p[i] == '\n';
        p += block;
        left -= block;
    }
    return line_feeds + (!rest.empty() && rest.back() != '\n' ? 1 : 0);
}

bool StreamLineReader::at_end() {
    while (begin_ >= held_.size()) {
        held_.clear();
        begin_ = 0;
        if (!read_more()) return true;
    }
    return false;
}

bool StreamLineReader::read_more() {
    if (ended_) return false;
    constexpr std::size_t kBlock = 64 * 1024;
    const std::size_t size = held_.size();
    try {
        // The room doubles while a long line is read, but never past what the longest line
        // allowed takes: the cap, the CR of its CR LF and the block read behind them.
        const std::size_t need = size + kBlock;
        if (need > held_.capacity()) {
            const std::size_t most =
                max_line_ <= held_.max_size() ? max_line_ + 1 + kBlock : held_.max_size();
            held_.reserve(std::max(need, std::min(2 * held_.capacity(), most)));
        }
        held_.resize(need);
    } catch (const std::bad_alloc&) {
        throw Fault(place(name_, line_ + 1) + "the line is too long to be held in memory");
    }
    const auto n = system_call([&] { return ::read(file_.get(), held_.data() + size, kBlock); });
    if (n.failed()) {
        held_.resize(size);
        throw file_fault(name_, "cannot read", n.error);
    }
    held_.resize(size + static_cast<std::size_t>(n.value));
    if (n.value == 0) ended_ = true;
    return n.value > 0;
}

void StreamLineReader::too_long_fault() const {
    throw UnplacedFault("line longer than " + std::to_string(max_line_) + " bytes");
}

std::string_view StreamLineReader::read_line() {
    if (at_end()) throw Fault(place(name_, line_ + 1) + "the file ends before this line");
    // What was given out before is dropped once a line needs more of the file.
    std::size_t searched = begin_;
    for (;;) {
        const char* const data = held_.data();
        const std::size_t size = held_.size();
        const void* const lf = std::memchr(data + searched, '\n', size - searched);
        if (lf || ended_) {
            const std::size_t end =
                lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
            const std::size_t line_end = lf ? before_line_end(data, begin_, end) : end;
            if (line_end - begin_ > max_line_) too_long_fault();
            const std::string_view line(data + begin_, line_end - begin_);
            begin_ = lf ? end + 1 : size;
            ++line_;
            return line;
        }
        // Held without a line end: more than the cap and a CR is too long whatever follows.
        if (size - begin_ - 1 > max_line_) too_long_fault();
        if (begin_ > 0) {
            held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(begin_));
            begin_ = 0;
        }
        searched = held_.size();
        read_more();
    }
}

LineReader open_lines(const std::string& folder, const std::string& relative) {
    // A name that stands in the folder as written opens at once (every part of it matches
    // exactly, so the search would find just this path); one in another letter case is searched.
    const std::string exact = folder + "/" + relative;
    const OpenedInput input = try_open_input(AT_FDCWD, exact);
    if (input.plain_file())
        return LineReader(relative, read_opened_input(input, exact, kMaxDataFileBytes));
    std::string path = require_file(folder, relative);
    std::string name =
        path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0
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
        if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else
            out += s[i];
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

// The value of a text of the form [sign] digits [. digits] [e [sign] digits] (one of the two digit
// runs may be empty), correctly rounded to the nearest double as strtod gives it: a value too
// large for a double reads as an infinity, one too small as zero or the nearest subnormal. The
// decimal point is "." whatever the process's locale.
double decimal_value(std::string_view s) {
    const detail::PlainDecimal d = detail::plain_decimal(s);
    if (d.length == s.size() && d.exact()) return d.value();
    const char* first = s.data();
    const char* last = first + s.size();
    if (first != last && *first == '+') ++first;  // from_chars takes no "+"
    double v = 0;
    const std::from_chars_result r = std::from_chars(first, last, v);
    if (r.ec == std::errc() && r.ptr == last) return v;
    // Out of range (or not the whole text): the C library's reading, in the "C" locale.
    const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    const double value = ::strtod_l(std::string(s).c_str(), nullptr, c_locale);
    ::freelocale(c_locale);
    return value;
}

}  // namespace

namespace detail {

double gathered_number(std::string_view s) {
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
            } else
                break;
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

}  // namespace detail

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
        const detail::PlainDecimal d = detail::plain_decimal(s);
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
