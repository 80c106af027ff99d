// SdlLibrary: SDL2, loaded when the program first calls it instead of when
// the program starts.
//
// Linked the usual way, SDL2 brings some fifty libraries (X11, Wayland,
// PulseAudio, ALSA, D-Bus, …) into every process at its start, and their
// loading is most of the start-up time of a short program. The test
// programs are started once per test, and most tests never open a window or
// an audio device; the game opens both as it starts, so it loads SDL then.
//
// Include this header instead of <SDL.h>: the SDL functions the engine calls
// keep their names and are called through the pointers of the loaded
// library. A program that cannot load SDL stops with the loader's message,
// as it would have stopped at its start when linked to SDL.
#pragma once

#include <SDL.h>

namespace sdl {

// Every SDL function called through the loaded library, without its "SDL_".
#define ORVANTA_SDL_FUNCTIONS(X) \
    X(CloseAudioDevice) \
    X(CreateRGBSurfaceWithFormatFrom) \
    X(CreateRenderer) \
    X(CreateTexture) \
    X(CreateWindow) \
    X(DestroyRenderer) \
    X(DestroyTexture) \
    X(DestroyWindow) \
    X(DisableScreenSaver) \
    X(EnableScreenSaver) \
    X(EventState) \
    X(FillRect) \
    X(FlashWindow) \
    X(FreeSurface) \
    X(GL_CreateContext) \
    X(GL_DeleteContext) \
    X(GL_GetDrawableSize) \
    X(GL_GetProcAddress) \
    X(GL_MakeCurrent) \
    X(GL_ResetAttributes) \
    X(GL_SetAttribute) \
    X(GL_SwapWindow) \
    X(GetCurrentVideoDriver) \
    X(GetDesktopDisplayMode) \
    X(GetHint) \
    X(GetDisplayBounds) \
    X(GetDisplayMode) \
    X(GetDisplayUsableBounds) \
    X(GetError) \
    X(GetGlobalMouseState) \
    X(GetKeyFromScancode) \
    X(GetKeyboardState) \
    X(GetModState) \
    X(GetMouseState) \
    X(GetNumDisplayModes) \
    X(GetPixelFormatName) \
    X(GetRendererInfo) \
    X(GetWindowBordersSize) \
    X(GetWindowFlags) \
    X(GetWindowFromID) \
    X(GetWindowID) \
    X(GetWindowPosition) \
    X(GetWindowSize) \
    X(GetWindowSurface) \
    X(GetWindowTitle) \
    X(HasEvents) \
    X(HideWindow) \
    X(InitSubSystem) \
    X(MaximizeWindow) \
    X(MinimizeWindow) \
    X(OpenAudioDevice) \
    X(PauseAudioDevice) \
    X(PollEvent) \
    X(PumpEvents) \
    X(PushEvent) \
    X(QuitSubSystem) \
    X(RaiseWindow) \
    X(RenderClear) \
    X(RenderCopy) \
    X(RenderLogicalToWindow) \
    X(RenderPresent) \
    X(RenderSetLogicalSize) \
    X(RenderSetVSync) \
    X(RenderWindowToLogical) \
    X(RestoreWindow) \
    X(SetHint) \
    X(SetRenderDrawColor) \
    X(SetTextureBlendMode) \
    X(SetWindowBordered) \
    X(SetWindowFullscreen) \
    X(SetWindowMouseRect) \
    X(SetWindowPosition) \
    X(SetWindowSize) \
    X(SetWindowTitle) \
    X(ShowCursor) \
    X(ShowMessageBox) \
    X(ShowSimpleMessageBox) \
    X(ShowWindow) \
    X(SoftStretchLinear) \
    X(UpdateTexture) \
    X(UpdateWindowSurfaceRects) \
    X(WaitEventTimeout) \
    X(WarpMouseGlobal) \
    X(WarpMouseInWindow) \
    X(floorf)

struct Library {
#define ORVANTA_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    ORVANTA_SDL_FUNCTIONS(ORVANTA_SDL_POINTER)
#undef ORVANTA_SDL_POINTER
};

// The library, loaded by the first call (from any thread).
const Library &library();

} // namespace sdl

