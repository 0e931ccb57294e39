/*
 * Defines the SDL functions the engine calls and passes each one to the real library, opened at
 * run time. The first call on any thread goes through sdl() to loaded(), which opens the library
 * once and fills one table of function pointers; later calls read the same table. A bound function
 * missing from the library counts as a failed load, even if nobody calls it. On failure preload
 * returns false, while an ordinary SDL call ends the process, so a caller that wants to handle the
 * failure must ask preload first.
 */
#include "engine/platform/SdlLibrary.h"

#include "engine/base/Log.h"
#include "engine/platform/SharedLibrary.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// One pointer per passed-on function. decltype takes each type from the declaration in SDL.h, so a
// forwarder with wrong arguments does not compile, and since it is unevaluated it makes no
// reference to a linked SDL. A new call needs three things: a field here, a bind line in loaded()
// and a definition below. A field without its bind line stays null while the load still succeeds,
// so its first use would call a null pointer.
struct SdlCalls {
    decltype(&SDL_ConvertSurfaceFormat) convertSurfaceFormat = nullptr;
    decltype(&SDL_CreateRGBSurfaceWithFormat) createRGBSurfaceWithFormat = nullptr;
    decltype(&SDL_CreateRenderer) createRenderer = nullptr;
    decltype(&SDL_CreateSoftwareRenderer) createSoftwareRenderer = nullptr;
    decltype(&SDL_CreateTexture) createTexture = nullptr;
    decltype(&SDL_CreateTextureFromSurface) createTextureFromSurface = nullptr;
    decltype(&SDL_CreateWindow) createWindow = nullptr;
    decltype(&SDL_Delay) delay = nullptr;
    decltype(&SDL_DestroyRenderer) destroyRenderer = nullptr;
    decltype(&SDL_DestroyTexture) destroyTexture = nullptr;
    decltype(&SDL_DestroyWindow) destroyWindow = nullptr;
    decltype(&SDL_FillRect) fillRect = nullptr;
    decltype(&SDL_FreeSurface) freeSurface = nullptr;
    decltype(&SDL_GetCurrentVideoDriver) getCurrentVideoDriver = nullptr;
    decltype(&SDL_GetDisplayUsableBounds) getDisplayUsableBounds = nullptr;
    decltype(&SDL_GetError) getError = nullptr;
    decltype(&SDL_GetMouseState) getMouseState = nullptr;
    decltype(&SDL_GetRGBA) getRGBA = nullptr;
    decltype(&SDL_GetRenderTarget) getRenderTarget = nullptr;
    decltype(&SDL_GetTextureScaleMode) getTextureScaleMode = nullptr;
    decltype(&SDL_GetWindowSize) getWindowSize = nullptr;
    decltype(&SDL_HasColorKey) hasColorKey = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_IntersectRect) intersectRect = nullptr;
    decltype(&SDL_PollEvent) pollEvent = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_RWFromConstMem) rwFromConstMem = nullptr;
    decltype(&SDL_RenderClear) renderClear = nullptr;
    decltype(&SDL_RenderCopy) renderCopy = nullptr;
    decltype(&SDL_RenderCopyF) renderCopyF = nullptr;
    decltype(&SDL_RenderFillRect) renderFillRect = nullptr;
    decltype(&SDL_RenderFlush) renderFlush = nullptr;
    decltype(&SDL_RenderGeometry) renderGeometry = nullptr;
    decltype(&SDL_RenderPresent) renderPresent = nullptr;
    decltype(&SDL_RenderReadPixels) renderReadPixels = nullptr;
    decltype(&SDL_RenderSetClipRect) renderSetClipRect = nullptr;
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_SetRenderDrawBlendMode) setRenderDrawBlendMode = nullptr;
    decltype(&SDL_SetRenderDrawColor) setRenderDrawColor = nullptr;
    decltype(&SDL_SetRenderTarget) setRenderTarget = nullptr;
    decltype(&SDL_SetTextureBlendMode) setTextureBlendMode = nullptr;
    decltype(&SDL_SetTextureScaleMode) setTextureScaleMode = nullptr;
    decltype(&SDL_TLSCleanup) tlsCleanup = nullptr;
    decltype(&SDL_UpdateTexture) updateTexture = nullptr;
    decltype(&SDL_SetError) setError = nullptr;
};

