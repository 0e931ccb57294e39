#pragma once

#include "engine/base/Value.h"
#include "engine/ui/TableViewCell.h"

#include <string>

namespace engine::ui {
class Button;
}

// A row of a town list: a layout loaded by setup(), with the optional button "ActionButton".
class MainTableViewCell : public engine::ui::TableViewCell {
public:
    virtual void setup();
    virtual void updateInfo(const engine::ValueMap& record);
    virtual std::string getCsbName() const;
    engine::ui::Button* getActionButtion() const { return mActionButton; }
    engine::Node* getLayout() const { return mLayout; }

    // The title size for a name of so many bytes: long names shrink to fit the row.
    static float titleFontSize(const std::string& name);
    // Sets the text of the label called name in node, when there is one.
    static void setText(engine::Node* node, const std::string& name, const std::string& text);

protected:
    MainTableViewCell() = default;
    // Shows the layout for a record and hides it for the empty rows; false when there is
    // nothing more to fill.
    bool showRecord(const engine::ValueMap& record);
    // The title and the description of a row as outlined labels.
    void replaceTitleAndDetail(float detailLineHeight);
    // Puts a title in the town's font at the size for its length, outlined in black.
    void showTitle(const std::string& text);

    engine::Node* mLayout = nullptr; // child; null when the layout did not load
    engine::ui::Button* mActionButton = nullptr; // inside mLayout
};
