#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QStringList>

#include <functional>
#include <vector>

/// Pasteboard data whose content is produced only when a reader asks for a type (promised data): copying
/// many rows costs nothing until they are pasted somewhere.
class PLPromisedMimeData : public QMimeData
{
public:
    using Provider = std::function<QByteArray()>;

    /// Promises the type; the provider runs once, on the first request.
    void promise(const QString& type, Provider provider);

    QStringList formats() const override;
    bool hasFormat(const QString& type) const override;

protected:
    QVariant retrieveData(const QString& type, QMetaType preferredType) const override;

private:
    struct Promise
    {
        QString type;
        Provider provider;
        mutable QByteArray data;
        mutable bool provided = false;
    };
    std::vector<Promise> m_promises;
};
