/*
 * Reads typed values from a data row through one shared lookup, so that each getter treats an
 * absent key alike, by converting a null value.
 */
#include "Town/Common/Row.h"

#include "engine/base/Log.h"

namespace kesh {

const engine::Value& Row::find(const engine::ValueMap& row, const std::string& key)
{
    auto it = row.find(key);
    if (it == row.end()) {
        engine::log("town data: a row without \"%s\"", key.c_str());
        // The result is a reference, so a miss needs an object that outlives the call. A hit
        // points into row and lasts no longer than its entry.
        return engine::Value::Null;
    }
    return it->second;
}

int Row::getInt(const engine::ValueMap& row, const std::string& key)
{
    return find(row, key).asInt();
}
float Row::getFloat(const engine::ValueMap& row, const std::string& key)
{
    return find(row, key).asFloat();
}
double Row::getDouble(const engine::ValueMap& row, const std::string& key)
{
    return find(row, key).asDouble();
}
bool Row::getBool(const engine::ValueMap& row, const std::string& key)
{
    return find(row, key).asBool();
}
std::string Row::getString(const engine::ValueMap& row, const std::string& key)
{
    return find(row, key).asString();
}

} // namespace kesh
