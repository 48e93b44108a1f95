/*
 * Gives access to the folders and streams of a compound document through two back ends: a flat
 * list of streams in memory, and a libgsf reader over a byte array. Both split folder paths with
 * the same helper and answer an empty optional when a path leads nowhere. The libgsf side opens
 * the document once, then walks from the root again for each request and drops the references it
 * took before returning.
 */
#include "mpp/PLMppStorage.h"

#include "mpp/PLMppUtility.h"

#include <QtEndian>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>
#include <mutex>

// Empty parts are dropped, so leading, doubled and trailing slashes make no difference, and "/"
// gives an empty list, which stands for the root. Blanks inside a part are kept.
QList<QByteArray> PLMppStorage::pathComponents(const QByteArray& folderPath)
{
    QList<QByteArray> components = folderPath.split('/');
    components.removeAll(QByteArray());
    return components;
}

// In memory

void PLMppMemoryStorage::addStream(const QByteArray& path, const QByteArray& data)
{
    // The path is stored already split, so look-ups compare whole components. A path added twice
    // is kept twice, and streamData answers with the first.
    m_streams.append({ pathComponents(path), data });
}

std::optional<QList<QByteArray>> PLMppMemoryStorage::entries(const QByteArray& folderPath) const
{
    const QList<QByteArray> folder = pathComponents(folderPath);
    QList<QByteArray> names;
    // The root exists even when no stream is held; another folder exists only if some stream lies
    // below it.
    bool found = folder.isEmpty();
    for (const auto& [path, data] : m_streams) {
        // The path must be strictly longer than the folder's, so a stream is not taken for a
        // folder. With "/a/b/c" held, asking for "/a" gives "b".
        if (path.size() <= folder.size() || path.mid(0, folder.size()) != folder)
            continue;
        found = true;
        const QByteArray& name = path.at(folder.size());
        // Several streams below one subfolder yield its name once, at the place where it was first
        // seen.
        if (!names.contains(name))
            names.append(name);
    }
    if (!found)
        return std::nullopt;
    return names;
}

std::optional<QByteArray> PLMppMemoryStorage::streamData(const QByteArray& folderPath, const QByteArray& name) const
{
    QList<QByteArray> path = pathComponents(folderPath);
    path.append(name);
    for (const auto& [streamPath, data] : m_streams) {
        if (streamPath == path)
            return data;
    }
    return std::nullopt;
}

PLMppMemoryStorage PLMppMemoryStorage::fromBundle(const QByteArray& bundle)
{
    PLMppMemoryStorage storage;
    const PLMppBytes bytes = bundle;
    int64_t position = 0;
    // Each length is checked against the block before it is used, and records read before a short
    // one are kept. A path of 3 bytes with 5 bytes of data at position 0 puts the size at 5 and
    // the next record at 14.
    while (bytes.contains(position, 2)) {
        const int64_t pathLength = getShort(bytes, position);
        const int64_t sizeAt = position + 2 + pathLength;
        if (!bytes.contains(sizeAt, 4))
            break;
        const int64_t size = getInt(bytes, sizeAt);
        if (!bytes.contains(sizeAt + 4, size))
            break;
        storage.addStream(copyByteArray(bytes, position + 2, pathLength), copyByteArray(bytes, sizeAt + 4, size));
        position = sizeAt + 4 + size;
    }
    return storage;
}

QByteArray PLMppMemoryStorage::bundle(const QList<std::pair<QByteArray, QByteArray>>& streams)
{
    QByteArray bytes;
    // Writes the low byte first, so 258 in two bytes becomes 02 01. Bits beyond the width are
    // dropped, so a path must be shorter than 65536 bytes.
    const auto append = [&bytes](uint64_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes.append(char((value >> (8 * i)) & 0xFF));
    };
    for (const auto& [path, data] : streams) {
        append(uint64_t(path.size()), 2);
        bytes.append(path);
        append(uint64_t(data.size()), 4);
        bytes.append(data);
    }
    return bytes;
}

// libgsf

struct PLMppGsfStorage::Handles
{
    QByteArray bytes;
    GsfInput* input = nullptr;
    GsfInfile* root = nullptr;

    ~Handles()
    {
        // Either pointer may still be null when opening stopped early. This body runs before the
        // members are destroyed, so the array outlives the input that reads from it.
        if (root)
            g_object_unref(root);
        if (input)
            g_object_unref(input);
    }
};

