#pragma once
// Number formats of the result panels.
#include <string>

#include "link/records.h"

namespace moonrig {

// Fixed-point with the given decimals ("%.*f").
std::string Fixed(Real v, int decimals);
// Fixed-point with thousands separators ("12,345.6").
std::string Grouped(Real v, int decimals);
// Fixed-point right-aligned in a field of the given width.
std::string FixedWidth(Real v, int width, int decimals);

}  // namespace moonrig
