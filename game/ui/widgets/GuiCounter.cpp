#include "game/ui/widgets/GuiCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/ui/KUIFrameTime.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr int32_t kMaxShown = 9999999;
// More digits than any counter needs; bounds what a data file can ask for.
constexpr int32_t kMaxDigits = 32;

} // namespace

GuiCounter::GuiCounter(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    addClassTag("GuiCounter");
    InitDefaults();
    if (node) InitWithXML(node);
}

GuiCounter::~GuiCounter() {
    ReleaseParts();
}

void GuiCounter::InitDefaults() {
    background = frame = nullptr;
    digits.clear();
    digitCount = 0;
    digitWidth = 0;
    digitHeight = 0;
    changeRate = 10;
    minSpeed = 1;
    position = -1;
    target = 0;
    rollFrom = 0;
    rollMs = 0.0;
}

void GuiCounter::ReleaseParts() {
    delete background;
    delete frame;
    background = frame = nullptr;
    for (GuiSprite *digit : digits)
        delete digit;
    digits.clear();
}

void GuiCounter::InitWithXML(XMLData *node) {
    ReleaseParts();
    if (!node) return;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    minSpeed = IntProperty(node, "minSpeed", minSpeed);
    // A rate or a cell height of 0 would divide by zero; the data's own
    // values must be positive, anything else keeps the default.
    const int32_t rateRead = IntProperty(node, "changeRate", changeRate);
    if (rateRead > 0) changeRate = rateRead;
    digitCount = std::clamp(IntProperty(node, "numDigits", 7), 0, kMaxDigits);
    digitWidth = IntProperty(node, "digitW", 10);
    const int32_t heightRead = IntProperty(node, "digitH", 26);
    digitHeight = heightRead > 0 ? heightRead : 26;
    setPosition(static_cast<float>(IntProperty(node, "offsetX", 0)),
                static_cast<float>(IntProperty(node, "offsetY", 0)));
    if (XMLData *child = node->GetChildWithProperty("sprite", "name", "background"))
        background = new GuiSprite(this, child);
    if (XMLData *child = node->GetChildWithProperty("sprite", "name", "digits")) {
        for (int32_t i = 0; i < digitCount; ++i) {
            auto *digit = new GuiSprite(this, child);
            digit->setPosition(static_cast<float>(digitWidth * i), 0.0f);
            digit->setSize(static_cast<float>(digitWidth), static_cast<float>(digitHeight));
            digits.push_back(digit);
        }
    }
    if (XMLData *child = node->GetChildWithProperty("sprite", "name", "frame"))
        frame = new GuiSprite(this, child);
    setSize(static_cast<float>(digitCount * digitWidth), static_cast<float>(digitHeight));
}

GuiSprite *GuiCounter::MakeSingleImage(const char *fileName, float atX, float atY) {
    auto *sprite = new GuiSprite(this, 0, false);
    sprite->AddFrame(fileName, 1, false, 0);
    sprite->setPosition(atX, atY);
    return sprite;
}

void GuiCounter::SetDigits(int32_t count, const char *fileName, int32_t cellWidth, int32_t cellHeight) {
    digitCount = std::clamp(count, 0, kMaxDigits);
    digitWidth = cellWidth;
    digitHeight = cellHeight;
    for (GuiSprite *digit : digits)
        delete digit;
    digits.clear();
    for (int32_t i = 0; i < digitCount; ++i) {
        GuiSprite *digit = MakeSingleImage(fileName, static_cast<float>(cellWidth * i), 0.0f);
        digit->setSize(static_cast<float>(cellWidth), static_cast<float>(cellHeight));
        digit->setName("Counter Digit");
        digits.push_back(digit);
    }
    setSize(static_cast<float>(cellWidth * digitCount), static_cast<float>(cellHeight));
}

void GuiCounter::SetBackground(const char *fileName, float atX, float atY) {
    delete background;
    background = MakeSingleImage(fileName, atX, atY);
    background->sendToBack();
}

void GuiCounter::SetFrame(const char *fileName, float atX, float atY) {
    delete frame;
    frame = MakeSingleImage(fileName, atX, atY);
}

void GuiCounter::SetValue(float value, bool absolute) {
    const int32_t before = target;
    SetTarget(value, absolute);
    if (target == before) return;
    rollFrom = std::max<int64_t>(position, 0);
    rollMs = 0.0;
}

void GuiCounter::SetTarget(float value, bool absolute) {
    if (std::isnan(value)) value = 0.0f;
    const int32_t v = static_cast<int32_t>(
        value > kMaxShown ? static_cast<float>(kMaxShown) : std::max(value, static_cast<float>(-kMaxShown)));
    if (absolute) {
        if (v == target) return;
        target = v;
    } else {
        if (v == 0) return;
        target += v;
    }
    if (target < 0) {
        target = 0;
        return;
    }
    const float limit = std::pow(10.0f, static_cast<float>(digitCount));
    if (!(limit > static_cast<float>(target))) target = static_cast<int32_t>(limit - 1.0f);
}

int32_t GuiCounter::GetValue(bool wanted) const {
    if (wanted) return target;
    if (digitHeight <= 0 || position < 0) return 0;
    return static_cast<int32_t>(position / digitHeight);
}

void GuiCounter::update() {
    if (digits.empty() || digitHeight <= 0 || changeRate == 0) return;
    const int64_t h = digitHeight;
    const int64_t goal = static_cast<int64_t>(target) * h;
    if (position == goal) return;
    // At least a pixel a frame: a speed of 0 or less from the data would
    // leave the roll short of its number for good.
    const int64_t least = std::max(minSpeed, 1);
    int64_t step = (goal - position) / changeRate;
    if (step < least && position < goal)
        step = least;
    else if (step > -least && position > goal)
        step = -least;
    if (std::llabs(position - goal) < least)
        position = goal;
    else
        position += step;
    // The roll is done by its time, whatever the frames: never farther
    // from the number than the share of its way that time has left.
    rollMs += uiFrameTimeMs(s_window);
    const double left = 1.0 - rollMs / kMostRollMs;
    const auto most = static_cast<int64_t>(std::max(0.0, left) * static_cast<double>(std::llabs(goal - rollFrom)));
    if (position < goal - most) position = goal - most;
    if (position > goal + most) position = goal + most;

    int64_t carried = position;
    double power = 1.0;
    for (int32_t i = 0; i < digitCount; ++i, power *= 10.0) {
        const int64_t q = static_cast<int64_t>(std::floor(static_cast<double>(position) / power));
        int64_t d = (q / h) * h;
        if (i == 0 || carried > 9 * h) d += position % h;
        int64_t sourceY = ((d - h) % (10 * h)) + h;
        if (i == 0 && position < h) sourceY += 10 * h;
        GuiSprite *digit = digits[static_cast<size_t>(digitCount - 1 - i)];
        digit->SetSourceY(static_cast<int32_t>(sourceY));
        // No leading zeros: a digit shows once the number reaches into it,
        // from the moment the digit to its right starts rolling over from 9.
        digit->setVisible(i == 0 || static_cast<double>(position) > (power - 1.0) * static_cast<double>(h),
                          false);
        carried = d % (10 * h);
    }
}
