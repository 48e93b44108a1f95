/*
 * Builds a binary property list from the bottom up: each value is laid out in its final form in a
 * chain of memory blocks, and the caller gets its object number to put into containers. Strings,
 * numbers, booleans and UIDs are looked up first so that equal ones can share an object. The list
 * is either joined by write(), which narrows the references when there are few objects, or, after
 * deflateInto(), handed block by block to a deflate stream while it grows. Containers must be
 * ended and reserved UIDs set before the list is finished.
 */
#include "platform/PLBinaryPlistWriter.h"

#include "platform/PLDeflateStream.h"
#include "platform/PLLog.h"
#include "platform/PLReusableMemory.h"
#include "platform/PLSlicedRun.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// Picks among the widths 1, 2, 4 and 8 that putBigEndian and getBigEndian handle: 255 takes one
// byte, 256 two and 65536 four.
unsigned bytesFor(uint64_t value)
{
    if (value < (1ULL << 8))
        return 1;
    if (value < (1ULL << 16))
        return 2;
    if (value < (1ULL << 32))
        return 4;
    return 8;
}

// Returns the place after the bytes written, so that calls can be chained. A value wider than the
// width loses its high bytes, so the width must come from bytesFor or be known to suffice.
char* putBigEndian(char* out, uint64_t value, unsigned width)
{
    switch (width) {
    case 1:
        *out = char(value);
        break;
    case 2:
        qToBigEndian(uint16_t(value), out);
        break;
    case 4:
        qToBigEndian(uint32_t(value), out);
        break;
    default:
        qToBigEndian(value, out);
        break;
    }
    return out + width;
}

uint64_t getBigEndian(const char* in, unsigned width)
{
    switch (width) {
    case 1:
        return uint8_t(*in);
    case 2:
        return qFromBigEndian<uint16_t>(in);
    case 4:
        return qFromBigEndian<uint32_t>(in);
    default:
        return qFromBigEndian<uint64_t>(in);
    }
}

// One, two and four bytes are unsigned; eight bytes are signed, so negative values take eight.
unsigned integerWidth(uint64_t value)
{
    return int64_t(value) < 0 ? 8 : bytesFor(value);
}

// Must agree with putMarker byte for byte, since objects are given exactly this much room: a count
// of 14 takes 1 byte, 15 takes 3 and 300 takes 4.
size_t markerSize(uint64_t count)
{
    return count < 15 ? 1 : 2 + integerWidth(count);
}

char* putInteger(char* out, uint64_t value)
{
    // The marker holds the exponent of the width: 300 takes two bytes and becomes 11 01 2C.
    const unsigned width = integerWidth(value);
    *out++ = char(0x10 | std::countr_zero(width));
    return putBigEndian(out, value, width);
}

// The low nibble holds counts up to 14; 15 announces an integer with the count. An ASCII string of
// 20 characters starts with 5F 10 14.
char* putMarker(char* out, uint8_t type, uint64_t count)
{
    if (count < 15) {
        *out++ = char((type << 4) | count);
        return out;
    }
    *out++ = char((type << 4) | 0x0F);
    return putInteger(out, count);
}

// Reads back the count of a marker written by putMarker; `in` moves past it.
uint64_t takeCount(const char*& in)
{
    const uint8_t low = uint8_t(*in++) & 0x0F;
    if (low != 0x0F)
        return low;
    // Undoes the exponent putInteger stored, so 12 stands for a width of 4.
    const unsigned width = 1u << (uint8_t(*in++) & 0x0F);
    const uint64_t count = getBigEndian(in, width);
    in += width;
    return count;
}

// True when the string written at `in` holds `text`.
bool writtenStringEquals(const char* in, QStringView text)
{
    // The type has to be read first, because takeCount moves past the marker. The pointer is a
    // copy, so the caller's stays where it was.
    const bool ascii = (uint8_t(*in) >> 4) == 0x5;
    const uint64_t count = takeCount(in);
    if (count != uint64_t(text.size()))
        return false;
    const char16_t* chars = text.utf16();
    for (uint64_t i = 0; i < count; ++i) {
        const char16_t c = ascii ? char16_t(uint8_t(in[i])) : char16_t(getBigEndian(in + 2 * i, 2));
        if (c != chars[i])
            return false;
    }
    return true;
}

