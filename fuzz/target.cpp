// One fuzz program: built once per reader, with DILNA_FUZZ_READER naming it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dilna::fuzz::DILNA_FUZZ_READER(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
