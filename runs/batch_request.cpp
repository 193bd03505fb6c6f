/*
 * Reads one batch request line into a BatchRequest and writes numbers as plain decimal text.
 * read_batch_request cuts off the first four TAB-separated fields and reads each field with
 * finite_number. The first three fields become zero-based indexes through index_of.
 * decimal_number_text rebuilds a number from its fifteen significant digits and their power of
 * ten.
 */
#include "runs/batch_request.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/fault.h"
#include "tables/text_reading.h"

namespace tillora {

namespace {

double finite_number(std::string_view text, const char* what) {
    const double v = leading_number(text);
    if (!std::isfinite(v))
        throw Fault(std::string(what) + " " + found_text(text) + " is too large a number");
    return v;
}

int index_of(std::string_view text, const char* what) {
    const double position = finite_number(text, what);
    try {
        // The field less 1: the field 3 gives index 2. Any fault from to_int16 is thrown again
        // with the field's name.
        return to_int16(position - 1);
    } catch (const UnplacedFault& e) {
        throw Fault(std::string(what) + ": the index " + e.what());
    }
}

}  // namespace

BatchRequest read_batch_request(std::string_view line) {
    std::string_view rest(line);
    std::string_view fields[4];
    for (std::string_view& field : fields) {
        const std::size_t tab = rest.find('\t');
        if (tab == std::string_view::npos)
            throw Fault("the request has fewer than five TAB-separated fields");
        field = rest.substr(0, tab);
        rest.remove_prefix(tab + 1);
    }
    BatchRequest r;
    r.c = index_of(fields[0], "compartment");
    if (r.c != 0 && r.c != 1)
        throw Fault("compartment " + found_text(fields[0]) + " is neither 1 nor 2");
    r.location = index_of(fields[1], "location");
    r.crop = index_of(fields[2], "crop");
    r.R = finite_number(fields[3], "BBCH code");
    // The whole rest after the fourth TAB, further TABs included, is read for its leading number.
    r.rate = finite_number(rest, "nominal rate");
    return r;
}

std::string decimal_number_text(double v) {
    if (v == 0.0 || !std::isfinite(v)) return "0";
    // The significant digits rounded to fifteen, and the power of ten of the first one.
    char buf[64];
    // As printf's "%.14e" writes it in the "C" locale.
    *std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14).ptr =
        '\0';
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    // For 0.00125, buf holds 1.25000000000000e-03, so the digits trim to 125 and the exponent is
    // -3. The first branch then writes 0., two zeros and 125.
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = v < 0 ? "-" : "";
    if (exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    } else {
        // For 1500 the digits are 15 and the exponent is 3, so whole is 4 and two zeros are
        // appended. For 1.5, whole is 1, which gives 1.5.
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            text += digits;
            text.append(whole - digits.size(), '0');
        } else {
            text += digits.substr(0, whole);
            text += '.';
            text += digits.substr(whole);
        }
    }
    return text;
}

}  // namespace tillora
