// KUIElement: a node of the retained-mode UI tree, and the toolkit's
// process-wide state.
//  - Tree: children in drawing order (last on top), ordering operations,
//    names filed in a hash table, class tags that tell widget kinds apart.
//  - Update: once per frame updateAll prepares the tree (effective alpha,
//    world matrices, boxes, grid filing) and runs the animation pass
//    (tracks, per-element update, held-down hooks).
//  - Drawing: drawLayer draws one layer depth first with world matrices,
//    effective alpha and nested stencil clipping, leaving out the draws an
//    opaque picture over the whole window hides (KUIElementDraw.cpp).
//  - Input: dispatchEvent routes window events to the front-most element
//    under the pointer, the pressed element or the focus element, and keeps
//    the rollover, press and focus states (KUIElementInput.cpp).
//  - Messages: state changes call hooks, send a KUIMessage to the nearest
//    element with a handler, and name the hook to attached scripts
//    (KUIElementMessages.cpp).
//  - Deletion: `delete` on an element runs its destructor at once. During a
//    pass the raw storage is kept until the pass ends and the element is in
//    a set of dead elements; passes walk a snapshot held outside the
//    elements and test that set before and after every call-out, so nothing
//    reads a destroyed element.
// Collision shapes are KUIBounds (KUIBounds.h); the per-frame collision test
// is KUIElementCollision.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <vector>

#include "engine/core/KHashTable.h"
#include "engine/core/KList.h"
#include "engine/core/KObjectBase.h"
#include "engine/platform/rendering/KMatrix4x4.h"
#include "engine/ui/KUIBounds.h"

class KGraphic;
class KWindow;
struct KWindowEvent;
class KUIElement;
class KUIScript;

// One element message, built on the stack for one delivery. Codes hold
// three letters in the high bytes and a number in the low byte.
struct KUIMessage {
    static constexpr uint32_t makeCode(char a, char b, char c, uint32_t number) {
        return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
               (number & 0xFFu);
    }
    static constexpr uint32_t kel(uint32_t number) { return makeCode('k', 'e', 'l', number); }

    uint32_t code = 0;
    // The element the message is about (not the handler's element).
    KUIElement *element = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    // Pointer-sized, since some messages carry an element or a text.
    intptr_t value1 = 0;
    intptr_t value2 = 0;
    intptr_t value3 = 0;
    // In: the sender's initial result; out: what the handler left.
    int32_t result = 0;
};

// An object that receives an element's messages; owned by the element.
class KUIMessageListener {
public:
    virtual ~KUIMessageListener() = default;
    virtual void onMessage(KUIMessage *message) = 0;
};

using KUIMessageCallback = void (*)(KUIMessage *message);

// One animated quantity: waits out its delay, then moves from `from` to `to`
// over `duration` milliseconds with an easing.
struct KUIAnimationTrack {
    float from = 0.0f;
    float to = 0.0f;
    float current = 0.0f;
    double delay = 0.0;
    double duration = 0.0;
    double elapsed = 0.0;
    int32_t easing = 0;
    bool done = true;
};

class KUIElementScriptNode : public KObjectListable {
public:
    KUIScript *script = nullptr;
};

class KUIElement : public KObjectHashable {
public:
    static constexpr int32_t kGridCells = 1366;
    static constexpr int32_t kGridLarge = 1364;
    static constexpr int32_t kGridUnplaced = 1365;
    static constexpr int32_t kMaxClassTags = 8;
    // The easings of the animate calls: even pace, slow start, slow end,
    // slow at both ends.
    static constexpr int32_t kEaseLinear = 0;
    static constexpr int32_t kEaseIn = 1;
    static constexpr int32_t kEaseOut = 2;
    static constexpr int32_t kEaseInOut = 3;

    enum AnimationBits : int32_t {
        kAnimPosition = 1,
        kAnimAlpha = 2,
        kAnimScale = 4,
        kAnimRotation = 8,
        kAnimSkew = 16,
    };
    enum Track : int32_t {
        kTrackX,
        kTrackY,
        kTrackAlpha,
        kTrackScaleX,
        kTrackScaleY,
        kTrackRotation,
        kTrackSkewX,
        kTrackSkewY
    };

