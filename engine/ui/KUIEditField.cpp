#include "engine/ui/KUIEditField.h"

#include <algorithm>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KGraphic.h"
#include "engine/core/KTextEncoding.h"
#include "engine/platform/text/KTextFace.h"
#include "engine/platform/text/KTrueText.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIImage.h"

namespace {

// Bytes of one code unit of an encoding.
int32_t unitBytes(int32_t encoding) {
    switch (encoding) {
    case K_TEXT_UTF16:
    case K_TEXT_UTF16LE:
    case K_TEXT_UTF16BE:
        return 2;
    case K_TEXT_UTF32:
        return 4;
    default:
        return 1;
    }
}

// Scroll that closes a gap of d pixels: small gaps at once, mid-sized ones
// by an eighth, larger ones down to 12 pixels first.
float scrollStep(float d) {
    if (d < 8.0f) return d;
    if (d <= 12.0f) return d * 0.125f;
    return d - 12.0f;
}

void copyColour(float *to, float r, float g, float b, float a) {
    to[0] = r;
    to[1] = g;
    to[2] = b;
    to[3] = a;
}

} // namespace

// [SECTION] Construction and destruction

KUIEditField::KUIEditField(KUIElement *theParent) : KUIElement(theParent) {
    addClassTag("KUIEditField");
    background = new KUIImage(this);
    background->setPosition(0, 0);
    background->setSize(width, height);
    background->setAlpha(1);
    background->muted = true;
    setInteractive(true);
    text.assign(size_t(bufferSize), 0);
    display.assign(size_t(bufferSize), 0);
}

KUIEditField::~KUIEditField() {
    delete background;
    background = nullptr;
}

// [SECTION] Text and style

int32_t KUIEditField::encoding() const {
    return font ? font->getEncoding() : KTrueText::textEncoding;
}

void KUIEditField::setTextColor(float r, float g, float b, float a) {
    copyColour(textColour, r, g, b, a);
}

void KUIEditField::setOutlineColor(float r, float g, float b, float a) {
    copyColour(outlineColour, r, g, b, a);
}

void KUIEditField::setMaxLength(int32_t n) {
    // Buffers of 5 bytes a character (any encoding, with its terminator)
    // must stay addressable by an int.
    n = std::clamp(n, 0, (INT32_MAX - 5) / 5);
    const int32_t needed = 5 * n + 5;
    if (needed > bufferSize) {
        text.resize(size_t(needed), 0);
        display.resize(size_t(needed), 0);
        bufferSize = needed;
    }
    maxLength = n;
    if (length > n) {
        const int32_t enc = encoding();
        const int32_t at = getTextCharOffset(text.data(), enc, n);
        if (at >= 0)
            std::memset(text.data() + size_t(at) * size_t(unitBytes(enc)), 0, size_t(unitBytes(enc)));
        length = n;
    }
    caret = std::min(caret, length);
}

void KUIEditField::setText(const char *newText) {
    if (!font) {
        KMiscTools::logLine("UI: KUIEditField::setText() called without a font set");
        return;
    }
    const int32_t enc = encoding();
    const int32_t unit = unitBytes(enc);
    static const uint32_t kEmpty = 0;
    const void *source = newText ? static_cast<const void *>(newText) : &kEmpty;
    int32_t keep = std::min(countTextChars(enc, source), maxLength);
    int32_t units = getTextCharOffset(source, enc, keep);
    while (keep > 0 && (units < 0 || int64_t(units + 1) * unit > bufferSize))
        units = getTextCharOffset(source, enc, --keep);
    if (units < 0) units = 0;
    // Taken first: the source may be this field's own text.
    const auto *bytes = static_cast<const uint8_t *>(source);
    const std::vector<uint8_t> copy(bytes, bytes + size_t(units) * size_t(unit));
    std::fill(text.begin(), text.end(), uint8_t(0));
    std::copy(copy.begin(), copy.end(), text.begin());
    length = keep;
    caret = length;

    PassScope scope;
    onTextChanged();
    if (isDead(this)) return;
    sendMessageCode(this, kMessageTextChanged, 0, 0, 0, 0, 0, 0);
}

const void *KUIEditField::displayedText() {
    if (!masked) return text.data();
    const int32_t enc = encoding();
    const int32_t unit = unitBytes(enc);
    int64_t index = 0;
    for (int32_t i = 0; i < length && (index + 4 + 1) * unit <= bufferSize; i++)
        encodeTextChar(maskChar, enc, index, display.data());
    std::memset(display.data() + index * unit, 0, size_t(unit));
    return display.data();
}

void KUIEditField::textRange(float *x1, float *x2) const {
    if (customTextArea) {
        *x1 = std::max(textAreaX1, 0.0f);
        *x2 = std::min(textAreaX2, width);
    } else {
        *x1 = 0;
        *x2 = width;
    }
}

