// KGraphicGL: the object, its list, settings and queries, the blend maps,
// freeing, canvases, render targets, the back-buffer grab, saving, and the
// renderer state every OpenGL graphic and batch shares. Loading and upload:
// KGraphicGLUpload.cpp.
#include "engine/platform/rendering/KGraphicGL.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KGLEntryPoints.h"
#include "engine/platform/rendering/KGraphicCommon.h"
#include "engine/platform/rendering/KPixelShaderGL.h"
#include "engine/platform/rendering/KWindowGL.h"

KPixelShaderGL *KPixelShaderGL::current = nullptr;

KList<KGraphicGL> KGraphicGL::graphicList;
KWindowGL *KGraphicGL::window = nullptr;
int32_t KGraphicGL::boundName = -1;
uint32_t KGraphicGL::boundTarget = 0;
float KGraphicGL::divisorWidth = 1.0f;
float KGraphicGL::divisorHeight = 1.0f;
int32_t KGraphicGL::cachedSourceBlend = -1;
int32_t KGraphicGL::cachedDestBlend = -1;
bool KGraphicGL::colourSet = false;
const void *KGraphicGL::colourArrayOwner = nullptr;
float KGraphicGL::drawHeight = 0.0f;
float KGraphicGL::sharedVertices[8] = {};
float KGraphicGL::sharedTexCoords[8] = {};
float KGraphicGL::sharedColours[16] = {};
KGraphicGL *KGraphicGL::targetStack[kTargetStackSize] = {};
int32_t KGraphicGL::targetDepth = 0;
uint32_t KGraphicGL::programTarget = GL_TEXTURE_2D;
uint32_t KGraphicGL::programBound = 0;

namespace {

// The engine's blend factor numbers 0 to 10, in OpenGL.
constexpr uint32_t kGLBlendFactors[] = {GL_ZERO,
                                      GL_ONE,
                                      GL_DST_COLOR,
                                      GL_ONE_MINUS_DST_COLOR,
                                      GL_SRC_ALPHA,
                                      GL_ONE_MINUS_SRC_ALPHA,
                                      GL_DST_ALPHA,
                                      GL_ONE_MINUS_DST_ALPHA,
                                      GL_SRC_ALPHA_SATURATE,
                                      GL_SRC_COLOR,
                                      GL_ONE_MINUS_SRC_COLOR};
constexpr int32_t kBlendFactorCount = int32_t(sizeof kGLBlendFactors / sizeof kGLBlendFactors[0]);

int32_t blendNumber(uint32_t factor) {
    for (int32_t i = 0; i < kBlendFactorCount; ++i)
        if (kGLBlendFactors[i] == factor) return i;
    return 4;
}

bool isNearest(uint32_t filter) {
    return filter == GL_NEAREST || filter == GL_NEAREST_MIPMAP_NEAREST;
}

} // namespace

// [SECTION] Object

KGraphicGL::KGraphicGL()
    : filter(GL_NEAREST), sourceBlend(GL_SRC_ALPHA), destBlend(GL_ONE_MINUS_SRC_ALPHA),
      addressMode(GL_CLAMP_TO_EDGE) {
    for (int32_t i = 0; i < kMaxTextures; ++i) {
        textureName[i] = -1;
        textureFormat[i] = -1;
        textureWidth[i] = 1.0f;
        textureHeight[i] = 1.0f;
        textureTarget[i] = GL_TEXTURE_2D;
        filterDirty[i] = true;
        wrapDirty[i] = true;
    }
    graphicList.append(this);
}

KGraphicGL::~KGraphicGL() {
    freePicture();
    removeFromTargetStack();
    // Graphics placed on this one, or drawing from its texture, let go of it.
    for (KGraphicGL *other = graphicList.head; other; other = KList<KGraphicGL>::nextOf(other)) {
        if (other->canvasTarget == this) other->canvasTarget = nullptr;
        if (other->canvasParent == this) other->canvasParent = nullptr;
    }
    sourcePixels = nullptr;
    graphicList.remove(this);
}