    explicit KUIElement(KUIElement *parent = nullptr);
    KUIElement(const KUIElement &) = delete;
    KUIElement &operator=(const KUIElement &) = delete;

    // [SECTION] Virtual operations, in their fixed order
    ~KUIElement() override;
    virtual void copyFrom(KUIElement *source);
    virtual void setName(const char *text);
    virtual void setUserData(void *data) { userData = data; }
    virtual void setUserValue(int32_t value) { userValue = value; }
    virtual void setState(int32_t newState);
    virtual void setLayer(int32_t newLayer) { layer = newLayer; }
    virtual void setInteractive(bool on);
    virtual void setEnabled(bool on);
    virtual void setMessageCallback(KUIMessageCallback callback);
    virtual void setMessageListener(KUIMessageListener *listener);
    virtual void setPosition(float newX, float newY);
    virtual void animatePosition(float fromX, float fromY, float toX, float toY, double delay,
                                 double duration, int32_t easing);
    virtual void animatePositionTo(float toX, float toY, double delay, double duration, int32_t easing);
    virtual void setSize(float newWidth, float newHeight);
    virtual void setPivotOffset(float offsetX, float offsetY);
    virtual void setPivotOffsetRelative(float fractionX, float fractionY);
    virtual void setAlpha(float newAlpha);
    virtual void animateAlpha(float from, float to, double delay, double duration, int32_t easing);
    virtual void animateAlphaTo(float to, double delay, double duration, int32_t easing);
    virtual void setVisible(bool on, bool refreshPointer);
    virtual void setScale(float s);
    virtual void setScaleXY(float sx, float sy);
    virtual void scaleToSize(float w, float h);
    virtual void scaleToFit(float size);
    virtual void animateScale(float from, float to, double delay, double duration, int32_t easing);
    virtual void animateScaleTo(float to, double delay, double duration, int32_t easing);
    virtual void animateScaleXY(float fromX, float fromY, float toX, float toY, double delay, double duration,
                                int32_t easing);
    virtual void animateScaleXYTo(float toX, float toY, double delay, double duration, int32_t easing);
    virtual void setRotation(float degrees);
    virtual void animateRotation(float from, float to, double delay, double duration, int32_t easing);
    virtual void animateRotationTo(float to, double delay, double duration, int32_t easing);
    virtual void setSkew(float kx, float ky);
    virtual void animateSkew(float fromX, float fromY, float toX, float toY, double delay, double duration,
                             int32_t easing);
    virtual void animateSkewTo(float toX, float toY, double delay, double duration, int32_t easing);
    virtual void setHitMargin(float margin) { hitMargin = margin; }
    virtual void setMouseButton(int32_t button) { mouseButton = button; }
    virtual KUIBounds *getBounds() { return bounds; }
    virtual void setBounds(KUIBounds *newBounds, bool keepPrevious);
    virtual void setColor(bool on, float r, float g, float b, float a);
    virtual void setCollisionEnabled(bool on) { collisionEnabled = on; }
    virtual void setClipping(bool on, float referenceAlpha, bool inverted);
    virtual KUIElementScriptNode *addScript(KUIScript *script);
    virtual void removeScript(KUIScript *script);
    virtual void onMouseOver();
    virtual void onMouseLeave();
    virtual void onDown();
    virtual void onCurrentlyDown();
    virtual void onUp();
    virtual void onSelected();
    virtual void onDeselected();
    virtual void onRollOver();
    virtual void onRollOut();
    virtual void onDoneAnimating();
    virtual void onCollisionWith(KUIElement *other);
    virtual bool onHit(float localX, float localY);
    virtual bool handleEvent(KWindowEvent *) { return false; }
    virtual bool reservedHook(int32_t, int32_t) { return false; }
    virtual void onPressEnded() {}
    virtual bool setFocus(bool) { return false; }
    virtual void onChildrenChanged() {}
    virtual void update() {}
    virtual void draw(float, const KMatrix4x4 *) {}
    virtual void drawOverlay(float, const KMatrix4x4 *) {}
    // Whether draw(), at an alpha of 1 and with the element's world matrix,
    // stores opaque pixels over the whole of a window of that size, so that
    // nothing drawn before it shows. False where that is not known.
    virtual bool drawsOpaqueOver(float, float) const { return false; }
    virtual bool handleEventDefault(KWindowEvent *event);

