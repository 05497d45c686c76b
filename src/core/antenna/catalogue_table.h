#pragma once
// The yagi catalogue: 102 list rows in list order (group headers, entries, two empty rows and
// the exit row). Data only; opening the list, picks and the side-lobe rules belong to the
// catalogue logic.
//
// catalogue_table.cpp is written by tools/yagi_catalogue.cpp: the first group as published,
// rows 17..98 from our own yagi designs modelled with nec2c.
#include <array>

namespace moonrig {

enum class CatalogueRowKind { Header, Entry, Empty, Exit };

// Background of a row in the list (the station markings are drawn over it).
enum class CatalogueShade { Silver, Grey, White };

struct CatalogueRow {
    CatalogueRowKind kind;
    CatalogueShade shade;
    const char* label;  // list text with its leading blanks
    const char* name;   // type name shown in "Yagi Type" (entries; empty otherwise)
    int bandRow;        // row of the band selector: 0, 1, 3, 5 or 6 (entries; -1 otherwise)
    int bandMHz;        // 50, 144, 432, 1296 or 2304 (entries; 0 otherwise)
    long double gainDbd;   // single-yagi gain, dBd
    long double gOverTDb;  // G/T of the type, dB; 0 = unknown
    long double a1Db;      // the three pattern figures, attenuations in dB; 0 = not given
    long double a2Db;
    long double a3Db;
};

inline constexpr int kCatalogueRowCount = 102;
inline constexpr int kCatalogueExitRow = 101;

extern const std::array<CatalogueRow, kCatalogueRowCount> CatalogueTable;

}  // namespace moonrig