// The size of a scalar written by this writer.
size_t scalarSize(const char* in)
{
    const uint8_t marker = uint8_t(*in);
    switch (marker >> 4) {
    case 0x0:
        return 1;
    // The nibble is an exponent here: 23, a real, gives 1 + 8 = 9 bytes.
    case 0x1:
    case 0x2:
        return 1 + (size_t(1) << (marker & 0x0F));
    // The nibble is the width less one here: 83 gives 5 bytes, one marker and four of value.
    case 0x8:
        return 2 + (marker & 0x0F);
    // Data and strings: the marker with its count, then one byte per element, or two for UTF-16.
    default: {
        const char* at = in;
        const uint64_t count = takeCount(at);
        return size_t(at - in) + size_t(count) * ((marker >> 4) == 0x6 ? 2 : 1);
    }
    }
}

// The size of an object written by this writer, containers with four-byte references.
size_t writtenObjectSize(const char* in)
{
    // Lets a block be walked object by object. A dictionary of 20 entries has a 3-byte marker and
    // 40 references, 163 bytes in all.
    const uint8_t type = uint8_t(*in) >> 4;
    if (type != 0xA && type != 0xD)
        return scalarSize(in);
    const char* at = in;
    const uint64_t count = takeCount(at);
    return size_t(at - in) + size_t(type == 0xD ? count * 2 : count) * 4;
}

// The 32 bytes that end a list.
void putTrailer(
    char* at, unsigned offsetSize, unsigned refSize, uint64_t objectCount, uint64_t root, uint64_t tableOffset)
{
    // The memory given may be uninitialized, so the bytes before the two widths are cleared. The
    // fields after them lie where PLBinaryPlist::open reads them: 6, 7, 8, 16 and 24.
    std::memset(at, 0, 6);
    at[6] = char(offsetSize);
    at[7] = char(refSize);
    at = putBigEndian(at + 8, objectCount, 8);
    at = putBigEndian(at, root, 8);
    putBigEndian(at, tableOffset, 8);
}

constexpr char header[] = "bplist00";
// Leaves out the zero that ends the literal.
constexpr size_t headerSize = 8;
// Past this many objects a reference takes four bytes in the list written: the bytes of the blocks are
// those of the list.
constexpr uint32_t fourByteReferences = uint32_t(1) << 16;

} // namespace

// Seven bits a byte, low bits first, the high bit set on every byte but the last.
void PLBinaryPlistWriter::appendSize(Blocks& sizes, uint64_t size)
{
    // Ten groups of seven bits hold any 64-bit size. 300 becomes AC 02.
    char bytes[10];
    size_t length = 0;
    do {
        bytes[length] = char((size & 0x7F) | (size > 0x7F ? 0x80 : 0));
        size >>= 7;
        ++length;
    } while (size);
    // One append for the whole size keeps it inside one block, which streamOffsetTable needs
    // because it decodes block by block.
    std::memcpy(sizes.append(length), bytes, length);
}

PLBinaryPlistWriter::~PLBinaryPlistWriter()
{
    releaseObjectTables();
}

// Drops what is needed just for finding equal strings and UIDs. Call it when no more objects will
// be made.
void PLBinaryPlistWriter::releaseObjectTables()
{
    PLReusableVectors<StringSlot>::giveBack(std::move(m_strings));
    m_strings = {};
    m_stringCount = 0;
    m_uids.clear();
    m_texts.releaseAll();
}

PLBinaryPlistWriter::Blocks::~Blocks()
{
    releaseAll();
}

// The block records stay behind with null bytes, so nothing may be appended afterwards.
void PLBinaryPlistWriter::Blocks::releaseAll()
{
    for (size_t block = 0; block < m_blocks.size(); ++block)
        release(block);
}

void PLBinaryPlistWriter::Blocks::release(size_t index)
{
    Block& block = m_blocks[index];
    // Streaming gives blocks back early and the destructor goes over all of them again, so a
    // second release must do nothing.
    if (!block.bytes)
        return;
    // The capacity tells where the bytes came from, and so which pool, or delete[], takes them
    // back.
    if (block.capacity == firstBlockSize)
        PLReusableBlocks<firstBlockSize>::giveBack(PLReusableBlock<firstBlockSize>(block.bytes));
    else if (block.capacity == blockSize)
        PLReusableBlocks<blockSize>::giveBack(PLReusableBlock<blockSize>(block.bytes));
    else
        delete[] block.bytes;
    // The record itself stays, so that the numbers and start offsets of the other blocks still
    // hold.
    block.bytes = nullptr;
}

