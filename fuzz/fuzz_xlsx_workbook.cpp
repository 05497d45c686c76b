// libFuzzer entry: one input is one file for the reader.
#include "qt_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return moonrig::fuzz::StopOnFault(moonrig::fuzz::ReadXlsxWorkbook({data, size}));
}
