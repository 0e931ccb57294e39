#include "DatabaseKey.h"

#include "engine/base/Log.h"
#include "engine/platform/Configuration.h"
#include "engine/platform/FileUtils.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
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

std::string hexOf(const unsigned char* bytes, std::size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < count; ++i) {
        hex.push_back(digits[bytes[i] >> 4]);
        hex.push_back(digits[bytes[i] & 15]);
    }
    return hex;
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
        reinterpret_cast<const unsigned char*>(kSalt), sizeof kSalt - 1, kIterations, EVP_sha256(), kKeyBytes, key);
    return hexOf(key, sizeof key);
}

namespace {

// What prepare() settled, for the source it was settled for.
std::string gSource;
std::string gKey;
DatabaseKey::Status gStatus = DatabaseKey::Status::Ready;
// The last derivation: the same pass phrase is not derived twice.
std::string gDerivedFrom;
std::string gDerived;
// A derived key not written yet, while it has still to open the databases there.
std::string gPendingPath;
std::string gPendingText;

// The derived key kept beside the pass phrase, so that a start does not pay for the rounds
// again: "<check>\n<key>\n", the check an HMAC of the pass phrase under the key, which tells the
// key of this pass phrase from a stale or damaged one.
constexpr char kKeptKeyName[] = "passphrase.key";
constexpr std::size_t kHexDigits = 2 * kKeyBytes;

std::string checkOf(const std::string& keyHex, const std::string& phrase)
{
    std::string message = std::string(kSalt) + '\n' + phrase;
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), keyHex.data(), static_cast<int>(keyHex.size()),
            reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &length))
        return "";
    return hexOf(mac, length);
}

bool isKeyHex(const std::string& text)
{
    return text.size() == kHexDigits && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The kept key when it belongs to `phrase`, else "".
std::string keptKey(const std::string& path, const std::string& phrase)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "";
    // Two lines of hex and no more.
    std::string text(2 * kHexDigits + 4, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::istringstream lines(text);
    std::string check;
    std::string key;
    std::getline(lines, check);
    std::getline(lines, key);
    if (isKeyHex(key) && !check.empty() && check == checkOf(key, phrase))
        return key;
    engine::log("the kept database key %s is not the pass phrase's; deriving it again", path.c_str());
    return "";
}

std::string keyFor(const std::string& phrase, bool untilConfirmed)
{
    if (phrase == gDerivedFrom && !gDerived.empty())
        return gDerived;
    std::string path = engine::FileUtils::getInstance()->getWritablePath() + kKeptKeyName;
    std::string hex = keptKey(path, phrase);
    if (hex.empty()) {
        hex = DatabaseKey::deriveHex(phrase);
        std::string check = checkOf(hex, phrase);
        // Without it the next start derives again; the key itself is right. The key of a pass
        // phrase that may be the wrong one does not replace the kept key before it opens them.
        gPendingPath.clear();
        gPendingText.clear();
        if (!check.empty() && untilConfirmed) {
            gPendingPath = path;
            gPendingText = check + "\n" + hex + "\n";
        } else if (check.empty() || !writePrivateFile(path, check + "\n" + hex + "\n")) {
            engine::log("could not keep the derived database key in %s", path.c_str());
        }
    }
    gDerived = "x'" + hex + "'";
    gDerivedFrom = phrase;
    return gDerived;
}

std::string readPassPhrase(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "";
    std::stringstream text;
    text << in.rdbuf();
    return trimmed(text.str());
}

} // namespace

std::string DatabaseKey::source()
{
    std::string configured = engine::Configuration::getInstance().getString("db_pass_phrase", "");
    return configured.empty() ? "file:" + engine::FileUtils::getInstance()->getWritablePath() + "passphrase"
                              : "config:" + configured;
}

DatabaseKey::Status DatabaseKey::prepare(bool databasesExist)
{
    gSource = source();
    gKey.clear();
    gStatus = Status::Ready;
    if (gSource.rfind("config:", 0) == 0) {
        gKey = keyFor(gSource.substr(7), databasesExist);
        return gStatus;
    }
    const std::string path = gSource.substr(5);
    std::string phrase = readPassPhrase(path);
    if (phrase.empty() && databasesExist) {
        engine::log("the database pass phrase %s is missing or empty: the player databases cannot be opened and are "
                    "left as they are; put the passphrase file back to recover them",
            path.c_str());
        gStatus = Status::Missing;
        return gStatus;
    }
    if (phrase.empty()) {
        phrase = drawPassPhrase();
        if (phrase.empty() || !writePrivateFile(path, phrase + "\n")) {
            engine::log("could not keep the database pass phrase in %s", path.c_str());
            gStatus = Status::Unwritable;
            return gStatus;
        }
    }
    gKey = keyFor(phrase, databasesExist);
    return gStatus;
}

void DatabaseKey::confirm()
{
    if (gPendingText.empty())
        return;
    if (!writePrivateFile(gPendingPath, gPendingText))
        engine::log("could not keep the derived database key in %s", gPendingPath.c_str());
    gPendingPath.clear();
    gPendingText.clear();
}

void DatabaseKey::refuse(const std::string& database)
{
    engine::log(
        "the database pass phrase does not open %s: the player databases are left as they are", database.c_str());
    gKey.clear();
    gPendingPath.clear();
    gPendingText.clear();
    gStatus = Status::Refused;
}

DatabaseKey::Status DatabaseKey::getStatus()
{
    return gStatus;
}

const std::string& DatabaseKey::keyText()
{
    // Settled again only when the configuration or the writable directory changed (tests).
    if (source() != gSource)
        prepare(false);
    return gKey;
}