// Returns uninitialized, contiguous room. Bytes already handed out do not move when more is
// appended, because a new block is added instead of enlarging an old one.
char* PLBinaryPlistWriter::Blocks::append(size_t size)
{
    if (m_blocks.empty() || m_blocks.back().capacity - m_blocks.back().used < size) {
        // Room first, so that a block taken is never lost to a failed push_back.
        if (m_blocks.size() == m_blocks.capacity())
            m_blocks.reserve(std::max<size_t>(8, 2 * m_blocks.capacity()));
        // An object of its own size has a capacity above blockSize, so it is never taken for a reusable block.
        if (m_blocks.empty() && size <= firstBlockSize)
            m_blocks.push_back(Block { PLReusableBlocks<firstBlockSize>::take().release(), 0, firstBlockSize, m_size });
        else if (size <= blockSize)
            m_blocks.push_back(Block { PLReusableBlocks<blockSize>::take().release(), 0, blockSize, m_size });
        else
            m_blocks.push_back(Block { new char[size], 0, size, m_size });
    }
    // Room left at the end of an earlier block stays unused and is not counted in m_size, so
    // m_size is the length of the contents laid end to end.
    Block& block = m_blocks.back();
    char* at = block.bytes + block.used;
    block.used += size;
    m_size += size;
    return at;
}

void PLBinaryPlistWriter::Blocks::appendSpanning(const char* bytes, size_t size)
{
    while (size > 0) {
        const size_t room = m_blocks.empty() ? 0 : m_blocks.back().capacity - m_blocks.back().used;
        // Fills the last block before a new one is started: with 100 bytes of room, 256 bytes go
        // in as 100 and 156.
        const size_t piece = room ? std::min(room, size) : std::min(size, blockSize);
        std::memcpy(append(piece), bytes, piece);
        bytes += piece;
        size -= piece;
    }
}

// Only the last block grows, and an object that does not fit a block starts one of its own, so every
// object but those of the last block lies at an offset below blockSize.
uint32_t PLBinaryPlistWriter::Blocks::position(const char* at) const
{
    // The pointer must lie in the last block, so a position has to be taken before anything more
    // is appended.
    const size_t offset = size_t(at - m_blocks.back().bytes);
    return uint32_t(((m_blocks.size() - 1) << offsetBits) | offset);
}

// Splits a position into block number and offset again. The block must not have been released.
char* PLBinaryPlistWriter::Blocks::at(uint32_t position) const
{
    return m_blocks[position >> offsetBits].bytes + (position & (blockSize - 1));
}

void PLBinaryPlistWriter::noteObject(size_t size)
{
    ++m_objectCount;
    // Must run before the object's bytes are appended: the size so far is then where the object
    // starts in the list.
    m_lastObjectAt = headerSize + m_objects.size();
    if (m_stream)
        appendSize(m_sizes, size);
}

char* PLBinaryPlistWriter::newObject(size_t size)
{
    noteObject(size);
    char* const at = m_objects.append(size);
    // The last block is left out, so the object just made, whose bytes the caller has yet to fill
    // in, is not streamed too early.
    if (m_stream && m_objects.count() > m_streamedBlocks + 1)
        streamFullBlocks();
    return at;
}

// Call it before the first reservedUid(): reservations hold back the settled part of the stream
// just when a stream is already set.
void PLBinaryPlistWriter::deflateInto(PLDeflateStream* stream)
{
    m_stream = stream;
    // What was made before is kept as the streamed list keeps it: the objects' sizes, the strings' bytes.
    m_objects.forEach([&](const char* block, size_t size) {
        // Objects can be walked one after another here because arrays span blocks only once
        // streaming has begun.
        for (const char* in = block; in < block + size;) {
            const size_t objectSize = writtenObjectSize(in);
            appendSize(m_sizes, objectSize);
            in += objectSize;
        }
    });
    for (StringSlot& slot : m_strings) {
        if (slot.ref == UINT32_MAX)
            continue;
        // Slots pointed into the object blocks until now. Those may be released once streamed, so
        // the strings move to m_texts, which stays for later comparisons.
        const char* const bytes = m_objects.at(slot.at);
        const size_t size = scalarSize(bytes);
        char* const copy = m_texts.append(size);
        std::memcpy(copy, bytes, size);
        slot.at = m_texts.position(copy);
    }
}

