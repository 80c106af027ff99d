// KUIElement: input dispatch and hit testing.
//
// dispatchEvent prepares the tree, then walks a copy of the frame order that
// the prepare pass recorded (front-most first), never a link stored in an
// element. Handlers and hooks may delete elements: the whole dispatch runs in
// a pass scope, the dead set is tested before an element is touched and
// after every call-out, and when the element being dispatched to (or an
// ancestor, which takes it along) dies, the dispatch ends as taken.
#include <cmath>
#include <vector>

#include "engine/core/KAssert.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KWindow.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIElement.h"

namespace {

bool isPointerEvent(int32_t type) {
    return type == KWindowEvent::kMouseMove || type == KWindowEvent::kButtonUp ||
           type == KWindowEvent::kButtonDown || type == KWindowEvent::kDoubleClick;
}

bool isFilteredEvent(int32_t type) {
    return type == KWindowEvent::kFiltered || type == KWindowEvent::kFilteredDoublePress;
}

bool isFilteredPress(const KWindowEvent *event) {
    return event->type == KWindowEvent::kFiltered && event->phase == KWindowEvent::kPress;
}

// x1 <= x < x2 and y1 <= y < y2 on a box grown by a margin.
bool boxContains(const float *box, float px, float py, float margin) {
    return box[0] - margin <= px && px < box[2] + margin && box[1] - margin <= py && py < box[3] + margin;
}

bool insideElement(const KUIElement *element, float lx, float ly, float margin) {
    return -margin <= lx && lx < element->width + margin && -margin <= ly && ly < element->height + margin;
}

// Towards zero; values an int cannot hold end at its limits.
int32_t truncated(float value) {
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0f) return INT32_MIN;
    if (value >= 2147483647.0f) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// The frame children of the element at `index`, front-most (last) first.
std::vector<size_t> frameChildrenBackToFront(const KUIElement::Snapshot &snapshot, size_t index) {
    std::vector<size_t> children;
    for (size_t j = index + 1; j < snapshot[index].subtreeEnd; j = snapshot[j].subtreeEnd)
        children.push_back(j);
    return {children.rbegin(), children.rend()};
}

struct Walk {
    const KUIElement::Snapshot &snapshot;
    KWindowEvent *event;
    KUIElement *captured;
    bool filtered;
};

// Asks the element's message handler and its own hit test; false when the
// hit is refused. `died` reports an element deleted on the way.
bool acceptsHit(KUIElement *element, float lx, float ly, bool *died) {
    if (KUIElement::sendMessageCode(element, KUIMessage::kel(12), lx, ly, 0, 0, 0, 1) == 0) return false;
    if (KUIElement::isDead(element)) {
        *died = true;
        return false;
    }
    bool hit = element->onHit(lx, ly);
    if (KUIElement::isDead(element)) {
        *died = true;
        return false;
    }
    return hit;
}

// Delivers a copy of the event to the element's handlers; a dead element
// ends the dispatch as taken.
bool deliver(KUIElement *element, const KWindowEvent &copy) {
    KWindowEvent event = copy;
    bool taken = element->handleEvent(&event);
    if (KUIElement::isDead(element)) return true;
    if (taken) return true;
    event = copy;
    taken = element->handleEventDefault(&event);
    return taken || KUIElement::isDead(element);
}

// The pointer and filtered walk of one element and its frame subtree.
bool hitWalk(const Walk &walk, size_t index, float px, float py) {
    KUIElement *element = walk.snapshot[index].element;
    if (KUIElement::isDead(element) || element->destroying) return false;
    KUIElement *captured = walk.captured;
    bool isCaptured = element == captured;
    // The filtered events leave all point tests out for the captured element.
    bool pointTests = !(walk.filtered && isCaptured);
    float margin = walk.filtered ? element->hitMargin : 0.0f;

    if (!(element->alpha > 0) || !element->visible || !element->enabled || element->state == 0 ||
        !(element->width > 0 && element->height > 0))
        return false;
    if (element->isAnimating() && (walk.filtered || !element->hitWhileAnimating)) return false;
    if (pointTests && !boxContains(element->subtreeBox, px, py, margin)) return false;

    if (element->clipping && !captured) {
        float lx = 0, ly = 0;
        element->windowToLocal(px, py, &lx, &ly);
        bool died = false;
        if (!insideElement(element, lx, ly, margin) || !acceptsHit(element, lx, ly, &died)) return died;
    }

    for (size_t child : frameChildrenBackToFront(walk.snapshot, index)) {
        if (hitWalk(walk, child, px, py)) return true;
        if (KUIElement::isDead(element)) return true;
    }

    if (captured && !isCaptured) return false;
    if (pointTests && !boxContains(element->ownBox, px, py, margin)) return false;
    float lx = 0, ly = 0;
    element->windowToLocal(px, py, &lx, &ly);
    bool inside = insideElement(element, lx, ly, margin);
    if (captured) {
        bool follows = walk.filtered ? walk.event->phase == KWindowEvent::kDrag
                                     : walk.event->type == KWindowEvent::kMouseMove;
        if (follows) {
            int32_t state = element->state;
            if (inside && (state == 1 || state == 2))
                element->setState(3);
            else if (!inside && (state == 2 || state == 3))
                element->setState(1);
            if (KUIElement::isDead(element)) return true;
        }
    } else {
        bool died = false;
        if (!inside || !acceptsHit(element, lx, ly, &died)) return died;
    }

    KWindowEvent copy = *walk.event;
    if (walk.filtered) {
        copy.filterX = truncated(lx);
        copy.filterY = truncated(ly);
    } else {
        copy.x = truncated(lx);
        copy.y = truncated(ly);
    }
    return deliver(element, copy);
}

// Every other event: front to back to every element until one takes it.
bool childrenWalk(const Walk &walk, size_t index) {
    KUIElement *element = walk.snapshot[index].element;
    if (KUIElement::isDead(element) || element->destroying) return false;
    if (!(element->alpha > 0) || !element->visible || !element->enabled || element->isAnimating() ||
        element->state == 0 || !(element->width > 0 && element->height > 0))
        return false;
    for (size_t child : frameChildrenBackToFront(walk.snapshot, index)) {
        if (childrenWalk(walk, child)) return true;
        if (KUIElement::isDead(element)) return true;
    }
    if (walk.captured && element != walk.captured) return false;
    int32_t type = walk.event->type;
    if ((type == KWindowEvent::kCharacterByte || type == KWindowEvent::kCharacter ||
         type == KWindowEvent::kKeyDown) &&
        element != KUIElement::s_focusElement)
        return false;
    return deliver(element, *walk.event);
}

// Index of an element in a snapshot, or the snapshot's size.
size_t indexIn(const KUIElement::Snapshot &snapshot, const KUIElement *element) {
    for (size_t i = 0; i < snapshot.size(); i++)
        if (snapshot[i].element == element) return i;
    return snapshot.size();
}

bool walkFrom(KUIElement *element, KWindowEvent *event, KUIElement *captured, float px, float py,
              bool filtered, bool children) {
    if (!K_ASSERT(event)) return false;
    KUIElement::PassScope scope;
    const KUIElement::SnapshotCopy copy;
    const KUIElement::Snapshot &snapshot = copy.entries();
    size_t index = indexIn(snapshot, element);
    if (index == snapshot.size()) return false;
    Walk walk{snapshot, event, captured, filtered};
    return children ? childrenWalk(walk, index) : hitWalk(walk, index, px, py);
}

} // namespace