bool KGraphicGL::hasContext() {
    return window && window->isOpen() && kgl.loaded;
}

void KGraphicGL::deleteTexture(int32_t index) {
    if (textureName[index] != -1 && hasContext()) {
        if (boundName == textureName[index]) unbindTexture();
        if (!canvasParent) {
            const GLuint name = GLuint(textureName[index]);
            kgl.DeleteTextures(1, &name);
        }
    }
    textureName[index] = -1;
    textureFormat[index] = -1;
    textureWidth[index] = 1.0f;
    textureHeight[index] = 1.0f;
}

void KGraphicGL::leaveCanvas() {
    if (!canvasParent) return;
    textureName[0] = -1;
    textureFormat[0] = -1;
    textureWidth[0] = textureHeight[0] = 1.0f;
    textureCount = 0;
    canvasParent = nullptr;
    canvasOffsetX = canvasOffsetY = 0.0f;
}

void KGraphicGL::freePicture() {
    if (framebuffer) {
        if (hasContext()) {
            GLint bound = 0;
            kgl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
            if (GLuint(bound) == framebuffer) kgl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            const GLuint names[2] = {framebuffer, depthBuffer};
            kgl.DeleteFramebuffers(1, &names[0]);
            if (depthBuffer) kgl.DeleteRenderbuffers(1, &names[1]);
        }
        framebuffer = 0;
        depthBuffer = 0;
        removeFromTargetStack();
    }
    if (isCanvas) {
        // Pieces drawing from this canvas's texture must not use it later.
        for (KGraphicGL *piece = graphicList.head; piece; piece = KList<KGraphicGL>::nextOf(piece))
            if (piece->canvasParent == this) piece->textureName[0] = -1;
    }
    for (int32_t i = 0; i < textureCount; ++i)
        deleteTexture(i);
    if (canvasParent) leaveCanvas();
    textureCount = 0;
    spliceCount = 0;
    std::free(canvasPixels);
    canvasPixels = nullptr;
    isCanvas = false;
    image.freePixels();
    maskImage.freePixels();
}

// [SECTION] Settings and queries

