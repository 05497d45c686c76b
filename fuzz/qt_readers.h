#pragma once
// The readers of outside input that live with the windows (they read through
// Qt), fed one file's bytes like the core's readers in readers.h.
#include <span>

#include "readers.h"

namespace moonrig::fuzz {

// The settings file: placement and flags, the bulletin addresses, the feed
// document links, the Moon-window and rotator values.
Outcome ReadSettingsFile(Input in);
// An .xlsx workbook imported and fitted into a reference grid.
Outcome ReadXlsxWorkbook(Input in);

// The readers above by name.
std::span<const Reader> QtReaders();

}  // namespace moonrig::fuzz
