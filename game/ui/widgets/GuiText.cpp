#include "game/ui/widgets/GuiText.h"

#include <cstring>

#include "engine/platform/text/KTrueText.h"
#include "game/framework/Debug.h"
#include "game/framework/RGB.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr const char *kImageOpen = "[image]";
constexpr const char *kImageClose = "[/image]";
constexpr const char *kColorOpen = "[color:";
constexpr const char *kColorClose = "[/color]";

// The property's text, or empty when absent (without adding it).
std::string Property(XMLData *node, const char *key) {
    return node->HasProperty(key) ? node->GetProperty(key) : std::string();
}

RGB ColourProperty(XMLData *node, const char *key, RGB fallback) {
    return node->HasProperty(key) ? RGB::FromHexString(node->GetProperty(key)) : fallback;
}

// The leading hexadecimal digits of the text (0 without any).
uint32_t LeadingHex(const std::string &digits) {
    uint32_t value = 0;
    for (char ch : digits) {
        int digit;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            break;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

int32_t Position(size_t index) {
    return static_cast<int32_t>(index);
}

// The first value always; the others only when not empty.
std::vector<std::string> TextValues(const std::string &value0, const std::string &value1,
                                    const std::string &value2) {
    std::vector<std::string> values;
    TessalyExtensions::AddValueString(value0, values);
    if (!value1.empty()) TessalyExtensions::AddValueString(value1, values);
    if (!value2.empty()) TessalyExtensions::AddValueString(value2, values);
    return values;
}

std::vector<std::string> IntValues(int32_t value0, int32_t value1, int32_t value2) {
    std::vector<std::string> values;
    for (int32_t value : {value0, value1, value2})
        TessalyExtensions::AddValueInt(value, values);
    return values;
}

std::vector<std::string> FloatValues(float value0, float value1, float value2) {
    std::vector<std::string> values;
    for (float value : {value0, value1, value2})
        TessalyExtensions::AddValueFloat(value, values);
    return values;
}

} // namespace

GuiText::GuiText(KUIElement *parentElement, XMLData *node) : KUIText(parentElement) {
    addClassTag("GuiText");
    if (node) InitWithXML(node);
}

GuiText::~GuiText() = default;

// [SECTION] XML

void GuiText::InitWithXML(XMLData *node) {
    if (!node) {
        DebugPrint(kChannelError, "GuiText::InitWithXML()  XMLData does not exist\n");
        return;
    }
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    setPosition(static_cast<float>(IntProperty(node, "offsetX", 0)),
                static_cast<float>(IntProperty(node, "offsetY", 0)));

    // A size left out is no fault: the text then sizes itself (a wrapped
    // tooltip body takes the height of its lines), so this is a detail.
    if (!node->HasProperty("width"))
        DebugPrint(kChannelDebug, "GuiText::InitWithXML()  XMLData does not contain 'width'\n");
    if (!node->HasProperty("height"))
        DebugPrint(kChannelDebug, "GuiText::InitWithXML()  XMLData does not contain 'height'\n");
    const int32_t newWidth = IntProperty(node, "width", 0);
    const int32_t newHeight = IntProperty(node, "height", 0);
    setSize(static_cast<float>(newWidth), static_cast<float>(newHeight));
    autoWidth = newWidth <= 0;
    autoHeight = newHeight <= 0;
    autoWidthPadding = IntProperty(node, "autowidthPadding", 0);
    autoHeightPadding = IntProperty(node, "autoheightPadding", 0);

    // Matched exactly: "Center" is not "center".
    const std::string align = Property(node, "align");
    int32_t alignCode = 0;
    if (align == "right")
        alignCode = 1;
    else if (align == "center")
        alignCode = 2;
    else if (align == "justified")
        alignCode = 3;
    else if (align == "wrap")
        alignCode = 4;
    setAlignment(alignCode);
    const std::string valign = Property(node, "valign");
    int32_t valignCode = 0;
    if (valign == "bottom")
        valignCode = 1;
    else if (valign == "center")
        valignCode = 2;
    setVerticalAlignment(valignCode);

    if (node->HasProperty("stringID")) {
        SetStringID(node->GetProperty("stringID"));
    } else {
        const char *ownName = getName();
        DebugPrint(kChannelWarning, "GuiText::InitWithXML()  XMLData for %s does not contain 'stringID' property\n",
                   ownName ? ownName : "");
    }
    if (node->HasProperty("rotation"))
        setRotation(TessalyExtensions::ParseFloat(node->GetProperty("rotation")));
}

// [SECTION] Text and mark-up

void GuiText::SetText(const std::string &newText) {
    const std::string cleaned = ParseMarkup(newText);
    setText(cleaned.c_str());
}

std::string GuiText::ParseMarkup(const std::string &markedText) {
    clearColorRuns();
    clearInlineObjects();
    std::string working = markedText;
    // Each pass removes one tag pair, so the loop ends; a tag without its
    // closing partner ends the parse and the rest stays as plain working.
    for (;;) {
        const size_t image = working.find(kImageOpen);
        const size_t colour = working.find(kColorOpen);
        if (image == std::string::npos && colour == std::string::npos) break;

        if (image < colour) {
            const size_t nameStart = image + std::strlen(kImageOpen);
            const size_t close = working.find(kImageClose, nameStart);
            if (close == std::string::npos) break;
            const std::string fileName = working.substr(nameStart, close - nameStart);
            auto *sprite = new GuiSprite(this, 0, false);
            sprite->AddFrame(fileName.c_str(), 1, false, 0);
            sprite->setVisible(false, false);
            working.erase(image, close + std::strlen(kImageClose) - image);
            addInlineObject(Position(image), sprite);
            continue;
        }

        const size_t c = colour;
        const size_t bracket = working.find(']', c);
        if (bracket == std::string::npos) break;
        const size_t closing = working.find(kColorClose, bracket + 1);
        if (closing == std::string::npos) break;
        const uint32_t rgb = LeadingHex(working.substr(c + std::strlen(kColorOpen), 6));
        const float r = static_cast<float>((rgb >> 16) & 0xff) / 255.0f;
        const float g = static_cast<float>((rgb >> 8) & 0xff) / 255.0f;
        const float b = static_cast<float>(rgb & 0xff) / 255.0f;

        working.erase(c, bracket + 1 - c);
        const size_t end = closing - (bracket + 1 - c);
        working.erase(end, std::strlen(kColorClose));

        // One run per word: each piece ends after a space or a hyphen.
        size_t start = c;
        size_t point = c;
        for (;;) {
            point = working.find_first_of(" -", point + 1);
            if (point == std::string::npos || point >= end) break;
            addColorRun(Position(start), Position(point + 1), r, g, b);
            start = point + 1;
        }
        addColorRun(Position(start), Position(end), r, g, b);
    }
    return working;
}

// [SECTION] Size

void GuiText::SetAutoWidth(bool on, int32_t padding) {
    autoWidth = on;
    autoWidthPadding = padding;
}

void GuiText::SetAutoHeight(bool on, int32_t padding) {
    autoHeight = on;
    autoHeightPadding = padding;
}

// [SECTION] String ids

bool GuiText::SetStringID(const std::string &id, const std::vector<std::string> &values) {
    XMLData *node = FontSystem::GetShownStringNode(id);
    stringID = id;
    if (!node) return false;

    std::string fontName = Property(node, "font");
    if (fontName.empty()) fontName = "font_title.ttf";
    int32_t size = IntProperty(node, "size", 14);
    if (size <= 0) size = 14;
    setFont(FontSystem::GetFontWithSize(fontName, size), -1.0f);

    const RGB colour = ColourProperty(node, "color", RGB(255, 255, 255));
    setTextColor(static_cast<float>(colour.r) / 255.0f, static_cast<float>(colour.g) / 255.0f,
                 static_cast<float>(colour.b) / 255.0f, 1.0f);
    const RGB outline = ColourProperty(node, "outlineColor", RGB(0, 0, 0));
    setOutlineColor(static_cast<float>(outline.r) / 255.0f, static_cast<float>(outline.g) / 255.0f,
                    static_cast<float>(outline.b) / 255.0f, 0.3f);
    setOutlineThickness(static_cast<float>(IntProperty(node, "outlineThickness", 1)));
    if (node->HasProperty("dropShadowX") && node->HasProperty("dropShadowY"))
        setShadowOffset(static_cast<float>(IntProperty(node, "dropShadowX", 0)),
                        static_cast<float>(IntProperty(node, "dropShadowY", 0)));
    setCharSpacing(static_cast<float>(IntProperty(node, "letterSpacing", 0)));
    setLineSpacing(static_cast<float>(IntProperty(node, "lineSpacing", 0)));

    SetText(FontSystem::GetString(id, values));

    if (autoWidth) {
        setSize(0, getHeight());
        setSize(getLayoutWidth() + static_cast<float>(autoWidthPadding), getHeight());
    }
    if (autoHeight) setSize(getWidth(), getTextHeight() + static_cast<float>(autoHeightPadding));
    return true;
}

bool GuiText::SetStringID(const std::string &id) {
    return SetStringID(id, std::vector<std::string>());
}

bool GuiText::SetStringID(const std::string &id, int32_t value0, int32_t value1, int32_t value2) {
    return SetStringID(id, IntValues(value0, value1, value2));
}

bool GuiText::SetStringID(const std::string &id, float value0, float value1, float value2) {
    return SetStringID(id, FloatValues(value0, value1, value2));
}

bool GuiText::SetStringID(const std::string &id, const std::string &value0, const std::string &value1,
                          const std::string &value2) {
    return SetStringID(id, TextValues(value0, value1, value2));
}

bool GuiText::SetStringValues(const std::vector<std::string> &values) {
    return SetStringID(std::string(stringID), values);
}

bool GuiText::SetStringValues(int32_t value0, int32_t value1, int32_t value2) {
    return SetStringValues(IntValues(value0, value1, value2));
}

bool GuiText::SetStringValues(float value0, float value1, float value2) {
    return SetStringValues(FloatValues(value0, value1, value2));
}

bool GuiText::SetStringValues(const std::string &value0, const std::string &value1,
                              const std::string &value2) {
    return SetStringValues(TextValues(value0, value1, value2));
}