void KUIEditField::textBox(float *x1, float *y1, float *x2, float *y2) const {
    textRange(x1, x2);
    if (customTextArea) {
        *y1 = std::max(textAreaY1, 0.0f);
        *y2 = std::min(textAreaY2, height);
    } else {
        *y1 = 0;
        *y2 = height;
    }
}

// [SECTION] Focus, validation and hooks

bool KUIEditField::setFocus(bool on) {
    focused = on;
    return true;
}

void KUIEditField::validate() {
    PassScope scope;
    validated = true;
    if (s_focusElement == this && this != s_root) {
        setFocus(false);
        if (isDead(this)) return;
        s_focusElement = nullptr;
        if (KUIElement *root = s_root) {
            if (root->setFocus(true)) s_focusElement = root;
            if (isDead(this)) return;
        }
    }
    onTextValidated();
    if (isDead(this)) return;
    sendMessageCode(this, kMessageValidated, 0, 0, 0, 0, 0, 0);
}

uint32_t KUIEditField::onInput(uint32_t c) {
    if (!scripts.head) return c;
    int32_t argument = int32_t(c);
    if (sendScriptMessageArgs("onInput", 1, "i", &argument, 0, nullptr, nullptr)) return uint32_t(argument);
    return c;
}

void KUIEditField::onTextChanged() {
    sendScriptMessage("onTextChanged");
}

void KUIEditField::onTextValidated() {
    sendScriptMessage("onTextValidated");
}

bool KUIEditField::reportTextChanged() {
    textChanged = true;
    onTextChanged();
    if (isDead(this)) return false;
    sendMessageCode(this, kMessageTextChanged, 0, 0, 0, 0, 0, 0);
    return !isDead(this);
}

// [SECTION] Input

bool KUIEditField::handleCharacter(uint32_t c) {
    if (c < 32 && c != 10 && c != 13) return true;
    if (c == 127 || (c >= 0xE000 && c <= 0xF8FF)) return true;
    if (c >= 32 && font && !font->hasGlyph(c)) return true;

    c = onInput(c);
    if (isDead(this) || c == 0) return true;
    const int32_t answer = sendMessageCode(this, kMessageInput, 0, 0, intptr_t(c), 0, 0, int32_t(c));
    if (isDead(this) || answer == 0) return true;
    c = uint32_t(answer);

    if (c == 10 || c == 13) {
        validate();
        return true;
    }
    if (length >= maxLength) return true;
    const int32_t enc = encoding();
    insertTextChar(caret, enc, text.data(), bufferSize, c);
    const int32_t newLength = countTextChars(enc, text.data());
    if (newLength == length) return true; // it did not fit in the buffer
    length = newLength;
    caret++;
    reportTextChanged();
    return true;
}

void KUIEditField::handleKey(int32_t keyCode) {
    const int32_t enc = encoding();
    switch (keyCode) {
    case kKeyLeft:
        if (caret > 0) caret--;
        break;
    case kKeyRight:
        if (caret < length) caret++;
        break;
    case kKeyBackspace:
        if (caret <= 0) break;
        caret--;
        deleteTextChar(caret, enc, text.data());
        length = countTextChars(enc, text.data());
        reportTextChanged();
        break;
    case kKeyDelete:
        deleteTextChar(caret, enc, text.data());
        length = countTextChars(enc, text.data());
        reportTextChanged();
        break;
    default:
        break;
    }
}

bool KUIEditField::handleEvent(KWindowEvent *event) {
    PassScope scope;
    const int32_t type = event->type;
    if (type == KWindowEvent::kCharacter) return handleCharacter(uint32_t(event->character));
    if (type == KWindowEvent::kKeyDown) {
        handleKey(event->keyCode);
        return false;
    }
    const bool press = (type == KWindowEvent::kButtonDown && event->button == 1) ||
                       (type == KWindowEvent::kFiltered && event->phase == KWindowEvent::kPress);
    if (!press || !font) return false;
    float x1 = 0, x2 = 0;
    textRange(&x1, &x2);
    const float px = float(type == KWindowEvent::kFiltered ? event->filterX : event->x);
    const int32_t index = font->getCharIndexAtF(displayedText(), x1, x2, -scrollX, spacing, px, true);
    if (index >= 0) caret = std::min(index, length);
    return false;
}

// [SECTION] Update and drawing

void KUIEditField::update() {
    if (!font) return;
    const void *shown = displayedText();
    float x1 = 0, x2 = 0;
    textRange(&x1, &x2);
    float left = 0, right = 0;
    if (!font->getCaretPositionF(shown, x1, x2, -scrollX, spacing, caret, &left, &right)) return;
    left -= outlineThickness;
    right += outlineThickness;
    if (left < x1)
        scrollX -= scrollStep(x1 - left);
    else if (right > x2)
        scrollX += scrollStep(right - x2);
}

