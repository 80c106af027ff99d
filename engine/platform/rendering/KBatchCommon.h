// KBatchCommon: the base of the Direct3D 9 and the OpenGL sprite batch, with
// the bookkeeping both keep: the room in vertices, whether the batch is
// open, the divisors that turn source pixels into texture coordinates, and
// the program-wide list of the renderer's live batches (each batch joins it
// when made and leaves it when deleted).
#pragma once

#include <cstdint>

#include "engine/core/KList.h"
#include "engine/platform/rendering/KBatch.h"

template <class Batch> class KBatchCommon : public KBatch {
public:
    int32_t capacity = 0;
    bool open = false;
    float divisorWidth = 1.0f, divisorHeight = 1.0f;

    // Every live batch of the renderer, oldest first.
    inline static KList<Batch> batchList;
};