void KGraphicGL::setColorKey(bool enabled, uint8_t r, uint8_t g, uint8_t b) {
    colorKeyEnabled = enabled;
    colorKey = (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

void KGraphicGL::setSquareTextures(bool on) {
    squareTextures = on;
}

void KGraphicGL::setMipmaps(bool on) {
    if (on == mipmaps) return;
    mipmaps = on;
    switch (filter) {
    case GL_LINEAR:
    case GL_LINEAR_MIPMAP_LINEAR:
        filter = on ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        break;
    default:
        filter = on ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
        break;
    }
    for (bool &dirty : filterDirty)
        dirty = true;
}

void KGraphicGL::setCanvasPlacement(KGraphic *canvas, int32_t x, int32_t y) {
    placeOnCanvas(canvasTarget, canvas, x, y);
}

float KGraphicGL::getTextureCoordWidth() {
    return textureTarget[0] == GL_TEXTURE_RECTANGLE_ARB ? 1.0f : textureWidth[0];
}

float KGraphicGL::getTextureCoordHeight() {
    return textureTarget[0] == GL_TEXTURE_RECTANGLE_ARB ? 1.0f : textureHeight[0];
}

bool KGraphicGL::isSmoothFiltered() {
    return !isNearest(filter);
}

void KGraphicGL::setSmoothFilter(bool on) {
    if (on)
        filter = mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    else
        filter = mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    for (bool &dirty : filterDirty)
        dirty = true;
}

void KGraphicGL::setAlphaMode(int32_t mode) {
    switch (mode) {
    case 0:
    case 4:
        sourceBlend = GL_SRC_ALPHA, destBlend = GL_ONE;
        break;
    case 1:
        sourceBlend = GL_SRC_ALPHA, destBlend = GL_ONE_MINUS_SRC_ALPHA;
        break;
    case 2:
        sourceBlend = GL_ONE, destBlend = GL_ONE_MINUS_SRC_ALPHA;
        break;
    case 3:
        sourceBlend = GL_ZERO, destBlend = GL_ONE_MINUS_SRC_ALPHA;
        break;
    case 5:
        sourceBlend = GL_ZERO, destBlend = GL_SRC_COLOR;
        break;
    default:
        break;
    }
}

int32_t KGraphicGL::getSourceBlend() {
    return blendNumber(sourceBlend);
}

int32_t KGraphicGL::getDestBlend() {
    return blendNumber(destBlend);
}

void KGraphicGL::setBlend(int32_t source, int32_t destination) {
    sourceBlend = source >= 0 && source < kBlendFactorCount ? kGLBlendFactors[source] : GL_SRC_ALPHA;
    destBlend = destination >= 0 && destination < kBlendFactorCount ? kGLBlendFactors[destination] : GL_ONE;
}

int32_t KGraphicGL::getAddressMode() {
    if (addressMode == GL_REPEAT) return 1;
    if (addressMode == GL_MIRRORED_REPEAT) return 2;
    return 0;
}

void KGraphicGL::setAddressMode(int32_t mode) {
    static constexpr uint32_t kModes[] = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_MIRRORED_REPEAT};
    if (mode < 0 || mode > 2) return;
    addressMode = kModes[mode];
    for (bool &dirty : wrapDirty)
        dirty = true;
}

void KGraphicGL::setBlendColor(float r, float g, float b, float a) {
    storeBlendColor(r, g, b, a);
    blendColorSet = false;
    for (float component : blendColor)
        if (component != 1.0f) blendColorSet = true;
}

// [SECTION] Renderer state

void KGraphicGL::attachWindow(KWindowGL *to) {
    if (!to) {
        // The context goes with its window: names made in it mean nothing
        // in the next one.
        for (KGraphicGL *graphic = graphicList.head; graphic; graphic = KList<KGraphicGL>::nextOf(graphic)) {
            for (int32_t &name : graphic->textureName)
                name = -1;
            graphic->framebuffer = 0;
            graphic->depthBuffer = 0;
        }
    }
    window = to;
    targetDepth = 0;
    for (KGraphicGL *&entry : targetStack)
        entry = nullptr;
    drawHeight = to ? float(to->logicalHeight) : 0.0f;
    resetCaches();
    programTarget = GL_TEXTURE_2D;
    programBound = 0;
    if (!hasContext()) return;
    resetClientState();
}

void KGraphicGL::resetCaches() {
    boundName = -1;
    boundTarget = 0;
    divisorWidth = divisorHeight = 1.0f;
    cachedSourceBlend = cachedDestBlend = -1;
    colourSet = false;
    colourArrayOwner = nullptr;
}

void KGraphicGL::disableTargets() {
    kgl.Disable(GL_TEXTURE_2D);
    if (window && window->hasRectangleTextures) kgl.Disable(GL_TEXTURE_RECTANGLE_ARB);
}

void KGraphicGL::resetClientState() {
    disableTargets();
    kgl.EnableClientState(GL_VERTEX_ARRAY);
    kgl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    kgl.DisableClientState(GL_COLOR_ARRAY);
    if (window && window->hasFragmentPrograms) {
        kgl.Disable(GL_FRAGMENT_PROGRAM_ARB);
        programBound = 0;
        programTarget = GL_TEXTURE_2D;
    }
    kgl.VertexPointer(2, GL_FLOAT, 0, sharedVertices);
    kgl.TexCoordPointer(2, GL_FLOAT, 0, sharedTexCoords);
    kgl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void KGraphicGL::unbindTexture() {
    boundName = -1;
    boundTarget = 0;
    divisorWidth = divisorHeight = 1.0f;
    if (!hasContext()) return;
    disableTargets();
    kgl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void KGraphicGL::selectFragmentProgram(uint32_t target) {
    if (target == programTarget) return;
    programTarget = target;
    KPixelShaderGL *shader = KPixelShaderGL::current;
    if (!shader || !hasContext() || !kgl.BindProgram) return;
    uint32_t program = shader->program2D;
    if (target == GL_TEXTURE_RECTANGLE_ARB && shader->programRectangle) program = shader->programRectangle;
    if (program == programBound) return;
    programBound = program;
    kgl.BindProgram(GL_FRAGMENT_PROGRAM_ARB, program);
    for (int32_t i = 0; i < KPixelShaderGL::kLocalParameters; ++i) {
        if (!shader->parameterSet[i]) continue;
        const float *p = shader->parameters[i];
        kgl.ProgramLocalParameter4f(GL_FRAGMENT_PROGRAM_ARB, GLuint(i), p[0], p[1], p[2], p[3]);
    }
}

bool KGraphicGL::bindTexture(int32_t index) {
    if (index < 0 || index >= kMaxTextures || !hasContext()) return false;
    if (textureName[index] == -1) {
        unbindTexture();
        return false;
    }
    const uint32_t target = textureTarget[index];
    if (textureName[index] != boundName) {
        if (boundName == -1) kgl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
        boundName = textureName[index];
        if (target != boundTarget) {
            disableTargets();
            kgl.Enable(target);
            selectFragmentProgram(target);
            boundTarget = target;
        }
        kgl.BindTexture(target, GLuint(textureName[index]));
    }
    const bool rectangle = target == GL_TEXTURE_RECTANGLE_ARB;
    divisorWidth = rectangle ? 1.0f : textureWidth[index];
    divisorHeight = rectangle ? 1.0f : textureHeight[index];
    if (filterDirty[index]) {
        // Rectangle textures have no mipmaps, and magnification never uses them.
        const uint32_t plain = isNearest(filter) ? GL_NEAREST : GL_LINEAR;
        kgl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(rectangle ? plain : filter));
        kgl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, GLint(plain));
        filterDirty[index] = false;
    }
    if (wrapDirty[index]) {
        // Rectangle textures only clamp.
        const GLint wrap = GLint(rectangle ? GL_CLAMP_TO_EDGE : addressMode);
        kgl.TexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
        kgl.TexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
        wrapDirty[index] = false;
    }
    return true;
}

// [SECTION] Canvases

void KGraphicGL::makeCanvas(int32_t w, int32_t h) {
    freePicture();
    trueColor = false;
    alpha = false;
    width = float(w);
    height = float(h);
    int32_t texWidth = 0, texHeight = 0;
    uint32_t target = GL_TEXTURE_2D;
    computeTextureSize(w, h, &texWidth, &texHeight, &target);
    canvasPixels = KImage::allocatePixels(texWidth, texHeight);
    if (w <= 0 || h <= 0 || !canvasPixels) {
        KMiscTools::logLine("OpenGL: no memory for a %dx%d canvas, ERROR", w, h);
        std::free(canvasPixels);
        canvasPixels = nullptr;
        return;
    }
    std::memset(canvasPixels, 0, size_t(texWidth) * size_t(texHeight) * 4);
    textureCount = 1;
    textureWidth[0] = float(texWidth);
    textureHeight[0] = float(texHeight);
    textureTarget[0] = target;
    filterDirty[0] = wrapDirty[0] = true;
    isCanvas = true;
    if (!hasContext()) return;
    disableTargets();
    kgl.Enable(target);
    selectFragmentProgram(target);
    disableTargets();
    kgl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    boundName = -1;
    boundTarget = 0;
    divisorWidth = divisorHeight = 1.0f;
}

bool KGraphicGL::commitCanvas() {
    if (!isCanvas || !canvasPixels) return false;
    const bool uploaded =
        upload(canvasPixels, int32_t(width), int32_t(height), nullptr, trueColor, alpha, false, nullptr);
    std::free(canvasPixels);
    canvasPixels = nullptr;
    if (!uploaded) return false;
    for (KGraphicGL *piece = graphicList.head; piece; piece = KList<KGraphicGL>::nextOf(piece)) {
        if (piece->canvasParent != this) continue;
        piece->textureName[0] = textureName[0];
        piece->textureTarget[0] = textureTarget[0];
        piece->textureFormat[0] = textureFormat[0];
    }
    return true;
}

// [SECTION] Render targets

bool KGraphicGL::makeRenderTarget(int32_t w, int32_t h, bool, bool wantAlpha, bool depth) {
    if (!hasContext() || !window->hasPixelBuffers || w <= 0 || h <= 0) return false;
    freePicture();
    int32_t texWidth, texHeight;
    uint32_t target = GL_TEXTURE_2D;
    if (window->hasRectangleTextures) {
        texWidth = nextPowerOfTwo(w);
        texHeight = nextPowerOfTwo(h);
        if (texWidth < 64) texWidth = 64;
        if (texHeight < 64) texHeight = 64;
        if (texWidth != texHeight) target = GL_TEXTURE_RECTANGLE_ARB;
    } else {
        texWidth = texHeight = nextPowerOfTwo(w > h ? w : h);
        if (texWidth < 64) texWidth = texHeight = 64;
    }
    const int32_t internalFormat = wantAlpha ? GL_RGBA : GL_RGB;

    kgl.PushMatrix();
    kgl.LoadIdentity();
    kgl.Flush();
    kgl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint name = 0;
    kgl.GenTextures(1, &name);
    disableTargets();
    kgl.Enable(target);
    selectFragmentProgram(target);
    kgl.BindTexture(target, name);
    kgl.TexImage2D(target, 0, internalFormat, texWidth, texHeight, 0, GL_RGBA, GL_FLOAT, nullptr);
    const bool rectangle = target == GL_TEXTURE_RECTANGLE_ARB;
    const GLint plain = GLint(isNearest(filter) ? GL_NEAREST : GL_LINEAR);
    kgl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, plain);
    kgl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, plain);
    kgl.TexParameteri(target, GL_TEXTURE_WRAP_S, GLint(rectangle ? GL_CLAMP_TO_EDGE : addressMode));
    kgl.TexParameteri(target, GL_TEXTURE_WRAP_T, GLint(rectangle ? GL_CLAMP_TO_EDGE : addressMode));
    kgl.PopMatrix();
    disableTargets();
    boundName = -1;
    boundTarget = 0;
    divisorWidth = divisorHeight = 1.0f;
    textureCount = 1;
    textureName[0] = int32_t(name);
    textureFormat[0] = internalFormat;
    textureTarget[0] = target;
    textureWidth[0] = float(texWidth);
    textureHeight[0] = float(texHeight);
    filterDirty[0] = true;
    wrapDirty[0] = true;

    // The framebuffer object takes the pixel buffer's place: drawing goes
    // straight into the texture.
    GLint previous = 0;
    kgl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    kgl.GenFramebuffers(1, &fbo);
    if (!fbo) {
        KMiscTools::logLine("OpenGL: wglChoosePixelFormatARB ERROR");
        freePicture();
        return false;
    }
    framebuffer = fbo;
    kgl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    kgl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, name, 0);
    if (depth) {
        GLuint renderbuffer = 0;
        kgl.GenRenderbuffers(1, &renderbuffer);
        depthBuffer = renderbuffer;
        kgl.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        kgl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, texWidth, texHeight);
        kgl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
        kgl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    const GLenum status = kgl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    kgl.BindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        KMiscTools::logLine("OpenGL: wglCreatePbufferARB ERROR");
        freePicture();
        return false;
    }
    width = float(w);
    height = float(h);
    spliceCount = 0;
    clearOnBegin = true;
    return true;
}

