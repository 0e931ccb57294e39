#include "WXSqlite.h"

#include "DatabaseKey.h"
#include "Wallet.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

using engine::FileUtils;

namespace {

WXSqlite* gInstance = nullptr;

std::string packagedScript(const char* name)
{
    // Only the app package: the search paths also reach the downloaded resource tree, which
    // must not be able to rewrite the player's database.
    std::string root = FileUtils::getInstance()->getPackageRoot();
    if (!root.empty() && root.back() != '/')
        root.push_back('/');
    return root + name;
}

// One keyed connection per file, kept between operations: opening, keying and reading the
// schema anew for every statement cost more than the statements. A connection is used only
// while the file under its path is still the one it opened (a file replaced or removed is
// opened again), and never holds a transaction between operations.
struct KeptConnection {
    sqlite3* db = nullptr;
    dev_t device = 0;
    ino_t inode = 0;
};
// Never destroyed: the connections stay reachable until the process ends.
std::map<std::string, KeptConnection>& gKept = *new std::map<std::string, KeptConnection>();
// Operations never interleave on a shared connection, whatever thread they come from.
std::recursive_mutex gMutex;

bool fileIdentity(const std::string& path, dev_t& device, ino_t& inode)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    device = info.st_dev;
    inode = info.st_ino;
    return true;
}

void closeKept()
{
    for (auto& [path, kept] : gKept)
        sqlite3_close(kept.db);
    gKept.clear();
}

// Closes a connection that is not kept; a kept one stays open for the next operation unless
// it still has files attached (`reusable` false) or a transaction left open.
void release(sqlite3* db, bool reusable = true)
{
    for (auto kept = gKept.begin(); kept != gKept.end(); ++kept) {
        if (kept->second.db != db)
            continue;
        if (reusable && sqlite3_get_autocommit(db))
            return;
        gKept.erase(kept);
        break;
    }
    sqlite3_close(db);
}

void removeDatabaseFile(const std::string& path)
{
    auto* files = FileUtils::getInstance();
    files->removeFile(path);
    if (files->isFileExist(path + "-journal"))
        files->removeFile(path + "-journal");
}

} // namespace

WXSqlite* WXSqlite::getInstance()
{
    if (!gInstance) {
        gInstance = new WXSqlite();
        gInstance->createDB();
    }
    return gInstance;
}

std::string WXSqlite::getDBPath()
{
    std::string path = FileUtils::getInstance()->getWritablePath() + "data.sqlite";
    engine::log("GET DB PATH: %s", path.c_str());
    return path;
}

std::string WXSqlite::getDBPath2()
{
    std::string path = FileUtils::getInstance()->getWritablePath() + "data2.sqlite";
    engine::log("GET DB PATH: %s", path.c_str());
    return path;
}

std::string WXSqlite::getDBPath3()
{
    std::string path = FileUtils::getInstance()->getWritablePath() + "data3.sqlite";
    engine::log("GET DB PATH: %s", path.c_str());
    return path;
}

std::string WXSqlite::getDBPath4()
{
    std::string path = FileUtils::getInstance()->getWritablePath() + "data4.sqlite";
    engine::log("GET DB PATH: %s", path.c_str());
    return path;
}

std::string WXSqlite::pathForTable(const std::string& table)
{
    if (table == "arena_daily" || table == "arena_daily_enemy")
        return getDBPath2();
    if (table == "character_evolution")
        return getDBPath3();
    if (table == "arena_pvp")
        return getDBPath4();
    return getDBPath();
}

sqlite3* WXSqlite::openKeyed(const std::string& path)
{
    dev_t device = 0;
    ino_t inode = 0;
    const bool exists = fileIdentity(path, device, inode);
    if (auto kept = gKept.find(path); kept != gKept.end()) {
        if (exists && kept->second.device == device && kept->second.inode == inode && !DatabaseKey::keyText().empty())
            return kept->second.db;
        sqlite3_close(kept->second.db);
        gKept.erase(kept);
    }
    sqlite3* db = openFresh(path);
    if (db && fileIdentity(path, device, inode))
        gKept[path] = { db, device, inode };
    return db;
}

sqlite3* WXSqlite::openFresh(const std::string& path)
{
    // Without a usable key no file is opened: an unkeyed open would make or change a plain one.
    const std::string& key = DatabaseKey::keyText();
    if (key.empty())
        return nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    return db;
}