// [SECTION] Dispatch

bool KUIElement::dispatchEvent(KWindowEvent *event) {
    if (!s_window || !s_root || !event) return false;
    bool filteredPressBefore = s_filteredPressActive;
    int32_t type = event->type;
    bool pointer = isPointerEvent(type);
    bool filtered = isFilteredEvent(type);
    if (pointer && s_window->isMouseFilterOn()) return false;
    if (type == KWindowEvent::kFiltered && event->phase == KWindowEvent::kPress) s_filteredPressActive = true;
    if (type == KWindowEvent::kFiltered && event->phase == KWindowEvent::kRelease)
        s_filteredPressActive = false;

    PassScope scope;
    if ((type == KWindowEvent::kCharacterByte || type == KWindowEvent::kCharacter ||
         type == KWindowEvent::kKeyDown || type == KWindowEvent::kKeyUp) &&
        s_focusElement) {
        KUIElement *focus = s_focusElement;
        return deliver(focus, *event);
    }

    float px = static_cast<float>(filtered ? event->filterX : event->x);
    float py = static_cast<float>(filtered ? event->filterY : event->y);
    if (s_pressedElement &&
        ((pointer && KInputDevice::isLeftButtonDown()) || (filtered && filteredPressBefore))) {
        KUIElement *captured = s_pressedElement;
        prepareRoot();
        const SnapshotCopy copy;
        const Snapshot &snapshot = copy.entries();
        Walk walk{snapshot, event, captured, filtered};
        return !snapshot.empty() && hitWalk(walk, 0, px, py);
    }

    prepareRoot();
    const SnapshotCopy copy;
    const Snapshot &snapshot = copy.entries();
    if (!snapshot.empty()) {
        Walk walk{snapshot, event, nullptr, filtered};
        bool taken = (pointer || filtered) ? hitWalk(walk, 0, px, py) : childrenWalk(walk, 0);
        if (taken) return true;
    }

    bool endsPress =
        type == KWindowEvent::kMouseMove || type == KWindowEvent::kDeactivated ||
        ((type == KWindowEvent::kButtonDown || type == KWindowEvent::kButtonUp) && event->button == 1) ||
        type == KWindowEvent::kFiltered;
    if (endsPress) {
        if (KUIElement *pressed = s_pressedElement) {
            pressed->onPressEnded();
            if (!isDead(pressed)) {
                if (pressed->state == 2 || pressed->state == 3) pressed->setState(1);
                if (s_pressedElement == pressed) s_pressedElement = nullptr;
            }
        }
        if (KUIElement *rollover = s_rolloverElement) {
            if (rollover->state == 2) rollover->setState(1);
            if (!isDead(rollover) && s_rolloverElement == rollover) s_rolloverElement = nullptr;
        }
    }
    if ((type == KWindowEvent::kButtonDown || isFilteredPress(event)) && !s_pressedElement && s_root)
        s_pressedElement = s_root;
    return false;
}

