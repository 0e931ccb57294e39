/*
 * Creates the shared settings object on first use and clamps negative sizes to zero.
 */
#include "sskit/SS5Manager.h"

#include <algorithm>

namespace ss {

SS5Manager* SS5Manager::getInstance()
{
    static SS5Manager instance;
    return &instance;
}

void SS5Manager::createEffectBuffer(int count)
{
    mEffectBufferSize = std::max(0, count);
}

} // namespace ss
