#include "DatabaseKey.h"

#include "engine/base/Log.h"
#include "engine/platform/Configuration.h"
#include "engine/platform/FileUtils.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Fixed on purpose: the key must come out the same at every start of an install.
constexpr char kSalt[] = "brightmoor.player-db.v1";
constexpr int kIterations = 100000;
constexpr int kKeyBytes = 32;
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool writePrivateFile(const std::string& path, const std::string& text)
{
    // Written beside the target and renamed, so a crash never leaves half a pass phrase.
    std::string temporary = path + ".tmp";
    ::unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    written = ::fsync(fd) == 0 && written;
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string DatabaseKey::drawPassPhrase()
{
    std::string phrase;
    // Rejection keeps the draw uniform: 252 is the largest multiple of 36 below 256.
    while (static_cast<int>(phrase.size()) < kPassPhraseLength) {
        unsigned char bytes[32];
        if (RAND_bytes(bytes, sizeof bytes) != 1)
            return "";
        for (unsigned char byte : bytes) {
            if (byte >= 252 || static_cast<int>(phrase.size()) == kPassPhraseLength)
                continue;
            phrase.push_back(kAlphabet[byte % 36]);
        }
    }
    return phrase;
}

std::string DatabaseKey::deriveHex(const std::string& passPhrase)
{
    unsigned char key[kKeyBytes];
    PKCS5_PBKDF2_HMAC(passPhrase.data(), static_cast<int>(passPhrase.size()),
                      reinterpret_cast<const unsigned char*>(kSalt), sizeof kSalt - 1,
                      kIterations, EVP_sha256(), kKeyBytes, key);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : key) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 15]);
    }
    return hex;
}

std::string DatabaseKey::loadOrCreatePassPhrase(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        std::string phrase = trimmed(text.str());
        if (!phrase.empty())
            return phrase;
        engine::log("passphrase file %s is empty; drawing a new one", path.c_str());
    }
    std::string phrase = drawPassPhrase();
    if (phrase.empty() || !writePrivateFile(path, phrase + "\n"))
        engine::log("could not keep the database pass phrase in %s", path.c_str());
    return phrase;
}

const std::string& DatabaseKey::keyText()
{
    // The source is remembered so a changed configuration or writable directory (tests)
    // derives again; otherwise the derivation runs once per process.
    static std::string cachedSource;
    static std::string cachedKey;

    auto& configuration = engine::Configuration::getInstance();
    std::string configured = configuration.getString("db_pass_phrase", "");
    std::string source = configured.empty()
        ? "file:" + engine::FileUtils::getInstance()->getWritablePath() + "passphrase"
        : "config:" + configured;
    if (source == cachedSource && !cachedKey.empty())
        return cachedKey;

    std::string phrase = configured.empty() ? loadOrCreatePassPhrase(source.substr(5)) : configured;
    cachedKey = "x'" + deriveHex(phrase) + "'";
    cachedSource = source;
    return cachedKey;
}
