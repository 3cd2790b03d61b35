// One libFuzzer target: the entry point named by SONDAX_FUZZ_ENTRY.
#include "tests/fuzz/fuzz_entry.h"
#include "tests/fuzz/host_entry.h"
#include "tests/fuzz/input_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return SONDAX_FUZZ_ENTRY(data, size); }
