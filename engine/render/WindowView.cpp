/*
 * Owns an SDL window, copies finished frames into it and translates SDL input into queued engine
 * touches, text box edits and quit or background requests. Each present uploads the renderer's
 * pixels to a streaming texture, which is kept so that a resize or exposure can redraw it between
 * frames. Mouse input passes a picture test and a conversion to design coordinates, and mTouching
 * ties a press to its drags and release. Once end() has dropped the SDL objects, presenting and
 * polling do nothing.
 */
#include "engine/render/WindowView.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/EditBox.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::render {

// The mouse is the one finger.
constexpr int MOUSE_TOUCH_ID = 0;

// Owns the SDL objects. They are created one after another, so a failure part way leaves some null
// and the destructor checks each.
struct WindowView::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool hasPicture = false;

    // Released in reverse order of creation: the texture belongs to the renderer, and the renderer
    // to the window.
    ~Impl()
    {
        if (picture)
            SDL_DestroyTexture(picture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
    }

    // Black borders, the picture in the show-all viewport.
    void show(const Rect& viewport)
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Before the first upload there is nothing to copy, so an early exposure shows plain
        // black.
        if (hasPicture) {
            SDL_FRect target { viewport.origin.x, viewport.origin.y, viewport.size.width, viewport.size.height };
            SDL_RenderCopyF(renderer, picture, nullptr, &target);
        }
        SDL_RenderPresent(renderer);
    }
};

