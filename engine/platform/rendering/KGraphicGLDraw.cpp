// KGraphicGL: the render states with their caches, the untextured
// primitives and the blits. Screen y grows downwards; every point goes to
// OpenGL as (x, H - y). Texture coordinates are texels plus the atlas
// offset, divided by the bound texture's divisors.
#include <cstring>

#include "engine/platform/rendering/KGLEntryPoints.h"
#include "engine/platform/rendering/KGraphicGL.h"
#include "engine/platform/rendering/KWindowGL.h"

namespace {

float minOf(float a, float b) {
    return a < b ? a : b;
}

} // namespace

// [SECTION] Render states

void KGraphicGL::dropColourArray() {
    if (!colourArrayOwner) return;
    kgl.DisableClientState(GL_COLOR_ARRAY);
    kgl.VertexPointer(2, GL_FLOAT, 0, sharedVertices);
    kgl.TexCoordPointer(2, GL_FLOAT, 0, sharedTexCoords);
    colourArrayOwner = nullptr;
}

void KGraphicGL::applyBlend() {
    kgl.Enable(GL_BLEND);
    if (int32_t(sourceBlend) != cachedSourceBlend || int32_t(destBlend) != cachedDestBlend) {
        kgl.BlendFunc(sourceBlend, destBlend);
        cachedSourceBlend = int32_t(sourceBlend);
        cachedDestBlend = int32_t(destBlend);
    }
}

void KGraphicGL::applyUntexturedState(float r, float g, float b, float a) {
    dropColourArray();
    if (boundName != -1) unbindTexture();
    applyBlend();
    colourSet = true;
    kgl.Color4f(r, g, b, a);
}

bool KGraphicGL::applyOpaqueState(int32_t index) {
    dropColourArray();
    if (!bindTexture(index)) return false;
    kgl.Disable(GL_BLEND);
    if (blendColorSet) {
        kgl.Color4f(blendColor[0], blendColor[1], blendColor[2], blendColor[3]);
        colourSet = true;
    } else if (colourSet) {
        kgl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        colourSet = false;
    }
    return true;
}

bool KGraphicGL::applyBlendedState(int32_t index, float alphaScale) {
    dropColourArray();
    if (!bindTexture(index)) return false;
    applyBlend();
    if (blendColorSet) {
        kgl.Color4f(blendColor[0], blendColor[1], blendColor[2], blendColor[3] * alphaScale);
        colourSet = true;
    } else if (alphaScale < 1.0f) {
        kgl.Color4f(1.0f, 1.0f, 1.0f, alphaScale);
        colourSet = true;
    } else if (colourSet) {
        kgl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        colourSet = false;
    }
    return true;
}

// [SECTION] Untextured primitives

void KGraphicGL::drawUntextured(uint32_t mode, const float *xy, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        sharedVertices[2 * i] = xy[2 * i];
        sharedVertices[2 * i + 1] = drawHeight - xy[2 * i + 1];
    }
    kgl.DrawArrays(mode, 0, count);
}

void KGraphicGL::drawShape(Shape shape, const float *xy, int32_t count, float r, float g, float b, float a) {
    if (a <= 0.0f || !hasContext()) return;
    applyUntexturedState(r, g, b, a);
    switch (shape) {
    case Shape::Point:
        drawUntextured(GL_POINTS, xy, count);
        break;
    case Shape::Line:
        drawUntextured(GL_LINES, xy, count);
        break;
    case Shape::Strip:
        drawUntextured(GL_TRIANGLE_STRIP, xy, count);
        break;
    }
}

void KGraphicGL::drawGradientQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                  float y4, float r1, float g1, float b1, float a1, float r2, float g2,
                                  float b2, float a2, float r3, float g3, float b3, float a3, float r4,
                                  float g4, float b4, float a4) {
    if ((a1 <= 0.0f && a2 <= 0.0f && a3 <= 0.0f && a4 <= 0.0f) || !hasContext()) return;
    dropColourArray();
    if (boundName != -1) unbindTexture();
    applyBlend();
    const float colours[16] = {r1, g1, b1, a1, r2, g2, b2, a2, r4, g4, b4, a4, r3, g3, b3, a3};
    std::memcpy(sharedColours, colours, sizeof colours);
    kgl.EnableClientState(GL_COLOR_ARRAY);
    kgl.ColorPointer(4, GL_FLOAT, 0, sharedColours);
    const float xy[8] = {x1, y1, x2, y2, x4, y4, x3, y3};
    drawUntextured(GL_TRIANGLE_STRIP, xy, 4);
    kgl.DisableClientState(GL_COLOR_ARRAY);
    // OpenGL leaves the current colour undefined after drawing from a colour
    // array: the next draw that relies on it sets it again.
    colourSet = true;
}

