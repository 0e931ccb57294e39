/*
 * Loads the csv tables from the writable directory and gives access to their cells as text or
 * numbers. getCSV compares the file's stamp with that of the kept table and parses again only when
 * they differ. It returns copies, so callers hold nothing that the cache's mutex has to guard. The
 * cell functions turn a missing cell into empty text, which the number parsers read as 0, and the
 * text and rate lookups build on them with ids that start at 1.
 */
#include "Common.h"

#include "CoreTableColumns.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipBlanks(const std::string& text)
{
    std::size_t i = 0;
    // The cast is needed because isspace is undefined for negative char values, which UTF-8 bytes
    // can be.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

// What identifies one version of a file: a rewrite changes its change time at least, a
// replacement its inode.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    static bool read(const std::string& path, FileStamp& stamp)
    {
        struct stat info;
        if (::stat(path.c_str(), &info) != 0)
            return false;
        stamp = { info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim };
        return true;
    }
    // Compared field by field, since timespec has no equality operator of its own.
    bool operator==(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
            && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

struct KeptTable {
    FileStamp stamp;
    Common::Table rows;
};

// Tables by name, parsed from the files under `root`. An update drops them all; a file changed
// behind the game's back is read again. A missing or empty file is not kept.
struct TableCache {
    // Guards both root and tables; hold it for any access to them.
    std::mutex mutex;
    std::string root;
    std::unordered_map<std::string, KeptTable> tables;
};

TableCache& tableCache()
{
    static TableCache cache;
    return cache;
}

} // namespace

// Reads blanks, a sign and the leading digits and ignores what follows: " -12px" gives -12, while
// "" and "abc" give 0. Unlike std::stoi it does not throw.
int Common::stoi(std::string text)
{
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    bool any = false;
    // Digits past the limit are still consumed but no longer added, so value stays at 21474836489
    // or less, well inside a long long.
    for (; i < text.size() && isDigit(text[i]); ++i) {
        any = true;
        // Saturate instead of overflowing: the limits are what a stream read gives.
        if (value <= static_cast<long long>(INT_MAX) + 1)
            value = value * 10 + (text[i] - '0');
    }
    if (!any)
        return 0;
    // A magnitude of 2147483648 is still a valid negative int, one more than the positive side
    // allows.
    if (negative)
        return value > static_cast<long long>(INT_MAX) + 1 ? INT_MIN : static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

float Common::stof(std::string text)
{
    // The longest prefix of the form [sign]digits[.digits][e[sign]digits].
    std::size_t start = skipBlanks(text);
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers and a lone "." gives
    // 0.
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return 0.f;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is taken only when a digit follows, so "2e" and "2e+" both read as 2.
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        if (e < text.size() && isDigit(text[e])) {
            while (e < text.size() && isDigit(text[e]))
                ++e;
            i = e;
        }
    }
    // Only the scanned prefix reaches strtof, which would otherwise also accept "inf", "nan" and
    // hexadecimal forms.
    float value = std::strtof(text.substr(start, i - start).c_str(), nullptr);
    // Too large for a float: the nearest limit, as a stream read gives, never an infinity.
    if (std::isinf(value))
        return value > 0 ? FLT_MAX : -FLT_MAX;
    return value;
}

// Empty fields are kept except at the end: "a,,b," gives "a", "" and "b".
std::vector<std::string> Common::split(std::string text, std::string delimiter)
{
    std::vector<std::string> fields;
    // An empty delimiter would be found at every position without advancing, so the text is
    // returned whole.
    if (delimiter.empty()) {
        if (!text.empty())
            fields.push_back(text);
        return fields;
    }
    std::string current;
    std::size_t pos = 0;
    for (;;) {
        std::size_t found = text.find(delimiter, pos);
        if (found == std::string::npos)
            break;
        // Testing found > pos keeps the look back inside the current piece. The text a\,b,c gives
        // the fields "a,b" and "c".
        if (found > pos && text[found - 1] == '\\') {
            // Escaped: the backslash goes, the delimiter stays in the field.
            current.append(text, pos, found - 1 - pos);
            current += delimiter;
        } else {
            current.append(text, pos, found - pos);
            fields.push_back(current);
            current.clear();
        }
        pos = found + delimiter.size();
    }
    current.append(text, pos, std::string::npos);
    if (!current.empty())
        fields.push_back(current);
    return fields;
}

Common::Table Common::getCSV(std::string name)
{
    Table rows;
    // Table names are fixed in code, with ids or keys filled in; a key from a downloaded table
    // must not lead out of the csv folder.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
        engine::log("csv: refusing table name %s", name.c_str());
        return rows;
    }
    const std::string root = engine::FileUtils::getInstance()->getWritablePath();
    TableCache& cache = tableCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    // The same name means another file under another root, so nothing kept from the old one may be
    // served.
    if (cache.root != root) {
        cache.tables.clear();
        cache.root = root;
    }

    const std::string path = root + "resource/" + "csv" + "/" + name + ".csv";
    FileStamp stamp;
    // The stamp is taken before the text is read. If the file changes in between, the new text is
    // kept under the old stamp, and the next call sees the difference and reads again.
    if (!FileStamp::read(path, stamp)) {
        cache.tables.erase(name);
        return rows;
    }
    if (auto found = cache.tables.find(name); found != cache.tables.end() && found->second.stamp == stamp)
        return found->second.rows;
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) {
        cache.tables.erase(name);
        return rows;
    }
    // A blank line between others becomes a row without fields rather than vanishing, so the rows
    // after it keep their positions.
    std::vector<std::string> lines = split(text, "\n");
    // The first two lines are headers.
    for (std::size_t i = 2; i < lines.size(); ++i)
        rows.push_back(split(lines[i], ","));
    cache.tables[std::move(name)] = KeptTable { stamp, rows };
    return rows;
}

// Tables handed out earlier are copies and stay usable.
void Common::dropTables()
{
    TableCache& cache = tableCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.tables.clear();
}

// Row and column count from 0, with the header lines already gone, so a table numbered by id has
// id 1 in row 0.
std::string Common::cell(const Table& rows, int row, int column)
{
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        engine::log("csv: no row %d (table has %zu)", row, rows.size());
        return "";
    }
    const auto& fields = rows[row];
    if (column < 0 || column >= static_cast<int>(fields.size())) {
        engine::log("csv: row %d has no column %d", row, column);
        return "";
    }
    return fields[column];
}

int Common::cellInt(const Table& rows, int row, int column)
{
    return stoi(cell(rows, row, column));
}

float Common::cellFloat(const Table& rows, int row, int column)
{
    return stof(cell(rows, row, column));
}

// Table texts use '$' to mark a line break.
std::string Common::replaceLinefeed(std::string text)
{
    for (char& c : text)
        if (c == '$')
            c = '\n';
    return text;
}

std::string Common::getText(int id)
{
    return replaceLinefeed(cell(getCSV("text"), id - 1, TextTable::Text));
}

std::string Common::formatText(int id, const std::vector<TextFormat::Arg>& args)
{
    return TextFormat::format(getText(id), args);
}

float Common::getRate(int id)
{
    return cellFloat(getCSV("rate"), id - 1, RateTable::Value);
}

// Knows no escapes, unlike split, but also drops an empty last part: "1+2++3+" gives "1", "2", ""
// and "3".
std::vector<std::string> Common::plusStringToVector(std::string text)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    for (std::size_t found; (found = text.find('+', pos)) != std::string::npos; pos = found + 1)
        parts.push_back(text.substr(pos, found - pos));
    if (pos < text.size())
        parts.push_back(text.substr(pos));
    return parts;
}