void PLBinaryPlistWriter::streamFullBlocks()
{
    if (!m_streaming) {
        // Streamed bytes cannot be narrowed any more, so it must be certain that references take
        // four bytes. With 65537 objects the highest number is 65536, which no longer fits two
        // bytes.
        if (m_objectCount <= fourByteReferences || m_objects.isFull())
            return;
        m_streaming = true;
        m_stream->append(header, headerSize);
    }
    // The last block still grows and stays behind.
    for (; m_streamedBlocks + 1 < m_objects.count(); ++m_streamedBlocks)
        m_stream->append(m_objects.bytesOf(m_streamedBlocks), m_objects.usedOf(m_streamedBlocks));
    // What lies before the first UID still to be given is final: its deflated blocks may go out, and the
    // objects' blocks that no worker reads any more go back (a changed UID has its deflate block read again,
    // with the window before it).
    const uint64_t streamed = headerSize + m_objects.startOf(m_streamedBlocks);
    // Dividing and multiplying rounds down to the start of the deflate block that holds the first
    // reserved UID, so that this block can still be made again.
    const uint64_t settled = m_firstReserved == UINT64_MAX
        ? streamed
        : std::min(streamed, m_firstReserved / PLDeflateStream::blockSize * PLDeflateStream::blockSize);
    m_stream->settle(settled);
    // A deflate block made again needs the window before it as well. The inner minimum keeps the
    // subtraction at zero when less than a window is settled.
    const uint64_t unread
        = std::min(m_stream->released(), settled - std::min<uint64_t>(settled, PLDeflateStream::windowSize));
    for (; m_releasedBlocks < m_streamedBlocks; ++m_releasedBlocks) {
        const size_t block = m_releasedBlocks;
        // Blocks go back in order and whole, so the first one that reaches past the limit ends the
        // loop.
        if (headerSize + m_objects.startOf(block) + m_objects.usedOf(block) > unread)
            break;
        m_objects.release(block);
    }
}

// Returns the object of an equal string, or writes a new one. The pointer handed out through tag
// leads into the hash table and is good until the table grows or is released. A call with a tag
// goes past the recent texts, since they do not keep one.
PLBinaryPlistWriter::Ref PLBinaryPlistWriter::string(const QString& text, uint32_t** tag)
{
    RecentText* recent = nullptr;
    if (!tag) {
        // The same characters (not only equal ones) that were stored before: the same string.
        recent = &recentText(text);
        // The address alone proves nothing, as freed memory may hold another text by now, so the
        // characters are compared too.
        if (recent->ref != UINT32_MAX && recent->characters == text.constData()
            && writtenStringEquals(stringStore().at(recent->at), text))
            return recent->ref;
    }
    // Growing comes before the search because the slot found is filled further down. The table
    // stays at most half full, so probing always meets an empty slot: with 1024 slots it grows
    // when 512 strings are stored.
    if ((m_stringCount + 1) * 2 > m_strings.size())
        growStrings();
    // Seeded like Qt's own hashes, so that strings read from a file cannot be chosen to collide.
    const size_t fullHash = qHash(QStringView(text), QHashSeed::globalSeed());
    // Folds the upper half in, so that all bits of the hash count.
    const uint32_t hash = uint32_t(fullHash ^ (fullHash >> 32));
    const size_t mask = m_strings.size() - 1;
    size_t i = hash & mask;
    for (; m_strings[i].ref != UINT32_MAX; i = (i + 1) & mask) {
        // Comparing the hashes first spares most readings of the stored bytes.
        if (m_strings[i].hash == hash && writtenStringEquals(stringStore().at(m_strings[i].at), text)) {
            if (tag)
                *tag = &m_strings[i].tag;
            if (recent)
                *recent = RecentText { text.constData(), m_strings[i].at, m_strings[i].ref };
            return m_strings[i].ref;
        }
    }

    // The number has to be taken before newObject raises the count.
    const Ref ref = m_objectCount;
    const size_t size = size_t(text.size());
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    // One character from 0x80 up makes the whole string UTF-16: three ASCII characters take 4
    // bytes with the marker, otherwise 7.
    const bool ascii = std::all_of(chars, chars + size, [](char16_t c) { return c < 0x80; });
    const size_t objectSize = markerSize(size) + (ascii ? size : 2 * size);
    char* const at = newObject(objectSize);
    char* out = putMarker(at, ascii ? 0x5 : 0x6, size);
    if (ascii)
        std::transform(chars, chars + size, out, [](char16_t c) { return char(c); });
    else
        for (size_t k = 0; k < size; ++k)
            out = putBigEndian(out, chars[k], 2);
    // Past the positions a slot can hold the list will not be written; strings are no longer shared then.
    if (m_objects.isFull() || m_texts.isFull()) {
        // The caller still gets a tag it can write to, one that belongs to no string.
        m_spareTag = 0;
        if (tag)
            *tag = &m_spareTag;
        return ref;
    }
    uint32_t position = 0;
    if (m_stream) {
        // The object's own block may be released once it is streamed, so later comparisons read
        // this copy.
        char* const copy = m_texts.append(objectSize);
        std::memcpy(copy, at, objectSize);
        position = m_texts.position(copy);
    } else {
        position = m_objects.position(at);
    }
    // The search ended at this empty slot, and nothing has touched the table since.
    m_strings[i] = StringSlot { position, hash, ref, 0 };
    ++m_stringCount;
    if (recent)
        *recent = RecentText { text.constData(), position, ref };
    if (tag)
        *tag = &m_strings[i].tag;
    return ref;
}