void KUIEditField::drawOverlay(float, const KMatrix4x4 *) {
    if (!font) return;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    textBox(&x1, &y1, &x2, &y2);
    const void *shown = displayedText();
    const int32_t caretIndex = focused ? caret : -1;
    const float t = outlineThickness;
    if (t > 0) {
        outlinePass = true;
        font->setColor(outlineColour[0], outlineColour[1], outlineColour[2], outlineColour[3]);
        for (float dy = -t; dy <= t; dy += 1.0f)
            for (float dx = -t; dx <= t; dx += 1.0f) {
                if (dx == 0 && dy == 0) continue;
                font->drawStringInBoxF(shown, x1, y1, x2, y2, dx - scrollX, dy, spacing, caretIndex,
                                       caretCallback, this);
            }
    }
    outlinePass = false;
    font->setColor(textColour[0], textColour[1], textColour[2], textColour[3]);
    font->drawStringInBoxF(shown, x1, y1, x2, y2, -scrollX, 0, spacing, caretIndex, caretCallback, this);
    font->setColor(1, 1, 1, 1);
}

void KUIEditField::caretCallback(KTextFace *face, void *user, int32_t phase, float x1, float, float x2,
                                 float) {
    auto *field = static_cast<KUIEditField *>(user);
    if (!field || !face) return;
    const bool outline = field->outlinePass;
    if (phase == 0) {
        const float *c = outline ? field->caretCharOutlineColour : field->caretCharColour;
        face->setColor(c[0], c[1], c[2], c[3]);
    } else if (phase == 1) {
        const float *c = outline ? field->outlineColour : field->textColour;
        face->setColor(c[0], c[1], c[2], c[3]);
    } else if (phase == 2) {
        float ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0;
        field->textBox(&ax1, &ay1, &ax2, &ay2);
        const float t = field->outlineThickness;
        const float left = std::clamp(x1 - t, ax1, std::max(ax1, ax2));
        const float right = std::clamp(x2 + t, ax1, std::max(ax1, ax2));
        const float *c = field->caretBoxColour;
        field->drawCaret(left, ay1, right, ay2, c[0], c[1], c[2], c[3]);
    }
}

void KUIEditField::drawCaret(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (s_debugGraphic) s_debugGraphic->drawRect(x1, y1, x2, y2, r, g, b, a);
}

// [SECTION] States, layer and size

void KUIEditField::setStateGraphic(int32_t forState, KGraphic *graphic, float x1, float y1, float x2,
                                   float y2) {
    looks.setStateGraphic(forState, graphic, x1, y1, x2, y2, background, state);
}

void KUIEditField::setStateColor(int32_t forState, float r, float g, float b, float a) {
    looks.setStateColor(forState, r, g, b, a, background, state);
}

void KUIEditField::setStateSlicing(int32_t forState, bool hSliced, float hCut1, float hCut2, bool vSliced,
                                   float vCut1, float vCut2) {
    looks.setStateSlicing(forState, hSliced, hCut1, hCut2, vSliced, vCut1, vCut2, background, state);
}

void KUIEditField::setState(int32_t newState) {
    looks.show(newState, background);
    KUIElement::setState(newState);
}

void KUIEditField::setLayer(int32_t newLayer) {
    background->setLayer(newLayer);
    KUIElement::setLayer(newLayer);
}

void KUIEditField::setSize(float newWidth, float newHeight) {
    KUIStateBackground::resize(this, background, newWidth, newHeight);
}

// [SECTION] Copying

void KUIEditField::copyFrom(KUIElement *source) {
    auto *other = dynamic_cast<KUIEditField *>(source);
    PassScope scope;
    if (other && other != this && hasClassTag("KUIEditField")) {
        customTextArea = other->customTextArea;
        textAreaX1 = other->textAreaX1;
        textAreaY1 = other->textAreaY1;
        textAreaX2 = other->textAreaX2;
        textAreaY2 = other->textAreaY2;
        setMaxLength(other->maxLength);
        masked = other->masked;
        maskChar = other->maskChar;
        font = other->font;
        spacing = other->spacing;
        std::memcpy(textColour, other->textColour, sizeof textColour);
        std::memcpy(caretCharColour, other->caretCharColour, sizeof caretCharColour);
        std::memcpy(outlineColour, other->outlineColour, sizeof outlineColour);
        std::memcpy(caretCharOutlineColour, other->caretCharOutlineColour, sizeof caretCharOutlineColour);
        std::memcpy(caretBoxColour, other->caretBoxColour, sizeof caretBoxColour);
        outlineThickness = other->outlineThickness;
        looks.copyFrom(other->looks);
        background->copyFrom(other->background);
        setText(other->getText());
        if (isDead(this)) return;
    }
    KUIElement::copyFrom(source);
}
