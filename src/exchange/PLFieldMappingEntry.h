#pragma once

#include "grid/columns/PLColumnDescription.h"

#include <QString>

/// One field of a delimited text as the import sheet shows it: the name shown for it and the model column
/// that receives it (none: the field is skipped). The column belongs to the project's catalogue.
struct PLFieldMappingEntry
{
    QString fieldName;
    PLColumnDescriptionPtr mappedField;
    /// The stored value's identifier when the header named it and the column shown stands for it (a duration
    /// in minutes for the duration text column): the import reads the value as written.
    QString storedIdentifier;
};