void PLBinaryPlistWriter::growStrings()
{
    // Starting at 1024 and doubling keeps the size a power of two, as the masks need.
    const size_t size = std::max<size_t>(1024, m_strings.size() * 2);
    PLReusableVector<StringSlot> old = std::exchange(m_strings, PLReusableVectors<StringSlot>::take(size));
    const size_t mask = m_strings.size() - 1;
    for (const StringSlot& slot : old) {
        if (slot.ref == UINT32_MAX)
            continue;
        // The stored hash gives the new place without reading the string again.
        size_t i = slot.hash & mask;
        while (m_strings[i].ref != UINT32_MAX)
            i = (i + 1) & mask;
        m_strings[i] = slot;
    }
    PLReusableVectors<StringSlot>::giveBack(std::move(old));
}

// Data is not shared: equal bytes given twice make two objects.
PLBinaryPlistWriter::Ref PLBinaryPlistWriter::data(const QByteArray& bytes)
{
    const Ref ref = m_objectCount;
    const size_t size = size_t(bytes.size());
    char* out = putMarker(newObject(markerSize(size) + size), 0x4, size);
    std::memcpy(out, bytes.constData(), size);
    return ref;
}

PLBinaryPlistWriter::Ref PLBinaryPlistWriter::integer(int64_t value)
{
    // A slot remembers one number and is overwritten by the next that falls on it. A number may
    // thus be written twice, which costs space but stays correct.
    NumberCache::Entry& cached = m_integers.slot(uint64_t(value));
    if (cached.ref != UINT32_MAX && cached.bits == uint64_t(value))
        return cached.ref;
    const Ref ref = m_objectCount;
    putInteger(newObject(1 + integerWidth(uint64_t(value))), uint64_t(value));
    cached = { uint64_t(value), ref };
    return ref;
}

PLBinaryPlistWriter::Ref PLBinaryPlistWriter::real(double value)
{
    // Comparing bits keeps 0.0 and -0.0 apart and lets a NaN find itself again.
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    NumberCache::Entry& cached = m_reals.slot(bits);
    if (cached.ref != UINT32_MAX && cached.bits == bits)
        return cached.ref;
    const Ref ref = m_objectCount;
    char* out = newObject(9);
    *out = char(0x23);
    putBigEndian(out + 1, bits, 8);
    cached = { bits, ref };
    return ref;
}

PLBinaryPlistWriter::Ref PLBinaryPlistWriter::boolean(bool value)
{
    // Made at first use, so a list holds at most one object for true and one for false.
    Ref& ref = m_booleans[value ? 1 : 0];
    if (ref == UINT32_MAX) {
        ref = m_objectCount;
        *newObject(1) = char(value ? 0x09 : 0x08);
    }
    return ref;
}

