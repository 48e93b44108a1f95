#pragma once

#include <QString>

#include <memory>

class PLProject;
class PLXMLElementHandler;
class PLXMLElementWriter;

// The OutlineCodes block of Microsoft Project XML: each outline code field with its code mask and its
// lookup table. The entries' OutlineCode elements name lookup entries by ValueID.

/// Reads an OutlineCodes element into the tables of the project's task and resource outline code columns.
std::unique_ptr<PLXMLElementHandler> mspdiOutlineCodesHandler(PLProject& project);
/// Gives every outline code field's lookup table an entry for each value the project's tasks and resources
/// hold, so that every value has an entry to name.
void completeOutlineCodeTables(PLProject& project);
/// The OutlineCodes block of the fields that have a lookup table or a code mask; nothing when none has.
void writeMSPDIOutlineCodes(const PLProject& project, PLXMLElementWriter& writer);
