// The layout check's findings still open in the shipped content, by layout:
// each is a fault waiting for its fix in the content (see the test), listed
// so that the check guards everything else meanwhile. Remove an entry with
// its fix; the check fails on an entry that no longer occurs.
#pragma once

namespace {

// Pairs of (layout, finding), ended by a null.
const char *const kOpenFindings[] = {
    nullptr,
};

} // namespace