// Gives the filled table or null. loadOnce runs the two lambdas at most once per process: the
// first binds the names, the second has nothing to start, as subsystems are initialised later
// through SDL_InitSubSystem. A failed load is remembered and not tried again, so each later call
// gives null too, with the same reason in error when that is given. Threads arriving during the
// load wait in call_once until the table is complete.
const SdlCalls* loaded(std::string* error)
{
    return SharedLibrary::loadOnce<SdlCalls>(
        "SDL", SdlLibrary::kName,
        [](SharedLibrary& library, SdlCalls& calls) {
            // The names are plain strings, so the compiler cannot notice a name bound to the wrong
            // field; bind casts whatever address it finds to the field's type. The lookup goes
            // through the library's own handle, so it finds the library's SDL_ConvertSurfaceFormat
            // and not the function of that name defined below, which would call itself without
            // end. Binding goes on after a missing name; the first one missing is the one
            // reported.
            library.bind(calls.convertSurfaceFormat, "SDL_ConvertSurfaceFormat");
            library.bind(calls.createRGBSurfaceWithFormat, "SDL_CreateRGBSurfaceWithFormat");
            library.bind(calls.createRenderer, "SDL_CreateRenderer");
            library.bind(calls.createSoftwareRenderer, "SDL_CreateSoftwareRenderer");
            library.bind(calls.createTexture, "SDL_CreateTexture");
            library.bind(calls.createTextureFromSurface, "SDL_CreateTextureFromSurface");
            library.bind(calls.createWindow, "SDL_CreateWindow");
            library.bind(calls.delay, "SDL_Delay");
            library.bind(calls.destroyRenderer, "SDL_DestroyRenderer");
            library.bind(calls.destroyTexture, "SDL_DestroyTexture");
            library.bind(calls.destroyWindow, "SDL_DestroyWindow");
            library.bind(calls.fillRect, "SDL_FillRect");
            library.bind(calls.freeSurface, "SDL_FreeSurface");
            library.bind(calls.getCurrentVideoDriver, "SDL_GetCurrentVideoDriver");
            library.bind(calls.getDisplayUsableBounds, "SDL_GetDisplayUsableBounds");
            library.bind(calls.getError, "SDL_GetError");
            library.bind(calls.getMouseState, "SDL_GetMouseState");
            library.bind(calls.getRGBA, "SDL_GetRGBA");
            library.bind(calls.getRenderTarget, "SDL_GetRenderTarget");
            library.bind(calls.getTextureScaleMode, "SDL_GetTextureScaleMode");
            library.bind(calls.getWindowSize, "SDL_GetWindowSize");
            library.bind(calls.hasColorKey, "SDL_HasColorKey");
            library.bind(calls.initSubSystem, "SDL_InitSubSystem");
            library.bind(calls.intersectRect, "SDL_IntersectRect");
            library.bind(calls.pollEvent, "SDL_PollEvent");
            library.bind(calls.quitSubSystem, "SDL_QuitSubSystem");
            library.bind(calls.rwFromConstMem, "SDL_RWFromConstMem");
            library.bind(calls.renderClear, "SDL_RenderClear");
            library.bind(calls.renderCopy, "SDL_RenderCopy");
            library.bind(calls.renderCopyF, "SDL_RenderCopyF");
            library.bind(calls.renderFillRect, "SDL_RenderFillRect");
            library.bind(calls.renderFlush, "SDL_RenderFlush");
            library.bind(calls.renderGeometry, "SDL_RenderGeometry");
            library.bind(calls.renderPresent, "SDL_RenderPresent");
            library.bind(calls.renderReadPixels, "SDL_RenderReadPixels");
            library.bind(calls.renderSetClipRect, "SDL_RenderSetClipRect");
            library.bind(calls.setHint, "SDL_SetHint");
            library.bind(calls.setRenderDrawBlendMode, "SDL_SetRenderDrawBlendMode");
            library.bind(calls.setRenderDrawColor, "SDL_SetRenderDrawColor");
            library.bind(calls.setRenderTarget, "SDL_SetRenderTarget");
            library.bind(calls.setTextureBlendMode, "SDL_SetTextureBlendMode");
            library.bind(calls.setTextureScaleMode, "SDL_SetTextureScaleMode");
            library.bind(calls.tlsCleanup, "SDL_TLSCleanup");
            library.bind(calls.updateTexture, "SDL_UpdateTexture");
            library.bind(calls.setError, "SDL_SetError");
        },
        [](SdlCalls&) { return true; }, error);
}