bool KUIElement::hitTestPointer(KWindowEvent *event, KUIElement *captured, float px, float py) {
    return walkFrom(this, event, captured, px, py, false, false);
}

bool KUIElement::hitTestFiltered(KWindowEvent *event, KUIElement *captured, float px, float py) {
    return walkFrom(this, event, captured, px, py, true, false);
}

bool KUIElement::dispatchToChildren(KWindowEvent *event, KUIElement *captured) {
    return walkFrom(this, event, captured, 0, 0, false, true);
}

// [SECTION] Default handling

bool KUIElement::handleEventDefault(KWindowEvent *event) {
    if (!event) return false;
    int32_t type = event->type;
    PassScope scope;
    if (!parent) {
        if ((type == KWindowEvent::kButtonDown && event->button == 1) || isFilteredPress(event)) {
            if (KUIElement *focus = s_focusElement) {
                focus->setFocus(false);
                s_focusElement = nullptr;
            }
        }
        return false;
    }
    if (!interactive) return false;

    // States 2 and 3 fall back to 1; a selected element keeps its state.
    auto release = [](KUIElement *element) {
        if (element->state >= 2 && element->state != 4) element->setState(1);
    };
    // Ends the press of the pressed element; false when that deleted this
    // element.
    auto endPress = [this](KUIElement *pressed, int32_t fallback) {
        pressed->onPressEnded();
        if (isDead(this)) return false;
        if (!isDead(pressed)) {
            if (fallback == 0) {
                if (pressed->state >= 2 && pressed->state != 4) pressed->setState(1);
            } else if (pressed->state == 2 || pressed->state == 3) {
                pressed->setState(fallback);
            }
        }
        return !isDead(this);
    };
    // Makes this the rollover element, the previous one released; false
    // when that deleted this element.
    auto takeRollover = [this, &release]() {
        if (KUIElement *rollover = s_rolloverElement) {
            release(rollover);
            if (isDead(this)) return false;
        }
        if (state >= 1 && state != 4) setState(2);
        if (isDead(this)) return false;
        s_rolloverElement = this;
        return true;
    };

    if (type == KWindowEvent::kMouseMove) {
        KUIElement *pressed = s_pressedElement;
        if (pressed && pressed != this) {
            if (!endPress(pressed, 0)) return true;
            if (s_pressedElement == pressed) s_pressedElement = nullptr;
        }
        if (s_rolloverElement == this || s_pressedElement == this) return true;
        takeRollover();
        return true;
    }

    if ((type == KWindowEvent::kButtonDown && event->button == mouseButton) || isFilteredPress(event)) {
        if (s_rolloverElement != this && !takeRollover()) return true;
        if (s_pressedElement == this) return true;
        if (KUIElement *pressed = s_pressedElement) {
            if (!endPress(pressed, 0)) return true;
        }
        if (state >= 1 && state != 4) {
            setState(3);
            if (isDead(this)) return true;
            if (this != s_focusElement) {
                bool accepted = setFocus(true);
                if (isDead(this)) return true;
                if (KUIElement *focus = s_focusElement) {
                    focus->setFocus(false);
                    if (isDead(this)) return true;
                    s_focusElement = nullptr;
                }
                if (accepted) s_focusElement = this;
            }
        }
        s_pressedElement = this;
        return true;
    }
    if (type == KWindowEvent::kButtonDown) return true;

    bool filteredRelease = type == KWindowEvent::kFiltered && event->phase == KWindowEvent::kRelease;
    if ((type == KWindowEvent::kButtonUp && event->button == mouseButton) || filteredRelease) {
        if (KUIElement *pressed = s_pressedElement) {
            if (!endPress(pressed, pressed == s_rolloverElement ? 2 : 1)) return true;
            s_pressedElement = nullptr;
        }
        if (filteredRelease) {
            if (KUIElement *rollover = s_rolloverElement) {
                if (rollover->state == 2) rollover->setState(1);
                if (isDead(this)) return true;
                s_rolloverElement = nullptr;
            }
            if (state == 2 || state == 3) setState(1);
            return true;
        }
        if (s_rolloverElement != this) {
            if (KUIElement *rollover = s_rolloverElement) {
                if (rollover->state == 2) rollover->setState(1);
                if (isDead(this)) return true;
            }
            s_rolloverElement = this;
        }
        if (state >= 1 && state != 4) setState(2);
        return true;
    }
    if (type == KWindowEvent::kButtonUp) return true;
    return false;
}