void KGraphicGL::removeFromTargetStack() {
    int32_t kept = 0;
    for (int32_t i = 0; i < targetDepth; ++i)
        if (targetStack[i] != this) targetStack[kept++] = targetStack[i];
    for (int32_t i = kept; i < targetDepth; ++i)
        targetStack[i] = nullptr;
    targetDepth = kept;
}

void KGraphicGL::beginRenderToTarget() {
    if (!framebuffer || !hasContext()) return;
    if (targetDepth == kTargetStackSize) {
        for (int32_t i = 1; i < kTargetStackSize; ++i)
            targetStack[i - 1] = targetStack[i];
        --targetDepth;
    }
    targetStack[targetDepth++] = this;
    kgl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    window->drawWidth = int32_t(textureWidth[0]);
    window->drawHeight = int32_t(textureHeight[0]);
    window->drawingIntoTarget = true;
    float savedView[4];
    for (int32_t i = 0; i < 4; ++i)
        savedView[i] = window->view[i], window->view[i] = 0.0f;
    kgl.Viewport(0, 0, GLsizei(textureWidth[0]), GLsizei(textureHeight[0]));
    kgl.Disable(GL_SCISSOR_TEST);
    window->setWorldView(0.0f, 0.0f, 0.0f, 1.0f, clearOnBegin);
    clearOnBegin = false;
    for (int32_t i = 0; i < 4; ++i)
        window->view[i] = savedView[i];

    resetCaches();
    drawHeight = 0.0f;
    resetClientState();
}

