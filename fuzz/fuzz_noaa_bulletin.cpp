// libFuzzer entry: one input is one file for the reader.
#include "readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return moonrig::fuzz::StopOnFault(moonrig::fuzz::ReadNoaaBulletin({data, size}));
}