namespace {

/// The child of a folder by its exact name; a new reference, or null.
GsfInput* childByName(GsfInfile* folder, const QByteArray& name)
{
    const int count = gsf_infile_num_children(folder);
    for (int i = 0; i < count; ++i) {
        const char* childName = gsf_infile_name_by_index(folder, i);
        if (childName && name == childName)
            return gsf_infile_child_by_index(folder, i);
    }
    return nullptr;
}

/// The storage at a folder path; a new reference, or null when a part is missing or a stream.
GsfInfile* folderAt(GsfInfile* root, const QByteArray& folderPath)
{
    // The extra reference on the root lets the loop release every folder alike, and the caller
    // must release the result even for an empty path.
    GsfInfile* folder = GSF_INFILE(g_object_ref(root));
    for (const QByteArray& component : PLMppStorage::pathComponents(folderPath)) {
        GsfInput* child = childByName(folder, component);
        g_object_unref(folder);
        if (!child)
            return nullptr;
        // The type test alone is not enough, since a stream's object can be an infile too; a
        // negative child count tells it from a folder.
        if (!GSF_IS_INFILE(child) || gsf_infile_num_children(GSF_INFILE(child)) < 0) {
            g_object_unref(child);
            return nullptr;
        }
        folder = GSF_INFILE(child);
    }
    return folder;
}

/// A compound file's root entry has no siblings. libgsf reads siblings named there anyway, with no parent
/// to hold them, and never frees them; nothing it lists can reach them. In our own copy of the bytes the
/// root's two sibling references are set to "none" before libgsf sees them, which drops nothing.
void clearSiblingsOfRootEntry(QByteArray& bytes)
{
    constexpr qsizetype sectorShiftAt = 0x1E;
    constexpr qsizetype firstDirectorySectorAt = 0x30;
    constexpr qsizetype siblingsAt = 0x44;
    constexpr quint32 lastRegularSector = 0xFFFFFFF9;
    constexpr quint32 noEntry = 0xFFFFFFFF;
    if (bytes.size() < 512)
        return;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const quint16 shift = qFromLittleEndian<quint16>(data + sectorShiftAt);
    const quint32 sector = qFromLittleEndian<quint32>(data + firstDirectorySectorAt);
    // The limits on the shift also keep the offset below from overflowing 64 bits.
    if (shift < 7 || shift > 16 || sector > lastRegularSector)
        return;
    // The header fills the place of one sector, hence the added 1: sector 2 with a shift of 9
    // starts at byte 1536. The root is the first entry of the directory.
    const quint64 entryAt = (quint64(sector) + 1) << shift;
    if (entryAt + siblingsAt + 8 > quint64(bytes.size()))
        return;
    if (qFromLittleEndian<quint32>(data + entryAt + siblingsAt) == noEntry
        && qFromLittleEndian<quint32>(data + entryAt + siblingsAt + 4) == noEntry)
        return; // as it should be: the bytes stay shared with the caller's
    // The non-const data() detaches the array from the caller's, so the write goes to a private
    // copy; the earlier read pointer must not be used after it.
    auto* entry = reinterpret_cast<uchar*>(bytes.data()) + entryAt;
    qToLittleEndian<quint32>(noEntry, entry + siblingsAt);
    qToLittleEndian<quint32>(noEntry, entry + siblingsAt + 4);
}

} // namespace

PLMppGsfStorage::PLMppGsfStorage(std::unique_ptr<Handles> handles)
    : m_handles(std::move(handles))
{ }

// Defined here because the unique_ptr needs the complete Handles type to delete it.
PLMppGsfStorage::~PLMppGsfStorage() = default;

std::unique_ptr<PLMppGsfStorage> PLMppGsfStorage::open(const QByteArray& bytes)
{
    static std::once_flag initialized;
    // Library set-up runs once per process, even when several threads open documents together.
    std::call_once(initialized, [] { gsf_init(); });
    auto handles = std::make_unique<Handles>();
    handles->bytes = bytes;
    // This has to come before the data pointer is taken, because it may move the array to new
    // memory.
    clearSiblingsOfRootEntry(handles->bytes);
    // The input reads the array in place; the handles keep it alive and unchanged.
    handles->input = gsf_input_memory_new(
        reinterpret_cast<const guint8*>(handles->bytes.constData()), gsf_off_t(handles->bytes.size()), FALSE);
    if (!handles->input)
        return nullptr;
    GError* error = nullptr;
    handles->root = gsf_infile_msole_new(handles->input, &error);
    if (error)
        g_error_free(error);
    // The root alone decides success. On an early return the handles release whatever was already
    // made.
    if (!handles->root)
        return nullptr;
    return std::unique_ptr<PLMppGsfStorage>(new PLMppGsfStorage(std::move(handles)));
}

std::optional<QList<QByteArray>> PLMppGsfStorage::entries(const QByteArray& folderPath) const
{
    GsfInfile* folder = folderAt(m_handles->root, folderPath);
    if (!folder)
        return std::nullopt;
    QList<QByteArray> names;
    const int count = gsf_infile_num_children(folder);
    for (int i = 0; i < count; ++i) {
        // The names are copied because they belong to libgsf, and the folder is released below.
        if (const char* name = gsf_infile_name_by_index(folder, i))
            names.append(QByteArray(name));
    }
    g_object_unref(folder);
    return names;
}

std::optional<QByteArray> PLMppGsfStorage::streamData(const QByteArray& folderPath, const QByteArray& name) const
{
    GsfInfile* folder = folderAt(m_handles->root, folderPath);
    if (!folder)
        return std::nullopt;
    GsfInput* stream = childByName(folder, name);
    // The child holds its own reference, so the folder can go before the stream is read.
    g_object_unref(folder);
    if (!stream)
        return std::nullopt;
    std::optional<QByteArray> data;
    const gsf_off_t size = gsf_input_size(stream);
    const bool isFolder = GSF_IS_INFILE(stream) && gsf_infile_num_children(GSF_INFILE(stream)) >= 0;
    // A stream cannot hold more bytes than the document: a larger size is damage, not a reason to allocate.
    if (!isFolder && size >= 0 && size <= gsf_off_t(m_handles->bytes.size())) {
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        // An empty stream skips the read and gives an empty array, which differs from the empty
        // optional of a failed read.
        if (size == 0 || gsf_input_read(stream, size_t(size), reinterpret_cast<guint8*>(bytes.data())))
            data = std::move(bytes);
    }
    g_object_unref(stream);
    return data;
}
