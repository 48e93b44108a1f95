#pragma once

#include "model/entries/PLModelTypes.h"
#include "platform/PLCoding.h"

#include <QList>
#include <QString>

#include <memory>

class PLColumnPasteboardData;
class PLError;

/// The copied values of one entry, one item per copied column in column order. A payload on the
/// pasteboard is the keyed archive of an array of these, one per copied entry in row order.
class PLEntryPasteboardData : public PLCoding
{
public:
    using Payload = QList<std::shared_ptr<PLEntryPasteboardData>>;

    PLEntryPasteboardData() = default;

    static QString className() { return QStringLiteral("PLEntryPasteboardData"); }
    static void registerArchiveClass();

    PLEntryType entryType() const { return m_entryType; }
    void setEntryType(PLEntryType type) { m_entryType = type; }
    const QList<std::shared_ptr<PLColumnPasteboardData>>& columnData() const { return m_columnData; }
    QList<std::shared_ptr<PLColumnPasteboardData>>& columnData() { return m_columnData; }

    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

    /// The keyed archive of a payload.
    static QByteArray archivedPayload(const Payload& payload);
    /// Reads a payload that may come from another program: only the payload classes and plain values
    /// (strings, numbers, dates, data, arrays, dictionaries, null) are built; anything else, or damage,
    /// refuses the whole payload with an error.
    static Payload payloadFromData(const QByteArray& data, PLError* error);

private:
    PLEntryType m_entryType = PLEntryType::Task;
    QList<std::shared_ptr<PLColumnPasteboardData>> m_columnData;
};
