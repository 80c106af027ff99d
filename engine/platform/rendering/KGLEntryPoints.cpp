// KGLEntryPoints: loading the OpenGL functions through SDL.
#include "engine/platform/rendering/KGLEntryPoints.h"

#include "engine/platform/os/SdlLibrary.h"

#include <cstring>

#include "engine/core/KMiscTools.h"

KGLEntryPoints kgl;

namespace {

void *loadEither(const char *name, const char *fallback) {
    void *found = SDL_GL_GetProcAddress(name);
    if (!found && fallback) found = SDL_GL_GetProcAddress(fallback);
    return found;
}

} // namespace

bool KGLEntryPoints::load() {
    clear();
#define KGL_LOAD_CORE(name)                                                                                  \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name));                              \
    if (!name) {                                                                                             \
        KMiscTools::logLine("OpenGL: entry point gl%s is missing, ERROR", #name);                            \
        clear();                                                                                             \
        return false;                                                                                        \
    }
#define KGL_LOAD_EXTENSION(member, type, name, fallback)                                                     \
    member = reinterpret_cast<type>(loadEither(name, fallback));
    KGL_CORE_FUNCTIONS(KGL_LOAD_CORE)
    KGL_EXTENSION_FUNCTIONS(KGL_LOAD_EXTENSION)
#undef KGL_LOAD_CORE
#undef KGL_LOAD_EXTENSION
    loaded = true;
    return true;
}

void KGLEntryPoints::clear() {
    *this = KGLEntryPoints();
}

bool KGLEntryPoints::hasExtension(const char *extension) const {
    if (!GetString || !extension || !extension[0]) return false;
    const char *all = reinterpret_cast<const char *>(GetString(GL_EXTENSIONS));
    if (!all) return false;
    const size_t length = std::strlen(extension);
    for (const char *at = std::strstr(all, extension); at; at = std::strstr(at + 1, extension)) {
        const bool startsWord = at == all || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}