// [SECTION] Blits

void KGraphicGL::drawTexturedQuad(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2,
                                  float y2, bool flipX, bool flipY) {
    if (boundName == -1) return;
    if (flipX) {
        const float swap = x1;
        x1 = x2, x2 = swap;
    }
    if (flipY) {
        const float swap = y1;
        y1 = y2, y2 = swap;
    }
    const float u1 = (sx1 + canvasOffsetX) / divisorWidth, u2 = (sx2 + canvasOffsetX) / divisorWidth;
    const float v1 = (sy1 + canvasOffsetY) / divisorHeight, v2 = (sy2 + canvasOffsetY) / divisorHeight;
    const float vertices[8] = {x1, y1, x2, y1, x1, y2, x2, y2};
    const float texCoords[8] = {u1, v1, u2, v1, u1, v2, u2, v2};
    std::memcpy(sharedVertices, vertices, sizeof vertices);
    std::memcpy(sharedTexCoords, texCoords, sizeof texCoords);
    kgl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void KGraphicGL::drawPlain(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                           bool flipY, bool blended) {
    if (!hasContext() || !(blended ? applyBlendedState(0, 1.0f) : applyOpaqueState(0))) return;
    const float x = dx, y = drawHeight - dy;
    drawTexturedQuad(sx1, sy1, sx2, sy2, x, y, x + (sx2 - sx1), y - (sy2 - sy1), flipX, flipY);
}

void KGraphicGL::drawTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                 float zoom, float alphaScale, bool blended, bool flipX, bool flipY, float cx,
                                 float cy) {
    if (zoom <= 0.0f || !hasContext()) return;
    if (!(blended ? applyBlendedState(0, alphaScale) : applyOpaqueState(0))) return;
    const float hw = (sx2 - sx1) * 0.5f + cx, hh = (sy2 - sy1) * 0.5f + cy;
    kgl.PushMatrix();
    kgl.Translatef(hw + dx, drawHeight - dy - hh, 0.0f);
    kgl.Rotatef(angle, 0.0f, 0.0f, 1.0f);
    kgl.Scalef(zoom, zoom, 1.0f);
    drawTexturedQuad(sx1, sy1, sx2, sy2, -hw, hh, -hw + (sx2 - sx1), hh - (sy2 - sy1), flipX, flipY);
    kgl.PopMatrix();
}

void KGraphicGL::blitStretch(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                             float dy2, float alphaScale, float angle, bool flipX, bool flipY, float cx,
                             float cy) {
    if (alphaScale <= 0.0f || !hasContext()) return;
    // Texture 0 alone, even for a spliced picture.
    if (!applyBlendedState(0, alphaScale)) return;
    const float w = dx2 - dx1, h = dy2 - dy1;
    const float hw = w * 0.5f + cx, hh = h * 0.5f + cy;
    kgl.PushMatrix();
    kgl.Translatef(hw + dx1, drawHeight - dy1 - hh, 0.0f);
    kgl.Rotatef(angle, 0.0f, 0.0f, 1.0f);
    drawTexturedQuad(sx1, sy1, sx2, sy2, -hw, hh, w - hw, hh - h, flipX, flipY);
    kgl.PopMatrix();
}

// [SECTION] Spliced blits

void KGraphicGL::drawSpliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                             float zoom, float alphaScale, bool blended, bool flipX, bool flipY, float cx,
                             float cy) {
    if (!spliceCount || zoom <= 0.0f || !hasContext()) return;
    const float hw = (sx2 - sx1) * 0.5f + cx, hh = (sy2 - sy1) * 0.5f + cy;
    kgl.PushMatrix();
    kgl.Translatef(hw + dx, drawHeight - dy - hh, 0.0f);
    kgl.Rotatef(angle, 0.0f, 0.0f, 1.0f);
    kgl.Scalef(zoom, zoom, 1.0f);
    float ox = -2.0f * hw, oy = -2.0f * hh;
    if (sx1 < 0.0f) ox -= sx1, sx1 = 0.0f;
    if (sy1 < 0.0f) oy -= sy1, sy1 = 0.0f;
    float covered[kMaxTextures] = {};
    const float first = (sy2 - sy1) + 1.0f;
    for (float y = sy1; y < sy2;) {
        float step = first;
        for (float x = sx1; x < sx2;) {
            bool found = false;
            for (int32_t i = 0; i < spliceCount; ++i) {
                const KTextureSplice &r = splices[i];
                if (!(r.srcX0 <= x && x < r.srcX1 && r.srcY0 <= y && y < r.srcY1)) continue;
                found = true;
                const float tx = x - r.srcX0 + r.texX, ty = y - r.srcY0 + r.texY;
                const float w = minOf(r.srcX1, sx2) - x, h = minOf(r.srcY1, sy2) - y;
                float relX = x - sx1, relY = y - sy1;
                if (flipX) relX = (sx2 - sx1) - relX - w;
                if (flipY) relY = (sy2 - sy1) - relY - h;
                const float bottom = ty + h;
                if (covered[i] < bottom) {
                    const float skip = covered[i] <= ty ? 0.0f : covered[i] - ty;
                    if (blended ? applyBlendedState(r.texture, alphaScale) : applyOpaqueState(r.texture)) {
                        const float left = ox + relX + hw, top = -(skip + relY + oy + hh);
                        drawTexturedQuad(tx, ty + skip, tx + w, bottom, left, top, left + w, top - (h - skip),
                                         flipX, flipY);
                    }
                    covered[i] = bottom;
                }
                x += w;
                if (h < step) step = h;
            }
            if (!found) x = sx2;
        }
        y += step;
        if (step <= 0.0f) y = sy2;
    }
    kgl.PopMatrix();
}

