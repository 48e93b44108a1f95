#pragma once

#include "platform/PLChunkedTable.h"
#include "platform/PLReusableMemory.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PLDeflateStream;

/// Builds a binary property list (`bplist00`) in time and space linear in its size, without a tree of
/// nodes: every object is numbered and written out in its binary form as soon as it is complete (scalars
/// when they are made, containers when they end, so that a container only ever refers to finished
/// objects), into blocks that never move; `write` copies them out once behind the header and adds the
/// offset table. Equal strings are stored once, and so are UIDs and most repeated numbers. Containers are
/// filled while they are the innermost one begun, so that the items of nested containers never mix. Lists
/// up to 4 GB; one list per writer.
class PLBinaryPlistWriter
{
public:
    /// An object of the list, by its number: scalars are numbered as they are made, containers when they end.
    using Ref = uint32_t;
    /// Where the value of a reserved UID lies, to be given later.
    using UidSlot = uint32_t;

    PLBinaryPlistWriter() = default;
    ~PLBinaryPlistWriter();
    PLBinaryPlistWriter(const PLBinaryPlistWriter&) = delete;
    PLBinaryPlistWriter& operator=(const PLBinaryPlistWriter&) = delete;

    /// A string, stored once per text. `tag`, when given, points to a number kept with the string for the
    /// caller (0 at first); it stays valid until the next string is made.
    Ref string(const QString& text, uint32_t** tag = nullptr);
    Ref data(const QByteArray& bytes);
    Ref integer(int64_t value);
    Ref real(double value);
    Ref boolean(bool value);
    Ref uid(uint64_t value);
    /// A UID of its own whose value (0 until then) may be given later by setUid, before write.
    Ref reservedUid(UidSlot* slot);
    void setUid(UidSlot slot, uint32_t value);

    /// Begins an array or a dictionary; append() and set() fill it until end().
    void beginArray();
    void beginDictionary();
    /// Appends an item to the innermost array begun.
    void append(Ref item);
    /// Sets `key` of the innermost dictionary begun, replacing an earlier value of the same key.
    void set(Ref key, Ref value);
    /// Adds an entry to the innermost dictionary begun whose keys are known to be distinct.
    void insert(Ref key, Ref value);
    /// Ends the innermost container begun and answers it.
    Ref end();
    /// An array of `items`, the same as one begun, filled and ended, made from them where they lie: a list
    /// of millions of items is neither collected first nor held whole while streamed. `pause`, when given,
    /// is called now and then between the items.
    Ref array(const PLChunkedTable<Ref>& items, const std::function<void()>& pause = {});

    /// Completes the list with `root` as its top object and answers it; every container must have ended.
    /// Answers nothing for a list beyond 4 GB. The writer is spent afterwards.
    QByteArray write(Ref root);

    /// Hands the list to `stream` to be deflated while it is still being made: once its references are known
    /// to take four bytes (past 65,536 objects), every block of objects that is full goes to the stream. Set
    /// before anything is made; complete the list with writeDeflated.
    void deflateInto(PLDeflateStream* stream);
    /// Completes the list like write, into the stream of deflateInto, and answers the stream's zlib data
    /// (nothing when the list or zlib fails). The list itself is never made in one piece.
    QByteArray writeDeflated(Ref root);
    /// The same for a stream with an output: the list's blocks are let go as soon as they are deflated and no
    /// reference in them can change any more, so that neither the list nor its stream is ever held whole.
    /// False when the list, zlib or the output fails.
    bool writeStreamed(Ref root);

private:
    // Bytes in blocks that never move: appending copies nothing already written, and no object spans two
    // blocks. The first block is small, for the many small lists; the later ones are huge pages, so that a
    // large list written in new memory costs a fault per 2 MB; a larger object gets a block of its own. A
    // position packs the block and the offset in it into 32 bits. Blocks and tables go back to the
    // process's reusable memory when the writer ends.
    class Blocks
    {
    public:
        Blocks() = default;
        ~Blocks();
        Blocks(const Blocks&) = delete;
        Blocks& operator=(const Blocks&) = delete;

        static constexpr unsigned offsetBits = 21;
        static constexpr size_t blockSize = size_t(1) << offsetBits;
        static constexpr size_t firstBlockSize = size_t(64) << 10;

        char* append(size_t size);
        /// Appends `size` bytes over as many blocks as they take: for an object that nothing refers into.
        void appendSpanning(const char* bytes, size_t size);
        uint32_t position(const char* at) const;
        char* at(uint32_t position) const;
        uint64_t size() const { return m_size; }
        bool isFull() const { return m_blocks.size() >= (size_t(1) << (32 - offsetBits)); }
        /// Gives the block's memory back; nothing of it is read again.
        void release(size_t block);
        void releaseAll();
        template <class F> void forEach(F&& f) const
        {
            for (const Block& block : m_blocks)
                f(block.bytes, block.used);
        }
        size_t count() const { return m_blocks.size(); }
        const char* bytesOf(size_t block) const { return m_blocks[block].bytes; }
        size_t usedOf(size_t block) const { return m_blocks[block].used; }
        /// Where the block begins among the bytes of all blocks.
        uint64_t startOf(size_t block) const { return m_blocks[block].start; }

