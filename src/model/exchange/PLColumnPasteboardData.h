#pragma once

#include "platform/PLCoding.h"

#include <QString>
#include <QVariant>

/// One copied value: the column it was read from and is to be written to, and the value as the entry's
/// valueForColumn answered it.
class PLColumnPasteboardData : public PLCoding
{
public:
    PLColumnPasteboardData() = default;

    static QString className() { return QStringLiteral("PLColumnPasteboardData"); }
    static void registerArchiveClass();

    const QString& columnIdentifier() const { return m_columnIdentifier; }
    void setColumnIdentifier(const QString& identifier) { m_columnIdentifier = identifier; }
    const QVariant& value() const { return m_value; }
    void setValue(const QVariant& value) { m_value = value; }

    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    QString m_columnIdentifier;
    QVariant m_value;
};
