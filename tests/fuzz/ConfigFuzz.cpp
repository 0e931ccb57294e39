// The program's configuration file and the values read from it.
#include "FuzzSupport.h"

#include "ServerConfig.h"

#include "engine/platform/Configuration.h"
#include "host/HostRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    auto& config = engine::Configuration::getInstance();
    const std::string path = fuzzsupport::writableDir() + "config.json";
    fuzzsupport::writeFile(path, fuzzsupport::text(data, size));
    config.loadFile(path);
    for (const char* key : {"host_class", "host_classpath", "store_outcome", "db_pass_phrase"}) {
        config.getString(key);
        config.getInt(key, -1);
    }
    ServerConfig::resourceServer();
    ServerConfig::termsServer();
    ServerConfig::adServer();
    ServerConfig::rankingServer();
    host::HostRuntime::storeOutcomeFromConfiguration();
    return 0;
}
