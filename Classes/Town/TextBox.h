#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
class Touch;
} // namespace engine

// The cat's speech box: pages split at "/", lines at "$", typed piece by piece (pieces split
// at "_") every 0.01 s, with a bobbing arrow once a page is complete. A tap completes the page
// being typed, or turns to the next one; after the last page the box is finished.
class TextBox : public engine::Layer {
public:
    static TextBox* create();
    ~TextBox() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    virtual engine::Sprite* getBg() const { return mBg; }
    virtual bool getFinished() const { return mFinished; }

    void setup();
    void showText(const std::string& text);
    bool nextPage();
    void showPage(const std::string& page);
    void showSingleChar(float elapsed);
    void showEnter();

    engine::Label* getLabel() const { return mLabel; }
    engine::Sprite* getArrow() const { return mArrow; }
    // Cuts text at every separator and drops the empty pieces.
    static std::vector<std::string> split(const std::string& text, char separator);

private:
    TextBox() = default;

    engine::Sprite* mBg = nullptr; // children
    bool mFinished = false;
    engine::Vec2 mArrowPosition;
    engine::Label* mLabel = nullptr;
    engine::Sprite* mArrow = nullptr;
    std::vector<std::string> mPages;
    std::optional<std::vector<std::string>> mPieces; // none until the first page is shown
    int mPageIndex = 0;
    int mPieceIndex = 0;
    engine::EventListenerTouchOneByOne* mTouchListener = nullptr; // retained
};
