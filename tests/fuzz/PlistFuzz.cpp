// Property lists (the town's data, particle descriptions) into values, and every value read
// the ways the game reads them.
#include "FuzzSupport.h"

#include "engine/platform/FileUtils.h"

namespace {

void readAll(const engine::Value& value)
{
    value.asInt();
    value.asFloat();
    value.asBool();
    value.asString();
    for (const engine::Value& item : value.asValueVector())
        readAll(item);
    for (const auto& [key, item] : value.asValueMap())
        readAll(item);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    auto* files = engine::FileUtils::getInstance();
    const std::string text = fuzzsupport::text(data, size);
    readAll(engine::Value(files->getValueMapFromData(text.data(), text.size())));

    const std::string path = fuzzsupport::writableDir() + "fuzz.plist";
    fuzzsupport::writeFile(path, text);
    readAll(engine::Value(files->getValueVectorFromFile(path)));
    return 0;
}
