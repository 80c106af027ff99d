// KUIElement: tree, names, tags, construction, destruction and deferred
// deletion. The per-frame passes and the transform setters live in
// KUIElementUpdate.cpp.
#include "engine/ui/KUIElement.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/core/KAssert.h"
#include "engine/core/KMiscTools.h"
#include "engine/core/KSanitizer.h"
#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/rendering/KWindow.h"
#include "engine/ui/KUIScript.h"

#ifdef ORVANTA_ASAN
#include <sanitizer/asan_interface.h>
#endif

KWindow *KUIElement::s_window = nullptr;
KUIElement *KUIElement::s_root = nullptr;
KUIElement *KUIElement::s_defaultContainer = nullptr;
KUIElement::DestroyWatcher KUIElement::s_destroyWatcher = nullptr;
KUIElement *KUIElement::s_rolloverElement = nullptr;
KUIElement *KUIElement::s_pressedElement = nullptr;
KUIElement *KUIElement::s_focusElement = nullptr;
bool KUIElement::s_inPass = false;
bool KUIElement::s_anyHandler = false;
bool KUIElement::s_refreshPointer = false;
uint64_t KUIElement::s_treeChanges = 0;
uint64_t KUIElement::s_preparedChanges = 0;
KUIElement *KUIElement::s_preparedRoot = nullptr;
bool KUIElement::s_filteredPressActive = false;
int32_t KUIElement::s_clipDepth = 0;
int32_t KUIElement::s_elementCount = 0;
KGraphic *KUIElement::s_debugGraphic = nullptr;
KHashTable KUIElement::s_nameTable;
KUIElement::GridCell KUIElement::s_collisionGrid[KUIElement::kGridCells];

// [SECTION] Memory
//
// Each allocation carries a small header with its size, so that kept storage
// can be poisoned whole whatever the element's class.

namespace {
constexpr size_t kHeader = alignof(std::max_align_t);

// Storage of elements destroyed during the current pass, and their addresses.
std::vector<void *> &keptStorage() {
    static std::vector<void *> kept;
    return kept;
}
std::unordered_set<const void *> &deadElements() {
    static std::unordered_set<const void *> dead;
    return dead;
}

void freeStorage(void *block) {
#ifdef ORVANTA_ASAN
    size_t size = *static_cast<size_t *>(block);
    ASAN_UNPOISON_MEMORY_REGION(static_cast<char *>(block) + kHeader, size);
#endif
    ::operator delete(block);
}
} // namespace

void *KUIElement::operator new(size_t size) {
    void *block = ::operator new(size + kHeader);
    *static_cast<size_t *>(block) = size;
    return static_cast<char *>(block) + kHeader;
}

void KUIElement::operator delete(void *storage) {
    if (storage) ::operator delete(static_cast<char *>(storage) - kHeader);
}

void KUIElement::operator delete(KUIElement *element, std::destroying_delete_t) {
    if (!element) return;
    element->~KUIElement();
    void *block = reinterpret_cast<char *>(element) - kHeader;
    if (!s_inPass) {
        freeStorage(block);
        return;
    }
    if (!deadElements().insert(element).second) return;
    keptStorage().push_back(block);
#ifdef ORVANTA_ASAN
    ASAN_POISON_MEMORY_REGION(element, *static_cast<size_t *>(block));
#endif
}

void KUIElement::flushDeferredDeletes() {
    std::vector<void *> kept;
    kept.swap(keptStorage());
    deadElements().clear();
    for (void *block : kept)
        freeStorage(block);
    s_inPass = false;
}

bool KUIElement::isDead(const KUIElement *element) {
    // Most passes see no deletion: an empty set answers without hashing.
    const std::unordered_set<const void *> &dead = deadElements();
    return !dead.empty() && dead.count(element) != 0;
}

// [SECTION] Construction and destruction

