// One libFuzzer target: the build compiles this file once per reader and
// names the entry point it calls (FUZZ_ENTRY, from FuzzEntries.h). A check
// of the entry that fails counts as a crash.
#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!fuzzentry::FUZZ_ENTRY(data, size)) __builtin_trap();
    return 0;
}