// [SECTION] Polygon blit

void KGraphicGL::drawPolygon(const float *s, const float *d) {
    if (!hasContext()) return;
    if (spliceCount) {
        drawPolygonSpliced(s, d);
        return;
    }
    if (!applyBlendedState(0, 1.0f)) return;
    static constexpr int32_t kOrder[4] = {0, 1, 3, 2};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t c = kOrder[i];
        sharedTexCoords[2 * i] = (s[2 * c] + canvasOffsetX) / divisorWidth;
        sharedTexCoords[2 * i + 1] = (s[2 * c + 1] + canvasOffsetY) / divisorHeight;
        sharedVertices[2 * i] = d[2 * c];
        sharedVertices[2 * i + 1] = drawHeight - d[2 * c + 1];
    }
    kgl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void KGraphicGL::drawPolygonSpliced(const float *s, const float *d) {
    KTextureSplice pieces[KTextureSplicer::kMaxSplices];
    const int32_t pieceCount = KTextureSplicer::buildDrawPieces(spliceCount, splices, width, height, pieces);
    constexpr int32_t kRoom = KTextureSplicer::kMaxQuadCorners;
    float corners[kRoom * 2], points[kRoom * 2];
    float vertices[kRoom * 2], texCoords[kRoom * 2];
    for (int32_t p = 0; p < pieceCount; ++p) {
        const KTextureSplice &piece = pieces[p];
        const int32_t used = KTextureSplicer::clipQuadToPiece(s, d, piece, corners, points);
        if (used == 0) continue;
        if (!applyBlendedState(piece.texture, 1.0f)) continue;
        for (int32_t k = 0; k < used; ++k) {
            vertices[2 * k] = points[2 * k];
            vertices[2 * k + 1] = drawHeight - points[2 * k + 1];
            texCoords[2 * k] = (corners[2 * k] - piece.srcX0 + piece.texX + canvasOffsetX) / divisorWidth;
            texCoords[2 * k + 1] =
                (corners[2 * k + 1] - piece.srcY0 + piece.texY + canvasOffsetY) / divisorHeight;
        }
        kgl.VertexPointer(2, GL_FLOAT, 0, vertices);
        kgl.TexCoordPointer(2, GL_FLOAT, 0, texCoords);
        kgl.DrawArrays(GL_TRIANGLES, 0, used);
        kgl.VertexPointer(2, GL_FLOAT, 0, sharedVertices);
        kgl.TexCoordPointer(2, GL_FLOAT, 0, sharedTexCoords);
    }
}

// [SECTION] Mask blit

