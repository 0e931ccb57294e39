// A downloaded CSV table: the split at line feeds and commas, the table read from the file,
// and the number conversions every cell may meet.
#include "FuzzSupport.h"

#include "Common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text = fuzzsupport::text(data, size);
    Common* common = Common::getInstance();

    // Delimiters the game never uses, taken from the input itself.
    if (size >= 2)
        common->split(text.substr(2), text.substr(0, 1 + data[0] % 2));

    fuzzsupport::writeFile(fuzzsupport::writableDir() + "resource/csv/fuzz.csv", text);
    // Every input is a new table under the same name: the kept one must not answer.
    common->dropTables();
    const Common::Table table = common->getCSV("fuzz");
    for (int row = 0; row < static_cast<int>(table.size()); ++row) {
        for (int column = 0; column <= static_cast<int>(table[row].size()); ++column) {
            const std::string cell = Common::cell(table, row, column);
            common->stoi(cell);
            common->stof(cell);
            common->plusStringToVector(cell);
            common->replaceLinefeed(cell);
        }
    }
    return 0;
}
