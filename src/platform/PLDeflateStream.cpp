#include "platform/PLDeflateStream.h"

#include "platform/PLReusableMemory.h"
#include "platform/PLSlicedRun.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <libdeflate.h>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>
#include <zlib.h>

namespace {

constexpr size_t windowSize = PLDeflateStream::windowSize;

// A piece handed over, at its place in the input.
struct Piece
{
    const char* bytes = nullptr;
    size_t size = 0;
    uint64_t start = 0;
};

// What a worker makes of one block.
struct Deflated
{
    QByteArray bytes;
    uLong adler = 1;
    size_t length = 0;
    bool ok = false;
};

// The deflate state of one thread, used for every block it takes.
class BlockDeflater
{
public:
    explicit BlockDeflater(int level)
    {
        m_ready = deflateInit2(&m_stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~BlockDeflater()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    BlockDeflater(const BlockDeflater&) = delete;
    BlockDeflater& operator=(const BlockDeflater&) = delete;

    Deflated deflateBlock(const char* input, size_t length, const char* dictionary, size_t dictionaryLength, bool last)
    {
        Deflated block;
        block.length = length;
        block.adler = adler32_z(1, reinterpret_cast<const Bytef*>(input), length);
        if (!m_ready || deflateReset(&m_stream) != Z_OK)
            return block;
        if (dictionaryLength
            && deflateSetDictionary(&m_stream, reinterpret_cast<const Bytef*>(dictionary), uInt(dictionaryLength))
                != Z_OK)
            return block;
        // Room for the block, a sync marker and the end of the stream; pages not written are never touched.
        block.bytes.resize(qsizetype(deflateBound(&m_stream, uLong(length))) + 16);
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input));
        m_stream.avail_in = uInt(length);
        m_stream.next_out = reinterpret_cast<Bytef*>(block.bytes.data());
        m_stream.avail_out = uInt(block.bytes.size());
        const int status = deflate(&m_stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        block.ok = (last ? status == Z_STREAM_END : status == Z_OK) && m_stream.avail_in == 0;
        block.bytes.resize(qsizetype(m_stream.total_out));
        return block;
    }

private:
    z_stream m_stream {};
    bool m_ready = false;
};

// The zlib header of a 32 KiB window, with the level class zlib itself writes for `level`.
std::array<char, 2> zlibHeader(int level)
{
    const unsigned levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const unsigned cmf = 0x78;
    unsigned flg = levelClass << 6;
    flg += 31 - (cmf * 256 + flg) % 31;
    return { char(cmf), char(flg) };
}

} // namespace

struct PLDeflateStream::Private
{
    enum class State { Waiting, Queued, Running, Done };
    struct Block
    {
        State state = State::Waiting;
        bool last = false;
        // Filled by the worker that deflates it; owned here so that the list of blocks may grow meanwhile.
        std::unique_ptr<Deflated> result = std::make_unique<Deflated>();
    };

    int level = Z_DEFAULT_COMPRESSION;
    unsigned workerCount = 0;
    std::vector<std::thread> workers;
    // Everything below is guarded by mutex; the bytes of the pieces are read outside it.
    mutable std::mutex mutex;
    std::condition_variable workToDo;
    std::condition_variable blockDone;
    std::vector<Piece> pieces;
    uint64_t total = 0;
    std::vector<Block> blocks;
    std::deque<size_t> queue;
    unsigned running = 0;
    bool stopping = false;
    bool finished = false;
    size_t roomBefore = 0;
    size_t roomAfter = 0;
    // The output of setOutput: the blocks before `emitted` went out, with the header first.
    std::function<bool(const char*, size_t)> output;
    uint64_t settledBefore = 0;
    size_t emitted = 0;
    bool outputFailed = false;
    uLong adler = 1;
    // Blocks before this one are deflated (and read nothing any more).
    size_t firstNotDone = 0;

    uint64_t blockEnd(size_t index) const { return std::min(uint64_t(index + 1) * blockSize, total); }

    // Outputs, in order, the blocks that are deflated and settled; called with the lock held, which it lets go
    // while the output writes. Called on the caller's thread only, so the order holds.
    void emitReady(std::unique_lock<std::mutex>& lock, bool all)
    {
        while (output && !outputFailed && emitted < blocks.size() && blocks[emitted].state == State::Done
            && (all || blockEnd(emitted) <= settledBefore)) {
            Deflated& result = *blocks[emitted].result;
            if (!result.ok) {
                outputFailed = true;
                return;
            }
            const QByteArray bytes = std::exchange(result.bytes, QByteArray());
            adler = adler32_combine(adler, result.adler, z_off_t(result.length));
            const bool first = emitted == 0;
            ++emitted;
            lock.unlock();
            bool written = true;
            if (first) {
                const std::array<char, 2> header = zlibHeader(level);
                written = output(header.data(), header.size());
            }
            written = written && output(bytes.constData(), size_t(bytes.size()));
            // Work made in slices gives the thread back between two blocks of output (a digest and a copy each).
            PLSlicedRun::pauseIfSliced();
            lock.lock();
            outputFailed = outputFailed || !written;
        }
    }

