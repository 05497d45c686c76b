#pragma once
// Texts in our data files are single bytes in Windows-1252; in memory they
// are UTF-8. The conversion happens only where a file is read or written.
#include <string>
#include <string_view>

namespace moonrig::files {

// Every byte has a character: the five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// number, as Windows itself converts them, so any text read can be written
// back byte for byte.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters Windows-1252 cannot hold, and bytes that are not valid UTF-8,
// become "?".
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace moonrig::files
