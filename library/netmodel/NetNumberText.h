// Number texts of the generic model and the DBC text dump.
#pragma once

#include <string>

// The value as "%f" prints it (six decimals), whatever its size, independent
// of the process locale.
std::string FormatDouble(double value);

// A float widened to double, then FormatDouble.
std::string FormatFloat(float value);
