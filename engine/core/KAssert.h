// KAssert: checks of invariants, the conditions that only a programming
// error breaks (a pointer every caller passes, an index every caller keeps
// in range, a state that cannot be reached), kept apart from the checks of
// data, which are results.
//
//   if (!K_ASSERT(element)) return;
//
// K_ASSERT(condition) is an expression: true when the condition holds.
//  - Builds with ORVANTA_ASSERT_ABORTS (the test, sanitizer and fuzzing
//    builds: CMakeLists.txt sets it) print "file:line: assertion failed:
//    condition" on stderr and abort, so a broken invariant fails the test
//    that reaches it.
//  - Any other build (the release build) writes "ERROR: assertion failed
//    ..." to the log, once per site, and gives false, so that the caller
//    goes on along its graceful path.
// K_ASSERT_OR_ABORT and K_ASSERT_OR_LOG are the two behaviours by name.
#pragma once

// Prints the failure on stderr and aborts.
[[noreturn]] void KAssertAbort(const char *file, int line, const char *condition);
// Logs the failure the first time this site fails; false.
bool KAssertLog(const char *file, int line, const char *condition);

#define K_ASSERT_OR_ABORT(condition)                                                                             \
    (static_cast<bool>(condition) || (KAssertAbort(__FILE__, __LINE__, #condition), false))
#define K_ASSERT_OR_LOG(condition) (static_cast<bool>(condition) || KAssertLog(__FILE__, __LINE__, #condition))

#if defined(ORVANTA_ASSERT_ABORTS)
#define K_ASSERT(condition) K_ASSERT_OR_ABORT(condition)
#else
#define K_ASSERT(condition) K_ASSERT_OR_LOG(condition)
#endif
