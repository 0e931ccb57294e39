/*
 * Looks up each server's base address in the configuration under its own key at every call, and
 * falls back to a local address; callers append paths directly, so the closing "/" matters.
 */
#include "ServerConfig.h"

#include "engine/platform/Configuration.h"

namespace {

std::string configured(const char* key, const char* fallback)
{
    return engine::Configuration::getInstance().getString(key, fallback);
}

} // namespace

std::string ServerConfig::resourceServer()
{
    return configured("resource_server", "http://127.0.0.1:8080/");
}

std::string ServerConfig::termsServer()
{
    return configured("terms_server", "http://127.0.0.1:8080");
}

std::string ServerConfig::adServer()
{
    return configured("ad_server", "http://127.0.0.1:8080");
}

std::string ServerConfig::rankingServer()
{
    return configured("ranking_server", "http://127.0.0.1:8080");
}
