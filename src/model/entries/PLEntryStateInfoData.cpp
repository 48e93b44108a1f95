/*
 * Maps a numeric icon type to a light or dark image, and stores the message and type in a keyed
 * archive. Both image methods share one bounded name lookup, so a type outside the table gives a
 * null image, and reading an archive turns such a type into NoIcon.
 */
#include "model/entries/PLEntryStateInfoData.h"

#include "foundation/PLImage.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <array>

namespace {

const QString InfoStringKey = QStringLiteral("InfoString");
const QString TypeKey = QStringLiteral("InfoColumnType");

// Indexed by the Type values of the header, so the order here must follow the enum: type 5, Notes,
// picks "NotesIcon".
constexpr std::array<const char*, 13> ImageNames { "ErrorIcon", "WarningIcon", "ConstraintIcon",
    "CustomWorkingTimeIcon", "CheckMarkIcon", "NotesIcon", "ResourcesIcon", "AttachmentIcon", "AttachmentBrokenIcon",
    "RecurringIcon", "LibraryStyleCustomIconTemplate", "QuestionMarkIcon", "HammockTaskIcon" };

} // namespace

QString PLEntryStateInfoData::imageNameForType(int32_t type)
{
    if (type < 0 || type >= int32_t(ImageNames.size()))
        return QString();
    return QString::fromLatin1(ImageNames[size_t(type)]);
}

std::shared_ptr<PLImage> PLEntryStateInfoData::image() const
{
    const QString name = imageNameForType(m_type);
    return name.isEmpty() ? nullptr : PLImage::imageNamed(name);
}

std::shared_ptr<PLImage> PLEntryStateInfoData::darkImage() const
{
    const QString name = imageNameForType(m_type);
    return name.isEmpty() ? nullptr : PLImage::imageNamed(QStringLiteral("Dark_") + name);
}

void PLEntryStateInfoData::encodeWithCoder(PLArchiveWriter& coder) const
{
    // A null message is written as an invalid variant, while an empty but non-null one is written
    // as a string.
    coder.encodeObject(m_infoString.isNull() ? QVariant() : QVariant(m_infoString), InfoStringKey);
    coder.encodeInteger(m_type, TypeKey);
}

bool PLEntryStateInfoData::initWithCoder(PLArchiveReader& coder)
{
    const QVariant text = coder.decodeObject(InfoStringKey);
    m_infoString = text.typeId() == QMetaType::QString ? text.toString() : QString();
    const int64_t type = coder.decodeInteger(TypeKey);
    // The range is tested on the 64-bit value, because narrowing first would turn 4294967296 into
    // 0, which is Error.
    m_type = type >= NoIcon && type <= HammockTask ? int32_t(type) : NoIcon;
    return true;
}

void PLEntryStateInfoData::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLEntryStateInfoData>(className());
}
