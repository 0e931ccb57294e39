// ui::Button: its pictures, its phases, and when it does not react.
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
using ui::Button;
using ui::Widget;
using Phase = Touch::Phase;

namespace {

// --- a plain RGBA PNG with stored (uncompressed) deflate blocks ---

uint32_t crc32(const std::vector<uint8_t>& bytes)
{
    uint32_t crc = 0xffffffffu;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

void putBig(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    putBig(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBig(out, crc32(typed));
}

void writePng(const std::string& path, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (uint32_t x = 0; x < width; ++x)
            raw.insert(raw.end(), {200, 100, 50, 255});
    }
    std::vector<uint8_t> zlib{0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const auto length = static_cast<uint16_t>(std::min<std::size_t>(65535, raw.size() - at));
        zlib.push_back(at + length >= raw.size() ? 1 : 0);
        zlib.insert(zlib.end(), {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                 static_cast<uint8_t>(~length), static_cast<uint8_t>(~length >> 8)});
        zlib.insert(zlib.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + length));
    }
    putBig(zlib, (b << 16) | a);

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    putBig(header, width);
    putBig(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
}

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/button-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
        writePng(mDir + "/normal.png", 120, 40);
        writePng(mDir + "/pressed.png", 120, 40);
        writePng(mDir + "/off.png", 120, 40);

        mScene = Scene::create();
        mScene->retain();
        mParent = Node::create();
        mScene->addChild(mParent);
        mButton = Button::create(mDir + "/normal.png", mDir + "/pressed.png", mDir + "/off.png");
        mButton->setPosition(320, 500); // box (260, 480) .. (380, 520)
        mParent->addChild(mButton);
        mButton->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) {
            EXPECT_EQ(sender, mButton);
            mPhases.push_back(type);
        });
    }
    void TearDown() override
    {
        mScene->release();
        AutoreleasePool::getInstance().clear();
        std::filesystem::remove_all(mDir);
    }
    void touch(Phase phase, float x, float y)
    {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 1, Vec2(x, y), mScene);
    }

    std::string mDir;
    Scene* mScene = nullptr;
    Node* mParent = nullptr;
    Button* mButton = nullptr;
    std::vector<Widget::TouchEventType> mPhases;
};

using T = Widget::TouchEventType;

TEST_F(ButtonTest, TakesTheNormalPicturesSizeAndShowsOnePictureAtATime)
{
    EXPECT_EQ(mButton->getContentSize(), Size(120, 40));
    EXPECT_EQ(mButton->getDescription(), "Button");
    EXPECT_EQ(mButton->getShownPicture(), Button::Picture::NORMAL);
    EXPECT_TRUE(mButton->getRendererNormal()->isVisible());
    EXPECT_FALSE(mButton->getRendererClicked()->isVisible());

    touch(Phase::BEGAN, 300, 500);
    EXPECT_EQ(mButton->getShownPicture(), Button::Picture::PRESSED);
    EXPECT_TRUE(mButton->getRendererClicked()->isVisible());
    EXPECT_FALSE(mButton->getRendererNormal()->isVisible());
    touch(Phase::ENDED, 300, 500);

    mButton->setBright(false);
    EXPECT_EQ(mButton->getShownPicture(), Button::Picture::DISABLED);
    EXPECT_TRUE(mButton->isEnabled()) << "bright and enabled are separate switches";
    mButton->setBright(true);
    mButton->setEnabled(false);
    EXPECT_EQ(mButton->getShownPicture(), Button::Picture::DISABLED);
    EXPECT_TRUE(mButton->isBright());
}

