#pragma once

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>

// The memory an operation takes at its peak, above what the process held before it: Linux keeps the
// high-water mark of the resident memory in /proc/self/status and resets it on request.
namespace PLBenchMemory {

/// A memory figure of this process in kB ("VmRSS:", "VmHWM:"), 0 when /proc does not tell.
inline int64_t statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

inline void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace PLBenchMemory

/// The largest peak of the runs between begin and end, in MB above the memory held at each begin.
class PLBenchPeakMemory
{
public:
    void begin()
    {
        PLBenchMemory::resetPeak();
        m_before = PLBenchMemory::statusKilobytes("VmRSS:");
    }
    void end() { m_peak = std::max(m_peak, PLBenchMemory::statusKilobytes("VmHWM:") - m_before); }
    double megabytes() const { return double(m_peak) / 1024.0; }

private:
    int64_t m_before = 0;
    int64_t m_peak = 0;
};
