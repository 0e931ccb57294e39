/*
 * Runs a stencil node alongside the clipping node without making it a child, so its reference
 * count and its enter and exit calls are handled by hand here.
 */
#include "engine/scene/ClippingNode.h"

namespace engine {

ClippingNode* ClippingNode::create()
{
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    auto* node = new ClippingNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode()
{
    if (mStencil)
        mStencil->release();
}

void ClippingNode::setStencil(Node* stencil)
{
    if (stencil == mStencil)
        return;
    // The new stencil is retained before the old one is released, in case the old one holds the
    // last reference to it.
    if (stencil)
        stencil->retain();
    if (mStencil) {
        if (mStencil->isRunning())
            mStencil->onExit();
        mStencil->release();
    }
    mStencil = stencil;
    // A stencil set on a running node catches up on the calls it missed.
    if (mStencil && mRunning && !mStencil->isRunning()) {
        mStencil->onEnter();
        if (mTransitionFinished)
            mStencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (mStencil && !mStencil->isRunning())
        mStencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    // A stencil that is not running is not told.
    if (mStencil && mStencil->isRunning())
        mStencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart()
{
    if (mStencil)
        mStencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit()
{
    // The stencil leaves before the node itself, the reverse of entering.
    if (mStencil && mStencil->isRunning())
        mStencil->onExit();
    Node::onExit();
}

} // namespace engine
