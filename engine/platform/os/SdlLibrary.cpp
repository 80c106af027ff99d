#include "engine/platform/os/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace sdl {

namespace {

// The runtime package's library (libsdl2-2.0-0).
constexpr const char *kLibraryName = "libSDL2-2.0.so.0";

[[noreturn]] void cannotLoad(const char *what) {
    std::fprintf(stderr, "cannot load %s: %s\n", kLibraryName, what ? what : "unknown error");
    std::exit(127);
}

Library load() {
    void *handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) cannotLoad(dlerror());
    Library loaded;
#define ORVANTA_SDL_RESOLVE(name)                                                \
    loaded.name = reinterpret_cast<decltype(loaded.name)>(dlsym(handle, "SDL_" #name)); \
    if (!loaded.name) cannotLoad(dlerror());
    ORVANTA_SDL_FUNCTIONS(ORVANTA_SDL_RESOLVE)
#undef ORVANTA_SDL_RESOLVE
    return loaded;
}

} // namespace

const Library &library() {
    // Never unloaded: SDL's threads and atexit handlers outlive any owner.
    static const Library loaded = load();
    return loaded;
}

} // namespace sdl
