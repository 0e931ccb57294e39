// The swap screen's comparison frame: one half panel per character, the member on the left
// and the candidate tapped last on the right.
#include "character/SwapLayer.h"

#include "character/CharaHalfPanel.h"

void SwapLayer::setFrameSwapLayer(bool left, int userCharaId)
{
    CharaHalfPanel::add(getChildByName("frameSwap"), left, userCharaId, left ? "" : "frameSwapLayerRight", this);
}
