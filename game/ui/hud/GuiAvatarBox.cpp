#include "game/ui/hud/GuiAvatarBox.h"

#include "engine/platform/rendering/KGraphic.h"
#include "engine/ui/KUIImage.h"
#include "game/framework/Debug.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/hud/GuiAvatar.h"

GuiAvatarBox::GuiAvatarBox(KUIElement *parentElement, XMLData *node) : GuiSprite(parentElement, 0, false) {
    setSize(1.0f, 1.0f);
    if (node) InitWithXML(node);
}

GuiAvatarBox::~GuiAvatarBox() {
    // The container shows the mask image, so it goes before the image's
    // reference does; the entries go with it.
    delete clipContainer;
    clipContainer = nullptr;
    entries.clear();
    if (maskImage) Draw::ReleaseImage(maskImage);
    maskImage = nullptr;
}

void GuiAvatarBox::InitWithXML(XMLData *node) {
    if (!node) return;
    GuiSprite::InitWithXML(node);
    for (int i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        if (!child || child->HasName("file")) continue;
        if (child->GetName() != "mask") {
            GuiFactory::Create(child, this, nullptr);
            continue;
        }
        XMLData *file = child->GetChild("file");
        if (!file || clipContainer) continue;
        const auto intOf = [child](const char *key) {
            return child->HasProperty(key) ? TessalyExtensions::ParseInt(child->GetProperty(key)) : 0;
        };
        maskImage = Draw::GetImage(file->GetValue().c_str());
        if (!maskImage) {
            DebugPrint(kChannelError, "GuiAvatarBox: no mask image %s\n", file->GetValue().c_str());
            continue;
        }
        const float w = static_cast<float>(TessalyExtensions::TruncateToInt32(maskImage->getWidth()));
        const float h = static_cast<float>(TessalyExtensions::TruncateToInt32(maskImage->getHeight()));
        clipContainer = new KUIImage(this);
        clipContainer->setPosition(static_cast<float>(intOf("offsetX")),
                                   static_cast<float>(intOf("offsetY")));
        clipContainer->setSize(w, h);
        clipContainer->setGraphic(maskImage, 0.0f, 0.0f, w, h);
        clipContainer->setClipping(true, 0.1f, false);
    }
}

void GuiAvatarBox::AddEntry(KUIElement *element) {
    if (!element) return;
    if (clipContainer) element->setParent(clipContainer);
    entries.push_back(element);
    ringWidth = static_cast<int32_t>(entries.size()) * kSpacing;
    element->setPosition(element->getX(), static_cast<float>(kEntryY));
}

void GuiAvatarBox::ScrollToHead(const std::string &headId) {
    ScrollTo(headId, true);
}

void GuiAvatarBox::ScrollToBody(const std::string &bodyId) {
    ScrollTo(bodyId, false);
}

void GuiAvatarBox::ScrollTo(const std::string &id, bool byHead) {
    for (size_t i = 0; i < entries.size(); ++i) {
        auto *button = dynamic_cast<GuiButton *>(entries[i]);
        auto *avatar = button ? dynamic_cast<GuiAvatar *>(button->GetElement("AVATAR")) : nullptr;
        if (!avatar) continue;
        if ((byHead ? avatar->GetHeadID() : avatar->GetBodyID()) != id) continue;
        // r: how far the entry stands right of x = 0 around the ring. The
        // glide takes the shorter way to x = 0, then one place further.
        const int32_t r =
            (static_cast<int32_t>(scrollPosition) + static_cast<int32_t>(i) * kSpacing) % ringWidth;
        const int32_t half = ringWidth / 2;
        target = r < half ? scrollPosition - static_cast<float>(r)
                          : scrollPosition + static_cast<float>(ringWidth - r);
        target += static_cast<float>(kSpacing);
        step = kScrollStep;
    }
}

void GuiAvatarBox::update() {
    if (target > scrollPosition) {
        scrollPosition += static_cast<float>(step);
        if (scrollPosition > target) scrollPosition = target;
    } else if (target < scrollPosition) {
        scrollPosition -= static_cast<float>(step);
        if (scrollPosition < target) scrollPosition = target;
    } else {
        step = kRestStep;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        int32_t placeX = static_cast<int32_t>(static_cast<float>(i) * kSpacing + scrollPosition);
        while (placeX < kWrapLow)
            placeX += ringWidth;
        while (placeX > kWrapHigh)
            placeX -= ringWidth;
        // A ring no wider than the window's places has no entry to spare for
        // the edges: at rest each place shows one entry, never a place past
        // the right edge standing for the empty one on the left.
        if (ringWidth <= kWindowPlaces * kSpacing) {
            while (placeX < 0)
                placeX += ringWidth;
            while (placeX >= ringWidth)
                placeX -= ringWidth;
        }
        entries[i]->setPosition(static_cast<float>(placeX), entries[i]->getY());
    }
}