void KGraphicGL::endRenderToTarget() {
    if (!framebuffer || !hasContext()) return;
    kgl.Flush();
    kgl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // The texture already holds the drawing: binding it is all that is left.
    disableTargets();
    kgl.Enable(textureTarget[0]);
    selectFragmentProgram(textureTarget[0]);
    kgl.BindTexture(textureTarget[0], GLuint(textureName[0]));

    window->drawWidth = window->logicalWidth;
    window->drawHeight = window->logicalHeight;
    resetCaches();
    drawHeight = float(window->logicalHeight);
    window->drawingIntoTarget = false;
    kgl.Viewport(window->viewportX, window->viewportY, window->viewportWidth, window->viewportHeight);
    if (window->scaledViewport) {
        kgl.Scissor(window->viewportX, window->viewportY, window->viewportWidth, window->viewportHeight);
        kgl.Enable(GL_SCISSOR_TEST);
    } else {
        kgl.Disable(GL_SCISSOR_TEST);
    }
    window->setWorldView(0.0f, 0.0f, 0.0f, 1.0f, false);
    if (targetDepth > 0) targetStack[--targetDepth] = nullptr;
    resetClientState();

    // Drawing goes on into the enclosing target.
    if (targetDepth > 0) {
        KGraphicGL *enclosing = targetStack[--targetDepth];
        targetStack[targetDepth] = nullptr;
        enclosing->beginRenderToTarget();
    }
}