void KGraphicGL::blitWithMask(float sx1, float sy1, float sx2, float sy2, KGraphic *maskGraphic, float mx1,
                              float my1, float mx2, float my2, float dx1, float dy1, float dx2, float dy2,
                              bool flipX, bool flipY) {
    KGraphicGL *mask = dynamic_cast<KGraphicGL *>(maskGraphic);
    if (!mask || !hasContext() || !window->hasTextureCombine) return;
    if (textureName[0] == -1 || mask->textureName[0] == -1) return;
    auto divisor = [](const KGraphicGL *g, bool horizontal) {
        if (g->textureTarget[0] == GL_TEXTURE_RECTANGLE_ARB) return 1.0f;
        return horizontal ? g->textureWidth[0] : g->textureHeight[0];
    };
    const float pw = divisor(this, true), ph = divisor(this, false);
    const float mw = divisor(mask, true), mh = divisor(mask, false);
    const float unit0[8] = {(sx1 + canvasOffsetX) / pw, (sy1 + canvasOffsetY) / ph,
                            (sx2 + canvasOffsetX) / pw, (sy1 + canvasOffsetY) / ph,
                            (sx1 + canvasOffsetX) / pw, (sy2 + canvasOffsetY) / ph,
                            (sx2 + canvasOffsetX) / pw, (sy2 + canvasOffsetY) / ph};
    const float unit1[8] = {(mx1 + mask->canvasOffsetX) / mw, (my1 + mask->canvasOffsetY) / mh,
                            (mx2 + mask->canvasOffsetX) / mw, (my1 + mask->canvasOffsetY) / mh,
                            (mx1 + mask->canvasOffsetX) / mw, (my2 + mask->canvasOffsetY) / mh,
                            (mx2 + mask->canvasOffsetX) / mw, (my2 + mask->canvasOffsetY) / mh};
    if (flipX) {
        const float swap = dx1;
        dx1 = dx2, dx2 = swap;
    }
    if (flipY) {
        const float swap = dy1;
        dy1 = dy2, dy2 = swap;
    }
    const float vertices[8] = {dx1, drawHeight - dy1, dx2, drawHeight - dy1,
                               dx1, drawHeight - dy2, dx2, drawHeight - dy2};
    std::memcpy(sharedVertices, vertices, sizeof vertices);
    std::memcpy(sharedTexCoords, unit0, sizeof unit0);

    colourSet = false;
    dropColourArray();
    boundName = textureName[0];
    boundTarget = textureTarget[0];
    divisorWidth = pw;
    divisorHeight = ph;
    cachedSourceBlend = int32_t(sourceBlend);
    cachedDestBlend = int32_t(destBlend);

    // Unit 0: the picture, blended with its factors.
    kgl.ActiveTexture(GL_TEXTURE0);
    kgl.ClientActiveTexture(GL_TEXTURE0);
    disableTargets();
    kgl.Enable(textureTarget[0]);
    selectFragmentProgram(textureTarget[0]);
    kgl.BindTexture(textureTarget[0], GLuint(textureName[0]));
    auto setSampling = [](const KGraphicGL *g) {
        const bool rectangle = g->textureTarget[0] == GL_TEXTURE_RECTANGLE_ARB;
        const bool nearest = g->filter == GL_NEAREST || g->filter == GL_NEAREST_MIPMAP_NEAREST;
        const GLint plain = GLint(nearest ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = GLint(rectangle ? GL_CLAMP_TO_EDGE : g->addressMode);
        kgl.TexParameteri(g->textureTarget[0], GL_TEXTURE_MIN_FILTER, rectangle ? plain : GLint(g->filter));
        kgl.TexParameteri(g->textureTarget[0], GL_TEXTURE_MAG_FILTER, plain);
        kgl.TexParameteri(g->textureTarget[0], GL_TEXTURE_WRAP_S, wrap);
        kgl.TexParameteri(g->textureTarget[0], GL_TEXTURE_WRAP_T, wrap);
    };
    setSampling(this);
    kgl.Enable(GL_BLEND);
    kgl.BlendFunc(sourceBlend, destBlend);
    kgl.Color4f(blendColor[0], blendColor[1], blendColor[2], blendColor[3]);
    kgl.DisableClientState(GL_COLOR_ARRAY);
    kgl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    kgl.TexCoordPointer(2, GL_FLOAT, 0, sharedTexCoords);

    // Unit 1: the mask's alpha multiplies the picture's.
    kgl.ActiveTexture(GL_TEXTURE1);
    kgl.ClientActiveTexture(GL_TEXTURE1);
    kgl.Disable(GL_TEXTURE_2D);
    if (window->hasRectangleTextures) kgl.Disable(GL_TEXTURE_RECTANGLE_ARB);
    kgl.Enable(mask->textureTarget[0]);
    kgl.BindTexture(mask->textureTarget[0], GLuint(mask->textureName[0]));
    setSampling(mask);
    kgl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    kgl.TexCoordPointer(2, GL_FLOAT, 0, unit1);
    kgl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    kgl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_REPLACE);
    kgl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
    kgl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    kgl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_MODULATE);
    kgl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);
    kgl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);

    kgl.EnableClientState(GL_VERTEX_ARRAY);
    kgl.VertexPointer(2, GL_FLOAT, 0, sharedVertices);
    kgl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    // Unit 1 off again (its coordinates were local), unit 0 active.
    kgl.Disable(mask->textureTarget[0]);
    kgl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    kgl.ActiveTexture(GL_TEXTURE0);
    kgl.ClientActiveTexture(GL_TEXTURE0);
    kgl.VertexPointer(2, GL_FLOAT, 0, sharedVertices);
    kgl.TexCoordPointer(2, GL_FLOAT, 0, sharedTexCoords);
    kgl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
}