KUIElement::KUIElement(KUIElement *theParent) {
    linkIntoGrid(kGridUnplaced);
    if (!s_window)
        KMiscTools::logLine("UI: element created before KUIElement::initialize() was called, WARNING");
    if (s_elementCount == 0 && !s_debugGraphic) {
        s_debugGraphic = KRenderer::newGraphicForRenderer();
        if (s_debugGraphic) s_debugGraphic->setSmoothFilter(true);
    }
    s_elementCount++;
    noteTreeChange();

    if (!theParent) theParent = s_defaultContainer;
    if (theParent) {
        parent = theParent;
        theParent->children.append(this);
        layer = theParent->layer;
        theParent->onChildrenChanged();
    }
    defaultBounds.setRectangle(0, 0, 0, 0);
    defaultBounds.transform(&worldMatrix);
}

KUIElement::~KUIElement() {
    if (destroying) return;
    destroying = true;
    noteTreeChange();
    if (s_destroyWatcher) s_destroyWatcher(this);

    while (KUIElementScriptNode *node = scripts.head) {
        scripts.remove(node);
        if (node->script && node->script->referenceCount > 0) node->script->referenceCount--;
        delete node;
    }
    removeFromGrid();
    if (elementName[0]) s_nameTable.remove(this);
    delete bounds;
    bounds = nullptr;
    delete messageListener;
    messageListener = nullptr;

    if (KUIElement *oldParent = parent) {
        oldParent->children.remove(this);
        oldParent->onChildrenChanged();
        parent = nullptr;
    }
    while (KUIElement *child = children.head) {
        children.remove(child);
        child->parent = nullptr;
        delete child;
    }
    if (s_root == this) s_root = nullptr;
    if (s_defaultContainer == this) s_defaultContainer = nullptr;
    if (s_rolloverElement == this) s_rolloverElement = nullptr;
    if (s_focusElement == this) s_focusElement = nullptr;
    if (s_pressedElement == this) s_pressedElement = nullptr;
    if (s_elementCount > 0 && --s_elementCount == 0) {
        delete s_debugGraphic;
        s_debugGraphic = nullptr;
    }
}

void KUIElement::setDestroyWatcher(DestroyWatcher watcher) {
    s_destroyWatcher = watcher;
}

// [SECTION] Toolkit state

void KUIElement::initialize() {
    if (s_defaultContainer) return;
    for (GridCell &cell : s_collisionGrid)
        cell = GridCell{};
    s_root = new KUIElement(nullptr);
    s_root->setPosition(0, 0);
    if (s_window)
        s_root->setSize(static_cast<float>(s_window->getWidth()), static_cast<float>(s_window->getHeight()));
    createDefaultContainer();
}

void KUIElement::createDefaultContainer() {
    KUIElement *container = new KUIElement(s_root);
    container->setPosition(0, 0);
    container->setAlpha(0);
    container->setSize(0, 0);
    s_defaultContainer = container;
}

void KUIElement::deleteAllElements() {
    if (!s_defaultContainer) return;
    while (KUIElement *child = s_defaultContainer->children.head)
        delete child;
}

void KUIElement::resetToolkit() {
    deleteAllElements();
    delete s_defaultContainer;
    delete s_root;
    flushDeferredDeletes();
    s_window = nullptr;
    s_root = s_defaultContainer = nullptr;
    s_rolloverElement = s_pressedElement = s_focusElement = nullptr;
    s_anyHandler = s_refreshPointer = s_filteredPressActive = false;
    s_preparedRoot = nullptr;
    s_clipDepth = 0;
    s_nameTable = KHashTable();
    for (GridCell &cell : s_collisionGrid)
        cell = GridCell{};
}

// [SECTION] Tree

void KUIElement::setParent(KUIElement *newParent) {
    if (!newParent) newParent = s_defaultContainer;
    if (!parent || !newParent || newParent == parent) return;
    // An element under itself would leave the tree as a loop.
    for (const KUIElement *above = newParent; above; above = above->parent)
        if (!K_ASSERT(above != this)) return;
    KUIElement *oldParent = parent;
    noteTreeChange();
    oldParent->children.remove(this);
    oldParent->onChildrenChanged();
    parent = newParent;
    newParent->children.append(this);
    setLayer(newParent->layer);
    newParent->onChildrenChanged();
}

