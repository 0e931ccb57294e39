#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

namespace engine::ui {

class EditBox;

// Told of the edits of one box. The box does not own its delegate.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxReturn(EditBox* box) = 0;
};

// A text field on a background picture. A tap (touch ended inside) starts editing: the box
// becomes the one that takes typed text (the window's keyboard, or a test through the harness)
// until the return key or closeKeyboard ends it. One box edits at a time.
class EditBox : public Widget {
public:
    enum class InputMode { ANY, SINGLE_LINE };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO };

    static EditBox* create(const Size& size, const std::string& normalPicture);
    bool initWithSizeAndBackground(const Size& size, const std::string& normalPicture);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return mText; }
    void setFontName(const std::string& fontFile);
    void setFontSize(int size);
    void setFontColor(const Color3B& color);
    void setPlaceHolder(const std::string& text) { mPlaceHolder = text; refreshLabel(); }
    void setInputMode(InputMode mode) { mInputMode = mode; }
    InputMode getInputMode() const { return mInputMode; }
    void setReturnType(KeyboardReturnType type) { mReturnType = type; }
    KeyboardReturnType getReturnType() const { return mReturnType; }
    void setDelegate(EditBoxDelegate* delegate) { mDelegate = delegate; }
    EditBoxDelegate* getDelegate() const { return mDelegate; }
    Label* getTextLabel() const { return mLabel; }

    // Starts editing (delegate: began); ends another box's editing first.
    void openKeyboard();
    // Ends editing without the return key (delegate: ended).
    void closeKeyboard();
    bool isEditing() const;
    // Typed text while editing; in single-line mode a line break is the return key.
    void insertText(const std::string& text);
    // Removes the last character (a whole UTF-8 sequence) while editing.
    void deleteBackward();
    // The return key: delegate ended, then return; editing stops.
    void pressReturn();

    // The box being edited, or null.
    static EditBox* getEditing();

    void onExit() override;
    void onTouchEnded(Touch* touch, Event* event) override;
    std::string getDescription() const override { return "EditBox"; }
    std::string getDumpDetail() const override { return mText; }

protected:
    EditBox() = default;

private:
    void refreshLabel();
    void setTextAndTell(const std::string& text);

    Sprite* mBackground = nullptr; // child
    Label* mLabel = nullptr;       // child
    std::string mText;
    std::string mPlaceHolder;
    std::string mFontName;
    int mFontSize = 20;
    InputMode mInputMode = InputMode::ANY;
    KeyboardReturnType mReturnType = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* mDelegate = nullptr;
};

} // namespace engine::ui
