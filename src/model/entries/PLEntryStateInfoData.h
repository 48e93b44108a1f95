#pragma once

#include "platform/PLCoding.h"

#include <QString>

#include <cstdint>
#include <memory>

class PLImage;

/// One indicator of an entry's state (indicator column, information popover): a message and the kind of
/// icon shown beside it.
class PLEntryStateInfoData : public PLCoding
{
public:
    /// The icons, by type; -1 shows none.
    enum Type : int32_t {
        NoIcon = -1,
        Error = 0,
        Warning = 1,
        Constraint = 2,
        CustomWorkingTime = 3,
        CheckMark = 4,
        Notes = 5,
        Resources = 6,
        Attachment = 7,
        AttachmentBroken = 8,
        Recurring = 9,
        CustomStyle = 10,
        QuestionMark = 11,
        HammockTask = 12,
    };

    PLEntryStateInfoData() = default;

    static QString className() { return QStringLiteral("PLEntryStateInfoData"); }
    static void registerArchiveClass();

    const QString& infoString() const { return m_infoString; }
    void setInfoString(const QString& text) { m_infoString = text; }
    int32_t type() const { return m_type; }
    void setType(int32_t type) { m_type = type; }

    /// The image name of a type ("ErrorIcon", ...); empty outside 0 to 12.
    static QString imageNameForType(int32_t type);
    /// The icon of the light appearance; null for type -1 or when the image is missing.
    std::shared_ptr<PLImage> image() const;
    /// The icon of the dark appearance ("Dark_" + the name).
    std::shared_ptr<PLImage> darkImage() const;

    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    QString m_infoString;
    int32_t m_type = NoIcon;
};