void KUIElement::bringToFront() {
    if (!parent) return;
    noteTreeChange();
    parent->children.remove(this);
    parent->children.append(this);
}

void KUIElement::sendToBack() {
    if (!parent) return;
    noteTreeChange();
    parent->children.remove(this);
    parent->children.prepend(this);
}

void KUIElement::moveBehind(KUIElement *sibling) {
    if (!parent || !sibling || sibling == this || sibling->parent != parent) return;
    noteTreeChange();
    parent->children.remove(this);
    parent->children.insertBefore(this, sibling);
}

void KUIElement::moveInFrontOf(KUIElement *sibling) {
    if (!parent || !sibling || sibling == this || sibling->parent != parent) return;
    noteTreeChange();
    parent->children.remove(this);
    parent->children.insertAfter(this, sibling);
}

void KUIElement::moveToIndex(int32_t position) {
    if (!parent || parent->children.count < 1) return;
    noteTreeChange();
    position = std::clamp(position, 0, parent->children.count - 1);
    KList<KUIElement> &list = parent->children;
    list.remove(this);
    KUIElement *at = list.head;
    for (int32_t i = 0; at && i < position; i++)
        at = KList<KUIElement>::nextOf(at);
    if (at)
        list.insertBefore(this, at);
    else
        list.append(this);
}

void KUIElement::setName(const char *text) {
    if (!text) text = "";
    if (std::strcmp(text, elementName) == 0) return;
    if (elementName[0]) s_nameTable.remove(this);
    std::strncpy(elementName, text, sizeof(elementName) - 1);
    elementName[sizeof(elementName) - 1] = '\0';
    name = elementName;
    if (elementName[0]) s_nameTable.insert(this);
}

void KUIElement::addClassTag(const char *tag) {
    if (!tag || classTagCount >= kMaxClassTags) return;
    std::strncpy(classTags[classTagCount], tag, sizeof(classTags[0]) - 1);
    classTags[classTagCount][sizeof(classTags[0]) - 1] = '\0';
    classTagCount++;
}

bool KUIElement::hasClassTag(const char *tag) const {
    if (!tag) return false;
    for (int32_t i = 0; i < classTagCount; i++)
        if (std::strcmp(classTags[i], tag) == 0) return true;
    return false;
}

void KUIElement::copyFrom(KUIElement *source) {
    if (!source || source == this) return;
    noteTreeChange();
    centreSet = centreRelative = pivotRelative = false;
    setSize(source->width, source->height);
    if (source->pivotRelative)
        setPivotOffsetRelative(source->pivotFractionX, source->pivotFractionY);
    else
        setPivotOffset(source->pivotOffsetX, source->pivotOffsetY);
    setAlpha(source->alpha);
    setRotation(source->rotation);
    setScaleXY(source->scaleX, source->scaleY);
    if (source->centreSet) {
        if (source->centreRelative)
            setCenterRelative(source->centreFractionX, source->centreFractionY);
        else
            setCenter(source->centreX, source->centreY);
    }
    setSkew(source->skewX, source->skewY);
    setHitMargin(source->hitMargin);
    setMouseButton(source->mouseButton);
}

// Ends the press and the rollover of an element that stops taking pointer
// events. False when a hook deleted the element.
bool KUIElement::leavePointerStates() {
    PassScope scope;
    if (s_pressedElement == this) {
        onPressEnded();
        if (isDead(this)) return false;
        if (state == 2 || state == 3) setState(1);
        if (isDead(this)) return false;
        if (s_pressedElement == this) s_pressedElement = nullptr;
    }
    if (s_rolloverElement == this) {
        if (state == 2) setState(1);
        if (isDead(this)) return false;
        if (s_rolloverElement == this) s_rolloverElement = nullptr;
    }
    return true;
}

