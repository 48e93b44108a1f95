#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The entry point every target defines; libFuzzer calls it, and so does the replay driver of the tests.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

/// Sets up once per process what the readers expect of the application: UTC, one locale, a GUI application
/// on the offscreen platform (rich text needs fonts), quiet logging and the archive classes, including the
/// test owner of timephased data.
void initializeFuzzing();

/// A copy of the input: readers get an ordinary array, terminated like every array read from a file.
inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

/// Stops the process when a check of a target fails, so that the fuzzer keeps the input. Used for
/// conditions a reader promises (a round trip, progress through the input), not for refused input.
[[noreturn]] void fuzzCheckFailed(const char* what);

#define PL_FUZZ_CHECK(condition)                                                                                       \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            fuzzCheckFailed(#condition);                                                                               \
    } while (false)

/// Reads the input as a few small parameters followed by text: each takeByte() answers the next byte (0 once
/// the input is used up), rest() the remaining bytes as UTF-8.
class FuzzInput
{
public:
    FuzzInput(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    { }

    uint8_t takeByte() { return m_position < m_size ? m_data[m_position++] : 0; }
    /// The text up to the next line feed (consumed), or to the end.
    QString takeLine();
    QString rest() const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(m_data + m_position), qsizetype(m_size - m_position));
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};