PLBinaryPlistWriter::Ref PLBinaryPlistWriter::uid(uint64_t value)
{
    // The value is the index, so the table grows to the largest value asked for.
    if (value >= m_uids.size())
        m_uids.resize(size_t(value) + 1, UINT32_MAX);
    Ref& ref = m_uids[size_t(value)];
    if (ref == UINT32_MAX) {
        ref = m_objectCount;
        // The marker stores the width less one: 300 becomes 81 01 2C.
        const unsigned width = bytesFor(value);
        char* out = newObject(1 + width);
        *out = char(0x80 | (width - 1));
        putBigEndian(out + 1, value, width);
    }
    return ref;
}

// Makes a UID whose value is given later through setUid(). It takes four bytes whatever the value
// will be, so filling it in shifts nothing, and it is not shared with uid().
PLBinaryPlistWriter::Ref PLBinaryPlistWriter::reservedUid(UidSlot* slot)
{
    const Ref ref = m_objectCount;
    char* out = newObject(5);
    *out = char(0x83);
    putBigEndian(out + 1, 0, 4);
    *slot = m_objects.isFull() ? UINT32_MAX : m_objects.position(out);
    // Keeps the offset of the earliest reservation, which limits what streamFullBlocks may settle.
    if (m_stream)
        m_firstReserved = std::min<uint64_t>(m_firstReserved, m_lastObjectAt);
    return ref;
}

void PLBinaryPlistWriter::setUid(UidSlot slot, uint32_t value)
{
    // The list had outgrown its positions when this UID was reserved, and it will not be written.
    if (slot == UINT32_MAX)
        return;
    const size_t block = slot >> Blocks::offsetBits;
    // The stream may already have read these bytes, so it has to be told before they change. The
    // offset skips the marker.
    if (m_streaming && block < m_streamedBlocks)
        m_stream->willChange(headerSize + m_objects.startOf(block) + (slot & (Blocks::blockSize - 1)) + 1, 4);
    putBigEndian(m_objects.at(slot) + 1, value, 4);
}

// Open containers share m_scratch as a stack, and m_open notes where each begins. An inner
// container has to be ended before its number can be added to the outer one.
void PLBinaryPlistWriter::beginArray()
{
    m_open.push_back(m_scratch.size());
    m_openIsDictionary.push_back(false);
}

void PLBinaryPlistWriter::beginDictionary()
{
    m_open.push_back(m_scratch.size());
    m_openIsDictionary.push_back(true);
}

void PLBinaryPlistWriter::append(Ref item)
{
    m_scratch.push_back(item);
}

void PLBinaryPlistWriter::set(Ref key, Ref value)
{
    // Keys stand at every second place from the start of the innermost container. Comparing
    // numbers is enough as long as equal keys share an object.
    for (size_t i = m_open.back(); i < m_scratch.size(); i += 2) {
        if (m_scratch[i] == key) {
            m_scratch[i + 1] = value;
            return;
        }
    }
    insert(key, value);
}

// Does not look for the key, so the caller must know that it is new; otherwise use set().
void PLBinaryPlistWriter::insert(Ref key, Ref value)
{
    m_scratch.push_back(key);
    m_scratch.push_back(value);
}

PLBinaryPlistWriter::Ref PLBinaryPlistWriter::end()
{
    const size_t start = m_open.back();
    const bool dictionary = m_openIsDictionary.back();
    m_open.pop_back();
    m_openIsDictionary.pop_back();
    // Everything above the start belongs to this container, since inner ones have already removed
    // their items.
    const size_t refs = m_scratch.size() - start;
    const size_t count = dictionary ? refs / 2 : refs;
    const Ref ref = m_objectCount;
    // Items are written before their container, so its references point to lower numbers. Keys and
    // values lie in turn on the stack: k1 v1 k2 v2 becomes D2 k1 k2 v1 v2, 1 + 16 = 17 bytes.
    char* out = newObject(markerSize(count) + refs * 4);
    out = putMarker(out, dictionary ? 0xD : 0xA, count);
    // Dictionaries list their keys, then their values.
    for (size_t i = start; i < m_scratch.size(); i += dictionary ? 2 : 1)
        out = putBigEndian(out, m_scratch[i], 4);
    for (size_t i = start + 1; dictionary && i < m_scratch.size(); i += 2)
        out = putBigEndian(out, m_scratch[i], 4);
    m_scratch.resize(start);
    // write() needs the total to work out how much narrower references save.
    m_containerRefs += refs;
    return ref;
}