WindowView* WindowView::create(const std::string& name, float scale)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("window: no video: %s", SDL_GetError());
        return nullptr;
    }
    scale = scale > 0 ? scale : 1.f;
    // Rounded to whole pixels and at least 1, so a tiny scale still gives a window with an area.
    int width = std::max(1, static_cast<int>(std::lround(DEFAULT_FRAME_SIZE.width * scale)));
    int height = std::max(1, static_cast<int>(std::lround(DEFAULT_FRAME_SIZE.height * scale)));

    auto impl = std::make_unique<Impl>();
    impl->window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!impl->window) {
        log("window: cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    // A renderer synced to the display is tried first, with SDL's software one as the fallback.
    // The early returns free what was already made through the unique_ptr.
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!impl->renderer)
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        log("window: no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    // SDL reads this hint when a texture is created, so it must be set before present() makes the
    // picture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    int shownWidth = 0;
    int shownHeight = 0;
    // The window may not get the size asked for, so the view starts from the size it really has.
    SDL_GetWindowSize(impl->window, &shownWidth, &shownHeight);
    auto* view
        = new WindowView(name, Size(static_cast<float>(shownWidth), static_cast<float>(shownHeight)), std::move(impl));
    view->autorelease();
    return view;
}

WindowView::WindowView(const std::string& name, const Size& frameSize, std::unique_ptr<Impl> impl)
    : GLView(name, frameSize)
    , mImpl(std::move(impl))
{
}

WindowView::~WindowView()
{
    end();
}

bool WindowView::isOpenGLReady()
{
    return mImpl && mImpl->window;
}

void WindowView::end()
{
    // Destroys the window and renderer at once. A second call, such as the destructor's after an
    // explicit end(), finds nothing left to free.
    mImpl.reset();
    mShouldClose = true;
}

void WindowView::present(const SoftwareRenderer& renderer)
{
    if (!mImpl || !renderer.isValid())
        return;
    // The texture is rebuilt when the renderer's size changes. If creation fails the pointer stays
    // null, so the next call tries again.
    if (!mImpl->picture || mImpl->pictureWidth != renderer.getWidth() || mImpl->pictureHeight != renderer.getHeight()) {
        if (mImpl->picture)
            SDL_DestroyTexture(mImpl->picture);
        mImpl->picture = SDL_CreateTexture(mImpl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
            renderer.getWidth(), renderer.getHeight());
        mImpl->pictureWidth = renderer.getWidth();
        mImpl->pictureHeight = renderer.getHeight();
        if (!mImpl->picture) {
            log("window: no picture texture: %s", SDL_GetError());
            return;
        }
    }
    SDL_UpdateTexture(mImpl->picture, nullptr, renderer.getPixels(), renderer.getPitch());
    mImpl->hasPicture = true;
    mImpl->show(getViewPortRect());
}

Vec2 WindowView::windowToDesign(const GLView& view, const Vec2& windowPoint)
{
    // Clamping lets a drag that leaves the picture continue along its edge: a design x of -12
    // becomes 0.
    Vec2 design = view.convertFrameToDesign(windowPoint);
    const Size& size = view.getDesignResolutionSize();
    return Vec2(std::clamp(design.x, 0.f, size.width), std::clamp(design.y, 0.f, size.height));
}

bool WindowView::isOnPicture(const GLView& view, const Vec2& windowPoint)
{
    // The far edges are excluded, so a viewport from 0 to 640 takes pixel 639 but not 640.
    Rect viewport = view.getViewPortRect();
    return windowPoint.x >= viewport.getMinX() && windowPoint.x < viewport.getMaxX()
        && windowPoint.y >= viewport.getMinY() && windowPoint.y < viewport.getMaxY();
}

void WindowView::toggleBackground()
{
    Application* app = Application::getInstance();
    if (!app)
        return;
    // A press still held is cancelled at its last position, so its receiver is not left waiting
    // for an end. Later motion and release events are then ignored until a new press.
    if (mTouching) {
        EventDispatcher::queueTouch(Touch::Phase::CANCELLED, MOUSE_TOUCH_ID, mLastTouch);
        mTouching = false;
    }
    mInBackground = !mInBackground;
    log("window: %s", mInBackground ? "to the background (B brings it back)" : "back to the foreground");
    if (mInBackground)
        app->simulateBackground();
    else
        app->simulateForeground();
}

// The fingers take ids after the mouse's, so the pinch cannot be mistaken for the mouse touch.
void WindowView::queueWheelPinch(const Vec2& centre, int notches)
{
    // One notch up gives 50 x 1.1 = 55 on each side, or 110 apart; one notch down gives about
    // 45.5. Being a power, it stays positive for any number of notches down.
    float spread = 50.f * std::pow(1.1f, static_cast<float>(notches));
    const int fingers[2] = { MOUSE_TOUCH_ID + 1, MOUSE_TOUCH_ID + 2 };
    const Touch::Phase phases[3] = { Touch::Phase::BEGAN, Touch::Phase::MOVED, Touch::Phase::ENDED };
    // Both fingers finish a phase before the next begins, so the two are down together when the
    // move arrives. They lift at the spread they moved to.
    for (auto phase : phases) {
        float half = phase == Touch::Phase::BEGAN ? 50.f : spread;
        for (int i = 0; i < 2; ++i)
            EventDispatcher::queueTouch(phase, fingers[i], centre + Vec2(i ? half : -half, 0));
    }
}

void WindowView::pollEvents()
{
    if (!mImpl)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            // Just a flag: the window stays alive while the remaining events are handled.
            mShouldClose = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The frame size is set before the viewport is read, and the kept picture is
                // redrawn without waiting for the next frame.
                setFrameSize(static_cast<float>(event.window.data1), static_cast<float>(event.window.data2));
                mImpl->show(getViewPortRect());
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                mImpl->show(getViewPortRect());
            }
            break;
        case SDL_TEXTINPUT:
            if (auto* box = ui::EditBox::getEditing())
                box->insertText(event.text.text);
            break;
        case SDL_KEYDOWN:
            // Comes before the repeat check, so a held Backspace goes on deleting. The break
            // covers every key, so typing B or pressing Escape in a box neither switches to the
            // background nor quits.
            if (auto* box = ui::EditBox::getEditing()) {
                // While a text box edits, the keys are its own.
                if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                    box->pressReturn();
                else if (event.key.keysym.sym == SDLK_BACKSPACE)
                    box->deleteBackward();
                else if (event.key.keysym.sym == SDLK_ESCAPE)
                    box->closeKeyboard();
                break;
            }
            // A held B would otherwise flip between background and foreground.
            if (event.key.repeat)
                break;
            if (event.key.keysym.sym == SDLK_ESCAPE)
                mShouldClose = true;
            else if (event.key.keysym.sym == SDLK_b)
                toggleBackground();
            break;
        case SDL_MOUSEBUTTONDOWN: {
            Vec2 point(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // A touch can begin only on the picture, in the foreground and with no other press
            // held.
            if (event.button.button != SDL_BUTTON_LEFT || mInBackground || mTouching || !isOnPicture(*this, point))
                break;
            mTouching = true;
            mLastTouch = windowToDesign(*this, point);
            EventDispatcher::queueTouch(Touch::Phase::BEGAN, MOUSE_TOUCH_ID, mLastTouch);
            break;
        }
        case SDL_MOUSEMOTION:
            if (mTouching) {
                Vec2 point(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                mLastTouch = windowToDesign(*this, point);
                EventDispatcher::queueTouch(Touch::Phase::MOVED, MOUSE_TOUCH_ID, mLastTouch);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // The release is accepted even off the picture, at the clamped point, so a touch that
            // began gets its end.
            if (event.button.button == SDL_BUTTON_LEFT && mTouching) {
                Vec2 point(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                mTouching = false;
                EventDispatcher::queueTouch(Touch::Phase::ENDED, MOUSE_TOUCH_ID, windowToDesign(*this, point));
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // The pointer's position is asked for separately; the wheel event is used here just
            // for its notches.
            SDL_GetMouseState(&x, &y);
            Vec2 point(static_cast<float>(x), static_cast<float>(y));
            if (mInBackground || mTouching || event.wheel.y == 0 || !isOnPicture(*this, point))
                break;
            queueWheelPinch(windowToDesign(*this, point), event.wheel.y);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace engine::render
