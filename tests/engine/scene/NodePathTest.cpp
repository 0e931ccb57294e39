// Path lookup below a root: names, tags (0 included), class names with an index.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/NodePath.h"

#include <gtest/gtest.h>

using engine::NodePath;

namespace {

class Marker : public engine::Node {
public:
    static Marker* create()
    {
        auto* marker = new Marker();
        marker->init();
        marker->autorelease();
        return marker;
    }
};

// Scene
//   Camera
//   Layer "root"
//     Marker "first"   (tag 0)
//     Node  "shared"   (tag 5)
//     Marker "second"  (tag 5)  z 2
//       Node "leaf"
//     Marker "early"            z -1  (sorted before the others)
//   Layer "other"
class NodePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mScene = engine::Scene::create();
        mScene->retain();
        mRoot = engine::Layer::create();
        mScene->addChild(mRoot, 0, "root");
        mFirst = Marker::create();
        mFirst->setName("first");
        mRoot->addChild(mFirst, 0, 0);
        mShared = engine::Node::create();
        mShared->setName("shared");
        mRoot->addChild(mShared, 0, 5);
        mSecond = Marker::create();
        mSecond->setName("second");
        mRoot->addChild(mSecond, 2, 5);
        mLeaf = engine::Node::create();
        mSecond->addChild(mLeaf, 0, "leaf");
        mEarly = Marker::create();
        mRoot->addChild(mEarly, -1, "early");
        mOther = engine::Layer::create();
        mScene->addChild(mOther, 0, "other");
    }
    void TearDown() override
    {
        mScene->release();
        // No frame runs here to drain the pool of the create() calls.
        engine::AutoreleasePool::getInstance().clear();
    }

    engine::Scene* mScene = nullptr;
    engine::Node* mRoot = nullptr;
    engine::Node* mFirst = nullptr;
    engine::Node* mShared = nullptr;
    engine::Node* mSecond = nullptr;
    engine::Node* mLeaf = nullptr;
    engine::Node* mEarly = nullptr;
    engine::Node* mOther = nullptr;
};

TEST_F(NodePathTest, FindsEachKindOfStep)
{
    const struct {
        const char* path;
        engine::Node* expected;
    } cases[] = {
        {"", mScene},
        {"root", mRoot},
        {"root/first", mFirst},
        {"root/#0", mFirst},
        {"root/#5", mShared},       // first match in child order
        {"root/Marker[0]", mEarly}, // z -1 sorts first
        {"root/Marker[1]", mFirst},
        {"root/Marker[2]", mSecond},
        {"root/Marker[2]/leaf", mLeaf},
        {"Layer[1]", mOther},
        {"Camera[0]", mScene->getChildren().front()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(NodePath::find(mScene, c.path), c.expected);
    }
}

TEST_F(NodePathTest, MissesAndMalformedPathsAnswerNullWithAReason)
{
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"nothing", "no child named \"nothing\""},
        {"root/#7", "no child with tag 7"},
        {"root/Marker[3]", "only 3 children of class Marker"},
        {"root/Layer[0]", "only 0 children of class Layer"},
        {"root/#", "bad tag"},
        {"root/#x1", "bad tag"},
        {"root/Marker[-1]", "bad index"},
        {"root/Marker[a]", "bad index"},
        {"root//first", "empty step"},
        {"root/", "empty step"},
        {"root/leaf", "no child named \"leaf\""}, // only direct children count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(NodePath::find(mScene, c.path, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(NodePath::find(nullptr, "root"), nullptr);
}

// Names where they find the node, class and index where they do not (no name, or a name an
// earlier sibling also bears); every path found leads back to its node.
TEST_F(NodePathTest, PathOfNamesEachStepSoThatFindLeadsBack)
{
    auto* twin = engine::Node::create();
    mRoot->addChild(twin, 3, "shared");
    auto* unnamed = Marker::create();
    mOther->addChild(unnamed);
    const struct {
        engine::Node* node;
        const char* path;
    } cases[] = {
        { mRoot, "root" },
        { mLeaf, "root/second/leaf" },
        { twin, "root/Node[1]" },
        { unnamed, "other/Marker[0]" },
        { mScene, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(NodePath::pathOf(mScene, c.node), c.path);
        EXPECT_EQ(NodePath::find(mScene, c.path), c.node);
    }
    auto* loose = engine::Node::create();
    EXPECT_EQ(NodePath::pathOf(mScene, loose), "") << "outside the tree";
    EXPECT_EQ(NodePath::pathOf(mRoot, mLeaf), "second/leaf");
}

TEST_F(NodePathTest, FindAllWalksEveryDepthInDrawOrder)
{
    EXPECT_EQ(NodePath::findAll(mScene, "Marker"), (std::vector<engine::Node*>{mEarly, mFirst, mSecond}));
    EXPECT_EQ(NodePath::findAll(mScene, "Layer"), (std::vector<engine::Node*>{mRoot, mOther}));
    EXPECT_TRUE(NodePath::findAll(mScene, "Scene").empty()); // the root is not its own descendant
    EXPECT_TRUE(NodePath::findAll(mScene, "Sprite").empty());
}

} // namespace
