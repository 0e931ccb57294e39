/*
 * Reads four server addresses twice, first with an empty configuration, then after loading JSON
 * text that names all four. ServerConfig has to follow the current content of the shared
 * configuration, not keep its first answer.
 */
#include "ServerConfig.h"

#include "engine/platform/Configuration.h"

#include <gtest/gtest.h>

TEST(ServerConfigTest, ConfiguredAddressesOrLocalDefaults)
{
    auto& configuration = engine::Configuration::getInstance();
    configuration.clear();
    EXPECT_EQ(ServerConfig::resourceServer(), "http://127.0.0.1:8080/");
    EXPECT_EQ(ServerConfig::termsServer(), "http://127.0.0.1:8080");
    EXPECT_EQ(ServerConfig::adServer(), "http://127.0.0.1:8080");
    EXPECT_EQ(ServerConfig::rankingServer(), "http://127.0.0.1:8080");

    ASSERT_TRUE(configuration.loadText(R"({"resource_server": "http://res.test:81/",
        "terms_server": "http://terms.test", "ad_server": "http://ad.test:82",
        "ranking_server": "http://rank.test:83"})"));
    EXPECT_EQ(ServerConfig::resourceServer(), "http://res.test:81/");
    EXPECT_EQ(ServerConfig::termsServer(), "http://terms.test");
    EXPECT_EQ(ServerConfig::adServer(), "http://ad.test:82");
    EXPECT_EQ(ServerConfig::rankingServer(), "http://rank.test:83");
    // The configuration is a singleton, so the test addresses would otherwise stay for later
    // tests.
    configuration.clear();
}