// Writes an array from a finished table, without the stack that beginArray() uses. The pause is
// called after every 64 items, or after each part when the array spans blocks, so that long work
// can be interrupted.
PLBinaryPlistWriter::Ref PLBinaryPlistWriter::array(
    const PLChunkedTable<Ref>& items, const std::function<void()>& pause)
{
    constexpr size_t piece = 64;
    const Ref ref = m_objectCount;
    const size_t count = items.size();
    const size_t size = markerSize(count) + count * 4;
    m_containerRefs += count;
    size_t written = 0;
    const auto paused = [&] {
        if (pause && ++written % piece == 0)
            pause();
    };
    // Until streaming has begun, write() may still walk the blocks and needs each object whole in
    // one of them, however large it is.
    if (!m_streaming || size <= Blocks::blockSize) {
        char* out = putMarker(newObject(size), 0xA, count);
        items.forEachPiece([&](const Ref* values, size_t n) {
            for (size_t i = 0; i < n; ++i) {
                out = putBigEndian(out, values[i], 4);
                paused();
            }
        });
        return ref;
    }
    // Larger than a block: laid over the blocks as they come and streamed with them. Nothing refers into an
    // array, so it may span blocks.
    noteObject(size);
    // Used for the marker first and then for up to 64 references at a time: 150 items go out as
    // 64, 64 and 22.
    char bytes[piece * 4];
    m_objects.appendSpanning(bytes, size_t(putMarker(bytes, 0xA, count) - bytes));
    items.forEachPiece([&](const Ref* values, size_t n) {
        for (size_t i = 0; i < n; i += piece) {
            const size_t part = std::min(piece, n - i);
            for (size_t k = 0; k < part; ++k)
                qToBigEndian(uint32_t(values[i + k]), bytes + 4 * k);
            m_objects.appendSpanning(bytes, 4 * part);
            if (m_objects.count() > m_streamedBlocks + 1)
                streamFullBlocks();
            if (pause)
                pause();
        }
    });
    return ref;
}

QByteArray PLBinaryPlistWriter::write(Ref root)
{
    if (!m_open.empty()) {
        qCWarning(plLog) << "Property list written with a container still open";
        return {};
    }
    if (m_objects.isFull()) {
        qCWarning(plLog) << "Property list beyond 4 GB not written";
        return {};
    }
    // References take four bytes while the list is built; fewer objects get narrower ones here.
    const uint64_t objectCount = m_objectCount;
    // The highest object number decides: 300 objects need two bytes for 299.
    const unsigned refSize = std::min(bytesFor(objectCount - 1), 4u);
    // Each reference shrinks from four bytes to refSize: 1000 references of two bytes save 2000.
    // The figure must match what the loop below writes, as the table is filled from this offset.
    const uint64_t tableOffset = 8 + m_objects.size() - m_containerRefs * (4 - refSize);
    // The table lies behind all objects, so a width that holds its offset holds theirs.
    const unsigned offsetSize = bytesFor(tableOffset);

    QByteArray result(qsizetype(tableOffset + objectCount * offsetSize + 32), Qt::Uninitialized);
    char* const begin = result.data();
    PLReusableMemory::prepareNewPages(begin, size_t(result.size()));
    std::memcpy(begin, header, headerSize);
    char* out = begin + 8;
    char* table = begin + tableOffset;
    m_objects.forEach([&](const char* block, size_t size) {
        // With four-byte references the block is copied whole, and the walk below just notes the
        // offsets.
        if (refSize == 4)
            std::memcpy(out, block, size);
        for (const char* in = block; in < block + size;) {
            table = putBigEndian(table, uint64_t(out - begin), offsetSize);
            const uint8_t type = uint8_t(*in) >> 4;
            const char* const object = in;
            if (type != 0xA && type != 0xD) {
                in += scalarSize(in);
                if (refSize != 4)
                    std::memcpy(out, object, size_t(in - object));
                out += in - object;
                continue;
            }
            const uint64_t count = takeCount(in);
            const uint64_t refs = type == 0xD ? count * 2 : count;
            if (refSize == 4) {
                in += refs * 4;
                out += in - object;
                continue;
            }
            // The marker and count stay as they are; the references after them are narrowed one by
            // one.
            out = std::copy(object, in, out);
            for (uint64_t i = 0; i < refs; ++i, in += 4)
                out = putBigEndian(out, getBigEndian(in, 4), refSize);
        }
    });
    // After the last offset, table points to the 32 bytes left for the trailer.
    putTrailer(table, offsetSize, refSize, objectCount, root, tableOffset);
    return result;
}

