/*
 * Turns the drop table into numeric rows and draws a panel kind from them. The number of erased
 * panels selects a weight column through chainClass, and draw walks the rows with a running sum
 * over that column.
 */
#include "battle/board/PanelDrop.h"

#include "engine/base/Log.h"

int PanelDrop::chainClass(int count)
{
    if (count <= 6)
        return 1;
    if (count <= 10)
        return 2;
    if (count <= 15)
        return 3;
    if (count <= 20)
        return 4;
    return 5;
}

std::vector<PanelDrop::Row> PanelDrop::readRows(const Table& table, int (*toInt)(const std::string&))
{
    std::vector<Row> rows;
    rows.reserve(table.size());
    for (const auto& fields : table) {
        Row row;
        row.kind = fields.empty() ? 0 : toInt(fields[0]);
        // Field 1 is passed over. Fields absent from a short row weigh 0, so such a row cannot be
        // drawn for those classes.
        for (std::size_t c = 0; c < row.weights.size(); ++c)
            row.weights[c] = c + 2 < fields.size() ? toInt(fields[c + 2]) : 0;
        rows.push_back(row);
    }
    return rows;
}

int PanelDrop::draw(const std::vector<Row>& rows, int count, uint32_t (*random)())
{
    const std::size_t column = static_cast<std::size_t>(chainClass(count) - 1);
    long long total = 0;
    for (const Row& row : rows)
        total += row.weights[column];
    if (total <= 0) {
        engine::log("puzzle_drop: class %d weighs %lld, drawing kind 1", chainClass(count), total);
        return 1;
    }
    // r lies in 1 to total. With weights 30 and 70, a remainder of 29 gives r = 30 and the first
    // row, 30 gives 31 and the second.
    const long long r = static_cast<long long>(random() % static_cast<uint64_t>(total)) + 1;
    long long sum = 0;
    for (const Row& row : rows) {
        if (row.weights[column] < 1)
            continue;
        sum += row.weights[column];
        if (sum >= r)
            return row.kind;
    }
    return 1;
}
