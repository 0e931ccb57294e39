#pragma once

#include <map>
#include <string>
#include <vector>

struct sqlite3;

// The only access to the player's saved state: four encrypted SQLite files in the writable
// directory. Every operation runs on the file that holds its table, over one keyed connection
// per file kept between operations; no transaction outlives its operation. Fragments are plain SQL text: callers build them from fixed text and
// integers only.
class WXSqlite {
public:
    // Column name to integer value; columns that are NULL or text in that row are left out.
    using Row = std::map<std::string, int>;

    static WXSqlite* getInstance();

    std::vector<Row> selectData(const std::string& columns, const std::string& table,
                                const std::string& where);
    int selectMax(const std::string& column, const std::string& table);
    bool updateData(const std::string& table, const std::string& set, const std::string& where);
    bool insertData(const std::string& table, const std::string& columns,
                    const std::string& values);
    bool deleteData(const std::string& table, const std::string& where);
    // Runs the statements on the file of `table` in one transaction: all of them land or none.
    bool runInTransaction(const std::string& table, const std::vector<std::string>& statements);

    // One statement of a transaction and what its outcome must be.
    struct Statement {
        enum class Check {
            Runs,       // it must run
            NewRow,     // it must run; its row id is bound to ":row_id" in the statements after it
            MayExist,   // a clash on a unique key skips it (an entry that may be there already)
            ChangesRow, // it must run and change at least one row (a guarded charge)
        };
        std::string sql;
        Check check = Check::Runs;
    };
    // Runs the statements on the file of `table` in one transaction: when one fails its check
    // nothing of them lands. The row ids of the NewRow statements go to newRowIds, in order.
    bool runInTransaction(const std::string& table, const std::vector<Statement>& statements,
                          std::vector<int>* newRowIds = nullptr);
    // The same over the files of several tables: the first table's file is opened and the
    // others' are attached under the same key, so the commit lands in every file or in none.
    // Statements name the tables unqualified (no table lives in two files).
    bool runAcrossFiles(const std::vector<std::string>& tables, const std::vector<Statement>& statements,
                        std::vector<int>* newRowIds = nullptr);

    std::string getDBPath();
    std::string getDBPath2();
    std::string getDBPath3();
    std::string getDBPath4();

    // Builds the missing files; existing ones are kept. Run by the first getInstance;
    // tests run it again after pointing the writable directory elsewhere.
    void createDB();

private:
    WXSqlite() = default;
    ~WXSqlite() = default;

    std::string pathForTable(const std::string& table);
    // The kept connection of the file at path, opened and keyed when there is none or the file
    // was replaced; null when the open fails.
    sqlite3* openKeyed(const std::string& path);
    // A new connection, opened and keyed; null (handle already closed) when the open fails.
    sqlite3* openFresh(const std::string& path);
    // False when the open failed, which ends the creation step.
    bool createFile(const std::string& path, const char* script);
    bool opensWithKey(const std::string& path);
    bool execute(const std::string& table, const std::string& sql, const char* verb);
    // One statement inside an open transaction; false when it fails its check.
    bool runChecked(sqlite3* db, const Statement& statement, long long& rowId);
    // Attaches the file at path to db as schema name, under the same key.
    bool attach(sqlite3* db, const std::string& path, const std::string& name);
};
