#include "tables/text_reading.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tables/fault.h"
#include "tables/file_names.h"

namespace tillora {

std::string read_file(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Fault(path + ": cannot open: " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw Fault(path + ": cannot read: is a directory");
    }
    std::string bytes;
    if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            throw Fault(path + ": cannot read: " + std::strerror(e));
        }
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

std::string LineReader::read_line() {
    if (at_end())
        throw Fault(place(name_, line_ + 1) + "the file ends before this line");
    std::size_t end = bytes_.find('\r', pos_);
    std::string line;
    if (end == std::string::npos) {
        line = bytes_.substr(pos_);
        pos_ = bytes_.size();
    } else {
        line = bytes_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    }
    ++line_;
    return line;
}

LineReader open_lines(const std::string& folder, const std::string& relative) {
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

std::string FieldReader::take() const {
    std::size_t tab = rest_.find('\t');
    if (tab == std::string::npos) fault("no TAB closes the field; found " + found_text(rest_));
    return trim_blanks(std::string_view(rest_).substr(0, tab));
}

void FieldReader::advance() {
    std::size_t tab = rest_.find('\t');
    ++field_;
    if (tab == std::string::npos) return;
    rest_.erase(0, tab + 1);
    if (rest_.size() > cap_) rest_.resize(cap_);
}

void FieldReader::fault(const std::string& what) const {
    throw Fault(place(where_.name(), where_.line_number(), field_) + what);
}

std::string trim_blanks(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return std::string(s.substr(b, e - b));
}

double leading_number(std::string_view s) {
    // Gather the characters of the number, passing over blanks, TABs and line feeds.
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
    return std::strtod(num.c_str(), nullptr);
}

static double round_half_even(double v) {
    double r = std::nearbyint(v);  // the default rounding mode rounds a half to even
    return r;
}

std::int16_t to_int16(double v) {
    double r = round_half_even(v);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw UnplacedFault(number_text(v) + " is outside the range -32768..32767");
    return static_cast<std::int16_t>(r);
}

std::uint8_t to_uint8(double v) {
    double r = round_half_even(v);
    if (!(r >= 0.0 && r <= 255.0))
        throw UnplacedFault(number_text(v) + " is outside the range 0..255");
    return static_cast<std::uint8_t>(r);
}

std::optional<double> whole_number_text(std::string_view s) {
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
    double v = std::strtod(std::string(s).c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::string number_text(double v) {
    if (v == 0.0) return "0";  // also -0
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return buf;
}

}  // namespace tillora
