/*
 * Computes SHA-256 over data that arrives in pieces, with the processor's SHA instructions where
 * present and QCryptographicHash otherwise. The constructor makes the choice, and a null portable
 * hash marks the instruction path from then on. On that path addData() compresses whole blocks at
 * once and keeps the rest, and result() pads that rest into the running state. So result() comes
 * last and once per object.
 */
#include "foundation/PLSha256.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#define PL_SHA256_EXTENSIONS 1
#endif

#ifdef PL_SHA256_EXTENSIONS

namespace {

// The aligned loads in compressBlocks() need the 16-byte alignment.
alignas(16) constexpr uint32_t roundConstants[64] = { 0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b,
    0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
    0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc,
    0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1,
    0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08,
    0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814,
    0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2 };

// Besides the SHA bit, SSE4.1 and SSSE3 are required because compressBlocks() is compiled to use
// them.
bool hasShaExtensions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1) || !(c & bit_SSSE3))
        return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    return (b & (1u << 29)) != 0; // SHA
}

// Runs the compression function over whole 64-byte blocks. The state is kept as the instructions want it:
// ABEF in one register, CDGH in the other.
__attribute__((target("sha,sse4.1,ssse3"))) void compressBlocks(uint32_t state[8], const uint8_t* data, size_t blocks)
{
    // Reverses the bytes of each 32-bit word, as message words are big-endian: bytes 61 62 63 80
    // become 0x61626380.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // The register names list the words from the highest lane to the lowest.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (; blocks > 0; --blocks, data += 64) {
        const __m128i savedAbef = abef;
        const __m128i savedCdgh = cdgh;
        // A ring of the last 16 schedule words. In group 4, w[0] still holds words 0 to 3 and is
        // then overwritten with words 16 to 19.
        __m128i w[4];
        for (int group = 0; group < 16; ++group) {
            __m128i words;
            if (group < 4) {
                words
                    = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * group)), byteSwap);
            } else {
                // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], four words at a time.
                words = _mm_sha256msg1_epu32(w[group % 4], w[(group + 1) % 4]);
                words = _mm_add_epi32(words, _mm_alignr_epi8(w[(group + 3) % 4], w[(group + 2) % 4], 4));
                words = _mm_sha256msg2_epu32(words, w[(group + 3) % 4]);
            }
            w[group % 4] = words;
            __m128i message
                = _mm_add_epi32(words, _mm_load_si128(reinterpret_cast<const __m128i*>(roundConstants + 4 * group)));
            // Each instruction does two rounds with the two low message words; the shuffle brings
            // down the other two. After two rounds the old ABEF serves as CDGH, so the registers
            // swap roles and are back in place after four.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            message = _mm_shuffle_epi32(message, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
        }
        abef = _mm_add_epi32(abef, savedAbef);
        cdgh = _mm_add_epi32(cdgh, savedCdgh);
    }

    // Undoes the arrangement made on entry, so the state is again a to h in memory.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

// Asks the processor once and keeps the answer.
bool shaExtensions()
{
    static const bool extensions = hasShaExtensions();
    return extensions;
}

} // namespace

#endif

constexpr uint32_t initialState[8]
    = { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 };

struct PLSha256::Private
{
    uint32_t state[8];
    // The bytes of a block not yet whole.
    uint8_t pending[64] = {};
    // Below 64 between calls, as a full block is compressed at once.
    size_t pendingSize = 0;
    // Total bytes added, needed for the padding; the portable path leaves it at zero.
    uint64_t length = 0;
    // Without the processor's extensions.
    std::unique_ptr<QCryptographicHash> portable;
};

PLSha256::PLSha256()
    : d(std::make_unique<Private>())
{
    std::memcpy(d->state, initialState, sizeof initialState);
#ifdef PL_SHA256_EXTENSIONS
    if (!shaExtensions())
#endif
        d->portable = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
}

PLSha256::~PLSha256() = default;

void PLSha256::addData(QByteArrayView data)
{
    if (d->portable) {
        d->portable->addData(data);
        return;
    }
#ifdef PL_SHA256_EXTENSIONS
    // An empty view may have no data at all: nothing is copied from it.
    if (data.isEmpty())
        return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    size_t size = size_t(data.size());
    d->length += size;
    // Fills up the kept block first. With 50 bytes kept and 100 added, 14 complete it, one more
    // block is compressed directly and 22 bytes are kept.
    if (d->pendingSize > 0) {
        const size_t taken = std::min(size, 64 - d->pendingSize);
        std::memcpy(d->pending + d->pendingSize, bytes, taken);
        d->pendingSize += taken;
        bytes += taken;
        size -= taken;
        if (d->pendingSize < 64)
            return;
        compressBlocks(d->state, d->pending, 1);
        d->pendingSize = 0;
    }
    compressBlocks(d->state, bytes, size / 64);
    d->pendingSize = size % 64;
    std::memcpy(d->pending, bytes + size - d->pendingSize, d->pendingSize);
#endif
}

QByteArray PLSha256::result()
{
    if (d->portable)
        return d->portable->result();
    QByteArray digest(32, Qt::Uninitialized);
#ifdef PL_SHA256_EXTENSIONS
    // The last partial block, the 0x80 marker and the length in bits, in one or two blocks.
    uint8_t tail[128] = {};
    std::memcpy(tail, d->pending, d->pendingSize);
    tail[d->pendingSize] = 0x80;
    // The marker and the length take 9 bytes: 55 kept bytes just fit one block, 56 need a second.
    const size_t tailBlocks = d->pendingSize < 56 ? 1 : 2;
    // The bit count fills the last 8 bytes of the final block.
    qToBigEndian<quint64>(quint64(d->length) * 8, tail + 64 * tailBlocks - 8);
    compressBlocks(d->state, tail, tailBlocks);
    for (int i = 0; i < 8; ++i)
        qToBigEndian<quint32>(d->state[i], digest.data() + 4 * i);
#endif
    return digest;
}

QByteArray sha256(QByteArrayView data)
{
    PLSha256 digest;
    digest.addData(data);
    return digest.result();
}