bool PLBinaryPlistWriter::streamRest(Ref root)
{
    if (!m_streaming) {
        // A short list: made whole, then deflated.
        const QByteArray list = write(root);
        if (list.isNull())
            return false;
        // Kept in a member because the stream is finished only after this function has returned.
        m_scratchList = list;
        m_stream->append(m_scratchList.constData(), size_t(m_scratchList.size()));
        return true;
    }
    if (!m_open.empty() || m_objects.isFull()) {
        qCWarning(plLog) << "Property list not written: a container is still open or it is beyond 4 GB";
        return false;
    }
    const uint64_t tableOffset = headerSize + m_objects.size();
    const unsigned offsetSize = bytesFor(tableOffset);
    // Nothing will be added any more, so the last block goes too.
    for (; m_streamedBlocks < m_objects.count(); ++m_streamedBlocks)
        m_stream->append(m_objects.bytesOf(m_streamedBlocks), m_objects.usedOf(m_streamedBlocks));
    // The table is written with four bytes an offset. More than 65536 objects put it beyond 65536,
    // so a smaller width cannot occur here; a larger one means 4 GB or more.
    if (offsetSize != 4) {
        qCWarning(plLog) << "Property list not written: its offsets do not take four bytes";
        return false;
    }
    // The lookup tables have done their work, and their memory is free before the offset table
    // takes its own.
    releaseObjectTables();
    if (!streamOffsetTable())
        return false;
    putTrailer(m_trailer, offsetSize, 4, m_objectCount, root, tableOffset);
    m_stream->append(m_trailer, sizeof m_trailer);
    return true;
}

bool PLBinaryPlistWriter::streamOffsetTable()
{
    // Pieces of a megabyte, each handed to the stream when full; the sizes go as they are read.
    constexpr size_t pieceOffsets = size_t(1) << 18;
    // Adds up the sizes to get the offsets: objects of 4 and 9 bytes start at 8 and 12, and the
    // next one at 21.
    uint64_t at = headerSize;
    uint64_t count = 0;
    char* out = nullptr;
    size_t used = 0;
    const auto flush = [&] {
        if (used)
            m_stream->append(out, used * 4);
        // The piece itself stays in m_tablePieces, since the stream may still read it.
        out = nullptr;
        used = 0;
    };
    for (size_t block = 0; block < m_sizes.count(); ++block) {
        const auto* in = reinterpret_cast<const uint8_t*>(m_sizes.bytesOf(block));
        const uint8_t* const end = in + m_sizes.usedOf(block);
        while (in < end) {
            uint64_t size = 0;
            for (unsigned shift = 0;; shift += 7) {
                // Undoes appendSize: AC 02 gives 44 + 2 * 128 = 300.
                size |= uint64_t(*in & 0x7F) << shift;
                if (!(*in++ & 0x80))
                    break;
            }
            // A piece is made when an offset needs it, so a table that ends with a full piece
            // leaves no empty one behind.
            if (!out) {
                m_tablePieces.push_back(std::unique_ptr<char[]>(new char[pieceOffsets * 4]));
                out = m_tablePieces.back().get();
                // Work made in slices (a recovery copy) gives the thread back between two pieces.
                PLSlicedRun::pauseIfSliced();
            }
            qToBigEndian(uint32_t(at), out + 4 * used);
            at += size;
            ++count;
            if (++used == pieceOffsets)
                flush();
        }
        m_sizes.release(block);
    }
    flush();
    // A missing or wrong size would shift the offsets after it, so both the number of objects and
    // the end reached must agree.
    if (count != m_objectCount || at != headerSize + m_objects.size()) {
        qCWarning(plLog) << "Property list not written: its offset table does not match its objects";
        return false;
    }
    return true;
}

// Needs deflateInto() first. The result is empty when there is no stream or the list cannot be
// written.
QByteArray PLBinaryPlistWriter::writeDeflated(Ref root)
{
    if (!m_stream || !streamRest(root))
        return {};
    return m_stream->finish();
}

bool PLBinaryPlistWriter::writeStreamed(Ref root)
{
    if (!m_stream || !streamRest(root))
        return false;
    // No byte changes from here on, so all deflated blocks may go out. Each setUid() must have
    // been made before.
    m_stream->settle(UINT64_MAX);
    return m_stream->finishOutput();
}
