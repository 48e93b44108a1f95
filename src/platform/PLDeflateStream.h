#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

/// Deflates bytes handed over piece by piece into one zlib stream (header, deflate data, Adler-32) on worker
/// threads, while the caller still makes the rest of them.
///
/// The input is cut into blocks of blockSize bytes counted from its start. Each block is deflated on its own,
/// primed with the 32 KiB before it (so the stream compresses about as well as one deflate run), and ends on
/// a byte boundary with a sync flush, the last one with the end of the stream; the blocks join into one
/// stream that any inflater reads whole. The bytes made depend only on the input and the level: not on the
/// number of threads, nor on how the input was cut into pieces when it was handed over.
class PLDeflateStream
{
public:
    static constexpr size_t blockSize = size_t(1) << 20;
    /// The bytes before a block that its deflating reads as well.
    static constexpr size_t windowSize = size_t(1) << 15;

    /// `level` is zlib's (1 to 9); `workers` are threads besides the caller's (0: the caller deflates
    /// everything in finish).
    explicit PLDeflateStream(int level, unsigned workers = defaultWorkers());
    ~PLDeflateStream();
    PLDeflateStream(const PLDeflateStream&) = delete;
    PLDeflateStream& operator=(const PLDeflateStream&) = delete;

    /// One less than the processor's threads, at most seven, and no more than setWorkerLimit allows.
    static unsigned defaultWorkers();
    /// Bounds the workers of streams made from now on with the default (a process that must leave the
    /// processor to others; 0: every stream deflates on its caller's thread).
    static void setWorkerLimit(unsigned limit);

    /// Hands over the next `size` bytes. They are read where they lie, from other threads: they must stay
    /// alive and unchanged until finish, except through willChange.
    void append(const char* bytes, size_t size);

    /// Call before changing bytes already handed over: waits until no worker reads them, and has the blocks
    /// that read them deflated again.
    void willChange(uint64_t offset, size_t size);

    /// The bytes handed over so far.
    uint64_t size() const;

    /// Has finish answer `before` bytes in front of the stream and `after` bytes behind it, not set, for the
    /// container the caller writes around the stream: a large stream is then never copied again.
    void setRoomAround(size_t before, size_t after);

    /// Deflates what is left and answers the zlib stream, between the room of setRoomAround; null when zlib
    /// failed. Call once.
    QByteArray finish();

    /// Has the stream go to `output` in order, block by block as soon as each is deflated and settled, instead
    /// of being kept for finish: a large stream is never held whole. The output is called on the caller's
    /// thread (from append and finishOutput); false from it ends the stream as failed. Set before appending.
    void setOutput(std::function<bool(const char* bytes, size_t size)> output);
    /// Bytes before `offset` will not change any more (no willChange reaches them): their blocks may be output.
    void settle(uint64_t offset);
    /// No worker reads the bytes before this offset again, unless willChange asks for them: the caller may let
    /// go of those it settled.
    uint64_t released() const;
    /// With an output: deflates what is left and outputs the rest of the stream, all of it settled. False when
    /// zlib or the output failed. Call once, instead of finish.
    bool finishOutput();

    struct Private;

private:
    std::unique_ptr<Private> d;
};

/// Inflates the zlib stream in [in, in + inSize) into exactly `outSize` bytes at `out`: true only when the
/// stream is sound and ends after exactly that many bytes (bytes after its end are ignored, as zlib's
/// one-call inflater does). Uses the faster whole-buffer inflater and zlib for streams it refuses, so that
/// the verdict on a damaged stream is zlib's.
bool inflateZlibStream(const char* in, size_t inSize, char* out, size_t outSize);
