#pragma once

#include "mpp/PLMppReader.h"

#include <memory>

/// What tells the MPP 9, 12 and 14 formats apart for their reader: the storage that holds the tables, the
/// root properties stream, the layout of calendars and records, and the field map of the version. Everything
/// else of the three formats is read alike.
struct PLMppVersion
{
    /// The storage of the tables: "/   19", "/   112" or "/   114" (three blanks after the slash).
    QByteArray storage;
    /// The properties stream at the root: "Props9", "Props12" or "Props14".
    QByteArray rootProps;
    PLMppCalendarLayout layout;
    /// A new field map of the version over the reader's custom-field table.
    std::unique_ptr<PLMppFieldMap> (*newFieldMap)(const PLMppCustomFieldTable* customFields);

    /// The entry of the table for a layout.
    static const PLMppVersion& ofLayout(PLMppCalendarLayout layout);
};

/// Reads the files of the MPP 9 (Project 2000-2003), MPP 12 (Project 2007) and MPP 14 (Project 2010 and
/// later) formats, driven by the version's entry of the table.
class PLMppVersionReader : public PLMppReader
{
public:
    PLMppVersionReader(PLProject& project, const PLMppStorage& file, PLMppCalendarLayout layout);

    void read() override;

    const PLMppVersion& version() const { return m_version; }

    void processPropertyData();
    void processCalendarData();
    void processResourceData();
    void processTaskData();
    void processConstraintData();
    void processAssignmentData();

private:
    const PLMppVersion& m_version;
};
