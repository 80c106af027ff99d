#include "game/ui/widgets/GuiTextbox.h"

#include "engine/platform/sound/KSound.h"
#include "engine/platform/text/KTrueText.h"
#include "game/framework/RGB.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr const char *kDefaultFont = "font_title.ttf";

// A colour text property, or the fallback when the node lacks it.
RGB colourProperty(XMLData *node, const char *key, RGB fallback) {
    if (!node->HasProperty(key)) return fallback;
    return RGB::FromHexString(node->GetProperty(key));
}

} // namespace

GuiTextbox::GuiTextbox(KUIElement *theParent, XMLData *node) : KUIEditField(theParent) {
    addClassTag("GuiTextbox");
    setFont(FontSystem::GetFontWithSize(kDefaultFont, 15));
    setOutlineThickness(2);
    setOutlineColor(0, 0, 0, 0.125f);
    if (node) initWithXML(node);
    keyClick = SoundSystem::LoadSample(kKeyClickFile, 100, false, 1);
}

GuiTextbox::~GuiTextbox() {
    delete backgroundSprite;
    backgroundSprite = nullptr;
    SoundSystem::ReleaseSample(keyClick);
    keyClick = nullptr;
}

KUIElement *GuiTextbox::Construct(KUIElement *parent, XMLData *node) {
    return new GuiTextbox(parent, node);
}

void GuiTextbox::RegisterFactoryRow() {
    GuiFactory::Register("textbox", Construct);
}

void GuiTextbox::initWithXML(XMLData *node) {
    if (!node) return;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    setPosition(float(IntProperty(node, "offsetX", 0)), float(IntProperty(node, "offsetY", 0)));
    setSize(float(IntProperty(node, "width", 0)), float(IntProperty(node, "height", 0)));
    if (node->HasProperty("stringID")) ApplyStringStyle(node->GetProperty("stringID"));
}

void GuiTextbox::ApplyStringStyle(const std::string &stringId) {
    XMLData *style = FontSystem::GetShownStringNode(stringId);
    if (!style) return;
    const std::string fontFile = style->HasProperty("font") ? style->GetProperty("font") : kDefaultFont;
    int32_t size = IntProperty(style, "size", 14);
    if (size <= 0) size = 14;
    setFont(FontSystem::GetFontWithSize(fontFile, size));

    const RGB textRgb = colourProperty(style, "color", RGB(255, 255, 255));
    setTextColor(float(textRgb.r) / 255.0f, float(textRgb.g) / 255.0f, float(textRgb.b) / 255.0f, 1.0f);
    const RGB outline = colourProperty(style, "outlineColor", RGB(0, 0, 0));
    setOutlineColor(float(outline.r) / 255.0f, float(outline.g) / 255.0f, float(outline.b) / 255.0f, 0.3f);
    setOutlineThickness(float(IntProperty(style, "outlineThickness", 1)));
    setSpacing(float(IntProperty(style, "letterSpacing", 0)));
}

void GuiTextbox::SetBackground(const std::string &fileName, float atX, float atY) {
    delete backgroundSprite;
    backgroundSprite = new GuiSprite(this, 0, false);
    backgroundSprite->AddFrame(fileName.c_str(), 1, false, 0);
    backgroundSprite->setPosition(atX, atY);
    backgroundSprite->sendToBack();
}

uint32_t GuiTextbox::onInput(uint32_t c) {
    if (!allowLowercase && c >= 'a' && c <= 'z') return 0;
    if (!allowUppercase && c >= 'A' && c <= 'Z') return 0;
    if (!allowNumbers && c >= '0' && c <= '9') return 0;
    if (keyClick) keyClick->playSample();
    return KUIEditField::onInput(c);
}

void GuiTextbox::drawCaret(float x1, float y1, float, float y2, float r, float g, float b, float a) {
    KUIEditField::drawCaret(x1 + 2, y1, x1 + 5, y2, r, g, b, a);
}
