// Figures in the report: enough digits to be read, and never rounded onto or
// across the limit they are held against.
#pragma once
#include <string>

namespace fwt {

// A spectral value [gal] with at least four significant digits (three
// decimals from 1 gal up, more below; an exponent below 1e-4 gal), right-
// aligned in `width` characters.
std::string spectral_value(double gal, int width);

// A ratio with three decimals, or as many more as it takes to show it on its
// side of `limit`: 0.9997 against 1 is "0.9997", not "1.000"; a ratio equal
// to the limit is shown with three.
std::string ratio_against(double ratio, double limit);

}  // namespace fwt