    private:
        // Owned by Blocks, which frees each by its capacity: firstBlockSize and blockSize go back to the
        // reusable blocks, any other (an object's own) is deleted.
        struct Block
        {
            char* bytes = nullptr;
            size_t used = 0;
            size_t capacity = 0;
            uint64_t start = 0;
        };
        std::vector<Block> m_blocks;
        uint64_t m_size = 0;
    };

    // A string already written: where it lies, for comparing, the hash it was filed under and the tag.
    struct StringSlot
    {
        uint32_t at = 0;
        uint32_t hash = 0;
        Ref ref = UINT32_MAX;
        uint32_t tag = 0;
    };

    // A small table that remembers recent numbers: most repeated values are stored once, in fixed space.
    struct NumberCache
    {
        static constexpr size_t size = 1024;
        struct Entry
        {
            uint64_t bits = 0;
            Ref ref = UINT32_MAX;
        };
        std::unique_ptr<Entry[]> entries = std::make_unique<Entry[]>(size);
        Entry& slot(uint64_t bits) { return entries[(bits * 0x9E3779B97F4A7C15ULL) >> 54]; }
    };

    // The strings asked for last by the address of their characters: the keys of records are the same few
    // texts (literals) over and over, found here without hashing them. A hit is still compared with the string
    // stored, as the same address may hold another text by then.
    struct RecentText
    {
        const QChar* characters = nullptr;
        uint32_t at = 0;
        Ref ref = UINT32_MAX;
    };
    static constexpr size_t recentTextCount = 256;
    RecentText& recentText(const QString& text)
    {
        const auto address = reinterpret_cast<uintptr_t>(text.constData());
        return m_recentTexts[((address >> 3) ^ (address >> 11) ^ size_t(text.size())) & (recentTextCount - 1)];
    }

    char* newObject(size_t size);
    static void appendSize(Blocks& sizes, uint64_t size);
    // Counts an object of `size` bytes about to be appended, and notes its size while streaming.
    void noteObject(size_t size);
    void growStrings();
    // Hands the offset table to the stream, made from the sizes noted, a piece at a time.
    bool streamOffsetTable();
    // Lets go of what only the making of objects needs: the last objects are made.
    void releaseObjectTables();
    void streamFullBlocks();
    // Hands the rest of the list to the stream: the objects not streamed yet, the offset table and the trailer.
    bool streamRest(Ref root);
    // Where the strings are kept for comparing: beside the objects while they are streamed and let go.
    const Blocks& stringStore() const { return m_stream ? m_texts : m_objects; }

    // The objects in the order of their numbers; containers with four-byte references.
    Blocks m_objects;
    uint32_t m_objectCount = 0;
    uint64_t m_containerRefs = 0;
    // Open addressing over the written strings: no copy of a string and no allocation per entry.
    PLReusableVector<StringSlot> m_strings;
    size_t m_stringCount = 0;
    uint32_t m_spareTag = 0;
    std::unique_ptr<RecentText[]> m_recentTexts = std::make_unique<RecentText[]>(recentTextCount);
    NumberCache m_integers;
    NumberCache m_reals;
    PLChunkedTable<Ref> m_uids; // UIDs are dense: 0 ..< number of archived objects
    Ref m_booleans[2] = { UINT32_MAX, UINT32_MAX };

    std::vector<Ref> m_scratch; // items of the containers begun, innermost last (dictionaries: key, value)
    std::vector<size_t> m_open; // where each container begun starts in m_scratch
    std::vector<bool> m_openIsDictionary;

    PLDeflateStream* m_stream = nullptr;
    bool m_streaming = false;
    size_t m_streamedBlocks = 0; // blocks handed to m_stream
    size_t m_releasedBlocks = 0; // blocks let go, all streamed
    // While streaming: the strings' bytes (the objects' blocks go), every object's size in the list (a
    // variable-length number each, mostly one byte: the offset table is made from them at the end), where the
    // last object made lies, and where the first UID that may still be given lies (nothing from there on is
    // final).
    Blocks m_texts;
    Blocks m_sizes;
    uint64_t m_lastObjectAt = 0;
    uint64_t m_firstReserved = UINT64_MAX;
    // What the stream reads at the end, kept until it has deflated it.
    QByteArray m_scratchList;
    std::vector<std::unique_ptr<char[]>> m_tablePieces;
    char m_trailer[32] = {};
};
