#include "tools/contentlint/Schema.h"

#include <cctype>

namespace contentlint {

namespace {

Schema build() {
    Schema s;
    const std::set<std::string> place = {"name", "order", "offsetX", "offsetY"};
    auto add = [&](const std::string &tag, std::set<std::string> attributes, bool placed = true) {
        if (placed) attributes.insert(place.begin(), place.end());
        s.tags[tag].insert(attributes.begin(), attributes.end());
    };
    const std::set<std::string> sprite = {"cyclesPerFrame", "loop", "enableInput", "rotation", "norollover",
                                          "scaleX", "scaleY", "anchorX", "anchorY"};
    const std::set<std::string> text = {"width", "height", "autowidthPadding", "autoheightPadding", "align",
                                        "valign", "stringID", "rotation"};
    const std::set<std::string> button = {"rotation", "scaleX", "scaleY", "event"};

    // Files and containers.
    add("data", {}, false);
    for (const char *file : {"views", "router", "scenes", "interfaces", "templates", "strings", "assets", "npcs",
                             "popups", "tooltips", "avatars", "vacations", "challenges", "mayor", "guide"})
        add(file, {}, false);
    add("view", {"name"}, false);
    // A building panel and its containers.
    add("interface", {"name"}, false);
    add("container", {"name", "hidden", "moveWithInterface"}, false);
    add("popup", {"name", "width", "height", "titleID"}, false);
    // The new-jobs popup's row template places its rows.
    add("template", {"name", "type", "startingX", "startingY", "backgroundSizePadding", "width", "height", "stringID"});
    add("anim", {"name", "fromX", "fromY", "toX", "toY", "fromScaleX", "fromScaleY", "toScaleX", "toScaleY",
                 "holdDelay", "duration"},
        false);

    // Base widgets.
    add("element", {"name", "width", "height", "order", "offsetX", "offsetY"}, false);
    add("sprite", sprite);
    // "name" picks the piece of an information box's background.
    add("file", {"name", "count", "makecopy", "minAlpha", "frames"}, false);
    std::set<std::string> spriteColour = sprite;
    spriteColour.insert({"rgb0", "rgb1", "rgb2", "rgb3"});
    add("spritecolor", spriteColour);
    add("counter", {"minSpeed", "changeRate", "numDigits", "digitW", "digitH"});
    add("button", button);
    add("position", {"name", "offsetX", "offsetY"}, false);
    add("meter", {"orientation", "scaleX", "scaleY", "rotation", "textID", "multiplier"});
    add("text", text);

    // Game widgets of the toolkit.
    add("slider", {});
    add("active", {"x0", "y0", "x1", "y1"}, false);
    add("scrollbar", {"height"});
    add("scrollbox", {"eventBase"});
    add("mask", {"offsetX", "offsetY"}, false);
    add("gridarea", {"scroller"});
    add("inner_container", {"align", "numVisibleCols", "numVisibleRows", "columnWidth", "rowHeight"}, false);
    add("gridElements", {}, false);
    add("textbox", {"width", "height", "stringID"});
    add("ticker", {"autostart", "msPerPixel"});
    add("symbol", {"width", "height"});
    add("tooltip", {"type", "fixed", "floatmode", "valign", "tipID", "width", "height", "autoheightPadding"});
    add("quantity_select", {});
    add("text_dynamic_height", text);
    add("sortgroup", {});
    std::set<std::string> sortButton = button;
    sortButton.insert("sortID");
    add("sortbutton", sortButton);
    add("tabs", {"spacing"});
    add("tab", button);
    add("palette", {"numColors", "skin"});
    add("video", {"event", "loops", "width", "height", "preloads"});

    // Game widgets of the screens: their attributes are read by the screens'
    // own code; until it exists they take the common ones.
    for (const char *tag : {"antic", "building", "item", "menubar", "sidebar", "screen_show", "avatar",
                            "item_button", "sleep_info", "stadium_timer", "investment_status", "proprietor",
                            "completer", "infobox", "pie", "piebutton", "piewedge", "animatedinfoboxbg", "swatch"})
        add(tag, {});
    add("building", {"zVal"});
    // An item card placed in a layout raises its click event as a button.
    add("item_button", button);
    add("pie", {"noSliceOverlay"});
    add("piebutton", {"challengeID"});
    add("piewedge", {"questID"});
    add("screen_show", {"offscreenX", "offscreenY", "durationAnimation"});
    add("item", {"type", "itemID", "suffix", "scaleToMax", "scaleX", "scaleY", "rotation"});
    // A figure placed in a layout: its look and the clothes it wears.
    add("body", {"male", "headID", "bodyID", "rgb0", "rgb1", "rgb2", "rgb3"}, false);
    for (const char *worn : {"shirt", "pants", "shoes"})
        add(worn, {"itemID", "rgb0", "rgb1", "rgb2", "rgb3"}, false);
    // The end-of-game sequence: pictures ("file" with "frames"), flashes and
    // the caption's string.
    add("outro", {"offsetX", "offsetY"}, false);
    add("flash", {}, false);
    add("caption", {"stringID"}, false);
    // The strategy guide's pages: a challenge, its title and its text.
    add("page", {"challengeID", "title", "text"}, false);

    // Scenes: the interiors with their walkable floor and, in the homes, the
    // places of the furnishings (a place may move aside for another).
    add("scene", {"name", "scale"});
    add("router", {"minY", "maxY", "minScale", "maxScale"}, false);
    add("waypoint", {"name", "offsetX", "offsetY"}, false);
    add("path", {"start", "end", "weight"}, false);
    add("alternative", {"offsetX", "offsetY", "scaleX", "scaleY", "rotation", "dependsOn"}, false);
    add("antic", {"minDelay", "maxDelay", "buildingID", "numberID", "type"});
    // A building screen's sounds, beside its scene: the loop, the shuffled
    // queue and the incidentals with their periods in frames.
    add("ambience", {"name"}, false);
    add("loop", {"file"}, false);
    add("queue", {"file"}, false);
    add("incidental", {"key", "file", "minimum", "maximum"}, false);

    // Strings and assets.
    add("string", {"name", "font", "size", "color", "outlineColor", "outlineThickness", "dropShadowX", "dropShadowY",
                   "letterSpacing", "lineSpacing"},
        false);
    add("asset", {"name"}, false);
    add("color", {"name", "rgb0", "rgb1", "rgb2", "rgb3"}, false);
    add("sprites", {}, false);

    s.integers = {"offsetX",    "offsetY",   "width",     "height",    "order",          "cyclesPerFrame",
                  "count",      "minAlpha",  "frames",  "minSpeed",  "changeRate", "numDigits",     "digitW",
                  "digitH",     "x0",        "y0",        "x1",        "y1",             "numVisibleCols",
                  "numVisibleRows", "columnWidth", "rowHeight", "msPerPixel", "spacing", "size",
                  "outlineThickness", "dropShadowX", "dropShadowY", "letterSpacing", "lineSpacing",
                  "autowidthPadding", "autoheightPadding", "anchorX", "anchorY", "holdDelay", "duration",
                  "fromX", "fromY", "toX", "toY", "numColors", "startingX", "startingY", "minY", "maxY", "weight",
                  "offscreenX", "offscreenY", "durationAnimation",
                  "backgroundSizePadding", "minimum", "maximum"};
    s.numbers = {"rotation", "scaleX", "scaleY", "multiplier", "fromScaleX", "fromScaleY", "toScaleX", "toScaleY",
                 "minScale", "maxScale", "scale"};
    s.requiredChildren["building"] = {"BUILDING", "DISABLED", "LOCK",  "SICK_1",          "SICK_2",
                                      "SICK_3",   "SICK_CLOUD", "CLICK", "UNLOCK_ANIMATION"};
    s.requiredChildren["sidebar"] = {"AVATAR",        "METER_HAPPY",  "METER_TIME", "BTN_ICP_I",
                                     "BTN_ICP_C",     "BTN_ICP_P",    "COUNTER_MONEY", "BTN_HUNGER",
                                     "BTN_RENT",      "TIP_HAPPINESS", "TIP_TIME",   "TIP_RENT",
                                     "TIP_EAT",       "TIP_ICP",      "interface_Meters_icon_Time",
                                     "happyFace",     "sickFace"};
    s.requiredChildren["menubar"] = {"BTN_STATS", "BTN_PROGRESS", "BTN_TROPHIES", "BTN_FRIENDS",
                                     "BTN_POLITICS", "BTN_MENU", "TXT_INFO", "TIP_MENUBAR"};
    s.requiredChildren["piebutton"] = {"background", "selected", "complete", "locked"};
    s.requiredChildren["piewedge"] = {"label", "wedge"};
    std::vector<std::string> &pie = s.templateChildren["CHALLENGE_PIE"];
    pie.push_back("TIP_CHALLENGE");
    for (int category = 1; category <= 12; ++category) {
        pie.push_back("cWedge_" + std::to_string(category));
        pie.push_back("Wedge_" + std::to_string(category));
        for (int step = 1; step <= 3; ++step)
            pie.push_back("BTN_" + std::to_string(category) + "_" + std::to_string(step));
    }
    s.templateChildren["FLYAWAY_*"] = {"TXT_TEXT"};
    s.templateChildren["ATTENTION_*"] = {"SPR_FOR_MOVING", "SPR_FOR_END", "SPR_SPARKLE"};
    s.checkedFiles = {"views", "templates", "interfaces", "scenes", "popups", "tooltips", "strings", "assets"};
    return s;
}

} // namespace

const Schema &Schema::get() {
    static const Schema schema = build();
    return schema;
}

bool isNumber(const std::string &text, bool fraction) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    size_t digits = 0, dots = 0;
    for (; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) ++digits;
        else if (text[i] == '.' && fraction && dots == 0)
            ++dots;
        else
            return false;
    }
    return digits > 0;
}

} // namespace contentlint
