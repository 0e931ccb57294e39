// The scene dump: one indented line per node with class, name, tag, z, position,
// visibility and the node's own detail.
#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/SceneDump.h"

#include <gtest/gtest.h>

using engine::testing::SceneDump;

namespace {

TEST(SceneDump, WritesOneIndentedLinePerNodeInDrawOrder)
{
    auto* scene = engine::Scene::create();
    // Keeps the scene alive independently of the autorelease pool until the matching release
    // below.
    scene->retain();
    auto* layer = engine::Layer::create();
    layer->setPosition(0, 0);
    scene->addChild(layer, 0, "root");
    auto* hidden = engine::Node::create();
    hidden->setPosition(12.5f, -3);
    hidden->setVisible(false);
    // This overload takes a tag instead of a name, hence the empty name and `tag=0` in the dump.
    layer->addChild(hidden, 3, 0);
    auto* label = engine::Label::create();
    label->setString("一行目\n二行目");
    label->setPosition(320, 568);
    // Added last but with z -2, so it must be listed before the hidden node at z 3.
    layer->addChild(label, -2, "caption");

    // The camera's line is taken from `SceneDump::line` itself, so its details are left open. The
    // line break in the label's text is expected escaped, which keeps each node on one line.
    const std::string expected = "Scene name=\"\" tag=-1 z=0 pos=(0,0) visible\n"
                                 "  " + SceneDump::line(scene->getChildren().front()) + "\n"
                                 "  Layer name=\"root\" tag=-1 z=0 pos=(0,0) visible\n"
                                 "    Label name=\"caption\" tag=-1 z=-2 pos=(320,568) visible 一行目\\n二行目\n"
                                 "    Node name=\"\" tag=0 z=3 pos=(12.5,-3) hidden\n";
    EXPECT_EQ(SceneDump::dump(scene), expected);
    EXPECT_EQ(SceneDump::line(scene->getChildren().front()).rfind("Camera name=", 0), 0u);
    // A null root gives an empty dump rather than a crash.
    EXPECT_EQ(SceneDump::dump(nullptr), "");
    scene->release();
    engine::AutoreleasePool::getInstance().clear(); // no frame drains it here
}

} // namespace
