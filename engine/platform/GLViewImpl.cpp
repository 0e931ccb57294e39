/*
 * Creates a view and applies the rectangle's size when both sides are positive; its origin is not
 * used.
 */
#include "engine/platform/GLViewImpl.h"

namespace engine {

GLView* GLViewImpl::createWithRect(const std::string& name, const Rect& rect)
{
    GLView* view = GLView::create(name);
    if (view && rect.size.width > 0 && rect.size.height > 0)
        view->setFrameSize(rect.size.width, rect.size.height);
    return view;
}

} // namespace engine
