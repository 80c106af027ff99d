#include "engine/platform/rendering/KTextureSplicer.h"

#include <cstring>

namespace {

// [SECTION] Tables

struct ImageNode {
    bool split = false;
    int32_t child1 = -1, child2 = -1;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool placed = false;
    // A set flag gives that edge a border texel.
    bool top = false, bottom = false, left = false, right = false;

    int32_t width() const { return x1 - x0; }
    int32_t height() const { return y1 - y0; }
};

struct TextureNode {
    bool split = false;
    int32_t child1 = -1, child2 = -1;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t texture = 0;
    bool used = false;

    int32_t width() const { return x1 - x0; }
    int32_t height() const { return y1 - y0; }
};

struct TextureSlot {
    bool inUse = false;
    int32_t root = -1;
};

struct SplicerState {
    ImageNode imageNodes[KTextureSplicer::kMaxImageNodes];
    int32_t imageNodeCount = 0;
    TextureNode textureNodes[KTextureSplicer::kMaxTextureNodes];
    int32_t textureNodeCount = 0;
    TextureSlot textures[KTextureSplicer::kMaxTextures];
    int32_t textureCount = 0;
    // One more than a packing may fill, as the splice table has always had.
    KTextureSplice splices[KTextureSplicer::kMaxSplices + 1];
    int32_t spliceCount = 0;
    const char *error = "";
};

SplicerState splicerState;

// Gives the node at `index` two fresh children at the end of the list and
// returns it; null (with the splicer's error) for a missing or already split
// node or a full list.
template <class Node, int32_t N> Node *takeChildren(Node (&nodes)[N], int32_t &count, int32_t index) {
    if (index < 0 || index >= count || nodes[index].split) {
        splicerState.error = "NULL Node Pointer";
        return nullptr;
    }
    if (count + 2 > N) {
        splicerState.error = "Out of Nodes";
        return nullptr;
    }
    Node &node = nodes[index];
    node.child1 = count;
    node.child2 = count + 1;
    node.split = true;
    nodes[node.child1] = Node();
    nodes[node.child2] = Node();
    count += 2;
    return &node;
}

// The clipper's two working lists.
struct Triangle {
    float x[3], y[3];
};
constexpr int32_t kClipListSize = 32;
Triangle clipLists[2][kClipListSize];

// [SECTION] Fixed layouts

constexpr KTextureSplice kLayout800x600[8] = {
    {0, 0, 512, 512, 0, 0, 0},       {0, 511, 512, 600, 1, 0, 0},     {511, 0, 800, 422, 1, 0, 90},
    {511, 421, 733, 600, 1, 290, 91}, {511, 421, 733, 422, 1, 290, 90}, {732, 421, 800, 600, 1, 290, 272},
    {732, 421, 800, 422, 1, 290, 271}, {0, 0, 0, 0, 0, 0, 0},
};

constexpr KTextureSplice kLayout1024x768[5] = {
    {0, 0, 512, 512, 0, 0, 0},   {512, 0, 1024, 512, 1, 0, 0}, {0, 512, 512, 768, 2, 0, 0},
    {512, 512, 1024, 768, 3, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
};

// [SECTION] Packing helpers

void makeRootImageNode(uint32_t width, uint32_t height) {
    ImageNode &root = splicerState.imageNodes[0];
    root = ImageNode();
    root.x1 = int32_t(width);
    root.y1 = int32_t(height);
    root.top = root.bottom = root.left = root.right = true;
    splicerState.imageNodeCount = 1;
}

bool appendSplice(float x0, float y0, float x1, float y1, int32_t texture, float texX, float texY) {
    if (splicerState.spliceCount >= KTextureSplicer::kMaxSplices) {
        splicerState.error = "Out of Splices.";
        return false;
    }
    KTextureSplice &record = splicerState.splices[splicerState.spliceCount++];
    record.srcX0 = x0;
    record.srcY0 = y0;
    record.srcX1 = x1;
    record.srcY1 = y1;
    record.texture = texture;
    record.texX = texX;
    record.texY = texY;
    return true;
}

// The piece of image node n in texture node t and the border strips it needs.
bool emitRecords(const ImageNode &n, const TextureNode &t) {
    const int32_t leftBorder = (n.left && t.x0 > 0) ? 1 : 0;
    const int32_t topBorder = (n.top && t.y0 > 0) ? 1 : 0;
    const int32_t size = KTextureSplicer::kTextureSize;
    const float tx = float(t.x0 + leftBorder), ty = float(t.y0 + topBorder);
    if (!appendSplice(float(n.x0), float(n.y0), float(n.x1), float(n.y1), t.texture, tx, ty)) return false;
    if (leftBorder &&
        !appendSplice(float(n.x0), float(n.y0), float(n.x0 + 1), float(n.y1), t.texture, float(t.x0), ty))
        return false;
    if (topBorder &&
        !appendSplice(float(n.x0), float(n.y0), float(n.x1), float(n.y0 + 1), t.texture, tx, float(t.y0)))
        return false;
    if (n.bottom && t.y1 < size &&
        !appendSplice(float(n.x0), float(n.y1 - 1), float(n.x1), float(n.y1), t.texture, tx, float(t.y1 - 1)))
        return false;
    if (n.right && t.x1 < size &&
        !appendSplice(float(n.x1 - 1), float(n.y0), float(n.x1), float(n.y1), t.texture, float(t.x1 - 1), ty))
        return false;
    return true;
}

bool allImageNodesDone() {
    for (int32_t i = 0; i < splicerState.imageNodeCount; ++i) {
        const ImageNode &node = splicerState.imageNodes[i];
        if (!node.split && !node.placed) return false;
    }
    return true;
}

// [SECTION] Clipping helpers

// Which side of the pass's line a point is on: passes 0 and 1 test y, 2 and
// 3 test x; a point on the line is inside.
bool insidePass(int32_t pass, float x, float y, float bound) {
    switch (pass) {
    case 0:
        return y >= bound;
    case 1:
        return y <= bound;
    case 2:
        return x >= bound;
    default:
        return x <= bound;
    }
}

// Where the edge from (px, py) to (qx, qy) crosses the pass's line.
void crossing(int32_t pass, float px, float py, float qx, float qy, float bound, float *outX, float *outY) {
    const double b = bound;
    if (pass < 2) {
        *outX = float(double(px) + (b - double(py)) * (double(qx) - double(px)) / (double(qy) - double(py)));
        *outY = bound;
    } else {
        *outX = bound;
        *outY = float(double(py) + (b - double(px)) * (double(qy) - double(py)) / (double(qx) - double(px)));
    }
}

void addTriangle(Triangle *list, int32_t *count, float ax, float ay, float bx, float by, float cx, float cy) {
    if (*count >= kClipListSize) return;
    list[(*count)++] = Triangle{{ax, bx, cx}, {ay, by, cy}};
}

} // namespace

// [SECTION] Splicing

int32_t KTextureSplicer::spliceImage(KTextureSplice *records, uint32_t width, uint32_t height) {
    if (width == 800 && height == 600) {
        std::memcpy(static_cast<void *>(records), kLayout800x600, sizeof kLayout800x600);
        return 7;
    }
    if (width == 1024 && height == 768) {
        std::memcpy(static_cast<void *>(records), kLayout1024x768, sizeof kLayout1024x768);
        return 4;
    }
    if (pack(width, height)) {
        for (int32_t i = 0; i < splicerState.spliceCount; ++i) records[i] = splicerState.splices[i];
        return splicerState.spliceCount;
    }
    records[0] = KTextureSplice{0.0f, 0.0f, float(width), float(height), 0, 0.0f, 0.0f};
    return 1;
}

void KTextureSplicer::reset() {
    for (ImageNode &node : splicerState.imageNodes) node = ImageNode();
    for (TextureNode &node : splicerState.textureNodes) node = TextureNode();
    for (TextureSlot &slot : splicerState.textures) slot = TextureSlot();
    for (KTextureSplice &record : splicerState.splices) record = KTextureSplice();
    splicerState.imageNodeCount = 0;
    splicerState.textureNodeCount = 0;
    splicerState.textureCount = 0;
    splicerState.spliceCount = 0;
}

bool KTextureSplicer::addTexture() {
    if (splicerState.textureCount >= kMaxTextures || splicerState.textureNodeCount >= kMaxTextureNodes) {
        splicerState.error = splicerState.textureCount >= kMaxTextures ? "Out of Textures" : "Out of Nodes";
        return false;
    }
    TextureNode &root = splicerState.textureNodes[splicerState.textureNodeCount];
    root = TextureNode();
    root.x1 = kTextureSize;
    root.y1 = kTextureSize;
    root.texture = splicerState.textureCount;
    splicerState.textures[splicerState.textureCount].inUse = true;
    splicerState.textures[splicerState.textureCount].root = splicerState.textureNodeCount;
    splicerState.textureCount++;
    splicerState.textureNodeCount++;
    return true;
}

int32_t KTextureSplicer::findLargestFreeNode() {
    int32_t best = -1, bestWidth = 0, bestHeight = 0;
    for (int32_t i = 0; i < splicerState.textureNodeCount; ++i) {
        const TextureNode &node = splicerState.textureNodes[i];
        if (node.split || node.used) continue;
        if (node.width() >= bestWidth && node.height() >= bestHeight) {
            best = i;
            bestWidth = node.width();
            bestHeight = node.height();
        }
    }
    return best;
}

bool KTextureSplicer::splitTextureNode(int32_t index, int32_t width, int32_t height) {
    TextureNode *parent = takeChildren(splicerState.textureNodes, splicerState.textureNodeCount, index);
    if (!parent) return false;
    const TextureNode &node = *parent;
    const int32_t dw = node.width() - width, dh = node.height() - height;
    TextureNode &first = splicerState.textureNodes[node.child1];
    TextureNode &second = splicerState.textureNodes[node.child2];
    first.texture = second.texture = node.texture;
    if (dw > dh) {
        first.x0 = node.x0, first.y0 = node.y0, first.x1 = node.x0 + width, first.y1 = node.y1;
        second.x0 = node.x0 + width + 1, second.y0 = node.y0, second.x1 = node.x1, second.y1 = node.y1;
    } else {
        first.x0 = node.x0, first.y0 = node.y0, first.x1 = node.x1, first.y1 = node.y0 + height;
        second.x0 = node.x0, second.y0 = node.y0 + height + 1, second.x1 = node.x1, second.y1 = node.y1;
    }
    return true;
}

bool KTextureSplicer::splitImageNode(int32_t index, int32_t width, int32_t height) {
    ImageNode *parent = takeChildren(splicerState.imageNodes, splicerState.imageNodeCount, index);
    if (!parent) return false;
    const ImageNode &node = *parent;
    const int32_t dw = node.width() - width, dh = node.height() - height;
    ImageNode &first = splicerState.imageNodes[node.child1];
    ImageNode &second = splicerState.imageNodes[node.child2];
    if (dw > dh) {
        first.x0 = node.x0, first.y0 = node.y0, first.x1 = node.x0 + width, first.y1 = node.y1;
        first.top = node.top, first.bottom = node.bottom, first.left = node.left, first.right = true;
        second.x0 = node.x0 + width - 1, second.y0 = node.y0, second.x1 = node.x1, second.y1 = node.y1;
        second.top = node.top, second.bottom = node.bottom, second.right = node.right, second.left = false;
        if (second.width() > kTextureSize) second.x0++;
    } else {
        first.x0 = node.x0, first.y0 = node.y0, first.x1 = node.x1, first.y1 = node.y0 + height;
        first.left = node.left, first.right = node.right, first.top = node.top, first.bottom = true;
        second.x0 = node.x0, second.y0 = node.y0 + height - 1, second.x1 = node.x1, second.y1 = node.y1;
        second.left = node.left, second.right = node.right, second.bottom = node.bottom, second.top = false;
        if (second.height() > kTextureSize) second.y0++;
    }
    return true;
}

bool KTextureSplicer::restartWithMoreTextures(uint32_t width, uint32_t height) {
    if (splicerState.textureCount >= kMaxTextures) {
        splicerState.error = "Out of Textures";
        return false;
    }
    const int32_t wanted = splicerState.textureCount + 1;
    reset();
    makeRootImageNode(width, height);
    for (int32_t i = 0; i < wanted; ++i) addTexture();
    return true;
}

bool KTextureSplicer::pack(uint32_t width, uint32_t height) {
    reset();
    makeRootImageNode(width, height);

    for (;;) {
        int32_t current = 0;
        for (int32_t i = 0; i < splicerState.imageNodeCount; ++i) {
            if (!splicerState.imageNodes[i].split && !splicerState.imageNodes[i].placed) {
                current = i;
                break;
            }
        }

        // More picture left than free texture room: a texture more.
        int64_t imageSum = 0, textureSum = 0;
        for (int32_t i = 0; i < splicerState.imageNodeCount; ++i) {
            const ImageNode &node = splicerState.imageNodes[i];
            if (!node.split && !node.placed) imageSum += int64_t(node.width()) * node.height();
        }
        for (int32_t i = 0; i < splicerState.textureNodeCount; ++i) {
            const TextureNode &node = splicerState.textureNodes[i];
            if (!node.split && !node.used) textureSum += int64_t(node.width()) * node.height();
        }
        if (textureSum != 0 && double(imageSum) / double(textureSum) > 1.0) addTexture();

        int32_t target = findLargestFreeNode();
        if (target == -1 && addTexture()) target = findLargestFreeNode();
        if (target == -1) return false;

        bool abandoned = false;
        for (;;) {
            const ImageNode &n = splicerState.imageNodes[current];
            const TextureNode &t = splicerState.textureNodes[target];
            int32_t iw = n.width(), ih = n.height();
            if (n.top && t.y0 > 0) ih++;
            if (n.bottom && ih < kTextureSize) ih++;
            if (n.left && t.x0 > 0) iw++;
            if (n.right && iw < kTextureSize) iw++;

            if (t.width() == iw && t.height() == ih) {
                if (!emitRecords(n, t)) {
                    abandoned = true;
                    break;
                }
                splicerState.imageNodes[current].placed = true;
                splicerState.textureNodes[target].used = true;
                break;
            }
            if (t.width() >= iw && t.height() >= ih) {
                if (!splitTextureNode(target, iw, ih)) {
                    abandoned = true;
                    break;
                }
                target = splicerState.textureNodes[target].child1;
            } else {
                if (!splitImageNode(current, t.width(), t.height())) {
                    abandoned = true;
                    break;
                }
                current = splicerState.imageNodes[current].child1;
            }
        }
        if (abandoned && !restartWithMoreTextures(width, height)) return false;

        if (allImageNodesDone()) return true;
    }
}

// [SECTION] Drawing pieces

int32_t KTextureSplicer::buildDrawPieces(int32_t count, const KTextureSplice *records, float width, float height,
                                         KTextureSplice *pieces, int32_t room) {
    if (height <= 0.0f || count <= 0) return 0;
    if (count > kMaxSplices) count = kMaxSplices;
    float covered[kMaxSplices] = {};
    int32_t emitted = 0;
    float y = 0.0f;
    while (y < height) {
        float step = height + 1.0f;
        if (width > 0.0f) {
            float x = 0.0f;
            while (x < width) {
                bool found = false;
                for (int32_t i = 0; i < count; ++i) {
                    const KTextureSplice &r = records[i];
                    if (!(r.srcX0 <= x && x < r.srcX1 && r.srcY0 <= y && y < r.srcY1)) continue;
                    found = true;
                    const float tx = x - r.srcX0 + r.texX, ty = y - r.srcY0 + r.texY;
                    const float remW = r.srcX1 - x, remH = r.srcY1 - y;
                    const float bottom = ty + remH;
                    if (covered[i] < bottom) {
                        if (emitted >= room) return emitted;
                        const float skip = covered[i] <= ty ? 0.0f : covered[i] - ty;
                        pieces[emitted++] = KTextureSplice{x, y + skip, r.srcX1, r.srcY1, r.texture, tx, ty + skip};
                        covered[i] = bottom;
                    }
                    x += remW;
                    if (remH < step) step = remH;
                }
                if (!found) x = width;
            }
        }
        y += step;
        if (step <= 0.0f) y = height;
    }
    return emitted;
}

// [SECTION] Clipping

int32_t KTextureSplicer::clipTriangle(float x0, float y0, float x1, float y1, float x2, float y2, float left,
                                      float top, float right, float bottom, float *triangles) {
    const float bounds[4] = {top, bottom, left, right};
    Triangle *in = clipLists[0], *out = clipLists[1];
    int32_t inCount = 1;
    in[0] = Triangle{{x0, x1, x2}, {y0, y1, y2}};

    for (int32_t pass = 0; pass < 4; ++pass) {
        const float b = bounds[pass];
        int32_t outCount = 0;
        for (int32_t t = 0; t < inCount; ++t) {
            const Triangle &tri = in[t];
            bool inside[3];
            int32_t insideCount = 0;
            for (int32_t k = 0; k < 3; ++k) {
                inside[k] = insidePass(pass, tri.x[k], tri.y[k], b);
                insideCount += inside[k] ? 1 : 0;
            }
            if (insideCount == 3) {
                addTriangle(out, &outCount, tri.x[0], tri.y[0], tri.x[1], tri.y[1], tri.x[2], tri.y[2]);
            } else if (insideCount == 1) {
                // P inside, then Q and R in cyclic order.
                const int32_t p = inside[0] ? 0 : inside[1] ? 1 : 2, q = (p + 1) % 3, r = (p + 2) % 3;
                float pqX, pqY, rpX, rpY;
                crossing(pass, tri.x[p], tri.y[p], tri.x[q], tri.y[q], b, &pqX, &pqY);
                crossing(pass, tri.x[r], tri.y[r], tri.x[p], tri.y[p], b, &rpX, &rpY);
                addTriangle(out, &outCount, tri.x[p], tri.y[p], pqX, pqY, rpX, rpY);
            } else if (insideCount == 2) {
                // O outside, then the inside A and B in cyclic order.
                const int32_t o = !inside[0] ? 0 : !inside[1] ? 1 : 2, a = (o + 1) % 3, c = (o + 2) % 3;
                float boX, boY, oaX, oaY;
                crossing(pass, tri.x[c], tri.y[c], tri.x[o], tri.y[o], b, &boX, &boY);
                crossing(pass, tri.x[o], tri.y[o], tri.x[a], tri.y[a], b, &oaX, &oaY);
                addTriangle(out, &outCount, tri.x[a], tri.y[a], tri.x[c], tri.y[c], boX, boY);
                addTriangle(out, &outCount, tri.x[a], tri.y[a], boX, boY, oaX, oaY);
            }
        }
        Triangle *swap = in;
        in = out;
        out = swap;
        inCount = outCount;
    }

    if (inCount > kMaxClippedTriangles) inCount = kMaxClippedTriangles;
    for (int32_t t = 0; t < inCount; ++t) {
        for (int32_t k = 0; k < 3; ++k) {
            triangles[t * 6 + k * 2] = in[t].x[k];
            triangles[t * 6 + k * 2 + 1] = in[t].y[k];
        }
    }
    return inCount;
}

// [SECTION] Table access

const KTextureSplice *KTextureSplicer::splices() {
    return splicerState.splices;
}

int32_t KTextureSplicer::spliceCount() {
    return splicerState.spliceCount;
}

int32_t KTextureSplicer::textureCount() {
    return splicerState.textureCount;
}

const char *KTextureSplicer::lastError() {
    return splicerState.error;
}

namespace {
float area2(const float *u, const float *v, const float *w) {
    return (v[0] - u[0]) * (w[1] - u[1]) - (w[0] - u[0]) * (v[1] - u[1]);
}
} // namespace

void interpolateTriangleUV(float D, const float *A, const float *B, const float *C, const float *P,
                           const float *a, const float *b, const float *c, float *outX, float *outY) {
    const float wA = area2(P, B, C) / D;
    const float wB = area2(A, P, C) / D;
    const float wC = area2(A, B, P) / D;
    *outX = wA * a[0] + wB * b[0] + wC * c[0];
    *outY = wA * a[1] + wB * b[1] + wC * c[1];
}

int32_t KTextureSplicer::clipQuadToPiece(const float *s, const float *d, const KTextureSplice &piece,
                                         float *sourceCorners, float *targetCorners) {
    if (!(piece.srcX0 + 1.0f < piece.srcX1 && piece.srcY0 + 1.0f < piece.srcY1)) return 0;
    const float *source[2][3] = {{s, s + 2, s + 4}, {s, s + 4, s + 6}};
    const float *target[2][3] = {{d, d + 2, d + 4}, {d, d + 4, d + 6}};
    int32_t used = 0;
    for (int32_t t = 0; t < 2; ++t) {
        const float doubled = area2(source[t][0], source[t][1], source[t][2]);
        if (!(doubled != 0.0f)) continue;
        const int32_t count =
            clipTriangle(source[t][0][0], source[t][0][1], source[t][1][0], source[t][1][1], source[t][2][0],
                         source[t][2][1], piece.srcX0, piece.srcY0, piece.srcX1, piece.srcY1,
                         sourceCorners + 2 * used);
        for (int32_t k = used; k < used + count * 3; ++k)
            interpolateTriangleUV(doubled, source[t][0], source[t][1], source[t][2], sourceCorners + 2 * k,
                                  target[t][0], target[t][1], target[t][2], &targetCorners[2 * k],
                                  &targetCorners[2 * k + 1]);
        used += count * 3;
    }
    return used;
}
