/*
 * Shared groundwork for list rows: setup() loads the layout named by getCsbName(), and the other
 * methods fill it. setup() has to come first, since mLayout is null until then and showRecord()
 * answers false without it. Labels missing from the layout are skipped.
 */
#include "Town/MainTableViewCell.h"

#include "Town/Common/CSUtils.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/ui/LayoutReader.h"

void MainTableViewCell::setup()
{
    std::string name = getCsbName();
    mLayout = engine::ui::LayoutReader::createNode(name);
    if (!mLayout) {
        engine::log("load cell csb error: %s", name.c_str());
        return;
    }
    addChild(mLayout);
    mActionButton = CSUtils::getButton(mLayout, "ActionButton");
}

void MainTableViewCell::updateInfo(const engine::ValueMap&) { }

std::string MainTableViewCell::getCsbName() const
{
    return "";
}

float MainTableViewCell::titleFontSize(const std::string& name)
{
    // size() counts bytes, and a Japanese character usually takes three in UTF-8: eleven of them
    // make 33 bytes and get size 25, while ten make 30 and get 29.
    if (name.size() > 30)
        return 25;
    if (name.size() > 25)
        return 29;
    if (name.size() > 20)
        return 32;
    return 36;
}

void MainTableViewCell::setText(engine::Node* node, const std::string& name, const std::string& text)
{
    if (auto* label = CSUtils::getLabel(node, name))
        label->setString(text);
}

void MainTableViewCell::showTitle(const std::string& text)
{
    auto* title = CSUtils::getLabel(mLayout, "TitleLabel");
    if (!title)
        return;
    title->setTTFFont("font/LOGOG_UG.TTF", titleFontSize(text));
    title->enableOutline(engine::Color4B(0, 0, 0, 255), 3);
    title->setString(text);
}

bool MainTableViewCell::showRecord(const engine::ValueMap& record)
{
    if (!mLayout)
        return false;
    // Set both ways, so a row hidden for an empty record comes back with the next filled one.
    mLayout->setVisible(!record.empty());
    return !record.empty();
}

void MainTableViewCell::replaceTitleAndDetail(float detailLineHeight)
{
    CSUtils::replaceLabel(mLayout, "TitleLabel", true);
    if (auto* detail = CSUtils::replaceLabel(mLayout, "DetailLabel", false))
        detail->setLineHeight(detailLineHeight);
}
