#pragma once

#include <string>

// The key of the player databases. The pass phrase comes from the configuration
// ("db_pass_phrase") or, when none is configured, from <writable>/passphrase, drawn once per
// install. The raw key is derived from it once per process, so opening a file stays cheap.
// Neither the pass phrase nor the key is ever logged.
class DatabaseKey {
public:
    // The key as SQLCipher takes a raw key: x'<64 hex digits>'.
    static const std::string& keyText();

    // PBKDF2-HMAC-SHA256 of the pass phrase, as 64 lowercase hex digits.
    static std::string deriveHex(const std::string& passPhrase);

    // 12 characters of [a-z0-9] from the system's secure random source ("" when it fails).
    static std::string drawPassPhrase();

    static constexpr int kPassPhraseLength = 12;

private:
    static std::string loadOrCreatePassPhrase(const std::string& path);
};
