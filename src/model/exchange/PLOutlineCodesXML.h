#pragma once

#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLOutlineCodeTable.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

class PLProject;
class PLXMLElementHandler;
class PLXMLElementWriter;

// The OutlineCodes block of Microsoft Project XML: each outline code field with its code mask and its
// lookup table. The entries' OutlineCode elements name lookup entries by ValueID.

/// Reads an OutlineCodes element into the tables of the project's task and resource outline code columns.
std::unique_ptr<PLXMLElementHandler> mspdiOutlineCodesHandler(PLProject& project);
/// While it lives, every outline code field's lookup table has an entry for each value the project's tasks and
/// resources hold, so that an export has an entry to name for every value; the tables are as they were again
/// once it ends, so that writing a file leaves the document unchanged.
class PLCompletedOutlineCodeTables
{
public:
    explicit PLCompletedOutlineCodeTables(PLProject& project);
    ~PLCompletedOutlineCodeTables();
    PLCompletedOutlineCodeTables(const PLCompletedOutlineCodeTables&) = delete;
    PLCompletedOutlineCodeTables& operator=(const PLCompletedOutlineCodeTables&) = delete;

private:
    QList<std::pair<PLColumnDescriptionPtr, PLOutlineCodeTable>> m_tablesBefore;
};
/// The OutlineCodes block of the fields that have a lookup table or a code mask; nothing when none has.
void writeMSPDIOutlineCodes(const PLProject& project, PLXMLElementWriter& writer);
