// The number readings and the number text against reference readings written from the reading
// rules alone, sharing nothing with the reader: the number's text is found by a state table over
// its shape and its value is what strtod gives for that text. Whatever the text, leading_number
// and whole_number_text agree with them, to_int16 and to_uint8 round half to even or fault, and
// number_text writes what "%.15G" writes.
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

// The shape of a number, [sign] digits [. digits] [exponent mark [sign] digits] with at least one
// digit before the exponent, as a table of states: each character moves the reading from one
// state to the next by its class, and the number is the longest start of the text that leaves
// the reading in an accepting state. A row for each state, named by a text that leaves the
// reading in it; a column for each class of character.
enum Class { kDigit, kSign, kPoint, kMark, kOther };
enum State { kStart, kSigned, kWhole, kBarePoint, kFraction, kMarked, kMarkSigned, kPower, kNone };
constexpr State kNext[kNone][kOther + 1] = {
    // digit, sign, point, exponent mark, other
    /* ""   */ {kWhole, kSigned, kBarePoint, kNone, kNone},
    /* "+"  */ {kWhole, kNone, kBarePoint, kNone, kNone},
    /* "1"  */ {kWhole, kNone, kFraction, kMarked, kNone},
    /* "."  */ {kFraction, kNone, kNone, kNone, kNone},
    /* "1." */ {kFraction, kNone, kNone, kMarked, kNone},
    /* "1e" */ {kPower, kMarkSigned, kNone, kNone, kNone},
    /* "1e-" */ {kPower, kNone, kNone, kNone, kNone},
    /* "1e5" */ {kPower, kNone, kNone, kNone, kNone},
};
constexpr bool kAccepting[kNone] = {false, false, true, false, true, false, false, true};

// The length of the number at the start of `s` (0 when there is none); `marks` are the letters
// that start an exponent.
std::size_t number_length(std::string_view s, std::string_view marks) {
    std::size_t length = 0;
    State state = kStart;
    for (std::size_t i = 0; i < s.size() && state != kNone; ++i) {
        const char c = s[i];
        const Class cls = c >= '0' && c <= '9'                      ? kDigit
                          : c == '+' || c == '-'                    ? kSign
                          : c == '.'                                ? kPoint
                          : marks.find(c) != std::string_view::npos ? kMark
                                                                    : kOther;
        state = kNext[state][cls];
        if (state != kNone && kAccepting[state]) length = i + 1;
    }
    return length;
}

// The leading number, from the rule: the characters passed over (blanks, TABs and line feeds,
// anywhere in the text) are dropped first, and what is left is read from its start; a text that
// does not start with a number reads 0, a value beyond a double is an infinity. Besides "e" and
// "E", the reader takes "d" and "D" as exponent marks (1d2 reads 100).
double reference_leading_number(std::string_view s) {
    std::string kept;
    for (const char c : s)
        if (c != ' ' && c != '\t' && c != '\n') kept += c;
    std::string number = kept.substr(0, number_length(kept, "eEdD"));
    if (number.empty()) return 0.0;
    for (char& c : number)
        if (c == 'd' || c == 'D') c = 'e';
    return std::strtod(number.c_str(), nullptr);
}

// The whole text as a number: the number's shape with "e" or "E" as the only exponent marks and
// nothing before or behind it; a value beyond a double is none.
std::optional<double> reference_whole_number(std::string_view s) {
    if (s.empty() || number_length(s, "eE") != s.size()) return std::nullopt;
    const double v = std::strtod(std::string(s).c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// The nearest whole number, of two equally near the even one. v - floor(v) is exact wherever
// the answer depends on it.
double half_to_even(double v) {
    const double below = std::floor(v);
    const double rest = v - below;
    if (rest < 0.5) return below;
    if (rest > 0.5) return below + 1;
    return std::fmod(below, 2) == 0 ? below : below + 1;
}

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

[[noreturn]] void differ(const char* what, std::string_view s, double got, double want) {
    std::fprintf(stderr, "%s of \"%.*s\": got %.17g, want %.17g\n", what,
                 static_cast<int>(s.size() > 200 ? 200 : s.size()), s.data(), got, want);
    std::abort();
}

template <typename Int>
void check_rounding(double v, Int (*convert)(double), double low, double high) {
    const double r = half_to_even(v);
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
        check_rounding<std::int16_t>(v, to_int16, -32768, 32767);
        check_rounding<std::uint8_t>(v, to_uint8, 0, 255);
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
