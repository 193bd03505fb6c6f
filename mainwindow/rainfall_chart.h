#pragma once
// The arithmetic of the rainfall chart's y axis.

namespace tillora {

// The decimal logarithm of x > 0, as the natural logarithm of x divided by that of 10.
double log10(double x);

// x (other than 0) rounded away from zero to one significant digit: 5.3 gives 6, 12.4 gives 20.
double runde(double x);

// The step between the y-axis labels for the axis top x > 0: 5 to 10 give 1, 20 and 30 give 5,
// 40 to 100 give 10.
double bestimme_Schrittweite(double x);

}  // namespace tillora