bool WXSqlite::createFile(const std::string& path, const char* scriptName)
{
    if (FileUtils::getInstance()->isFileExist(path))
        return true;
    // Built under another name and renamed into place, so a file under the real name is always
    // complete: a start killed half-way leaves only the partial file, which the next one drops.
    const std::string partial = path + "-building";
    removeDatabaseFile(partial);
    sqlite3* db = openFresh(partial);
    if (!db) {
        engine::log("DATABASE OPEN ERROR");
        return false;
    }
    std::string scriptPath = packagedScript(scriptName);
    std::string script = FileUtils::getInstance()->getStringFromFile(scriptPath);
    engine::log("SQL PATH: %s", scriptPath.c_str());
    engine::log("CREATE SQL: %s", script.c_str());

    bool built = false;
    if (script.empty()) {
        // An empty batch would "succeed" and leave a file without tables behind.
        engine::log("ERROR CREATE SQL: %s", "script missing or empty");
    } else {
        // One transaction: one sync for the whole script instead of one per statement.
        char* error = nullptr;
        if (sqlite3_exec(db, ("BEGIN;\n" + script + "\nCOMMIT;").c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            engine::log("ERROR CREATE SQL: %s", error ? error : sqlite3_errmsg(db));
        } else {
            engine::log("CREATE TABLES AND INSERT DATA DONE");
            built = true;
        }
        sqlite3_free(error);
    }
    sqlite3_close(db);
    if (built && std::rename(partial.c_str(), path.c_str()) != 0) {
        engine::log("ERROR CREATE SQL: %s cannot be renamed", partial.c_str());
        built = false;
    }
    if (!built)
        removeDatabaseFile(partial);
    return true;
}

void WXSqlite::createDB()
{
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    // The writable directory or the key may have changed: every file is opened afresh.
    closeKept();
    // The files that keep the player's state across runs, with their scripts. The PVP file is
    // kept like the others: rebuilding it at every start lost the PVP record and let the last
    // period's reward be claimed again.
    const std::pair<std::string, const char*> kept[] = {
        { getDBPath(), "data/data.sql" },
        { getDBPath2(), "data/data2.sql" },
        { getDBPath3(), "data/data3.sql" },
        { getDBPath4(), "data/data4.sql" },
    };
    auto* files = FileUtils::getInstance();
    const bool existing = std::any_of(
        std::begin(kept), std::end(kept), [files](const auto& file) { return files->isFileExist(file.first); });
    // Files the key cannot open stay exactly as they are, for the player to recover.
    if (DatabaseKey::prepare(existing) != DatabaseKey::Status::Ready)
        return;
    for (const auto& [path, script] : kept) {
        if (files->isFileExist(path) && !opensWithKey(path)) {
            DatabaseKey::refuse(path);
            return;
        }
    }
    DatabaseKey::confirm();
    for (const auto& [path, script] : kept)
        if (!createFile(path, script))
            return;
}

bool WXSqlite::opensWithKey(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    sqlite3* db = openKeyed(path);
    if (!db)
        return false;
    const bool ok = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) == SQLITE_OK;
    release(db, ok);
    return ok;
}

std::vector<WXSqlite::Row> WXSqlite::selectData(const std::string& columns,
                                                const std::string& table,
                                                const std::string& where)
{
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    std::vector<Row> result;
    sqlite3* db = openKeyed(pathForTable(table));
    if (!db)
        return result;
    std::string sql = "SELECT " + columns + " FROM " + table + " WHERE " + where + ";";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr)
        != SQLITE_OK) {
        engine::log("ERROR PREPARED SELECT");
    } else {
        int count = sqlite3_column_count(statement);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            const char* name = sqlite3_column_name(statement, i);
            names.emplace_back(name ? name : "");
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            Row row;
            for (int i = 0; i < count; ++i)
                if (sqlite3_column_type(statement, i) == SQLITE_INTEGER)
                    row[names[i]] = Wallet::clamp(sqlite3_column_int64(statement, i), names[i].c_str());
            result.push_back(std::move(row));
        }
    }
    sqlite3_reset(statement);
    sqlite3_finalize(statement);
    release(db);
    return result;
}

int WXSqlite::selectMax(const std::string& column, const std::string& table)
{
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    int result = 0;
    sqlite3* db = openKeyed(pathForTable(table));
    if (!db)
        return result;
    std::string sql = "SELECT MAX(" + column + ") FROM " + table + ";";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr)
        != SQLITE_OK) {
        engine::log("ERROR PREPARED SELECT");
    } else {
        while (sqlite3_step(statement) == SQLITE_ROW)
            result = Wallet::clamp(sqlite3_column_int64(statement, 0), column.c_str());
    }
    sqlite3_reset(statement);
    sqlite3_finalize(statement);
    release(db);
    return result;
}

