// KGLEntryPoints: the OpenGL functions the OpenGL renderer calls, every one
// (OpenGL 1.1 included) obtained from SDL_GL_GetProcAddress once a context
// exists, so nothing links the OpenGL library. Types and enums come from
// SDL's OpenGL headers. Call through the process-wide table `kgl`:
// kgl.Enable(GL_BLEND). The extension groups are null when the driver lacks
// them; the window reads its capability flags from the extension string.
#pragma once

#include <SDL_opengl.h>

// OpenGL 1.1, typed from SDL's declarations (never called directly).
#define KGL_CORE_FUNCTIONS(X)                                                                                \
    X(BindTexture)                                                                                           \
    X(BlendFunc)                                                                                             \
    X(Clear)                                                                                                 \
    X(ClearColor)                                                                                            \
    X(Color4f)                                                                                               \
    X(ColorPointer)                                                                                          \
    X(DeleteTextures)                                                                                        \
    X(Disable)                                                                                               \
    X(DisableClientState)                                                                                    \
    X(DrawArrays)                                                                                            \
    X(Enable)                                                                                                \
    X(EnableClientState)                                                                                     \
    X(Finish)                                                                                                \
    X(Flush)                                                                                                 \
    X(GenTextures)                                                                                           \
    X(GetError)                                                                                              \
    X(GetIntegerv)                                                                                           \
    X(GetString)                                                                                             \
    X(GetTexImage)                                                                                           \
    X(GetTexLevelParameteriv)                                                                                \
    X(GetTexParameteriv)                                                                                     \
    X(IsEnabled)                                                                                             \
    X(LoadIdentity)                                                                                          \
    X(MatrixMode)                                                                                            \
    X(NormalPointer)                                                                                         \
    X(Ortho)                                                                                                 \
    X(PixelStorei)                                                                                           \
    X(PopMatrix)                                                                                             \
    X(PushMatrix)                                                                                            \
    X(ReadBuffer)                                                                                            \
    X(ReadPixels)                                                                                            \
    X(Rotatef)                                                                                               \
    X(Scalef)                                                                                                \
    X(Scissor)                                                                                               \
    X(TexCoordPointer)                                                                                       \
    X(TexEnvi)                                                                                               \
    X(TexImage2D)                                                                                            \
    X(TexParameteri)                                                                                         \
    X(TexSubImage2D)                                                                                         \
    X(Translatef)                                                                                            \
    X(VertexPointer)                                                                                         \
    X(Viewport)

// Extensions: (member, pointer type, name, fallback name or null).
#define KGL_EXTENSION_FUNCTIONS(X)                                                                           \
    X(ActiveTexture, PFNGLACTIVETEXTUREARBPROC, "glActiveTextureARB", "glActiveTexture")                     \
    X(ClientActiveTexture, PFNGLCLIENTACTIVETEXTUREARBPROC, "glClientActiveTextureARB",                      \
      "glClientActiveTexture")                                                                               \
    X(BindProgram, PFNGLBINDPROGRAMARBPROC, "glBindProgramARB", nullptr)                                     \
    X(ProgramLocalParameter4f, PFNGLPROGRAMLOCALPARAMETER4FARBPROC, "glProgramLocalParameter4fARB", nullptr) \
    X(GenBuffers, PFNGLGENBUFFERSARBPROC, "glGenBuffersARB", "glGenBuffers")                                 \
    X(DeleteBuffers, PFNGLDELETEBUFFERSARBPROC, "glDeleteBuffersARB", "glDeleteBuffers")                     \
    X(BindBuffer, PFNGLBINDBUFFERARBPROC, "glBindBufferARB", "glBindBuffer")                                 \
    X(BufferData, PFNGLBUFFERDATAARBPROC, "glBufferDataARB", "glBufferData")                                 \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC, "glGenFramebuffers", "glGenFramebuffersEXT")                \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC, "glDeleteFramebuffers", "glDeleteFramebuffersEXT")    \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC, "glBindFramebuffer", "glBindFramebufferEXT")                \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC, "glFramebufferTexture2D",                         \
      "glFramebufferTexture2DEXT")                                                                           \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC, "glCheckFramebufferStatus",                   \
      "glCheckFramebufferStatusEXT")                                                                         \
    X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC, "glGenRenderbuffers", "glGenRenderbuffersEXT")            \
    X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC, "glDeleteRenderbuffers",                            \
      "glDeleteRenderbuffersEXT")                                                                            \
    X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC, "glBindRenderbuffer", "glBindRenderbufferEXT")            \
    X(RenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC, "glRenderbufferStorage",                            \
      "glRenderbufferStorageEXT")                                                                            \
    X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC, "glFramebufferRenderbuffer",                \
      "glFramebufferRenderbufferEXT")

struct KGLEntryPoints {
#define KGL_DECLARE_CORE(name) decltype(&::gl##name) name = nullptr;
#define KGL_DECLARE_EXTENSION(member, type, name, fallback) type member = nullptr;
    KGL_CORE_FUNCTIONS(KGL_DECLARE_CORE)
    KGL_EXTENSION_FUNCTIONS(KGL_DECLARE_EXTENSION)
#undef KGL_DECLARE_CORE
#undef KGL_DECLARE_EXTENSION

    // Loads every entry point for the current context; false (with a log
    // line naming the first) when an OpenGL 1.1 function is missing.
    bool load();
    // Forgets every entry point (the context is gone).
    void clear();
    // Whether the context's extension string names `extension` as a whole
    // word.
    bool hasExtension(const char *extension) const;

    bool loaded = false;
};

extern KGLEntryPoints kgl;
