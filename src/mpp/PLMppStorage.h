#pragma once

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>
#include <utility>

// The compound document of an MPP file as the readers see it: folders listed by path and streams read
// whole by folder path and name. Paths are split on "/" without trimming (the version storages are named
// with leading blanks); names are the document's own 8-bit spellings.

class PLMppStorage
{
public:
    virtual ~PLMppStorage() = default;

    /// The names of a folder's entries in the document's listing order; nothing for a missing folder.
    virtual std::optional<QList<QByteArray>> entries(const QByteArray& folderPath) const = 0;
    /// The whole stream named so in the folder; nothing when it is missing, a folder, or unreadable.
    virtual std::optional<QByteArray> streamData(const QByteArray& folderPath, const QByteArray& name) const = 0;

    /// The storage names of a folder path: "/   114/TBkndTask" gives "   114", "TBkndTask".
    static QList<QByteArray> pathComponents(const QByteArray& folderPath);
};

/// Streams held in memory under full paths ("/   114/Props"); folders exist through the streams in them.
/// Feeds tests and the stream fuzzer without a compound file.
class PLMppMemoryStorage : public PLMppStorage
{
public:
    void addStream(const QByteArray& path, const QByteArray& data);

    std::optional<QList<QByteArray>> entries(const QByteArray& folderPath) const override;
    std::optional<QByteArray> streamData(const QByteArray& folderPath, const QByteArray& name) const override;

    /// A bundle of streams: records of [u16 path length][path][u32 size][bytes], little-endian, until the
    /// bytes end; a record cut short ends the bundle.
    static PLMppMemoryStorage fromBundle(const QByteArray& bundle);
    static QByteArray bundle(const QList<std::pair<QByteArray, QByteArray>>& streams);

private:
    QList<std::pair<QList<QByteArray>, QByteArray>> m_streams;
};

/// A compound document read by libgsf from bytes in memory (never a mapping of the file: a file changed
/// under a mapping would kill the process).
class PLMppGsfStorage : public PLMppStorage
{
public:
    ~PLMppGsfStorage() override;

    /// The document of the bytes; nothing when they are no compound document.
    static std::unique_ptr<PLMppGsfStorage> open(const QByteArray& bytes);

    std::optional<QList<QByteArray>> entries(const QByteArray& folderPath) const override;
    std::optional<QByteArray> streamData(const QByteArray& folderPath, const QByteArray& name) const override;

private:
    struct Handles;
    explicit PLMppGsfStorage(std::unique_ptr<Handles> handles);

    std::unique_ptr<Handles> m_handles;
};
