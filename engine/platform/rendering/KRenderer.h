// KRenderer: which renderer the game draws with, and the factories that make
// the matching concrete graphic and sprite batch, so that code above the
// renderers (text, video, input, the game's widgets) never names one.
//  - rendererType: chosen by the game before its window opens; the values
//    are the renderer numbers the game has always used (0 OpenGL, 2
//    Direct3D 9, -1 none yet).
//  - Window-close hooks: a module that keeps objects of a renderer (the text
//    faces' shared batch) registers a function, and each window calls
//    windowClosing with its kind as it closes, so those objects go with it.
#pragma once

#include <cstdint>

class KBatch;
class KGraphic;

enum class KRendererKind : int32_t {
    None = -1,
    OpenGL = 0,
    Direct3D9 = 2,
};

class KRenderer {
public:
    // A new empty graphic for rendererType, or null for a kind without one;
    // the caller deletes it.
    static KGraphic *newGraphicForRenderer();
    // A new empty sprite batch for rendererType, or null for a kind without
    // one; the caller allocates its buffer and deletes it.
    static KBatch *newBatchForRenderer();
    // The kind whose factory makes batches like this one; None for null or a
    // batch of no renderer (a test's recording batch).
    static KRendererKind kindOfBatch(const KBatch *batch);

    using WindowCloseHook = void (*)(KRendererKind closing);
    // Registers a hook once (a second registration of the same function is
    // ignored); false when the table is full.
    static bool addWindowCloseHook(WindowCloseHook hook);
    // Called by a window of the given kind as it closes.
    static void windowClosing(KRendererKind closing);

    static KRendererKind rendererType;
};
