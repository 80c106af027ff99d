#pragma once

// ORVANTA_ASAN is defined when the build runs under AddressSanitizer, for
// either compiler: code that keeps memory of its own (mappings, pools)
// hands it to the sanitizer's allocator instead, or tells the sanitizer
// which parts are live, so that its guards keep catching stray reads and
// writes.
#if defined(__SANITIZE_ADDRESS__)
#define ORVANTA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANTA_ASAN 1
#endif
#endif