TEST_F(ButtonTest, ReleasedInsideEndsAndReleasedOutsideCancels)
{
    touch(Phase::BEGAN, 261, 481);
    touch(Phase::MOVED, 600, 900);
    EXPECT_FALSE(mButton->isHighlighted()) << "dragged off";
    touch(Phase::MOVED, 379, 519);
    EXPECT_TRUE(mButton->isHighlighted());
    touch(Phase::ENDED, 379, 519);
    EXPECT_EQ(mPhases, (std::vector<T>{T::BEGAN, T::MOVED, T::MOVED, T::ENDED}));

    mPhases.clear();
    touch(Phase::BEGAN, 320, 500);
    touch(Phase::ENDED, 100, 100);
    EXPECT_EQ(mPhases, (std::vector<T>{T::BEGAN, T::CANCELED}));

    mPhases.clear();
    touch(Phase::BEGAN, 381, 500); // just outside the box
    EXPECT_TRUE(mPhases.empty());
}

TEST_F(ButtonTest, HitTestFollowsScaleAndTheParentsPlace)
{
    mParent->setPosition(100, 0);
    mButton->setScale(0.5f); // box (390, 490) .. (450, 510)
    touch(Phase::BEGAN, 300, 500);
    EXPECT_TRUE(mPhases.empty());
    touch(Phase::BEGAN, 445, 505);
    EXPECT_EQ(mPhases, (std::vector<T>{T::BEGAN}));
}

TEST_F(ButtonTest, SwallowsItsTouchFromWhatLiesBelow)
{
    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return ++below, true; };
    Node* backdrop = Node::create();
    mParent->addChild(backdrop, -1);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, backdrop);
    touch(Phase::BEGAN, 320, 500);
    touch(Phase::ENDED, 320, 500);
    EXPECT_EQ(below, 0);
    touch(Phase::BEGAN, 10, 10); // off the button: the backdrop has it
    EXPECT_EQ(below, 1);
}

struct Silenced {
    const char* name;
    void (*apply)(Node* parent, Button* button);
};

class SilencedButton : public ButtonTest, public ::testing::WithParamInterface<Silenced> {};

TEST_P(SilencedButton, DoesNotReactAndLetsTheTouchThrough)
{
    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return ++below, true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    GetParam().apply(mParent, mButton);
    touch(Phase::BEGAN, 320, 500);
    touch(Phase::ENDED, 320, 500);
    EXPECT_TRUE(mPhases.empty());
    EXPECT_EQ(below, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SilencedButton,
    ::testing::Values(Silenced{"Hidden", [](Node*, Button* b) { b->setVisible(false); }},
                      Silenced{"AncestorHidden", [](Node* p, Button*) { p->setVisible(false); }},
                      Silenced{"Disabled", [](Node*, Button* b) { b->setEnabled(false); }},
                      Silenced{"TouchDisabled", [](Node*, Button* b) { b->setTouchEnabled(false); }},
                      Silenced{"RemovedFromScene", [](Node*, Button* b) { b->removeFromParent(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, HandlerMayRemoveTheButtonOnEnded)
{
    WeakRef<Button> weak(mButton);
    mButton->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        mPhases.push_back(type);
        if (type == T::ENDED)
            mButton->removeFromParent();
    });
    AutoreleasePool::getInstance().clear();
    touch(Phase::BEGAN, 320, 500);
    touch(Phase::ENDED, 320, 500);
    EXPECT_EQ(mPhases, (std::vector<T>{T::BEGAN, T::ENDED}));
    EXPECT_FALSE(weak);
    touch(Phase::BEGAN, 320, 500);
    EXPECT_EQ(mPhases.size(), 2u);
}

TEST_F(ButtonTest, TitleIsALabelChildWithItsSettings)
{
    EXPECT_EQ(mButton->getTitleText(), "");
    mButton->setTitleText("OK");
    mButton->setTitleFontSize(24);
    mButton->setTitleColor(Color3B::YELLOW);
    EXPECT_EQ(mButton->getTitleText(), "OK");
    ASSERT_NE(mButton->getTitleLabel(), nullptr);
    EXPECT_EQ(mButton->getTitleLabel()->getParent(), mButton);
    EXPECT_EQ(mButton->getTitleLabel()->getFontSize(), 24);
    EXPECT_EQ(mButton->getTitleLabel()->getPosition(), Vec2(60, 20));
}

} // namespace