    // The caller's part of the end: every block not deflated yet is, by the workers and by the caller, who
    // then waits for the workers' last blocks. Called with the lock held.
    void deflateRest(std::unique_lock<std::mutex>& lock)
    {
        finished = true;
        // The last block is the one that holds the last byte; an empty input still has one, to end the stream.
        const size_t blockCount = size_t(std::max<uint64_t>(1, (total + blockSize - 1) / blockSize));
        while (blocks.size() < blockCount)
            blocks.emplace_back();
        blocks.back().last = true;
        for (size_t index = 0; index < blockCount; ++index) {
            if (blocks[index].state == State::Waiting)
                enqueue(index);
        }
        if (workerCount > 0 && PLSlicedRun::current()) {
            // Work made in slices (a recovery copy) leaves the blocks to the workers and gives the thread back
            // while they deflate: a block takes longer than a slice may.
            while (!queue.empty() || running > 0) {
                blockDone.wait_for(lock, std::chrono::milliseconds(2));
                lock.unlock();
                PLSlicedRun::pauseIfSliced();
                lock.lock();
            }
            return;
        }
        BlockDeflater deflater(level);
        std::vector<char> input;
        std::vector<char> dictionary;
        while (!queue.empty()) {
            const size_t index = queue.front();
            queue.pop_front();
            run(index, lock, deflater, input, dictionary);
        }
        blockDone.wait(lock, [this] { return running == 0; });
    }

    // Blocks that a later block has begun after are complete: they are queued as soon as that is so.
    void queueCompleteBlocks()
    {
        while (uint64_t(blocks.size() + 1) * blockSize < total) {
            blocks.emplace_back();
            enqueue(blocks.size() - 1);
        }
    }

    void enqueue(size_t index)
    {
        blocks[index].state = State::Queued;
        blocks[index].result = std::make_unique<Deflated>();
        queue.push_back(index);
        startWorkers();
        workToDo.notify_one();
    }

    void startWorkers()
    {
        while (workers.size() < workerCount) {
            try {
                workers.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                // Without more threads the caller deflates the rest in finish.
                workerCount = unsigned(workers.size());
            }
        }
    }

    // Deflates the block at `index`; called with the lock held, which it lets go while deflating.
    void run(size_t index, std::unique_lock<std::mutex>& lock, BlockDeflater& deflater, std::vector<char>& input,
        std::vector<char>& dictionary)
    {
        Block& block = blocks[index];
        block.state = State::Running;
        ++running;
        const uint64_t begin = uint64_t(index) * blockSize;
        const uint64_t end = std::min(begin + blockSize, total);
        const uint64_t windowBegin = begin - std::min<uint64_t>(begin, windowSize);
        const bool last = block.last;
        Deflated* const result = block.result.get();
        // The pieces that hold the block and the window before it; their bytes are read without the lock.
        auto first = std::upper_bound(
            pieces.begin(), pieces.end(), windowBegin, [](uint64_t at, const Piece& p) { return at < p.start; });
        auto beyond = std::lower_bound(
            pieces.begin(), pieces.end(), end, [](const Piece& p, uint64_t at) { return p.start < at; });
        const std::vector<Piece> held(first == pieces.begin() ? first : first - 1, beyond);
        lock.unlock();
        dictionary.resize(size_t(begin - windowBegin));
        gather(held, windowBegin, begin, dictionary.data());
        const char* bytes = "";
        if (begin < end) {
            // In place when one piece holds the whole block.
            const auto piece
                = std::find_if(held.begin(), held.end(), [&](const Piece& p) { return p.start + p.size > begin; });
            if (piece->start <= begin && end <= piece->start + piece->size) {
                bytes = piece->bytes + (begin - piece->start);
            } else {
                input.resize(size_t(end - begin));
                gather(held, begin, end, input.data());
                bytes = input.data();
            }
        }
        *result = deflater.deflateBlock(bytes, size_t(end - begin), dictionary.data(), dictionary.size(), last);
        lock.lock();
        blocks[index].state = State::Done;
        while (firstNotDone < blocks.size() && blocks[firstNotDone].state == State::Done)
            ++firstNotDone;
        --running;
        blockDone.notify_all();
    }

    // Copies [from, to) of the input into `out` from `held`, pieces in order that cover it.
    static void gather(const std::vector<Piece>& held, uint64_t from, uint64_t to, char* out)
    {
        for (const Piece& piece : held) {
            const uint64_t begin = std::max(from, piece.start);
            const uint64_t end = std::min(to, piece.start + piece.size);
            if (end > begin) {
                std::memcpy(out, piece.bytes + (begin - piece.start), size_t(end - begin));
                out += end - begin;
            }
        }
    }

    void work()
    {
        BlockDeflater deflater(level);
        std::vector<char> input;
        std::vector<char> dictionary;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            workToDo.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            const size_t index = queue.front();
            queue.pop_front();
            run(index, lock, deflater, input, dictionary);
        }
    }

    void stopWorkers()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        workToDo.notify_all();
        for (std::thread& worker : workers)
            worker.join();
        workers.clear();
    }
};

