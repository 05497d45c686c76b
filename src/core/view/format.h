#pragma once
// Number formats of the result panels.
#include <string>

#include "link/records.h"

namespace moonrig {

// Fixed-point with the given decimals, exactly as "%.*f" writes the value
// taken to double, into [out, end); returns the end of the text.
char* FormatFixed(char* out, char* end, Real v, int decimals);
// Fixed-point with the given decimals ("%.*f").
std::string Fixed(Real v, int decimals);
// The same, appended to a text.
void AppendFixed(std::string& text, Real v, int decimals);
// Fixed-point with thousands separators ("12,345.6").
std::string Grouped(Real v, int decimals);
// Fixed-point right-aligned in a field of the given width.
std::string FixedWidth(Real v, int width, int decimals);

}  // namespace moonrig