bool KGraphicGL::isRenderTargetLost() {
    return false;
}

// [SECTION] The back buffer and saving

bool KGraphicGL::grabBackBuffer(int32_t, bool splice, KTextureSplice *list) {
    return grabBackBuffer(KGrabCallback(nullptr), splice, list);
}

bool KGraphicGL::grabBackBuffer(KGrabCallback callback, bool splice, KTextureSplice *list) {
    freePicture();
    if (!hasContext()) return false;
    const int32_t w = window->viewportWidth, h = window->viewportHeight;
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> rows;
    uint32_t *pixels = KImage::allocatePixels(w, h);
    if (!pixels) {
        KMiscTools::logLine("OpenGL: no memory to grab a %dx%d back buffer, ERROR", w, h);
        return false;
    }
    rows.resize(size_t(w) * size_t(h) * 3);
    kgl.ReadBuffer(GL_BACK);
    kgl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    kgl.ReadPixels(window->viewportX, window->viewportY, w, h, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's first row is the bottom of the screen.
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *from = rows.data() + size_t(h - 1 - y) * size_t(w) * 3;
        for (int32_t x = 0; x < w; ++x, from += 3) {
            uint8_t r = from[0], g = from[1], b = from[2];
            if (callback) callback(x, y, r, g, b);
            pixels[size_t(y) * size_t(w) + size_t(x)] = KImage::packPixel(r, g, b, 255);
        }
    }
    KImage grabbed;
    grabbed.setPixels(pixels, w, h, false, false);
    if (window->scaledViewport && window->logicalWidth > 0 && window->logicalHeight > 0)
        grabbed.resize(window->logicalWidth, window->logicalHeight);
    if (!grabbed.pixels) return false;
    width = float(grabbed.width);
    height = float(grabbed.height);
    trueColor = true;
    alpha = false;
    upload(grabbed.pixels, grabbed.width, grabbed.height, nullptr, true, false, splice, list);
    return true;
}