PLDeflateStream::PLDeflateStream(int level, unsigned workers)
    : d(std::make_unique<Private>())
{
    d->level = level < 0 ? 6 : level;
    d->workerCount = workers;
}

PLDeflateStream::~PLDeflateStream()
{
    d->stopWorkers();
}

namespace {
std::atomic<unsigned> workerLimit { UINT_MAX };
} // namespace

unsigned PLDeflateStream::defaultWorkers()
{
    return std::min(std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1, workerLimit.load());
}

void PLDeflateStream::setWorkerLimit(unsigned limit)
{
    workerLimit = limit;
}

void PLDeflateStream::append(const char* bytes, size_t size)
{
    if (!size)
        return;
    std::unique_lock<std::mutex> lock(d->mutex);
    if (d->finished)
        return;
    d->pieces.push_back(Piece { bytes, size, d->total });
    d->total += size;
    d->queueCompleteBlocks();
    d->emitReady(lock, false);
}

void PLDeflateStream::willChange(uint64_t offset, size_t size)
{
    std::unique_lock<std::mutex> lock(d->mutex);
    // Blocks read their own bytes and the window before them.
    const uint64_t end = offset + size;
    const size_t first = size_t(offset / blockSize);
    const size_t last = size_t(std::min<uint64_t>((end + windowSize) / blockSize, d->blocks.size() - 1));
    for (size_t index = first; index < d->blocks.size() && index <= last; ++index) {
        d->blockDone.wait(lock, [&] { return d->blocks[index].state != Private::State::Running; });
        Private::Block& block = d->blocks[index];
        // Deflated again in finish, after the change; a queued block must not start while the bytes change.
        if (block.state == Private::State::Queued)
            std::erase(d->queue, index);
        block.state = Private::State::Waiting;
        d->firstNotDone = std::min(d->firstNotDone, index);
    }
}

void PLDeflateStream::setOutput(std::function<bool(const char* bytes, size_t size)> output)
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    d->output = std::move(output);
}

void PLDeflateStream::settle(uint64_t offset)
{
    std::unique_lock<std::mutex> lock(d->mutex);
    d->settledBefore = std::max(d->settledBefore, offset);
    d->emitReady(lock, false);
}

uint64_t PLDeflateStream::released() const
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    // A block reads its own bytes and the window before them.
    const uint64_t firstRead = uint64_t(d->firstNotDone) * blockSize;
    return std::min(firstRead - std::min(firstRead, uint64_t(windowSize)), d->total);
}

bool PLDeflateStream::finishOutput()
{
    std::unique_lock<std::mutex> lock(d->mutex);
    if (d->finished || !d->output)
        return false;
    d->deflateRest(lock);
    d->emitReady(lock, true);
    const bool ok = !d->outputFailed && d->emitted == d->blocks.size();
    lock.unlock();
    d->stopWorkers();
    if (!ok)
        return false;
    char trailer[4];
    qToBigEndian<quint32>(quint32(d->adler), trailer);
    return d->output(trailer, sizeof trailer);
}

uint64_t PLDeflateStream::size() const
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    return d->total;
}

void PLDeflateStream::setRoomAround(size_t before, size_t after)
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    d->roomBefore = before;
    d->roomAfter = after;
}

QByteArray PLDeflateStream::finish()
{
    std::unique_lock<std::mutex> lock(d->mutex);
    if (d->finished)
        return {};
    d->deflateRest(lock);
    lock.unlock();
    d->stopWorkers();

    qsizetype length = 2 + 4;
    uLong adler = 1;
    for (const Private::Block& block : d->blocks) {
        if (!block.result->ok)
            return {};
        length += block.result->bytes.size();
        adler = adler32_combine(adler, block.result->adler, z_off_t(block.result->length));
    }
    QByteArray stream(qsizetype(d->roomBefore) + length + qsizetype(d->roomAfter), Qt::Uninitialized);
    PLReusableMemory::prepareNewPages(stream.data(), size_t(stream.size()));
    char* out = stream.data() + d->roomBefore;
    const std::array<char, 2> header = zlibHeader(d->level);
    out = std::copy(header.begin(), header.end(), out);
    for (const Private::Block& block : d->blocks)
        out = std::copy(block.result->bytes.cbegin(), block.result->bytes.cend(), out);
    qToBigEndian<quint32>(quint32(adler), out);
    return stream;
}

bool inflateZlibStream(const char* in, size_t inSize, char* out, size_t outSize)
{
    if (libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor()) {
        const libdeflate_result result = libdeflate_zlib_decompress(decompressor, in, inSize, out, outSize, nullptr);
        libdeflate_free_decompressor(decompressor);
        if (result == LIBDEFLATE_SUCCESS)
            return true;
    }
    uLongf length = uLongf(outSize);
    // zlib wants a writable pointer even for an empty result.
    Bytef emptyBuffer = 0;
    Bytef* destination = outSize ? reinterpret_cast<Bytef*>(out) : &emptyBuffer;
    const int status = uncompress(destination, &length, reinterpret_cast<const Bytef*>(in), uLong(inSize));
    return status == Z_OK && length == uLongf(outSize);
}
