/*
 * Defines the TTF_ functions itself and forwards each one to the same function in the SDL2_ttf
 * library opened at run time. Every call fetches the shared table of function pointers through
 * fonts() and, when that is null, returns a failure or neutral value instead. Callers therefore
 * use the ordinary SDL_ttf interface and need no check of their own for the library.
 */
#include "engine/platform/FontLibrary.h"

#include "engine/platform/SharedLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>


namespace engine {
namespace {

// The pointer types are taken from SDL_ttf.h, so they follow its signatures. A new call needs a
// field here, a bind in fonts() and a forwarding function below.
struct FontCalls {
    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_OpenFont) openFont = nullptr;
    decltype(&TTF_FontHeight) fontHeight = nullptr;
    decltype(&TTF_FontLineSkip) fontLineSkip = nullptr;
    decltype(&TTF_GetFontOutline) getFontOutline = nullptr;
    decltype(&TTF_SetFontOutline) setFontOutline = nullptr;
    decltype(&TTF_SizeUTF8) sizeUtf8 = nullptr;
    decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended = nullptr;
};

// Null (logged) when SDL2_ttf cannot be loaded.
const FontCalls* fonts()
{
    return SharedLibrary::loadOnce<FontCalls>(
        "Label", "libSDL2_ttf-2.0.so.0",
        [](SharedLibrary& library, FontCalls& calls) {
            library.bind(calls.init, "TTF_Init");
            library.bind(calls.openFont, "TTF_OpenFont");
            library.bind(calls.fontHeight, "TTF_FontHeight");
            library.bind(calls.fontLineSkip, "TTF_FontLineSkip");
            library.bind(calls.getFontOutline, "TTF_GetFontOutline");
            library.bind(calls.setFontOutline, "TTF_SetFontOutline");
            library.bind(calls.sizeUtf8, "TTF_SizeUTF8");
            library.bind(calls.renderUtf8Blended, "TTF_RenderUTF8_Blended");
        },
        [](FontCalls&) { return true; });
}

} // namespace

bool FontLibrary::preload()
{
    // Asks for the same table the TTF_ functions use.
    return fonts() != nullptr;
}

} // namespace engine

// The calls the engine makes, as SDL_ttf.h declares them.
int TTF_Init(void)
{
    const engine::FontCalls* calls = engine::fonts();
    // SDL_SetError returns -1, which is also how TTF_Init reports failure, and leaves the reason
    // for SDL_GetError.
    if (!calls)
        return SDL_SetError("SDL2_ttf is not available");
    return calls->init();
}

TTF_Font* TTF_OpenFont(const char* file, int ptsize)
{
    const engine::FontCalls* calls = engine::fonts();
    return calls ? calls->openFont(file, ptsize) : nullptr;
}

int TTF_FontHeight(const TTF_Font* font)
{
    const engine::FontCalls* calls = engine::fonts();
    return calls ? calls->fontHeight(font) : 0;
}

int TTF_FontLineSkip(const TTF_Font* font)
{
    const engine::FontCalls* calls = engine::fonts();
    return calls ? calls->fontLineSkip(font) : 0;
}

int TTF_GetFontOutline(const TTF_Font* font)
{
    const engine::FontCalls* calls = engine::fonts();
    return calls ? calls->getFontOutline(font) : 0;
}

void TTF_SetFontOutline(TTF_Font* font, int outline)
{
    if (const engine::FontCalls* calls = engine::fonts())
        calls->setFontOutline(font, outline);
}

int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h)
{
    const engine::FontCalls* calls = engine::fonts();
    // Without the library w and h are left unwritten, so a caller must look at the result before
    // using them.
    return calls ? calls->sizeUtf8(font, text, w, h) : -1;
}

SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg)
{
    const engine::FontCalls* calls = engine::fonts();
    return calls ? calls->renderUtf8Blended(font, text, fg) : nullptr;
}
