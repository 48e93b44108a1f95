/*
 * Drives calendars, timephased distributions and native project files with values from a fuzzer's
 * input, and stops the process through PL_FUZZ_CHECK when a promised result does not hold.
 * Calendars are only queried, without a check of the answers; distributions are written back as
 * XML and parsed, and native files are saved and opened again. nativeFileWithArchive() and
 * archiveOfNativeFile() build and take apart the same header from shared constants, so a change of
 * the layout has to reach both.
 */
#include "FuzzModel.h"

#include "FuzzSupport.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDataExtensions.h"
#include "foundation/PLDateData.h"
#include "model/project/PLProject.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLError.h"
#include "platform/PLXMLEventParser.h"
#include "support/TestTimephasedOwner.h"

#include <QCryptographicHash>
#include <QVariantMap>
#include <QtEndian>

#include <algorithm>

namespace {

// The native container: a 68-byte header (the SHA-256 of the compressed archive, the magic "PLb6" at 32,
// the length of the properties archive at 36), the properties archive, then the compressed project archive.
constexpr qsizetype NativeHeaderLength = 68;
constexpr qsizetype NativeMagicOffset = 32;
constexpr qsizetype NativePropertiesLengthOffset = 36;
// Stored little-endian, so the bytes at offset 32 are 36 62 4C 50, the reverse of the text.
constexpr quint32 NativeMagic = 0x504C6236;

constexpr PLDateTime workingMonday = dateTimeFromYearMonthDay(2025, 3, 3) + 8 * 60;

// The first calculation fills forward.finish, which the span then takes as its end, so it has to
// run before the third. The duration of 5 * 480 is 2400 minutes, and the window of 366 days covers
// a whole year even with a leap day.
void exerciseAround(PLCalendar& calendar, PLDateTime date)
{
    PLDateData forward;
    forward.start = date;
    forward.duration = 5 * 480;
    calendar.calculateFinish(forward);
    PLDateData backward;
    backward.finish = date;
    backward.duration = 5 * 480;
    calendar.calculateStart(backward);
    PLDateData span;
    span.start = date;
    span.finish = forward.finish;
    calendar.calculateDuration(span);
    calendar.workingTimeInMinutesFromDate(date, date + 366 * PLMinutesPerDay);
    calendar.nextStartForDate(date);
    calendar.prevFinishForDate(date);
}

// The years the exchange readers accept.
bool isReadableDate(PLDateTime date)
{
    return date >= dateTimeFromYearMonthDay(1, 1, 1) && date < dateTimeFromYearMonthDay(5001, 1, 1);
}

} // namespace

int64_t FuzzCalendarProject::indexOfCalendar(const PLCalendar* calendar) const
{
    for (qsizetype i = 0; i < calendars.size(); ++i) {
        if (calendars[i].get() == calendar)
            return i;
    }
    return -1;
}

void exerciseCalendar(PLCalendar& calendar)
{
    exerciseAround(calendar, workingMonday);
    for (PLDateTime date : { calendar.firstExceptionDate(), calendar.lastExceptionDate() }) {
        if (isReadableDate(date))
            exerciseAround(calendar, date);
    }
}

std::shared_ptr<TestTimephasedOwner> makeFuzzOwner(const FuzzOwnerValues& values)
{
    auto owner
        = TestTimephasedOwner::make(values.start, values.duration, values.work, values.kind, values.resourceType);
    owner->m_overtimeWork = values.overtimeWork;
    owner->m_elapsed = values.elapsed;
    owner->m_cost = values.cost;
    // The rate is zero for an owner without work, which avoids a division by zero; a cost of 500
    // over 1000 minutes gives 0.5.
    owner->m_costPerMinute = values.work > 0 ? values.cost / values.work : 0;
    owner->updateFinish();
    owner->build();
    return owner;
}

void writeBackTimephased(PLTimephasedData& data, PLTimephasedOwnerKind kind)
{
    const PLTimephasedXMLKind written = kind == PLTimephasedOwnerKind::Baseline
        ? PLTimephasedXMLKind::AssignmentBaseline
        : PLTimephasedXMLKind::OwnData;
    const QString elements = data.xmlRepresentationWithIndentation(QStringLiteral("    "), 1, written);
    // The elements are siblings without a common root, so they need the Assignment wrapper to
    // parse as one document.
    PL_FUZZ_CHECK(isWellFormedXML(QStringLiteral("<Assignment>\r\n") + elements + QStringLiteral("</Assignment>\r\n")));
}

bool isWellFormedXML(const QString& text)
{
    PLXMLEventParser parser(text.toUtf8());
    return parser.parse();
}

QByteArray nativeFileWithArchive(const QByteArray& archive)
{
    static const QByteArray s_properties = PLArchiveWriter::archivedData(QVariantMap());
    const QByteArray compressed = zlibCompressed(archive);
    // Bytes 40 to 67 stay zero: only the digest (0 to 31), the magic and the properties length are
    // filled in below.
    QByteArray file(NativeHeaderLength, '\0');
    const QByteArray digest = QCryptographicHash::hash(compressed, QCryptographicHash::Sha256);
    std::copy(digest.begin(), digest.end(), file.begin());
    qToLittleEndian<quint32>(NativeMagic, file.data() + NativeMagicOffset);
    qToLittleEndian<qint32>(qint32(s_properties.size()), file.data() + NativePropertiesLengthOffset);
    return file + s_properties + compressed;
}

QByteArray archiveOfNativeFile(const QByteArray& file)
{
    if (file.size() < NativeHeaderLength)
        return {};
    const qint32 length = qFromLittleEndian<qint32>(file.constData() + NativePropertiesLengthOffset);
    // Subtracting from the size, which the first test keeps from going negative, avoids a sum that
    // could overflow. A 100-byte file admits lengths from 0 to 32.
    if (length < 0 || length > file.size() - NativeHeaderLength)
        return {};
    return zlibDecompressed(file.mid(NativeHeaderLength + length));
}

void openNativeFile(const QByteArray& file)
{
    PLProject project;
    PLError error;
    if (!project.loadPLPFile(file, false, &error)) {
        PL_FUZZ_CHECK(error.code() == PLFileRefusedErrorCode);
        return;
    }
    const QByteArray saved = project.exportPLPFileAsTemplate(false);
    PL_FUZZ_CHECK(!saved.isEmpty());
    PLProject reopened;
    PL_FUZZ_CHECK(reopened.loadPLPFile(saved, false, &error));
    PL_FUZZ_CHECK(reopened.numberOfTasks() == project.numberOfTasks());
}
