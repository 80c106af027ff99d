// KTextureSplicer: cuts a picture of any size into pieces packed into at most
// 32 textures of 512 x 512 texels, each piece with a one-texel border strip
// where its edge would otherwise bleed under filtering.
//  - spliceImage: the two screen sizes take fixed layouts; any other size is
//    packed, or falls back to one record for the whole picture.
//  - pack and its steps work on one set of tables for the whole program
//    (fixed in size, allocated once), cleared at the start of every packing.
//  - buildDrawPieces, clipTriangle, clipQuadToPiece and interpolateTriangleUV
//    serve the polygon blit: pieces that cover the picture once, a source
//    triangle or quadrilateral cut to one piece, and the affine map of a
//    source point to its destination.
// Main thread only: the tables and the clipper's lists are single instances.
#pragma once

#include <cstdint>

// One piece of a picture in a texture. A record whose srcX0 is not below
// srcX1 is empty; a caller's list ends at the first empty record.
class KTextureSplice {
public:
    float srcX0 = 0.0f, srcY0 = 0.0f, srcX1 = 0.0f, srcY1 = 0.0f;
    int32_t texture = 0;
    float texX = 0.0f, texY = 0.0f;

    bool isEmpty() const { return !(srcX0 < srcX1); }
};

class KTextureSplicer {
public:
    static constexpr int32_t kTextureSize = 512;
    static constexpr int32_t kMaxTextures = 32;
    static constexpr int32_t kMaxImageNodes = 64;
    static constexpr int32_t kMaxTextureNodes = 96;
    static constexpr int32_t kMaxSplices = 32;
    // The room of the clipper's output: triangles of six floats.
    static constexpr int32_t kMaxClippedTriangles = 16;

    // Writes the layout of a width x height picture into `records` (room for
    // 32) and returns the number of records, at least 1.
    static int32_t spliceImage(KTextureSplice *records, uint32_t width, uint32_t height);
    // True when every part of the picture was placed; the records are then
    // in the splice table (splices(), spliceCount()).
    static bool pack(uint32_t width, uint32_t height);

    // The steps of pack, on the program's tables.
    static void reset();
    static bool addTexture();
    static int32_t findLargestFreeNode();
    static bool splitImageNode(int32_t node, int32_t width, int32_t height);
    static bool splitTextureNode(int32_t node, int32_t width, int32_t height);
    static bool restartWithMoreTextures(uint32_t width, uint32_t height);

    // Pieces that cover the width x height picture once, taken from the
    // records in bands from the top; at most `room` are written.
    static int32_t buildDrawPieces(int32_t count, const KTextureSplice *records, float width, float height,
                                   KTextureSplice *pieces, int32_t room = kMaxSplices);
    // Clips a triangle to left <= x <= right, top <= y <= bottom; writes up
    // to 16 triangles of six floats (x, y of three points, the input's
    // orientation kept) and returns their number.
    static int32_t clipTriangle(float x0, float y0, float x1, float y1, float x2, float y2, float left,
                                float top, float right, float bottom, float *triangles);
    // The room of clipQuadToPiece's output, in corners (two floats each).
    static constexpr int32_t kMaxQuadCorners = 2 * kMaxClippedTriangles * 3;
    // The polygon blit's step for one piece: the source quadrilateral s
    // (four points, x y) is cut along corner 0 to corner 2 into the
    // triangles (0, 1, 2) and (0, 2, 3), and each is clipped to the piece.
    // A piece not more than a texel wide or high, and a source triangle
    // without area (it has no affine map), give nothing. Writes the corners
    // of the clipped triangles to `sourceCorners` and the points of the
    // destination quadrilateral d that they map to to `targetCorners` (room
    // for kMaxQuadCorners each); returns the number of corners.
    static int32_t clipQuadToPiece(const float *s, const float *d, const KTextureSplice &piece,
                                   float *sourceCorners, float *targetCorners);

    // The splice table of the last packing and the reason of the last
    // failure ("" when there was none).
    static const KTextureSplice *splices();
    static int32_t spliceCount();
    static int32_t textureCount();
    static const char *lastError();
};

// The point of the destination triangle (a, b, c) that P takes, where A, B, C
// go to a, b, c; D is the doubled signed area of A, B, C. Points are (x, y).
void interpolateTriangleUV(float D, const float *A, const float *B, const float *C, const float *P,
                           const float *a, const float *b, const float *c, float *outX, float *outY);
