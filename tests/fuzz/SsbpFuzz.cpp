// An animation description (".ssbp") as the kit registers it, and each of its animations
// played for a few frames of very different lengths.
#include "FuzzSupport.h"

#include "sskit/Player.h"
#include "sskit/ResourceManager.h"

#include "engine/base/Ref.h"
#include "engine/platform/JsonReader.h"

#include <vector>

namespace {

// The names the file gives its animations (the kit keeps them to itself).
std::vector<std::string> animationNames(const std::string& text)
{
    std::vector<std::string> names;
    rapidjson::Document document;
    if (engine::JsonReader::parse(document, text.data(), text.size()).IsError() || !document.IsObject())
        return names;
    auto animations = document.FindMember("animations");
    if (animations == document.MemberEnd() || !animations->value.IsObject())
        return names;
    for (const auto& member : animations->value.GetObject())
        if (names.size() < 4)
            names.emplace_back(member.name.GetString(), member.name.GetStringLength());
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text = fuzzsupport::text(data, size);
    fuzzsupport::writeFile(fuzzsupport::writableDir() + "resource/ss/fuzz/fuzz.ssbp", text);
    auto* manager = ss::ResourceManager::getInstance();
    const std::string key = manager->addData("ss/fuzz/fuzz.ssbp");
    for (const std::string& name : animationNames(text)) {
        manager->findAnimation(key, name);
        ss::Player* player = ss::Player::create();
        player->setData(key);
        // Twice, then endlessly.
        for (int loop : {2, 0}) {
            player->play(name, loop, 1);
            for (float delta : {1.f / 60, 0.5f, 1.f / 60, 1000.f, 1e30f}) {
                player->update(delta);
                player->getFrameNo();
            }
        }
    }
    manager->removeData(key);
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
