/*
 * Fills one row of the ingredient grid from [id, count] pairs and reports a tap by the
 * ingredient's id. setup loads the layout and has to run before updateInfos, which packs the
 * usable pairs to the left, notes their ids in mShown and lets showInfo draw each column. A button
 * carries its column as its tag, and buttonAction turns that back into the id for the callback.
 */
#include "Town/FourColumnTableViewCell.h"

#include "Town/Common/CSUtils.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"

#include <cstdio>

namespace {

// Columns count from 0 here but from 1 in the layout: column 0 is "Node1", column 3 is "Node4".
std::string nodeName(int column)
{
    return "Node" + std::to_string(column + 1);
}

} // namespace

void FourColumnTableViewCell::setup()
{
    mLayout = engine::ui::LayoutReader::createNode("csb/MaterialCell.csb");
    // Without a layout the cell stays empty: showInfo then logs and returns for each column.
    if (!mLayout) {
        engine::log("load cell csb error: csb/MaterialCell.csb");
        return;
    }
    mLayout->setPosition(38, 0);
    addChild(mLayout);
    for (int column = 0; column < kColumns; ++column) {
        if (auto* node = mLayout->getChildByName(nodeName(column))) {
            CSUtils::replaceLabel(node, "NameLabel", true);
            CSUtils::replaceLabel(node, "NumberLabel", true);
        }
    }
}

void FourColumnTableViewCell::updateInfos(const engine::ValueVector& candidates)
{
    mEntries = candidates;
    auto* data = kesh::GameData::getInstance();
    int column = 0;
    for (const auto& entry : mEntries) {
        if (column >= kColumns)
            break;
        // A skipped pair does not use up a column: if the first of three pairs is malformed, the
        // second goes to column 0 and the third to column 1.
        if (entry.getType() != engine::Value::Type::VECTOR || entry.asValueVector().size() != 2)
            continue;
        std::string id = entry.asValueVector()[0].asString();
        if (id.empty() || (id[0] != 'i' && id[0] != 'm'))
            continue;
        auto record = data->getThingInfo(id);
        if (record.empty())
            continue;
        mShown[column] = id;
        showInfo(column, entry.asValueVector()[1].asInt(), record);
        ++column;
    }
    // The cell may have shown another row before, so the columns left over are hidden and their
    // ids cleared, which makes buttonAction ignore them.
    for (; column < kColumns; ++column) {
        mShown[column].clear();
        showInfo(column, 0, engine::ValueMap {});
    }
}

void FourColumnTableViewCell::showInfo(int column, int count, const engine::ValueMap& record)
{
    auto* node = mLayout ? mLayout->getChildByName(nodeName(column)) : nullptr;
    if (!node) {
        engine::log("Can not get node%d", column + 1);
        return;
    }
    node->setVisible(!record.empty());
    if (record.empty())
        return;
    if (auto* name = CSUtils::getLabel(node, "NameLabel"))
        name->setString(kesh::Row::getString(record, "name"));
    if (auto* button = CSUtils::getButton(node, "MaterialButton")) {
        button->setTag(column);
        std::string picture = kesh::GameData::picturePath(
            kesh::Row::getString(record, "id"), kesh::Row::getString(record, "image_name"));
        button->loadTextures(picture, picture, picture);
        button->addTouchEventListener([this](engine::Ref* sender, TownButtons::Phase phase) { buttonAction(sender, phase); });
    }
    if (auto* number = CSUtils::getLabel(node, "NumberLabel")) {
        // Room enough: nine bytes of UTF-8 text, at most eleven for a 32-bit int and the
        // terminator make 21.
        char text[32];
        std::snprintf(text, sizeof text, "所持数%d", count);
        number->setString(text);
    }
}

// The column's own id: skipped entries would shift an index into the entries.
void FourColumnTableViewCell::buttonAction(engine::Ref* sender, TownButtons::Phase phase)
{
    if (phase != TownButtons::Phase::ENDED)
        return;
    int column = static_cast<engine::Node*>(sender)->getTag();
    if (column < 0 || column >= kColumns || mShown[column].empty() || !mCallback)
        return;
    // The callback may drop this cell or set another callback. The reference keeps the cell, and
    // with it the id passed from mShown, until the call returns, and the copy keeps the function
    // that is running.
    engine::RefPtr<FourColumnTableViewCell> keep(this);
    auto callback = mCallback;
    callback(mShown[column]);
}
