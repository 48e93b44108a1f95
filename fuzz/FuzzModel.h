#pragma once

#include "foundation/PLCalendar.h"
#include "foundation/PLDateTime.h"
#include "model/entries/PLModelTypes.h"
#include "model/timephased/PLTimephasedDataParent.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class PLTimephasedData;
class TestTimephasedOwner;

/// The calendar services of the project being read: UIDs handed out in turn, the calendar list.
class FuzzCalendarProject : public PLCalendarProjectServices
{
public:
    int64_t newCalendarUID() override { return m_nextUID++; }
    int64_t indexOfCalendar(const PLCalendar* calendar) const override;

    QList<std::shared_ptr<PLCalendar>> calendars;

private:
    int64_t m_nextUID = 1;
};

/// What scheduling asks of a calendar it has just read: finishes, starts and working minutes around a
/// working day of today's projects and around the calendar's own first and last dated days.
void exerciseCalendar(PLCalendar& calendar);

/// The values of the entry that owns a distribution, as the file being read gives them.
struct FuzzOwnerValues
{
    PLTimephasedOwnerKind kind = PLTimephasedOwnerKind::Assignment;
    PLResourceType resourceType = PLResourceType::Work;
    PLDateTime start = PLNoDate;
    PLDuration duration = 0;
    double work = 0;
    double overtimeWork = 0;
    double cost = 0;
    bool elapsed = false;
};

/// An owner with those values, its finish from its calendar, and a flat distribution.
std::shared_ptr<TestTimephasedOwner> makeFuzzOwner(const FuzzOwnerValues& values);

/// Writes the distribution back as TimephasedData elements (its own work, or its baseline work for a
/// baseline) and checks that the written elements read as XML again.
void writeBackTimephased(PLTimephasedData& data, PLTimephasedOwnerKind kind);

/// Whether text parses as a well-formed document.
bool isWellFormedXML(const QString& text);

/// A native file around an uncompressed project archive, assembled as saving does (empty properties,
/// compression, digest): lets a fuzzer's mutations of the archive get past the digest and the compression.
QByteArray nativeFileWithArchive(const QByteArray& archive);

/// The uncompressed project archive of a native file; null when the file has none.
QByteArray archiveOfNativeFile(const QByteArray& file);

/// Opens a native file as a project and, when it opens, saves it and checks that the saved file opens with
/// the same tasks; a file that does not open must be refused as corrupt.
void openNativeFile(const QByteArray& file);
