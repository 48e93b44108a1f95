#pragma once

#include "grid/columns/PLOutlineCodeTable.h"

inline PLOutlineCodeMaskLevel outlineCodeLevel(PLOutlineCodeLevelType type, const char* separator, int64_t length = 0)
{
    return { type, length, QString::fromUtf8(separator) };
}

/// Departments: "HQ" and "Plant" on the first level, "HQ-Sales" and "HQ-IT" under "HQ", "HQ-Sales/North"
/// under that, each level with a separator of its own.
inline PLOutlineCodeTable departmentsTable()
{
    PLOutlineCodeTable table;
    table.setLevels({ outlineCodeLevel(PLOutlineCodeLevelType::UppercaseLetters, "-"),
        outlineCodeLevel(PLOutlineCodeLevelType::Characters, "/"),
        outlineCodeLevel(PLOutlineCodeLevelType::Characters, ".") });
    table.setValues({ { 1, 0, QStringLiteral("HQ"), QStringLiteral("Head office") },
        { 2, 1, QStringLiteral("Sales"), QString() }, { 3, 2, QStringLiteral("North"), QString() },
        { 4, 1, QStringLiteral("IT"), QString() }, { 5, 0, QStringLiteral("Plant"), QString() } });
    return table;
}
