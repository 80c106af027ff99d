// KUIEditField: the engine's one-line text entry.
//  - Keeps a text of at most maxLength characters in the face's encoding,
//    a caret (a character index) and a horizontal scroll that eases the
//    caret cell into the text area.
//  - Typed characters (type 50) and the keys Left, Right, Backspace and
//    Delete edit it while it holds the keyboard focus; each character can be
//    replaced or refused by the onInput hook (and its script message) and by
//    the handler of 'kef' 1. Changes send 'kef' 2, Enter validates ('kef' 3)
//    and hands the focus back to the root.
//  - Draws as overlay: optional outline copies, the text (or one mask
//    character per character) and a translucent caret box over the caret's
//    cell. The background is a KUIImage child with a per-state look, as the
//    slider's.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "engine/ui/KUISlider.h"

class KGraphic;
class KTextFace;
class KUIImage;

class KUIEditField : public KUIElement {
public:
    static constexpr uint32_t kMessageInput = KUIMessage::makeCode('k', 'e', 'f', 1);
    static constexpr uint32_t kMessageTextChanged = KUIMessage::makeCode('k', 'e', 'f', 2);
    static constexpr uint32_t kMessageValidated = KUIMessage::makeCode('k', 'e', 'f', 3);
    static constexpr int32_t kDefaultMaxLength = 260;
    // Engine key codes the field acts on.
    static constexpr int32_t kKeyLeft = 0;
    static constexpr int32_t kKeyRight = 3;
    static constexpr int32_t kKeyBackspace = 22;
    static constexpr int32_t kKeyDelete = 95;

    explicit KUIEditField(KUIElement *parent = nullptr);

    // [SECTION] Virtual operations
    ~KUIEditField() override;
    void copyFrom(KUIElement *source) override;
    void setState(int32_t newState) override;
    void setLayer(int32_t newLayer) override;
    void setSize(float newWidth, float newHeight) override;
    // Characters are consumed; keys and presses let the default handling
    // follow.
    bool handleEvent(KWindowEvent *event) override;
    // Always accepts.
    bool setFocus(bool on) override;
    void update() override;
    void drawOverlay(float drawAlpha, const KMatrix4x4 *world) override;
    // The character to insert, possibly replaced by a script; 0 refuses it.
    virtual uint32_t onInput(uint32_t c);
    virtual void onTextChanged();
    virtual void onTextValidated();
    virtual void drawCaret(float x1, float y1, float x2, float y2, float r, float g, float b, float a);

    // [SECTION] Text and style
    void setFont(KTextFace *face) { font = face; }
    void setSpacing(float s) { spacing = s; }
    void setTextColor(float r, float g, float b, float a);
    void setOutlineThickness(float pixels) { outlineThickness = pixels; }
    void setOutlineColor(float r, float g, float b, float a);
    void setMaxLength(int32_t n);
    // In the face's encoding; needs a font.
    void setText(const char *newText);
    const char *getText() const { return reinterpret_cast<const char *>(text.data()); }
    // Sets validated, gives the focus back to the root and reports it.
    void validate();
    // Called by the face around the caret's character while drawing.
    static void caretCallback(KTextFace *face, void *field, int32_t phase, float x1, float y1, float x2,
                              float y2);

    // [SECTION] Per-state background (a state outside 0..4 is ignored)
    void setStateGraphic(int32_t forState, KGraphic *graphic, float x1, float y1, float x2, float y2);
    void setStateColor(int32_t forState, float r, float g, float b, float a);
    void setStateSlicing(int32_t forState, bool hSliced, float hCut1, float hCut2, bool vSliced, float vCut1,
                         float vCut2);

    KUIImage *getBackground() const { return background; }

    // [SECTION] Record
    KUIImage *background = nullptr;
    bool customTextArea = false;
    float textAreaX1 = 0.0f, textAreaY1 = 0.0f, textAreaX2 = 0.0f, textAreaY2 = 0.0f;
    int32_t caret = 0;
    int32_t length = 0;
    int32_t maxLength = kDefaultMaxLength;
    bool masked = false;
    uint32_t maskChar = '*';
    // Set by typing and deletions, and by validation; the owner clears them.
    bool textChanged = false;
    bool validated = false;
    bool focused = false;
    float scrollX = 0.0f;
    bool outlinePass = false;
    KTextFace *font = nullptr;
    float spacing = 0.0f;
    float textColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float caretCharColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float outlineThickness = 0.0f;
    float outlineColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float caretCharOutlineColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float caretBoxColour[4] = {0.0f, 0.0f, 1.0f, 0.3f};
    // Bytes of each buffer: room for maxLength characters of any encoding.
    int32_t bufferSize = 5 * kDefaultMaxLength + 5;
    std::vector<uint8_t> text;
    std::vector<uint8_t> display;
    KUIStateBackground looks;

private:
    int32_t encoding() const;
    // The text as shown: the mask, rebuilt, while masked.
    const void *displayedText();
    // The text area's horizontal range, clamped into the element.
    void textRange(float *x1, float *x2) const;
    void textBox(float *x1, float *y1, float *x2, float *y2) const;
    // Sets textChanged and reports it; false when that deleted the field.
    bool reportTextChanged();
    bool handleCharacter(uint32_t c);
    void handleKey(int32_t keyCode);
};
