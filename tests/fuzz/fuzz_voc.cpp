// libFuzzer target: VOCload.
#include "tests/fuzz/fuzz_entry.h"

// Hands each libFuzzer input to the VOC loader's entry point.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzVocLoad(data, size); }
