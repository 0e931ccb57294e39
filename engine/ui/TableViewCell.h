#pragma once

#include "engine/scene/Node.h"

namespace engine::ui {

// One row of a TableView. The table sets its index when it shows the row; a cell back in the
// table's reuse queue has the index -1.
class TableViewCell : public Node {
public:
    static TableViewCell* create();

    long getIdx() const { return mIdx; }
    void setIdx(long idx) { mIdx = idx; }
    void reset() { mIdx = -1; }

    std::string getDescription() const override { return "TableViewCell"; }

protected:
    TableViewCell() = default;

private:
    long mIdx = -1;
};

} // namespace engine::ui
