// The layout check's findings still open in the shipped content, by layout:
// each is a fault waiting for its fix in the content (see the test), listed
// so that the check guards everything else meanwhile. Remove an entry with
// its fix; the check fails on an entry that no longer occurs.
#pragma once

namespace {

// Pairs of (layout, finding), ended by a null.
const char *const kOpenFindings[] = {
    // The sidebar sets its "sad" and "happy" marks along the happiness
    // meter's height, for a standing meter turned to lie flat; the shipped
    // meter's pictures are drawn lying (120 x 20), so the marks fall on
    // each other. Needs the meter's pictures drawn standing.
    "narrow", "view MAP: SIDEBAR/METER_HAPPY/? (9,283)-(129,303) overlaps SIDEBAR/METER_HAPPY/? (12,300)-(132,320)",
    "wide", "view MAP: SIDEBAR/METER_HAPPY/? (9,283)-(129,303) overlaps SIDEBAR/METER_HAPPY/? (12,300)-(132,320)",
    nullptr,
};

} // namespace
