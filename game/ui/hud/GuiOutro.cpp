#include "game/ui/hud/GuiOutro.h"

#include <algorithm>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiFactory.h"

namespace {

constexpr int32_t kFlashFadeMs = 700;
constexpr int32_t kFinishFadeMs = 1000;

GuiSprite *MakeHiddenPicture(KUIElement *parent, const std::string &file) {
    auto *sprite = new GuiSprite(parent, 0, false);
    sprite->AddFrame(file.c_str(), 1, false, 0);
    sprite->setVisible(false, false);
    return sprite;
}

} // namespace

GuiOutro::GuiOutro(KUIElement *parentElement, XMLData *node) : GuiSprite(parentElement, nullptr) {
    Reset();
    InitFromXML(node);
    if (!_content.empty())
        playNextContent();
    else
        EventHandler::TriggerEvents(new EEventElement("EVENT_OUTRO_DONE", this));
}

GuiOutro::~GuiOutro() {
    BasicAnimation::StopAnimationsOfElement(this);
    EventHandler::RemoveEventsRelatedTo(this);
    _content.clear();
    namedElements.clear();
}

void GuiOutro::Reset() {
    _currentFrame = 0;
    _currentContentIndex = -1;
    _frameForNextContentTrigger = 0;
    pictures = new KUIElement(this);
    flashes = new KUIElement(this);
    caption.clear();
}

void GuiOutro::InitFromXML(XMLData *node) {
    if (!node) return;
    float widest = 0.0f;
    float tallest = 0.0f;
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        if (child->HasName("file")) {
            Entry entry;
            entry.type = kPicture;
            entry.sprite = MakeHiddenPicture(pictures, child->GetValue());
            entry.frames = child->HasProperty("frames") ? TessalyExtensions::ParseInt(child->GetProperty("frames")) : 0;
            widest = std::max(widest, entry.sprite->getWidth());
            tallest = std::max(tallest, entry.sprite->getHeight());
            _content.push_back(entry);
        } else if (child->HasName("flash")) {
            Entry entry;
            entry.type = kFlash;
            entry.sprite = MakeHiddenPicture(flashes, child->GetValue());
            entry.frames = 1;
            _content.push_back(entry);
        } else if (child->HasName("caption")) {
            caption = child->HasProperty("stringID") ? child->GetProperty("stringID") : std::string();
        } else {
            KUIElement *built = GuiFactory::Create(child, this, nullptr);
            if (built && child->HasProperty("name")) namedElements[child->GetProperty("name")] = built;
        }
    }
    for (KUIElement *element : {static_cast<KUIElement *>(this), pictures, flashes})
        element->setSize(widest, tallest);
}

void GuiOutro::update() {
    if (_frameForNextContentTrigger == 0) return;
    ++_currentFrame;
    if (_currentFrame < _frameForNextContentTrigger) return;
    _currentFrame = 0;
    playNextContent();
}

void GuiOutro::playNextContent() {
    const auto count = static_cast<int32_t>(_content.size());
    if (_currentContentIndex >= count) {
        Finish();
        return;
    }
    if (_currentContentIndex >= 0) {
        Entry &shown = _content[static_cast<size_t>(_currentContentIndex)];
        if (shown.type == kFlash)
            shown.sprite->animateAlpha(1.0f, 0.0f, 0.0, kFlashFadeMs, kEaseOut);
        else if (_currentContentIndex != count - 1)
            shown.sprite->setVisible(false, false);
    }
    ++_currentContentIndex;
    if (_currentContentIndex >= count) {
        Finish();
        return;
    }
    Entry &coming = _content[static_cast<size_t>(_currentContentIndex)];
    if (!coming.sprite) {
        Finish();
        return;
    }
    coming.sprite->sendToBack();
    coming.sprite->setVisible(true, false);
    _frameForNextContentTrigger = coming.frames;
    EventHandler::TriggerEvents(new EEvent("EVENT_OUTRO_PLAYING_NEXT"));
}

void GuiOutro::Finish() {
    _frameForNextContentTrigger = 0;
    auto *fade = new AnimationAlpha(this, kFinishFadeMs, 0.0f, BasicAnimation::s_biasIn);
    fade->SetCompleteEvent(new EEventElement("EVENT_OUTRO_DONE", this));
    BasicAnimation::AddAnimation(fade);
}