void KUIElement::setInteractive(bool on) {
    if (interactive && !on && !leavePointerStates()) return;
    interactive = on;
}

void KUIElement::setEnabled(bool on) {
    if (enabled && !on && !leavePointerStates()) return;
    enabled = on;
}

void KUIElement::setBounds(KUIBounds *newBounds, bool keepPrevious) {
    if (!keepPrevious && bounds != newBounds) delete bounds;
    bounds = newBounds;
    noteTreeChange();
}

void KUIElement::setColor(bool on, float r, float g, float b, float a) {
    colorOn = on;
    colorR = std::clamp(r, 0.0f, 1.0f);
    colorG = std::clamp(g, 0.0f, 1.0f);
    colorB = std::clamp(b, 0.0f, 1.0f);
    colorA = std::clamp(a, 0.0f, 1.0f);
}

void KUIElement::setClipping(bool on, float referenceAlpha, bool inverted) {
    clipping = on;
    clipReferenceAlpha = referenceAlpha;
    clipInverted = inverted;
}

KUIElementScriptNode *KUIElement::addScript(KUIScript *script) {
    auto *node = new KUIElementScriptNode();
    node->script = script;
    scripts.append(node);
    if (script) script->referenceCount++;
    return node;
}

void KUIElement::removeScript(KUIScript *script) {
    KUIElementScriptNode *node = scripts.head;
    while (node) {
        KUIElementScriptNode *following = KList<KUIElementScriptNode>::nextOf(node);
        if (node->script == script) {
            scripts.remove(node);
            if (script && script->referenceCount > 0) script->referenceCount--;
            delete node;
        }
        node = following;
    }
}

// [SECTION] Collision grid

void KUIElement::linkIntoGrid(int32_t cell) {
    GridCell &list = s_collisionGrid[cell];
    gridCell = cell;
    gridPrevious = nullptr;
    gridNext = list.first;
    if (list.first) list.first->gridPrevious = this;
    list.first = this;
    if (!list.last) list.last = this;
}

void KUIElement::removeFromGrid() {
    GridCell &list = s_collisionGrid[gridCell];
    if (gridPrevious) gridPrevious->gridNext = gridNext;
    if (gridNext) gridNext->gridPrevious = gridPrevious;
    if (list.first == this) list.first = gridNext;
    if (list.last == this) list.last = gridPrevious;
    gridPrevious = gridNext = nullptr;
}

int32_t KUIElement::gridCellOf(float boxX1, float boxY1, float boxX2, float boxY2) {
    float side = std::max(boxX2 - boxX1, boxY2 - boxY1);
    // Out-of-range sizes (huge or NaN) are treated as larger than any level.
    if (!(side < 2147483520.0f)) return kGridLarge;
    int32_t n = static_cast<int32_t>(side);
    static const int32_t kLevelStart[5] = {0, 1024, 1280, 1344, 1360};
    for (int32_t level = 0; level < 5; level++) {
        int32_t c = 64 << level;
        if (n > c) continue;
        int32_t m = 32 >> level;
        auto cellIndex = [c, m](float v) -> int32_t {
            float q = v / static_cast<float>(c);
            // Coordinates far off screen wrap like any other; the float to int
            // conversion is kept in range first.
            if (!(q > -2147483520.0f && q < 2147483520.0f)) q = 0.0f;
            return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(q)) &
                                        static_cast<uint32_t>(m - 1));
        };
        return kLevelStart[level] + cellIndex(boxY1) * m + cellIndex(boxX1);
    }
    return kGridLarge;
}

void KUIElement::fileInGrid() {
    int32_t cell = gridCellOf(ownBox[0], ownBox[1], ownBox[2], ownBox[3]);
    if (cell == gridCell) return;
    removeFromGrid();
    linkIntoGrid(cell);
}
