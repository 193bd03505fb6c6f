// The number readings and the number text against plain reference readings built on the C
// library: whatever the text, leading_number and whole_number_text give the value that strtod
// gives for the characters the rules take, to_int16 and to_uint8 round half to even or fault,
// and number_text writes what "%.15G" writes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fault.h"
#include "tables/text_reading.h"

using namespace tillora;

namespace {

// The leading number, gathered character by character: blanks, TABs and line feeds are passed
// over anywhere; an exponent ("e", "E", "d" or "D") counts only when digits follow it.
double reference_leading_number(std::string_view s) {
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
            } else {
                return any;
            }
        }
    };
    skip();
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    const bool int_digits = digits();
    bool frac_digits = false;
    skip();
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        frac_digits = digits();
    }
    if (!int_digits && !frac_digits) return 0.0;
    skip();
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        const std::size_t save_i = i;
        const std::string save_num = num;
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

// The whole text as a number: [sign] digits [. digits] [e|E [sign] digits], one digit run at
// least; a value beyond a double is none.
std::optional<double> reference_whole_number(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto run = [&] {
        const std::size_t from = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
        return i > from;
    };
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    const bool a = run();
    bool b = false;
    if (i < n && s[i] == '.') {
        ++i;
        b = run();
    }
    if (!a && !b) return std::nullopt;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (!run()) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    const double v = std::strtod(std::string(s).c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

[[noreturn]] void differ(const char* what, std::string_view s, double got, double want) {
    std::fprintf(stderr, "%s of \"%.*s\": got %.17g, want %.17g\n", what,
                 static_cast<int>(s.size() > 200 ? 200 : s.size()), s.data(), got, want);
    std::abort();
}

template <typename Int>
void check_rounding(double v, Int (*convert)(double), double low, double high) {
    const double r = std::nearbyint(v);
    const bool fits = r >= low && r <= high;
    try {
        const Int got = convert(v);
        if (!fits || static_cast<double>(got) != r) differ("rounding", "", got, r);
    } catch (const UnplacedFault&) {
        if (fits) differ("rounding fault", "", v, r);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view s(reinterpret_cast<const char*>(data), size);

    const double got = leading_number(s);
    const double want = reference_leading_number(s);
    if (!same(got, want)) differ("leading_number", s, got, want);

    const std::optional<double> whole = whole_number_text(s);
    const std::optional<double> whole_want = reference_whole_number(s);
    if (whole.has_value() != whole_want.has_value() || (whole && !same(*whole, *whole_want)))
        differ("whole_number_text", s, whole.value_or(-1), whole_want.value_or(-1));

    check_rounding<std::int16_t>(got, to_int16, -32768, 32767);
    check_rounding<std::uint8_t>(got, to_uint8, 0, 255);

    // Any eight bytes as a double.
    if (size >= 8) {
        double v;
        std::memcpy(&v, data, sizeof v);
        char want_text[64];
        std::snprintf(want_text, sizeof want_text, "%.15G", v);
        const std::string text = number_text(v);
        if (v == 0.0 ? text != "0" : text != want_text) {
            std::fprintf(stderr, "number_text(%a): got \"%s\", want \"%s\"\n", v, text.c_str(),
                         want_text);
            std::abort();
        }
    }
    return 0;
}
