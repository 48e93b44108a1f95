#pragma once

#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLCoding.h"

#include <QString>

#include <functional>
#include <memory>

// A record written under any class name with any keys, to build archives as older versions or other
// writers made them.
class TestArchiveRecord : public PLCoding
{
public:
    TestArchiveRecord(QString className, std::function<void(PLArchiveWriter&)> write)
        : m_className(std::move(className))
        , m_write(std::move(write))
    { }
    QString archiveClassName() const override { return m_className; }
    void encodeWithCoder(PLArchiveWriter& coder) const override { m_write(coder); }
    bool initWithCoder(PLArchiveReader&) override { return false; }

private:
    QString m_className;
    std::function<void(PLArchiveWriter&)> m_write;
};

inline std::shared_ptr<TestArchiveRecord> testRecord(
    const QString& className, std::function<void(PLArchiveWriter&)> write)
{
    return std::make_shared<TestArchiveRecord>(className, std::move(write));
}

/// Writes the object as the root of a one-object archive and reads it back as a T (null on failure).
template <class T> std::shared_ptr<T> archiveRoundTrip(const QVariant& root, PLError* error = nullptr)
{
    const QByteArray data = PLArchiveWriter::archivedData(root);
    return codingObject<T>(PLArchiveReader::unarchivedObject(data, error));
}
