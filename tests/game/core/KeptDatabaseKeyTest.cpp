// The derived database key is kept beside the pass phrase: a start reads it instead of deriving
// it again, and a kept key of another pass phrase, or a damaged one, is derived and kept anew.
#include "CoreFixture.h"

#include "DatabaseKey.h"

#include "engine/base/Log.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The kept file as the game writes it: the check (an HMAC of the pass phrase under the key),
// then the key.
std::string keptFile(const std::string& keyHex, const std::string& phrase)
{
    std::string message = std::string("brightmoor.player-db.v1\n") + phrase;
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), keyHex.data(), static_cast<int>(keyHex.size()),
        reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &length);
    static const char digits[] = "0123456789abcdef";
    std::string check;
    for (unsigned int i = 0; i < length; ++i) {
        check.push_back(digits[mac[i] >> 4]);
        check.push_back(digits[mac[i] & 15]);
    }
    return check + "\n" + keyHex + "\n";
}

class KeptDatabaseKeyTest : public CoreFixture {
protected:
    void TearDown() override { engine::Configuration::getInstance().clear(); }
    std::string keptPath() const { return writable() + "passphrase.key"; }
    // A configured pass phrase makes the key settle again at the next use.
    void configure(const std::string& phrase)
    {
        engine::Configuration::getInstance().setString("db_pass_phrase", phrase);
    }
};

TEST_F(KeptDatabaseKeyTest, FirstStartKeepsTheDerivedKeyPrivately)
{
    std::string phrase = readFile(writable() + "passphrase");
    while (!phrase.empty() && phrase.back() == '\n')
        phrase.pop_back();
    ASSERT_EQ(phrase.size(), 12u);
    std::string hex = DatabaseKey::deriveHex(phrase);
    EXPECT_EQ(readFile(keptPath()), keptFile(hex, phrase));
    struct stat info { };
    ASSERT_EQ(::stat(keptPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(keptPath() + ".tmp"));
    EXPECT_EQ(DatabaseKey::keyText(), "x'" + hex + "'");
}

TEST_F(KeptDatabaseKeyTest, KeptKeyOfThePassPhraseIsTakenAsItIs)
{
    // A key no derivation gives: only reading the file can bring it.
    const std::string kept(64, 'a');
    ASSERT_TRUE(std::ofstream(keptPath(), std::ios::binary | std::ios::trunc) << keptFile(kept, "kept0kept0ke"));
    engine::LogCapture log;
    configure("kept0kept0ke");
    EXPECT_EQ(DatabaseKey::keyText(), "x'" + kept + "'");
    EXPECT_FALSE(log.contains("deriving it again"));
}

TEST_F(KeptDatabaseKeyTest, StaleOrDamagedKeptKeyIsDerivedAndKeptAgain)
{
    const std::string other(64, 'b');
    struct Case {
        const char* name;
        std::function<std::string(const std::string& phrase)> content;
    };
    const Case cases[] = {
        { "kept for another pass phrase", [&](const std::string&) { return keptFile(other, "another0pass"); } },
        // The key starts after the 64 digits of the check and its line end.
        { "key changed under its check",
            [&](const std::string& phrase) { return keptFile(other, phrase).replace(65, 1, "c"); } },
        { "cut short", [&](const std::string& phrase) { return keptFile(other, phrase).substr(0, 80); } },
        { "not hex", [&](const std::string& phrase) { return keptFile("zz" + other.substr(2), phrase); } },
        { "empty", [](const std::string&) { return std::string(); } },
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pass phrase each round, as after a change of the configuration.
        std::string phrase = "stale0stal" + std::to_string(10 + round++);
        ASSERT_TRUE(std::ofstream(keptPath(), std::ios::binary | std::ios::trunc) << c.content(phrase));
        engine::LogCapture log;
        configure(phrase);
        std::string hex = DatabaseKey::deriveHex(phrase);
        EXPECT_EQ(DatabaseKey::keyText(), "x'" + hex + "'");
        EXPECT_TRUE(log.contains("is not the pass phrase's; deriving it again"));
        EXPECT_EQ(readFile(keptPath()), keptFile(hex, phrase));
    }
}

TEST_F(KeptDatabaseKeyTest, ChangedPassPhraseIsDerivedAndKeptInPlaceOfTheOld)
{
    configure("first0phrase");
    std::string first = DatabaseKey::deriveHex("first0phrase");
    EXPECT_EQ(DatabaseKey::keyText(), "x'" + first + "'");
    EXPECT_EQ(readFile(keptPath()), keptFile(first, "first0phrase"));
    configure("second0phras");
    std::string second = DatabaseKey::deriveHex("second0phras");
    EXPECT_EQ(DatabaseKey::keyText(), "x'" + second + "'");
    EXPECT_EQ(readFile(keptPath()), keptFile(second, "second0phras"));
}

} // namespace