// [SECTION] Finding elements

void KUIElement::windowToLocal(float windowX, float windowY, float *localX, float *localY) {
    if (inverseStale) {
        KMatrix4x4::inverse(&worldMatrix, &inverseWorldMatrix);
        inverseStale = false;
    }
    KVector2 in{windowX, -windowY};
    KVector2 out;
    KMatrix4x4::transformPoint2D(&inverseWorldMatrix, &in, &out);
    *localX = out.x;
    *localY = -out.y;
}

namespace {

KUIElement *findAt(KUIElement *element, float *px, float *py, bool ignoreFlags) {
    if (!(element->effectiveAlpha > 0) || !element->visible || !(element->enabled || ignoreFlags) ||
        element->isAnimating() || element->state == 0 || !(element->width > 0 && element->height > 0) ||
        !boxContains(element->subtreeBox, *px, *py, 0))
        return nullptr;
    // Taken first, since the hit tests below may change the child list.
    std::vector<KUIElement *> children;
    for (KUIElement *child = element->children.tail; child; child = static_cast<KUIElement *>(child->prev))
        children.push_back(child);
    for (KUIElement *child : children) {
        if (KUIElement::isDead(child) || child->destroying) continue;
        if (KUIElement *found = findAt(child, px, py, ignoreFlags)) return found;
        if (KUIElement::isDead(element)) return nullptr;
    }
    if (!element->interactive && !ignoreFlags) return nullptr;
    float lx = 0, ly = 0;
    element->windowToLocal(*px, *py, &lx, &ly);
    bool died = false;
    if (!insideElement(element, lx, ly, 0) || !acceptsHit(element, lx, ly, &died)) return nullptr;
    *px = lx;
    *py = ly;
    return element;
}

} // namespace

KUIElement *KUIElement::findElementAt(float *px, float *py, bool ignoreFlags) {
    if (!px || !py) return nullptr;
    PassScope scope;
    KUIElement *found = findAt(this, px, py, ignoreFlags);
    return found && !isDead(found) ? found : nullptr;
}

KUIElement *KUIElement::findElementAtLocalPoint(KUIElement *element, float *px, float *py) {
    if (!element || !px || !py) return nullptr;
    KUIElement *top = nullptr;
    for (KUIElement *ancestor = element; ancestor; ancestor = ancestor->parent)
        if (ancestor->needsPrepare) top = ancestor;
    if (top) {
        if (KUIElement *above = top->parent) {
            top->updateMatrices(true, above->effectiveAlpha, &above->worldMatrix);
        } else {
            KMatrix4x4 identity;
            top->updateMatrices(false, 1.0f, &identity);
        }
    }
    float wx = 0, wy = 0;
    element->localToWindow(*px, *py, &wx, &wy);
    KUIElement *found = element->findElementAt(&wx, &wy, false);
    if (found) {
        *px = wx;
        *py = wy;
    }
    return found;
}
