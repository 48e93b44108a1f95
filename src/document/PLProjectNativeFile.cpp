// The native file of version 6: a header with the digest of the compressed archive, the properties
// archive that can be read alone, and the compressed keyed archive of the project.

#include "document/PLKeyedArchiver.h"
#include "document/PLKeyedUnarchiver.h"
#include "foundation/PLDataExtensions.h"
#include "foundation/PLException.h"
#include "foundation/PLSha256.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLDeflateStream.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLLog.h"
#include "platform/PLSafeFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <exception>
#include <future>
#include <limits>
#include <new>
#include <system_error>

namespace {

constexpr qsizetype HeaderLength = 68;
constexpr qsizetype DigestLength = 32;
constexpr qsizetype MagicOffset = 32;
constexpr qsizetype PropertiesLengthOffset = 36;
/// The compressed archive ends with the length of the archive it inflates to, little-endian.
constexpr qsizetype ArchiveLengthTrailerLength = 4;
/// The four-character code "PLb6" with its first character as the most significant byte.
constexpr quint32 Magic = 0x504C6236;

const QString CorruptReason = QStringLiteral("File is corrupt or of the wrong format.");

// The older containers: an MD5 digest in the first 16 bytes, the magic at 16, and (all but "PLa3") the
// properties archive's length at 20 and the properties archive at 52.
constexpr qsizetype OlderDigestLength = 16;
constexpr qsizetype OlderMagicOffset = 16;
constexpr qsizetype OlderPropertiesLengthOffset = 20;
constexpr qsizetype OlderHeaderLength = 52;
constexpr qsizetype Version3aHeaderLength = 20;
constexpr quint32 Version4Magic = 0x504C6234; // "PLb4"
constexpr quint32 Version3aMagic = 0x504C6133; // "PLa3"
constexpr quint32 Version3bMagic = 0x504C6233; // "PLb3"

// Archives inflate to about six times their size; one whose length trailer claims far more is inflated only
// after its digest matched, so that damage to the trailer never asks for memory on a file not yet checked.
constexpr qint64 PlausibleInflateRatio = 32;
// Smaller archives take less time to digest than a thread takes to start.
constexpr qsizetype ConcurrentDigestMinimum = qsizetype(1) << 20;

bool claimsPlausibleLength(const QByteArray& compressed)
{
    if (compressed.size() < 4)
        return false;
    const qint32 length = qFromLittleEndian<qint32>(compressed.constData() + compressed.size() - 4);
    return length >= 0 && qint64(length) <= qint64(compressed.size()) * PlausibleInflateRatio;
}

// Opens an inflated keyed archive and has `decode` read the project from it. A damaged property list is
// refused before anything is decoded, and every version refuses a failure inside its contents as a whole:
// no half-read project is reported as read.
template <class Decode>
bool decodeInflatedArchive(
    const QByteArray& archive, PLProject::NativeFileVersion format, PLError* error, Decode decode)
{
    const auto refuse = [error] {
        setError(error, PLProject::nativeFileError(CorruptReason));
        return false;
    };
    PLKeyedUnarchiver unarchiver(archive);
    if (!unarchiver.isValid()) {
        if (format == PLProject::NativeFileVersion::Version3)
            PLLog("Error: %s", qPrintable(unarchiver.error().localizedDescription()));
        return refuse();
    }
    try {
        return decode(unarchiver);
    } catch (const PLException& exception) {
        // Running out of memory for a damaged figure is a refused file, not a crash.
        PLLog("Project file refused: %s", exception.what());
        return refuse();
    } catch (const std::bad_alloc&) {
        PLLog("Project file refused: out of memory");
        return refuse();
    } catch (const std::exception& exception) {
        // Anything else is a mistake of ours: the file is refused all the same, and the log says what it was.
        qCWarning(plLog, "Programming error while reading a project file: %s", exception.what());
        return refuse();
    }
}

QString propsKey(const char* name)
{
    return QStringLiteral("com_plenko_") + QLatin1String(name);
}

/// Whether the header carries the magic, stored little-endian as written or in the other byte order.
bool hasMagic(const QByteArray& data)
{
    const quint32 magic = qFromLittleEndian<quint32>(data.constData() + MagicOffset);
    return magic == Magic || magic == qbswap(Magic);
}

/// Whether the data carries the magic at offset, in either byte order.
bool hasMagicAt(const QByteArray& data, qsizetype offset, quint32 wanted)
{
    if (data.size() < offset + 4)
        return false;
    const quint32 magic = qFromLittleEndian<quint32>(data.constData() + offset);
    return magic == wanted || magic == qbswap(wanted);
}

/// The properties archive's bytes, or null when the header or its length does not fit the data.
QByteArray propertiesArchive(const QByteArray& data)
{
    if (data.size() < HeaderLength || !hasMagic(data))
        return {};
    const qint32 length = qFromLittleEndian<qint32>(data.constData() + PropertiesLengthOffset);
    if (length < 0 || length > data.size() - HeaderLength)
        return {};
    return data.mid(HeaderLength, length);
}

QVariant unarchivedProperties(const QByteArray& archive)
{
    const QStringList allowed = PLProject::usedClassesForProjectProps();
    PLError error;
    const QVariant root = PLArchiveReader::unarchivedObject(archive, &error, &allowed);
    return error.isNull() && root.typeId() == QMetaType::QVariantMap ? root : QVariant();
}

QByteArray pngData(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

PLError PLProject::nativeFileError(const QString& reasonKey)
{
    return PLError::damagedFile(PLLocalizedString(QStringLiteral("LocalizableStrings"), reasonKey));
}

QStringList PLProject::usedClassesForProjectProps()
{
    return { QStringLiteral("NSMutableDictionary"), QStringLiteral("NSMutableArray"), QStringLiteral("NSMutableData"),
        QStringLiteral("NSDictionary"), QStringLiteral("NSData"), QStringLiteral("NSArray"), QStringLiteral("NSDate"),
        QStringLiteral("NSString"), QStringLiteral("NSNumber") };
}

QVariantMap PLProject::projectProps()
{
    QVariantMap props;
    const auto text = [](const QString& value) { return value.isNull() ? QLatin1String("") : value; };
    props.insert(propsKey("guid"), text(m_guid));
    props.insert(propsKey("title"), text(m_title));
    props.insert(propsKey("subject"), text(m_subject));
    props.insert(propsKey("company"), text(m_company));
    props.insert(propsKey("author"), text(m_author));
    props.insert(propsKey("manager"), text(m_manager));
    props.insert(propsKey("password"), text(m_password));
    props.insert(propsKey("passwordHint"), text(m_passwordHint));
    // A dictionary holds no nil: a project without a date leaves its key out.
    if (m_startDate != PLNoDate)
        props.insert(propsKey("projectStartDate"), nsDateFromDateTime(m_startDate));
    if (m_finishDate != PLNoDate)
        props.insert(propsKey("projectFinishDate"), nsDateFromDateTime(m_finishDate));
    if (const auto summary = projectTask()) {
        const PLDurationFormat format = summary->durationFormat();
        props.insert(propsKey("projectDuration"), PLTask::durationStringValue(summary->duration(), format, this));
        props.insert(
            propsKey("projectActualDuration"), PLTask::durationStringValue(summary->actualDuration(), format, this));
        props.insert(propsKey("projectRemainingDuration"),
            PLTask::durationStringValue(summary->remainingDuration(), format, this));
        props.insert(propsKey("projectWork"), PLTask::workStringValue(summary->work(), this));
        props.insert(propsKey("projectActualWork"), PLTask::workStringValue(summary->actualWork(), this));
        props.insert(propsKey("projectRemainingWork"), PLTask::workStringValue(summary->remainingWork(), this));
        props.insert(propsKey("projectCost"), m_sharedCurrencyFormatter.stringFromNumber(summary->cost()));
        props.insert(propsKey("projectActualCost"), m_sharedCurrencyFormatter.stringFromNumber(summary->actualCost()));
        props.insert(
            propsKey("projectRemainingCost"), m_sharedCurrencyFormatter.stringFromNumber(summary->remainingCost()));
        props.insert(propsKey("projectPercentComplete"),
            sharedPercentNumberFormatter().stringFromNumber(summary->percentComplete() / 100.0));
        props.insert(propsKey("projectPercentWorkComplete"),
            sharedPercentNumberFormatter().stringFromNumber(summary->percentWorkComplete() / 100.0));
    }
    props.insert(propsKey("numberOfResources"), qint64(m_resources.size()));
    props.insert(propsKey("numberOfTasks"), qint64(m_tasks.size()));
    QStringList resourceNames;
    for (const auto& resource : m_resources) {
        if (!resource->name().isEmpty())
            resourceNames.append(resource->name());
    }
    QStringList taskNames;
    for (const auto& task : m_tasks) {
        if (!task->name().isEmpty())
            taskNames.append(task->name());
    }
    props.insert(propsKey("resourceNames"),
        resourceNames.isEmpty() ? QStringList { QString(QLatin1String("")) } : resourceNames);
    props.insert(propsKey("taskNames"), taskNames.isEmpty() ? QStringList { QString(QLatin1String("")) } : taskNames);
    // The view on screen draws the previews; while the print preview is open the view is not on screen,
    // and the previews of the last save are used again.
    if (PLDocumentWindowControllerInterface* windowController = controller()) {
        if (!windowController->isPrintPreviewActive()) {
            m_lastImageRep = windowController->imageRepresentationOfVisibleArea();
            m_lastPdfData = windowController->pdfRepresentation();
        }
    }
    if (!m_lastImageRep.isNull())
        props.insert(propsKey("previewImage"), pngData(m_lastImageRep));
    if (!m_lastPdfData.isEmpty())
        props.insert(propsKey("previewPdfData"), m_lastPdfData);
    return props;
}

QByteArray PLProject::exportPLPFileAsTemplate(bool asTemplate)
{
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    return writePLPFile(buffer, asTemplate) ? file : QByteArray();
}

bool PLProject::writePLPFile(QIODevice& device, bool asTemplate)
{
    QVariantMap props = projectProps();
    if (asTemplate) {
        props.remove(propsKey("password"));
        props.remove(propsKey("passwordHint"));
    }
    const QByteArray properties = PLArchiveWriter::archivedData(props);
    QByteArray header(HeaderLength, '\0');
    qToLittleEndian<quint32>(Magic, header.data() + MagicOffset);
    qToLittleEndian<qint32>(qint32(properties.size()), header.data() + PropertiesLengthOffset);
    if (device.write(header) != header.size() || device.write(properties) != properties.size())
        return false;

    // The compressed archive goes into the device as it is made, and the digest is taken on the way: the
    // archive, which is several times as large as the file, and the file itself are never held whole.
    PLSha256 digest;
    const auto output = [&device, &digest](const char* bytes, size_t size) {
        digest.addData(QByteArrayView(bytes, qsizetype(size)));
        return device.write(bytes, qint64(size)) == qint64(size);
    };
    uint64_t archiveLength = 0;
    bool written = false;
    {
        // The stream ends before the archiver, so that no worker still reads the archiver's bytes when they go
        // (an encoding that throws never finishes it).
        PLKeyedArchiver archiver;
        PLDeflateStream deflating(nativeCompressionLevel);
        deflating.setOutput(output);
        archiver.setDocument(m_document);
        archiver.setProject(this);
        archiver.deflateInto(&deflating);
        encodeArchive(archiver, asTemplate);
        written = archiver.finishEncodingStreamed();
        archiveLength = deflating.size();
    }
    if (!written || archiveLength > uint64_t(std::numeric_limits<qint32>::max()))
        return false;
    char trailer[ArchiveLengthTrailerLength];
    qToLittleEndian<quint32>(quint32(archiveLength), trailer);
    if (!output(trailer, sizeof trailer))
        return false;
    const QByteArray sum = digest.result();
    return device.seek(0) && device.write(sum) == sum.size();
}

bool PLProject::loadPLPFile(const QByteArray& data, bool isTemplate, PLError* error)
{
    m_lastImageRep = QImage();
    const auto refuse = [error] {
        setError(error, nativeFileError(CorruptReason));
        return false;
    };
    if (data.size() < HeaderLength || !hasMagic(data))
        return refuse();
    const qint32 propertiesLength = qFromLittleEndian<qint32>(data.constData() + PropertiesLengthOffset);
    if (propertiesLength < 0 || propertiesLength > data.size() - HeaderLength)
        return refuse();

    const QVariant properties = unarchivedProperties(data.mid(HeaderLength, propertiesLength));
    if (properties.isValid()) {
        const QVariantMap props = properties.toMap();
        if (props.contains(propsKey("previewImage")))
            m_lastImageRep = QImage::fromData(props.value(propsKey("previewImage")).toByteArray(), "PNG");
        if (props.contains(propsKey("previewPdfData")))
            m_lastPdfData = props.value(propsKey("previewPdfData")).toByteArray();
    }

    // A view of the file's bytes: the compressed archive is as large as the file, and copying it only to read
    // it touches as many new pages.
    const QByteArray compressed = QByteArray::fromRawData(
        data.constData() + HeaderLength + propertiesLength, data.size() - HeaderLength - propertiesLength);
    if (!properties.isValid())
        return refuse();
    const auto digestMatches = [&] { return sha256(compressed) == QByteArrayView(data.constData(), DigestLength); };
    // A large archive is inflated while its digest is taken on another thread, where the length trailer asks
    // for no more memory than an archive of the kind takes. Nothing is decoded before the digest matched.
    std::future<bool> digest;
    if (compressed.size() >= ConcurrentDigestMinimum && claimsPlausibleLength(compressed)) {
        try {
            digest = std::async(std::launch::async, digestMatches);
        } catch (const std::system_error&) {
            // Without a thread the digest is taken first, as below.
        }
    }
    if (!digest.valid()) {
        // The digest first: a damaged or cut file is refused before its length trailer, which damage may have
        // made any size, asks for memory.
        if (!digestMatches())
            return refuse();
        return loadNativeArchive(compressed, isTemplate, NativeFileVersion::Version6, error);
    }
    const QByteArray archive = zlibDecompressed(compressed);
    if (!digest.get() || archive.isNull())
        return refuse();
    return decodeInflatedArchive(archive, NativeFileVersion::Version6, error, [&](PLKeyedUnarchiver& unarchiver) {
        unarchiver.setProject(this);
        unarchiver.setDocument(m_document);
        unarchiver.setCalendarProjectServices(this);
        unarchiver.setIsTemplate(isTemplate);
        unarchiver.setOffset(0);
        return decodeArchive(unarchiver, isTemplate, error, NativeFileVersion::Version6);
    });
}

bool PLProject::loadNativeArchive(
    const QByteArray& compressed, bool isTemplate, NativeFileVersion format, PLError* error)
{
    const QByteArray archive = zlibDecompressed(compressed);
    if (archive.isNull()) {
        setError(error, nativeFileError(CorruptReason));
        return false;
    }
    return decodeInflatedArchive(archive, format, error, [&](PLKeyedUnarchiver& unarchiver) {
        unarchiver.setProject(this);
        unarchiver.setDocument(m_document);
        unarchiver.setCalendarProjectServices(this);
        unarchiver.setIsTemplate(isTemplate);
        unarchiver.setOffset(0);
        return decodeArchive(unarchiver, isTemplate, error, format);
    });
}

PLProject::NativeFileVersion PLProject::nativeFileVersionOfData(const QByteArray& data)
{
    if (data.size() >= HeaderLength && hasMagic(data))
        return NativeFileVersion::Version6;
    if (hasMagicAt(data, OlderMagicOffset, Version4Magic))
        return NativeFileVersion::Version4;
    if (hasMagicAt(data, OlderMagicOffset, Version3aMagic) || hasMagicAt(data, OlderMagicOffset, Version3bMagic))
        return NativeFileVersion::Version3;
    return NativeFileVersion::Unknown;
}

bool PLProject::loadPLP4File(const QByteArray& data, bool isTemplate, PLError* error)
{
    m_lastImageRep = QImage();
    const auto refuse = [error] {
        setError(error, nativeFileError(CorruptReason));
        return false;
    };
    if (data.size() < OlderHeaderLength || !hasMagicAt(data, OlderMagicOffset, Version4Magic))
        return refuse();
    const qint32 propertiesLength = qFromLittleEndian<qint32>(data.constData() + OlderPropertiesLengthOffset);
    if (propertiesLength < 0 || propertiesLength > data.size() - OlderHeaderLength)
        return refuse();
    const QVariant properties = unarchivedProperties(data.mid(OlderHeaderLength, propertiesLength));
    if (!properties.isValid())
        return refuse();
    const QVariantMap props = properties.toMap();
    if (props.contains(propsKey("previewImage")))
        m_lastImageRep = QImage::fromData(props.value(propsKey("previewImage")).toByteArray(), "PNG");
    if (props.contains(propsKey("previewPdfData")))
        m_lastPdfData = props.value(propsKey("previewPdfData")).toByteArray();

    const QByteArray compressed = QByteArray::fromRawData(
        data.constData() + OlderHeaderLength + propertiesLength, data.size() - OlderHeaderLength - propertiesLength);
    if (QCryptographicHash::hash(compressed, QCryptographicHash::Md5)
        != QByteArrayView(data.constData(), OlderDigestLength))
        return refuse();
    return loadNativeArchive(compressed, isTemplate, NativeFileVersion::Version4, error);
}

bool PLProject::loadPLP3File(const QByteArray& data, bool isTemplate, PLError* error)
{
    m_lastImageRep = QImage();
    const auto refuse = [error] {
        setError(error, nativeFileError(CorruptReason));
        return false;
    };
    if (data.size() < Version3aHeaderLength)
        return refuse();
    qsizetype archiveOffset = Version3aHeaderLength;
    if (hasMagicAt(data, OlderMagicOffset, Version3bMagic)) {
        if (data.size() < OlderHeaderLength)
            return refuse();
        const qint32 propertiesLength = qFromLittleEndian<qint32>(data.constData() + OlderPropertiesLengthOffset);
        if (propertiesLength < 0 || propertiesLength > data.size() - OlderHeaderLength)
            return refuse();
        const QVariant properties = unarchivedProperties(data.mid(OlderHeaderLength, propertiesLength));
        if (!properties.isValid()) {
            PLLog("Error: the properties of a version-3 file cannot be read");
            return refuse();
        }
        // Version 3 kept only the picture; its PDF preview is not taken.
        const QVariantMap props = properties.toMap();
        if (props.contains(propsKey("previewImage")))
            m_lastImageRep = QImage::fromData(props.value(propsKey("previewImage")).toByteArray(), "PNG");
        archiveOffset = OlderHeaderLength + propertiesLength;
    } else if (!hasMagicAt(data, OlderMagicOffset, Version3aMagic)) {
        return refuse();
    }
    const QByteArray compressed
        = QByteArray::fromRawData(data.constData() + archiveOffset, data.size() - archiveOffset);
    if (QCryptographicHash::hash(compressed, QCryptographicHash::Md5)
        != QByteArrayView(data.constData(), OlderDigestLength))
        return refuse();
    return loadNativeArchive(compressed, isTemplate, NativeFileVersion::Version3, error);
}

std::optional<QVariantMap> PLProject::readPLPFileProps(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < HeaderLength)
        return std::nullopt;
    // Only the header and the properties are read: the archive behind them may be large.
    QByteArray data = file.read(HeaderLength);
    if (data.size() < HeaderLength || !hasMagic(data))
        return std::nullopt;
    const qint32 length = qFromLittleEndian<qint32>(data.constData() + PropertiesLengthOffset);
    if (length < 0 || length > file.size() - HeaderLength)
        return std::nullopt;
    data.append(file.read(length));
    const QVariant properties = unarchivedProperties(propertiesArchive(data));
    if (!properties.isValid())
        return std::nullopt;
    return properties.toMap();
}

bool PLProject::writeNativeFile(const QString& path, bool asTemplate, PLError* error)
{
    // An archive that cannot be made is refused by the write as well: no file is touched.
    return writeFileAtomically(
        path, [this, asTemplate](QIODevice& device, QString*) { return writePLPFile(device, asTemplate); }, error);
}

bool PLProject::loadTemplate(const QString& path, PLError* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, PLError::damagedFile({}, file.errorString(), path));
        return false;
    }
    return loadPLPFile(file.readAll(), true, error);
}
