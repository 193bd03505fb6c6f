#pragma once
// One request line of the batch input, and the text the batch run puts into the rate field.
#include <string>
#include <string_view>

namespace tillora {

struct BatchRequest {
    int c = 0;         // compartment index, 0 or 1
    int location = 0;  // location index
    int crop = 0;      // crop index
    double R = 0;      // requested BBCH code
    double rate = 0;   // nominal rate
};

// Splits a request line: fields 1 to 4 are the texts before the first four TABs, field 5 the
// whole rest of the line. Each is read as its leading number; fields 1 to 3 less 1, rounded
// half to even, give the indexes. A Fault for a line with fewer than four TABs, a compartment
// number other than 1 or 2, an index outside the signed 16-bit range, or a number too large to
// be held.
BatchRequest read_batch_request(std::string_view line);

// A number as plain decimal text whatever the regional settings: "." as the decimal point, "-"
// before a negative number, "0" before the point of a fraction below 1, no trailing zeros, no
// exponent, at most 15 significant digits (1.5, 0.25, 200, 0, 0.00001).
std::string decimal_number_text(double v);

}  // namespace tillora
