// A layout file of the town (our JSON node tree with its timeline): the tree built, and the
// timeline played on it for a few steps of very different lengths, once and in a loop.
#include "FuzzSupport.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using engine::ui::LayoutReader;
    const std::string path = fuzzsupport::writableDir() + "resource/town/res/csb/Fuzz.csb";
    fuzzsupport::writeFile(path, fuzzsupport::text(data, size));
    engine::Node* root = LayoutReader::createNode(path);
    engine::Node* target = root ? root : engine::Node::create();
    for (bool loop : {false, true}) {
        engine::ui::ActionTimeline* timeline = LayoutReader::createTimeline(path);
        if (!timeline)
            break;
        timeline->startWithTarget(target);
        timeline->gotoFrameAndPlay(1, loop);
        for (float delta : {1.f / 60, 0.5f, 1.f / 60, 30.f, 1e30f, 1.f / 60}) {
            timeline->step(delta);
            timeline->getCurrentFrame();
        }
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