bool WXSqlite::execute(const std::string& table, const std::string& sql, const char* verb)
{
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    sqlite3* db = openKeyed(pathForTable(table));
    if (!db) {
        engine::log("DATABASE OPEN ERROR");
        return false;
    }
    char* error = nullptr;
    bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        engine::log("%s ERROR: %s", verb, error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    release(db);
    return ok;
}

bool WXSqlite::runInTransaction(const std::string& table, const std::vector<std::string>& statements)
{
    std::vector<Statement> checked;
    for (const std::string& sql : statements)
        checked.push_back({ sql, Statement::Check::Runs });
    return runInTransaction(table, checked);
}

bool WXSqlite::runInTransaction(const std::string& table, const std::vector<Statement>& statements,
                                std::vector<int>* newRowIds)
{
    return runAcrossFiles({ table }, statements, newRowIds);
}

bool WXSqlite::runAcrossFiles(const std::vector<std::string>& tables, const std::vector<Statement>& statements,
                              std::vector<int>* newRowIds)
{
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    if (tables.empty())
        return false;
    const std::string mainPath = pathForTable(tables.front());
    sqlite3* db = openKeyed(mainPath);
    if (!db) {
        engine::log("DATABASE OPEN ERROR");
        return false;
    }
    // Attached before the transaction begins: SQLite refuses to attach inside one.
    std::vector<std::string> attached { mainPath };
    bool ok = true;
    for (auto table = tables.begin() + 1; ok && table != tables.end(); ++table) {
        const std::string path = pathForTable(*table);
        if (std::find(attached.begin(), attached.end(), path) != attached.end())
            continue;
        ok = attach(db, path, "file" + std::to_string(attached.size()));
        attached.push_back(path);
    }
    std::vector<int> ids;
    long long rowId = 0;
    if (ok && sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        engine::log("TRANSACTION ERROR: %s", sqlite3_errmsg(db));
        ok = false;
    }
    for (auto statement = statements.begin(); ok && statement != statements.end(); ++statement) {
        ok = runChecked(db, *statement, rowId);
        if (ok && statement->check == Statement::Check::NewRow)
            ids.push_back(static_cast<int>(rowId));
    }
    if (ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        engine::log("TRANSACTION ERROR: %s", sqlite3_errmsg(db));
        ok = false;
    }
    // Closing would roll back as well; said here so nothing of it can land.
    if (!ok)
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    // A connection with other files attached is not kept: the next operation on it would see them.
    release(db, attached.size() == 1);
    if (ok && newRowIds)
        *newRowIds = std::move(ids);
    return ok;
}

bool WXSqlite::attach(sqlite3* db, const std::string& path, const std::string& name)
{
    // A missing file would be made anew, empty, by the attach.
    if (!FileUtils::getInstance()->isFileExist(path)) {
        engine::log("TRANSACTION ERROR: %s is missing", path.c_str());
        return false;
    }
    // The key is bound, never written into the statement's text.
    const std::string& key = DatabaseKey::keyText();
    sqlite3_stmt* prepared = nullptr;
    bool ok = sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS ?2 KEY ?3;", -1, &prepared, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(prepared, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(prepared, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(prepared, 3, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(prepared) == SQLITE_DONE;
    }
    sqlite3_finalize(prepared);
    if (!ok)
        engine::log("TRANSACTION ERROR: %s", sqlite3_errmsg(db));
    return ok;
}

bool WXSqlite::runChecked(sqlite3* db, const Statement& statement, long long& rowId)
{
    sqlite3_stmt* prepared = nullptr;
    const char* rest = nullptr;
    if (sqlite3_prepare_v2(db, statement.sql.c_str(), -1, &prepared, &rest) != SQLITE_OK || !prepared) {
        engine::log("TRANSACTION ERROR: %s", sqlite3_errmsg(db));
        sqlite3_finalize(prepared);
        return false;
    }
    // One statement each: a second one behind it would escape the checks.
    if (std::string(rest).find_first_not_of(" \t\n;") != std::string::npos) {
        engine::log("TRANSACTION ERROR: more than one statement in %s", statement.sql.c_str());
        sqlite3_finalize(prepared);
        return false;
    }
    if (int index = sqlite3_bind_parameter_index(prepared, ":row_id"); index > 0)
        sqlite3_bind_int64(prepared, index, rowId);
    int rc = sqlite3_step(prepared);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(prepared);
    sqlite3_finalize(prepared);
    using Check = Statement::Check;
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_extended_errcode(db);
        // The failed statement alone is undone; the transaction goes on.
        if (statement.check == Check::MayExist
            && (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE)) {
            engine::log("TRANSACTION SKIPPED: %s", sqlite3_errmsg(db));
            return true;
        }
        engine::log("TRANSACTION ERROR: %s", sqlite3_errmsg(db));
        return false;
    }
    if (statement.check == Check::ChangesRow && sqlite3_changes(db) == 0) {
        engine::log("TRANSACTION ERROR: no row changed by %s", statement.sql.c_str());
        return false;
    }
    if (statement.check == Check::NewRow)
        rowId = sqlite3_last_insert_rowid(db);
    return true;
}

bool WXSqlite::updateData(const std::string& table, const std::string& set,
                          const std::string& where)
{
    return execute(table, "UPDATE " + table + " SET " + set + " WHERE " + where + ";",
                   "UPDATE");
}

bool WXSqlite::insertData(const std::string& table, const std::string& columns,
                          const std::string& values)
{
    return execute(table, "INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ");",
                   "INSERT");
}

bool WXSqlite::deleteData(const std::string& table, const std::string& where)
{
    return execute(table, "DELETE FROM " + table + " WHERE " + where + ";", "DELETE");
}
