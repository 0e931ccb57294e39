#pragma once

#include <string>

// The key of the player databases. The pass phrase comes from the configuration
// ("db_pass_phrase") or, when none is configured, from <writable>/passphrase, drawn once per
// install and never again while databases exist: a lost or wrong pass phrase leaves them
// untouched for the player to recover. The raw key is derived once per pass phrase and kept
// beside it in <writable>/passphrase.key (as private, written whole), so neither opening a file
// nor a later start pays for the derivation. Neither the pass phrase nor the key is ever logged.
class DatabaseKey {
public:
    enum class Status {
        Ready,
        // Databases exist but the pass phrase file is gone: nothing may open or replace them.
        Missing,
        // A new pass phrase could not be kept: a key used for one run only would lose the save.
        Unwritable,
        // The pass phrase does not open the databases there.
        Refused,
    };

    // The key as SQLCipher takes a raw key: x'<64 hex digits>'; "" when there is none to use.
    static const std::string& keyText();

    // Settles the key for the current configuration and writable directory. A pass phrase is
    // drawn only when no database exists yet (`databasesExist` false).
    static Status prepare(bool databasesExist);
    // After the key failed to open an existing database: no key for the rest of this run.
    static void refuse(const std::string& database);
    // After the key opened every existing database: a newly derived key is kept from now on.
    static void confirm();
    static Status getStatus();

    // PBKDF2-HMAC-SHA256 of the pass phrase, as 64 lowercase hex digits.
    static std::string deriveHex(const std::string& passPhrase);

    // 12 characters of [a-z0-9] from the system's secure random source ("" when it fails).
    static std::string drawPassPhrase();

    static constexpr int kPassPhraseLength = 12;

private:
    static std::string source();
};