    // [SECTION] Memory: destroying delete, deferred during a pass
    static void *operator new(size_t size);
    static void operator delete(KUIElement *element, std::destroying_delete_t);
    // Frees storage whose construction failed; a delete expression always
    // takes the destroying form above.
    static void operator delete(void *storage);
    static void flushDeferredDeletes();
    // True while the element at this address was destroyed during the
    // current pass; the address is only compared, never read.
    static bool isDead(const KUIElement *element);

    // One function told of each element as its destruction begins, before
    // its children go. A holder of elements outside the tree (a deferred
    // deletion list) uses it to forget an element that another owner, such
    // as the default container, deleted first. Null for none.
    using DestroyWatcher = void (*)(KUIElement *element);
    static void setDestroyWatcher(DestroyWatcher watcher);

    // [SECTION] Toolkit state
    static void initialize();
    static void createDefaultContainer();
    static void deleteAllElements();
    // Deletes the default container and the root, and clears every static.
    static void resetToolkit();

    // [SECTION] Tree
    KUIElement *getParent() const { return parent; }
    void setParent(KUIElement *newParent);
    void bringToFront();
    void sendToBack();
    void moveBehind(KUIElement *sibling);
    void moveInFrontOf(KUIElement *sibling);
    void moveToIndex(int32_t position);
    const char *getName() const { return elementName; }
    float getX() const { return x; }
    float getY() const { return y; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    int32_t getState() const { return state; }
    void addClassTag(const char *tag);
    bool hasClassTag(const char *tag) const;

    // [SECTION] Update and transforms
    static void updateAll();
    // Walks the tree from the root: the snapshot in frame order, effective
    // alpha, world matrices and boxes. Nothing is walked when nothing the
    // walk reads has changed since the last one (noteTreeChange): what it
    // would make is what it made then.
    static void prepareRoot();
    // Something the prepare walk reads changed: the tree's order, an
    // element made or deleted, a transform, size, visibility, alpha or
    // bounds to be prepared again. Every setter does it; code that writes
    // such fields itself calls it.
    static void noteTreeChange() { ++s_treeChanges; }
    void preparePass(bool parentChanged, float parentAlpha, const KMatrix4x4 *parentWorld);
    void animatePass();
    static void stepAnimationTrack(KUIAnimationTrack *track, double dt);
    void computeWorldMatrix(const KMatrix4x4 *parentWorld);
    void updateMatrices(bool parentChanged, float parentAlpha, const KMatrix4x4 *parentWorld);
    bool refreshParentMatrices();
    void localToWindow(float localX, float localY, float *windowX, float *windowY);
    void setCenter(float centreX, float centreY);
    void setCenterRelative(float fractionX, float fractionY);
    bool isAnimating() const { return animationFlags != 0; }
    void setHitWhileAnimating(bool on) { hitWhileAnimating = on; }
    // Dispatches a pointer move at the current mouse position, so rollover
    // states follow elements that moved under a still pointer.
    static void dispatchPointerRefresh();

    // Files the element in the collision-grid cell of its own box.
    void fileInGrid();
    static int32_t gridCellOf(float boxX1, float boxY1, float boxX2, float boxY2);
    void removeFromGrid();
    // Tells the element of every element whose shape overlaps its own, found
    // through the grid cells its own box covers.
    void testCollisions();

    // [SECTION] Messages and scripts
    static int32_t sendMessageCode(KUIElement *element, uint32_t code, float msgX, float msgY,
                                   intptr_t value1, intptr_t value2, intptr_t value3, int32_t initialResult);
    void sendScriptMessage(const char *messageName);
    void sendScriptMessageInt(const char *messageName, int32_t value);
    bool sendScriptMessageArgs(const char *messageName, int32_t argumentCount, const char *argumentTypes,
                               void *arguments, int32_t resultCount, const char *resultTypes, void *results);

    // [SECTION] Drawing
    static void drawLayer(int32_t drawnLayer);
    // When set, called after each element has drawn itself, in drawing
    // order, and once with null when the layer is done, while everything
    // drawn is still alive. Null in play; the tests set it to check what is
    // drawn.
    using DrawProbe = void (*)(KUIElement *element);
    static DrawProbe s_drawProbe;
    // Whether a layer leaves out what an opaque picture over the whole
    // window hides: the draws of the elements before the last such picture
    // (their probes still run). On in play; a test turns it off to compare.
    static bool s_skipHidden;
    void drawRecursive(int32_t drawnLayer, bool parentChanged, float parentAlpha,
                       const KMatrix4x4 *parentWorld);
    // Drawn, with its subtree, after everything else of its nearest
    // ancestor that is an on-top scope (of the layer when none is), over
    // it, with its place, scale and alpha from the tree but outside the
    // clips of the ancestors below that scope. Off by default: a tooltip
    // sets it, so that nothing the screen draws after the panel holding it
    // covers it, and a screen is a scope, so that a screen opened over it
    // still does.
    void setDrawnOnTop(bool on) { drawnOnTop = on; }
    bool isDrawnOnTop() const { return drawnOnTop; }
    void setOnTopScope(bool on) { onTopScope = on; }
    // Draws the elements put off to be drawn on top since the queue held
    // `start` of them, and forgets them.
    static void drawOnTopFrom(size_t start, int32_t drawnLayer);
    // The last element the layer draws whole that drawsOpaqueOver the
    // window, visible at full alpha through its ancestors, none of which
    // clips; null when none.
    KUIElement *lastOpaqueCover(int32_t drawnLayer, float windowWidth, float windowHeight);

    // [SECTION] Input
    static bool dispatchEvent(KWindowEvent *event);
    bool hitTestPointer(KWindowEvent *event, KUIElement *captured, float px, float py);
    bool hitTestFiltered(KWindowEvent *event, KUIElement *captured, float px, float py);
    bool dispatchToChildren(KWindowEvent *event, KUIElement *captured);
    KUIElement *findElementAt(float *px, float *py, bool ignoreFlags);
    static KUIElement *findElementAtLocalPoint(KUIElement *element, float *px, float *py);
    // Window point to the element's space through the inverse world matrix,
    // recomputed first when it is stale.
    void windowToLocal(float windowX, float windowY, float *localX, float *localY);

    // [SECTION] Record
    // What the per-frame passes (prepare, animation, drawing, pointer walk)
    // read of every element comes first and close together, within the
    // first 256 bytes, so that each element costs a pass few cache lines;
    // the rest follows.
    KUIElement *parent = nullptr;
    KList<KUIElement> children;
    KUIElement *frameParent = nullptr;
    KUIElement *frameFirstChild = nullptr;
    KUIElement *frameLastChild = nullptr;
    KUIElement *frameNext = nullptr;
    KUIElement *framePrevious = nullptr;
    // This element's place in the frame snapshot when it was built.
    size_t frameIndex = 0;
    float x = 0.0f, y = 0.0f;
    float width = 0.0f, height = 0.0f;
    float alpha = 1.0f;
    float effectiveAlpha = 1.0f;
    int32_t state = 1;
    int32_t layer = 0;
    int32_t animationFlags = 0;
    bool destroying = false;
    bool visible = true;
    bool needsPrepare = true;
    bool worldStale = true;
    bool inverseStale = true;
    bool interactive = false;
    bool enabled = true;
    bool collisionEnabled = false;
    bool clipping = false;
    bool colorOn = false;
    bool hitWhileAnimating = false;
    bool drawnOnTop = false;
    bool onTopScope = false;
    float ownBox[4] = {};
    float subtreeBox[4] = {};
    KUIBounds *bounds = nullptr;
    KMatrix4x4 worldMatrix;

    int32_t classTagCount = 0;
    char classTags[kMaxClassTags][32] = {};
    int32_t gridCell = kGridUnplaced;
    KUIElement *gridPrevious = nullptr;
    KUIElement *gridNext = nullptr;
    float clipReferenceAlpha = 0.0f;
    bool clipInverted = false;
    KUIMessageCallback messageCallback = nullptr;
    KUIMessageListener *messageListener = nullptr;
    bool muted = false;
    KList<KUIElementScriptNode> scripts;
    bool pivotRelative = false;
    float pivotOffsetX = 0.0f, pivotOffsetY = 0.0f;
    float pivotFractionX = 0.0f, pivotFractionY = 0.0f;
    bool centreSet = false;
    bool centreRelative = false;
    float centreX = 0.0f, centreY = 0.0f;
    float centreFractionX = 0.0f, centreFractionY = 0.0f;
    float skewX = 0.0f, skewY = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float hitMargin = 10.0f;
    int32_t mouseButton = 1;
    KUIBounds defaultBounds;
    KMatrix4x4 inverseWorldMatrix;
    float colorR = 1.0f, colorG = 1.0f, colorB = 1.0f, colorA = 1.0f;
    char elementName[100] = {};
    void *userData = nullptr;
    int32_t userValue = 0;
    KUIAnimationTrack tracks[8];

    // [SECTION] Process-wide state
    struct GridCell {
        KUIElement *first = nullptr;
        KUIElement *last = nullptr;
    };
    static KWindow *s_window;
    static KUIElement *s_root;
    static KUIElement *s_defaultContainer;
    static DestroyWatcher s_destroyWatcher;
    static KUIElement *s_rolloverElement;
    static KUIElement *s_pressedElement;
    static KUIElement *s_focusElement;
    static bool s_inPass;
    static bool s_anyHandler;
    static bool s_refreshPointer;
    // Counts noteTreeChange; the count and the root the last prepare walk
    // saw.
    static uint64_t s_treeChanges;
    static uint64_t s_preparedChanges;
    static KUIElement *s_preparedRoot;
    static bool s_filteredPressActive;
    static int32_t s_clipDepth;
    static int32_t s_elementCount;
    static KGraphic *s_debugGraphic;
    static KHashTable s_nameTable;
    static GridCell s_collisionGrid[kGridCells];

    // The frame order that a prepare pass recorded: every element once, in
    // the order of the frame lists, with the index just past its subtree.
    // Walks go through a copy of it, never through links stored in elements.
    struct SnapshotEntry {
        KUIElement *element;
        size_t subtreeEnd;
    };
    using Snapshot = std::vector<SnapshotEntry>;
    // The snapshot that the last prepare pass built.
    static Snapshot &frameSnapshot();

    // Ask memory early for the lines of an element that a walk will soon
    // reach: the leading fields of the record, which every pass reads, or
    // the first fields of a widget's own, which follow the record and which
    // its update reads. The element may have died: only its address is
    // used, and a prefetch reads nothing.
    static void prefetchPassFields(const KUIElement *element) {
        prefetchLines(reinterpret_cast<uintptr_t>(element));
    }
    static void prefetchWidgetFields(const KUIElement *element) {
        prefetchLines(reinterpret_cast<uintptr_t>(element) + sizeof(KUIElement));
    }

    // A walk's own copy of the frame snapshot, taken when it is made. Its
    // storage comes from copies that ended before (one per level of
    // nesting), so walks allocate nothing once they have seen the tree's
    // size.
    class SnapshotCopy {
    public:
        SnapshotCopy();
        ~SnapshotCopy();
        SnapshotCopy(const SnapshotCopy &) = delete;
        SnapshotCopy &operator=(const SnapshotCopy &) = delete;
        const Snapshot &entries() const { return copy; }

    private:
        Snapshot copy;
    };

    // Marks a stretch of work that calls out to hooks and handlers: while one
    // is open, deleted elements keep their storage and can be tested with
    // isDead. The outermost scope frees the storage when it closes.
    class PassScope {
    public:
        PassScope() : outermost(!s_inPass) { s_inPass = true; }
        ~PassScope() {
            if (outermost) flushDeferredDeletes();
        }
        PassScope(const PassScope &) = delete;
        PassScope &operator=(const PassScope &) = delete;

    private:
        bool outermost;
    };

private:
    static void prefetchLines(uintptr_t start) {
        for (uintptr_t offset = 0; offset < 256; offset += 64)
            __builtin_prefetch(reinterpret_cast<const void *>(start + offset), 1);
    }
    bool leavePointerStates();
    static void animateSnapshot(const Snapshot &snapshot);
    void linkIntoGrid(int32_t cell);
    // Starts an animate call's tracks from `first` on, one per from/to pair
    // (one value, or an x then a y), and marks `property` animated.
    void startAnimation(int32_t property, int32_t first, std::initializer_list<float> from,
                        std::initializer_list<float> to, double delay, double duration, int32_t easing);
};