// SDL is loaded by the first call of any thread. Without it nothing can be drawn or decoded: the
// process stops, as the dynamic loader stopped a program linked against SDL.
const SdlCalls& sdl()
{
    // No reason is asked for here: a failed load has already been logged by SharedLibrary when it
    // happened.
    if (const SdlCalls* calls = loaded(nullptr))
        return *calls;
    log("SDL: nothing can be drawn or decoded without it; stopping");
    // _Exit runs no static destructors. With std::exit, PreloadedPictures would be destroyed and
    // join its decoding threads, and the caller may be one of them, waiting for itself; its
    // cleanup may also call SDL again.
    std::_Exit(127);
}

} // namespace

// Uses the same table as the forwarders, so after true no later SDL call has to load anything, and
// after false the next one ends the process. error is left untouched on success.
bool SdlLibrary::preload(std::string* error)
{
    return loaded(error) != nullptr;
}

} // namespace engine

// The calls the engine makes, as SDL.h declares them, passed on to the library.
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* src, Uint32 format, Uint32 flags)
{
    return engine::sdl().convertSurfaceFormat(src, format, flags);
}

// SDL.h declares these functions extern "C", and a definition after that declaration keeps the
// linkage, so other objects find it under the plain C name.
SDL_Surface* SDL_CreateRGBSurfaceWithFormat(Uint32 flags, int width, int height, int depth, Uint32 format)
{
    return engine::sdl().createRGBSurfaceWithFormat(flags, width, height, depth, format);
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags)
{
    return engine::sdl().createRenderer(window, index, flags);
}

SDL_Renderer* SDL_CreateSoftwareRenderer(SDL_Surface* surface)
{
    return engine::sdl().createSoftwareRenderer(surface);
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h)
{
    return engine::sdl().createTexture(renderer, format, access, w, h);
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface)
{
    return engine::sdl().createTextureFromSurface(renderer, surface);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    return engine::sdl().createWindow(title, x, y, w, h, flags);
}

void SDL_Delay(Uint32 ms)
{
    engine::sdl().delay(ms);
}

void SDL_DestroyRenderer(SDL_Renderer* renderer)
{
    engine::sdl().destroyRenderer(renderer);
}

void SDL_DestroyTexture(SDL_Texture* texture)
{
    engine::sdl().destroyTexture(texture);
}

void SDL_DestroyWindow(SDL_Window* window)
{
    engine::sdl().destroyWindow(window);
}

int SDL_FillRect(SDL_Surface* dst, const SDL_Rect* rect, Uint32 color)
{
    return engine::sdl().fillRect(dst, rect, color);
}

// Surfaces are made and freed by the one loaded library, so its allocator sees both ends. Null
// does nothing.
void SDL_FreeSurface(SDL_Surface* surface)
{
    engine::sdl().freeSurface(surface);
}

const char* SDL_GetCurrentVideoDriver(void)
{
    return engine::sdl().getCurrentVideoDriver();
}

int SDL_GetDisplayUsableBounds(int displayIndex, SDL_Rect* rect)
{
    return engine::sdl().getDisplayUsableBounds(displayIndex, rect);
}

// The text belongs to SDL and is kept per thread: ask on the thread whose call failed, and do not
// free it.
const char* SDL_GetError(void)
{
    return engine::sdl().getError();
}

Uint32 SDL_GetMouseState(int* x, int* y)
{
    return engine::sdl().getMouseState(x, y);
}

void SDL_GetRGBA(Uint32 pixel, const SDL_PixelFormat* format, Uint8* r, Uint8* g, Uint8* b, Uint8* a)
{
    engine::sdl().getRGBA(pixel, format, r, g, b, a);
}

