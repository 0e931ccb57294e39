#pragma once

#include "engine/base/Value.h"

#include <string>

namespace kesh {

// Reading one key of a town data row as the data files mean it. A row that lacks the key is
// a data error: it reads as 0, false or "" and says so in the log.
class Row {
public:
    Row() = delete;

    static int getInt(const engine::ValueMap& row, const std::string& key);
    static float getFloat(const engine::ValueMap& row, const std::string& key);
    static double getDouble(const engine::ValueMap& row, const std::string& key);
    static bool getBool(const engine::ValueMap& row, const std::string& key);
    static std::string getString(const engine::ValueMap& row, const std::string& key);

private:
    static const engine::Value& find(const engine::ValueMap& row, const std::string& key);
};

} // namespace kesh