bool KGraphicGL::savePicture(const char *fileName, int32_t format) {
    const int32_t w = int32_t(width), h = int32_t(height);
    KImage picture;
    uint32_t *pixels = KImage::allocatePixels(w > 0 ? w : 0, h > 0 ? h : 0);
    if (!pixels) {
        KMiscTools::logLine("OpenGL: no memory to save a %dx%d picture, ERROR", w, h);
        return false;
    }
    std::memset(pixels, 0, size_t(w > 0 ? w : 1) * size_t(h > 0 ? h : 1) * 4);
    picture.setPixels(pixels, w > 0 ? w : 0, h > 0 ? h : 0, false, alpha);

    // Reads texture i whole and copies its (tx, ty) rectangle of rw x rh
    // texels to (px, py) of the picture, clipped to both.
    auto copyFromTexture = [&](int32_t index, int32_t tx, int32_t ty, int32_t px, int32_t py, int32_t rw,
                               int32_t rh, std::vector<uint8_t> &texels) {
        const int32_t tw = int32_t(textureWidth[index]), th = int32_t(textureHeight[index]);
        for (int32_t y = 0; y < rh; ++y) {
            const int32_t sy = ty + y, dy = py + y;
            if (sy < 0 || sy >= th || dy < 0 || dy >= h) continue;
            for (int32_t x = 0; x < rw; ++x) {
                const int32_t sx = tx + x, dx = px + x;
                if (sx < 0 || sx >= tw || dx < 0 || dx >= w) continue;
                std::memcpy(&pixels[size_t(dy) * size_t(w) + size_t(dx)],
                            &texels[(size_t(sy) * size_t(tw) + size_t(sx)) * 4], 4);
            }
        }
    };
    auto readTexture = [&](int32_t index, std::vector<uint8_t> &texels) {
        const int32_t tw = int32_t(textureWidth[index]), th = int32_t(textureHeight[index]);
        if (textureName[index] == -1 || tw < 1 || th < 1 || !bindTexture(index)) return false;
        texels.assign(size_t(tw) * size_t(th) * 4, 0);
        kgl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        kgl.GetTexImage(textureTarget[index], 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return true;
    };
    if (w > 0 && h > 0 && hasContext()) {
        std::vector<uint8_t> texels;
        if (spliceCount) {
            for (int32_t t = 0; t < textureCount; ++t) {
                if (!readTexture(t, texels)) continue;
                for (int32_t i = 0; i < spliceCount; ++i) {
                    const KTextureSplice &r = splices[i];
                    if (r.texture != t) continue;
                    copyFromTexture(t, int32_t(r.texX), int32_t(r.texY), int32_t(r.srcX0), int32_t(r.srcY0),
                                    int32_t(r.srcX1) - int32_t(r.srcX0), int32_t(r.srcY1) - int32_t(r.srcY0),
                                    texels);
                }
            }
        } else if (textureCount > 0 && readTexture(0, texels)) {
            copyFromTexture(0, 0, 0, 0, 0, w, h, texels);
        }
    }

    unsigned char *encoded = nullptr;
    size_t size = 0;
    if (!picture.encodeImage(format, &encoded, &size) || !encoded) {
        std::free(encoded);
        KMiscTools::logLine("OpenGL: failed to encode image in format %d for savePicture", format);
        return false;
    }
    FILE *file = fileName ? std::fopen(fileName, "wb") : nullptr;
    if (!file) {
        KMiscTools::logLine("OpenGL: cannot open '%s' for savePicture, ERROR", fileName ? fileName : "");
        std::free(encoded);
        return false;
    }
    const bool written = std::fwrite(encoded, 1, size, file) == size;
    const bool closed = std::fclose(file) == 0;
    std::free(encoded);
    if (!written || !closed) {
        KMiscTools::logLine("OpenGL: writing '%s' for savePicture failed, ERROR", fileName);
        return false;
    }
    return true;
}
