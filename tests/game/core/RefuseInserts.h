#pragma once

#include "support/RefuseWrites.h"

#include <string>

// Makes every insert into `table` of the encrypted file at path fail, as a full disk would;
// refuse false lifts it again.
inline void refuseInsertsInto(const std::string& path, const std::string& table, bool refuse = true)
{
    testsupport::refuseWrites(path, table, "INSERT", refuse);
}