SDL_Texture* SDL_GetRenderTarget(SDL_Renderer* renderer)
{
    return engine::sdl().getRenderTarget(renderer);
}

int SDL_GetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode* scaleMode)
{
    return engine::sdl().getTextureScaleMode(texture, scaleMode);
}

void SDL_GetWindowSize(SDL_Window* window, int* w, int* h)
{
    engine::sdl().getWindowSize(window, w, h);
}

SDL_bool SDL_HasColorKey(SDL_Surface* surface)
{
    return engine::sdl().hasColorKey(surface);
}

// Subsystems are counted: two calls for video need two SDL_QuitSubSystem calls before it shuts
// down.
int SDL_InitSubSystem(Uint32 flags)
{
    return engine::sdl().initSubSystem(flags);
}

SDL_bool SDL_IntersectRect(const SDL_Rect* A, const SDL_Rect* B, SDL_Rect* result)
{
    return engine::sdl().intersectRect(A, B, result);
}

int SDL_PollEvent(SDL_Event* event)
{
    return engine::sdl().pollEvent(event);
}

void SDL_QuitSubSystem(Uint32 flags)
{
    engine::sdl().quitSubSystem(flags);
}

// The memory is not copied, so it must outlive the returned stream.
SDL_RWops* SDL_RWFromConstMem(const void* mem, int size)
{
    return engine::sdl().rwFromConstMem(mem, size);
}

int SDL_RenderClear(SDL_Renderer* renderer)
{
    return engine::sdl().renderClear(renderer);
}

// A null srcrect means the whole texture, a null dstrect the whole target.
int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_Rect* dstrect)
{
    return engine::sdl().renderCopy(renderer, texture, srcrect, dstrect);
}

int SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_FRect* dstrect)
{
    return engine::sdl().renderCopyF(renderer, texture, srcrect, dstrect);
}

int SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect)
{
    return engine::sdl().renderFillRect(renderer, rect);
}

int SDL_RenderFlush(SDL_Renderer* renderer)
{
    return engine::sdl().renderFlush(renderer);
}

// With null indices the vertices are taken three by three: 6 vertices make 2 triangles.
int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int num_vertices, const int* indices, int num_indices)
{
    return engine::sdl().renderGeometry(renderer, texture, vertices, num_vertices, indices, num_indices);
}

void SDL_RenderPresent(SDL_Renderer* renderer)
{
    engine::sdl().renderPresent(renderer);
}

// pitch is the number of bytes from one row to the next: 100 pixels of 4 bytes need at least 400.
int SDL_RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch)
{
    return engine::sdl().renderReadPixels(renderer, rect, format, pixels, pitch);
}

int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect)
{
    return engine::sdl().renderSetClipRect(renderer, rect);
}

SDL_bool SDL_SetHint(const char* name, const char* value)
{
    return engine::sdl().setHint(name, value);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode blendMode)
{
    return engine::sdl().setRenderDrawBlendMode(renderer, blendMode);
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    return engine::sdl().setRenderDrawColor(renderer, r, g, b, a);
}

// A null texture sends drawing back to the default target.
int SDL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture)
{
    return engine::sdl().setRenderTarget(renderer, texture);
}

int SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode blendMode)
{
    return engine::sdl().setTextureBlendMode(texture, blendMode);
}

int SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode scaleMode)
{
    return engine::sdl().setTextureScaleMode(texture, scaleMode);
}

// Clears the calling thread's data alone, so PreloadedPictures::work calls it at the end of each
// of its threads.
void SDL_TLSCleanup(void)
{
    engine::sdl().tlsCleanup();
}

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch)
{
    return engine::sdl().updateTexture(texture, rect, pixels, pitch);
}

int SDL_SetError(const char* fmt, ...)
{
    // SDL keeps at most this much of a message.
    char message[1024];
    // Variable arguments cannot be handed on to another variadic function, so the message is
    // formatted here; a longer one is cut to 1023 characters and the closing zero.
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(message, sizeof message, fmt, args);
    va_end(args);
    // Passing the finished text as the format would read a percent sign in it as a new conversion,
    // such as the one in "50% done".
    return engine::sdl().setError("%s", message);
}