// The calls below go through the loaded library.
#define SDL_CloseAudioDevice (::sdl::library().CloseAudioDevice)
#define SDL_CreateRGBSurfaceWithFormatFrom (::sdl::library().CreateRGBSurfaceWithFormatFrom)
#define SDL_CreateRenderer (::sdl::library().CreateRenderer)
#define SDL_CreateTexture (::sdl::library().CreateTexture)
#define SDL_CreateWindow (::sdl::library().CreateWindow)
#define SDL_DestroyRenderer (::sdl::library().DestroyRenderer)
#define SDL_DestroyTexture (::sdl::library().DestroyTexture)
#define SDL_DestroyWindow (::sdl::library().DestroyWindow)
#define SDL_DisableScreenSaver (::sdl::library().DisableScreenSaver)
#define SDL_EnableScreenSaver (::sdl::library().EnableScreenSaver)
#define SDL_EventState (::sdl::library().EventState)
#define SDL_FillRect (::sdl::library().FillRect)
#define SDL_FlashWindow (::sdl::library().FlashWindow)
#define SDL_FreeSurface (::sdl::library().FreeSurface)
#define SDL_GL_CreateContext (::sdl::library().GL_CreateContext)
#define SDL_GL_DeleteContext (::sdl::library().GL_DeleteContext)
#define SDL_GL_GetDrawableSize (::sdl::library().GL_GetDrawableSize)
#define SDL_GL_GetProcAddress (::sdl::library().GL_GetProcAddress)
#define SDL_GL_MakeCurrent (::sdl::library().GL_MakeCurrent)
#define SDL_GL_ResetAttributes (::sdl::library().GL_ResetAttributes)
#define SDL_GL_SetAttribute (::sdl::library().GL_SetAttribute)
#define SDL_GL_SwapWindow (::sdl::library().GL_SwapWindow)
#define SDL_GetCurrentVideoDriver (::sdl::library().GetCurrentVideoDriver)
#define SDL_GetDesktopDisplayMode (::sdl::library().GetDesktopDisplayMode)
#define SDL_GetHint (::sdl::library().GetHint)
#define SDL_GetDisplayBounds (::sdl::library().GetDisplayBounds)
#define SDL_GetDisplayMode (::sdl::library().GetDisplayMode)
#define SDL_GetDisplayUsableBounds (::sdl::library().GetDisplayUsableBounds)
#define SDL_GetError (::sdl::library().GetError)
#define SDL_GetGlobalMouseState (::sdl::library().GetGlobalMouseState)
#define SDL_GetKeyFromScancode (::sdl::library().GetKeyFromScancode)
#define SDL_GetKeyboardState (::sdl::library().GetKeyboardState)
#define SDL_GetModState (::sdl::library().GetModState)
#define SDL_GetMouseState (::sdl::library().GetMouseState)
#define SDL_GetNumDisplayModes (::sdl::library().GetNumDisplayModes)
#define SDL_GetPixelFormatName (::sdl::library().GetPixelFormatName)
#define SDL_GetRendererInfo (::sdl::library().GetRendererInfo)
#define SDL_GetWindowBordersSize (::sdl::library().GetWindowBordersSize)
#define SDL_GetWindowFlags (::sdl::library().GetWindowFlags)
#define SDL_GetWindowFromID (::sdl::library().GetWindowFromID)
#define SDL_GetWindowID (::sdl::library().GetWindowID)
#define SDL_GetWindowPosition (::sdl::library().GetWindowPosition)
#define SDL_GetWindowSize (::sdl::library().GetWindowSize)
#define SDL_GetWindowSurface (::sdl::library().GetWindowSurface)
#define SDL_GetWindowTitle (::sdl::library().GetWindowTitle)
#define SDL_HasEvents (::sdl::library().HasEvents)
#define SDL_HideWindow (::sdl::library().HideWindow)
#define SDL_InitSubSystem (::sdl::library().InitSubSystem)
#define SDL_MaximizeWindow (::sdl::library().MaximizeWindow)
#define SDL_MinimizeWindow (::sdl::library().MinimizeWindow)
#define SDL_OpenAudioDevice (::sdl::library().OpenAudioDevice)
#define SDL_PauseAudioDevice (::sdl::library().PauseAudioDevice)
#define SDL_PollEvent (::sdl::library().PollEvent)
#define SDL_PumpEvents (::sdl::library().PumpEvents)
#define SDL_PushEvent (::sdl::library().PushEvent)
#define SDL_QuitSubSystem (::sdl::library().QuitSubSystem)
#define SDL_RaiseWindow (::sdl::library().RaiseWindow)
#define SDL_RenderClear (::sdl::library().RenderClear)
#define SDL_RenderCopy (::sdl::library().RenderCopy)
#define SDL_RenderLogicalToWindow (::sdl::library().RenderLogicalToWindow)
#define SDL_RenderPresent (::sdl::library().RenderPresent)
#define SDL_RenderSetLogicalSize (::sdl::library().RenderSetLogicalSize)
#define SDL_RenderSetVSync (::sdl::library().RenderSetVSync)
#define SDL_RenderWindowToLogical (::sdl::library().RenderWindowToLogical)
#define SDL_RestoreWindow (::sdl::library().RestoreWindow)
#define SDL_SetHint (::sdl::library().SetHint)
#define SDL_SetRenderDrawColor (::sdl::library().SetRenderDrawColor)
#define SDL_SetTextureBlendMode (::sdl::library().SetTextureBlendMode)
#define SDL_SetWindowBordered (::sdl::library().SetWindowBordered)
#define SDL_SetWindowFullscreen (::sdl::library().SetWindowFullscreen)
#define SDL_SetWindowMouseRect (::sdl::library().SetWindowMouseRect)
#define SDL_SetWindowPosition (::sdl::library().SetWindowPosition)
#define SDL_SetWindowSize (::sdl::library().SetWindowSize)
#define SDL_SetWindowTitle (::sdl::library().SetWindowTitle)
#define SDL_ShowCursor (::sdl::library().ShowCursor)
#define SDL_ShowMessageBox (::sdl::library().ShowMessageBox)
#define SDL_ShowSimpleMessageBox (::sdl::library().ShowSimpleMessageBox)
#define SDL_ShowWindow (::sdl::library().ShowWindow)
#define SDL_SoftStretchLinear (::sdl::library().SoftStretchLinear)
#define SDL_UpdateTexture (::sdl::library().UpdateTexture)
#define SDL_UpdateWindowSurfaceRects (::sdl::library().UpdateWindowSurfaceRects)
#define SDL_WaitEventTimeout (::sdl::library().WaitEventTimeout)
#define SDL_WarpMouseGlobal (::sdl::library().WarpMouseGlobal)
#define SDL_WarpMouseInWindow (::sdl::library().WarpMouseInWindow)
#define SDL_floorf (::sdl::library().floorf)
