#include "BenchClock.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

// Keyed archives of many small objects, as a project with many entries makes them: each object has a
// name, an identifier, a number and a flag. Items per second are objects per second. The mixed
// benchmarks archive a project-like graph instead.

namespace {

class BenchEntry : public PLCoding
{
public:
    QString name;
    int64_t uid = 0;
    double work = 0.0;
    bool done = false;

    QString archiveClassName() const override { return QStringLiteral("PLBenchEntry"); }
    void encodeWithCoder(PLArchiveWriter& coder) const override
    {
        coder.encodeObject(QVariant(name), QStringLiteral("Name"));
        coder.encodeInt64(uid, QStringLiteral("UID"));
        coder.encodeDouble(work, QStringLiteral("Work"));
        coder.encodeBool(done, QStringLiteral("Done"));
    }
    bool initWithCoder(PLArchiveReader& coder) override
    {
        name = coder.decodeString(QStringLiteral("Name"));
        uid = coder.decodeInt64(QStringLiteral("UID"));
        work = coder.decodeDouble(QStringLiteral("Work"));
        done = coder.decodeBool(QStringLiteral("Done"));
        return true;
    }
};

QList<std::shared_ptr<BenchEntry>> makeEntries(int64_t count)
{
    QList<std::shared_ptr<BenchEntry>> entries;
    entries.reserve(count);
    for (int64_t i = 0; i < count; ++i) {
        auto entry = std::make_shared<BenchEntry>();
        entry->name = QStringLiteral("Task %1").arg(i);
        entry->uid = i + 1;
        entry->work = double(i) * 0.5;
        entry->done = i % 3 == 0;
        entries.append(entry);
    }
    return entries;
}

QByteArray encode(const QList<std::shared_ptr<BenchEntry>>& entries)
{
    PLArchiveWriter writer;
    writer.encodeObjects(entries, QStringLiteral("Entries"));
    return writer.finishEncoding();
}

// Times `encode` and reports the size of the archive it makes; items are state.range(0).
template <class Encode> void measureEncoding(benchmark::State& state, Encode&& encode)
{
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray data = encode();
        bytes = size_t(data.size());
        benchmark::DoNotOptimize(data.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["archiveBytes"] = double(bytes);
}

void BM_ArchiveEncode(benchmark::State& state)
{
    const auto entries = makeEntries(state.range(0));
    measureEncoding(state, [&] { return encode(entries); });
}
BENCHMARK(BM_ArchiveEncode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A save made on a thread of its own, as a document saved in the background is: every iteration is the
// first archive of a new thread. One save on another thread came before, as in a session that saved once.
void BM_ArchiveEncodeInNewThread(benchmark::State& state)
{
    const auto entries = makeEntries(state.range(0));
    std::thread([&] { benchmark::DoNotOptimize(encode(entries).size()); }).join();
    measureEncoding(state, [&] {
        QByteArray data;
        std::thread([&] { data = encode(entries); }).join();
        return data;
    });
}
BENCHMARK(BM_ArchiveEncodeInNewThread)->Arg(100000)->Unit(benchmark::kMillisecond);

// The time to take `bytes` of new memory from the system, write them once and give them back.
double secondsForNewMemory(size_t bytes)
{
    const PLBenchClock::TimePoint begin = PLBenchClock::now();
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return -1;
    std::memset(pages, 0x5A, bytes);
    benchmark::DoNotOptimize(pages);
    benchmark::ClobberMemory();
    munmap(pages, bytes);
    return PLBenchClock::secondsSince(begin);
}

// The first save of a process that has saved nothing before, as after opening a document: no memory of an
// earlier archive to reuse. Each iteration starts this program anew; the variable below makes it register
// only the save below, which encodes the entries once and writes its time, and the time of the archive's
// bytes of new memory (the yardstick of the reference benchmark), to the descriptor the variable names.
constexpr const char* kFirstSaveVariable = "PLENKO_BENCH_FIRST_SAVE";

void firstSaveOfThisProcess(benchmark::State& state, int resultDescriptor)
{
    const auto entries = makeEntries(state.range(0));
    for (auto _ : state) {
        const PLBenchClock::TimePoint begin = PLBenchClock::now();
        const QByteArray data = encode(entries);
        const double seconds = PLBenchClock::secondsSince(begin);
        benchmark::DoNotOptimize(data.constData());
        dprintf(resultDescriptor, "%.9f %.9f %lld", seconds, secondsForNewMemory(size_t(data.size())),
            static_cast<long long>(data.size()));
    }
    close(resultDescriptor);
}

const bool firstSaveRegistered = [] {
    const char* value = std::getenv(kFirstSaveVariable);
    int descriptor = -1;
    long long count = 0;
    if (!value || std::sscanf(value, "%d %lld", &descriptor, &count) != 2 || descriptor < 0 || count <= 0)
        return false;
    benchmark::RegisterBenchmark("BM_ArchiveFirstSaveOfThisProcess",
        [descriptor](benchmark::State& state) { firstSaveOfThisProcess(state, descriptor); })
        ->Arg(int64_t(count))
        ->Iterations(1);
    return true;
}();

void BM_ArchiveEncodeFirstSaveOfProcess(benchmark::State& state)
{
    if (firstSaveRegistered) {
        state.SkipWithError("runs in the parent process only");
        return;
    }
    double referenceSeconds = 0;
    double bytes = 0;
    for (auto _ : state) {
        int pipeDescriptors[2];
        if (pipe(pipeDescriptors) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        // The child's own report is not wanted: only the figures it writes to the pipe.
        const QByteArray variable = QByteArray(kFirstSaveVariable) + '=' + QByteArray::number(pipeDescriptors[1]) + ' '
            + QByteArray::number(state.range(0));
        std::vector<char*> environment;
        for (char** entry = environ; *entry; ++entry) {
            if (std::strncmp(*entry, kFirstSaveVariable, std::strlen(kFirstSaveVariable)) != 0)
                environment.push_back(*entry);
        }
        environment.push_back(const_cast<char*>(variable.constData()));
        environment.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeDescriptors[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        char program[] = "/proc/self/exe";
        char filter[] = "--benchmark_filter=^BM_ArchiveFirstSaveOfThisProcess/";
        char* arguments[] = { program, filter, nullptr };
        pid_t child = -1;
        const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environment.data());
        posix_spawn_file_actions_destroy(&actions);
        close(pipeDescriptors[1]);
        QByteArray report;
        char buffer[256];
        for (ssize_t got; (got = read(pipeDescriptors[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, got);
        close(pipeDescriptors[0]);
        int status = 0;
        if (spawned == 0)
            waitpid(child, &status, 0);
        double seconds = 0;
        double reference = 0;
        long long size = 0;
        if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0
            || std::sscanf(report.constData(), "%lf %lf %lld", &seconds, &reference, &size) != 3) {
            state.SkipWithError("the saving process failed");
            break;
        }
        state.SetIterationTime(seconds);
        referenceSeconds += reference;
        bytes = double(size);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["archiveBytes"] = bytes;
    state.counters["newMemoryMs"] = benchmark::Counter(referenceSeconds * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ArchiveEncodeFirstSaveOfProcess)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_ArchiveDecode(benchmark::State& state)
{
    PLArchiveClassRegistry::registerClass<BenchEntry>(QStringLiteral("PLBenchEntry"));
    const QByteArray data = encode(makeEntries(state.range(0)));
    for (auto _ : state) {
        PLArchiveReader reader(data);
        const auto entries = reader.decodeArrayOfObjects<BenchEntry>(QStringLiteral("Entries"));
        if (!reader.isValid() || entries.size() != state.range(0))
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(entries.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArchiveDecode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A memory figure of this process from /proc (VmRSS:, VmHWM:) in kB, or -1.
int64_t residentKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The memory one decoding takes at its peak, beside the archive's size and the decoded objects' own memory
// (what stays resident while they live): freed memory goes back to the system first, then the high-water
// mark is reset.
void BM_ArchiveDecodePeakMemory(benchmark::State& state)
{
    PLArchiveClassRegistry::registerClass<BenchEntry>(QStringLiteral("PLBenchEntry"));
    const QByteArray data = encode(makeEntries(state.range(0)));
    for (auto _ : state) {
        malloc_trim(0);
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) {
            state.SkipWithError("the high-water mark cannot be reset");
            break;
        }
        reset.close();
        const int64_t before = residentKilobytes("VmRSS:");
        PLArchiveReader reader(data);
        const auto entries = reader.decodeArrayOfObjects<BenchEntry>(QStringLiteral("Entries"));
        const int64_t peak = residentKilobytes("VmHWM:");
        const int64_t after = residentKilobytes("VmRSS:");
        if (!reader.isValid() || entries.size() != state.range(0))
            state.SkipWithError("decoding failed");
        state.counters["archiveMB"] = double(data.size()) / 1e6;
        state.counters["peakMB"] = double(peak - before) * 1024 / 1e6;
        state.counters["objectsMB"] = double(after - before) * 1024 / 1e6;
    }
}
BENCHMARK(BM_ArchiveDecodePeakMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The yardstick for the two above, in the same run: the archive's bytes of new memory taken from the
// system, written once and given back. A first touch of a page costs far more on a loaded or virtual
// machine than the bytes written; an archive made in new memory cannot be made faster than this, and the
// ratio of the two shows how much of an archive's time is the system's.
void BM_ArchiveReferenceNewMemory(benchmark::State& state)
{
    const size_t bytes = size_t(encode(makeEntries(state.range(0))).size());
    for (auto _ : state) {
        const double seconds = secondsForNewMemory(bytes);
        if (seconds < 0) {
            state.SkipWithError("no memory");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["archiveBytes"] = double(bytes);
}
BENCHMARK(BM_ArchiveReferenceNewMemory)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A project-like graph: an outline of tasks (summary tasks of ten, three levels) with names, notes,
// dates, numbers, flags and custom fields, children held by their parent and pointing back to it
// conditionally, links to earlier tasks, and assignments sharing a few resources.

class MixResource : public PLCoding
{
public:
    QString name;
    double rate = 0.0;
    QVariantList rates;

    QString archiveClassName() const override { return QStringLiteral("PLBenchResource"); }
    void encodeWithCoder(PLArchiveWriter& coder) const override
    {
        coder.encodeObject(QVariant(name), QStringLiteral("Name"));
        coder.encodeDouble(rate, QStringLiteral("Rate"));
        coder.encodeObject(rates, QStringLiteral("Rates"));
    }
    bool initWithCoder(PLArchiveReader& coder) override
    {
        name = coder.decodeString(QStringLiteral("Name"));
        rate = coder.decodeDouble(QStringLiteral("Rate"));
        rates = coder.decodeArray(QStringLiteral("Rates"));
        return true;
    }
};

class MixTask;

class MixAssignment : public PLCoding
{
public:
    MixTask* task = nullptr;
    std::shared_ptr<MixResource> resource;
    double units = 1.0;
    double work = 0.0;

    QString archiveClassName() const override { return QStringLiteral("PLBenchAssignment"); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;
};

class MixLink : public PLCoding
{
public:
    std::shared_ptr<MixTask> predecessor;
    int32_t type = 1;
    int64_t lag = 0;

    QString archiveClassName() const override { return QStringLiteral("PLBenchLink"); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;
};

class MixTask : public PLCoding, public std::enable_shared_from_this<MixTask>
{
public:
    QString name;
    QString notes;
    int64_t uid = 0;
    QDateTime start;
    QDateTime finish;
    int64_t duration = 0;
    double work = 0.0;
    int32_t percentComplete = 0;
    bool milestone = false;
    QVariantMap custom;
    MixTask* parent = nullptr;
    QList<std::shared_ptr<MixTask>> children;
    QList<std::shared_ptr<MixLink>> predecessors;
    QList<std::shared_ptr<MixAssignment>> assignments;

    QString archiveClassName() const override { return QStringLiteral("PLBenchTask"); }
    void encodeWithCoder(PLArchiveWriter& coder) const override
    {
        coder.encodeObject(QVariant(name), QStringLiteral("Name"));
        coder.encodeObject(QVariant(notes), QStringLiteral("Notes"));
        coder.encodeInt64(uid, QStringLiteral("UID"));
        coder.encodeObject(start, QStringLiteral("Start"));
        coder.encodeObject(finish, QStringLiteral("Finish"));
        coder.encodeInt64(duration, QStringLiteral("Duration"));
        coder.encodeDouble(work, QStringLiteral("Work"));
        coder.encodeInt32(percentComplete, QStringLiteral("PercentComplete"));
        coder.encodeBool(milestone, QStringLiteral("Milestone"));
        coder.encodeObject(custom, QStringLiteral("Custom"));
        coder.encodeConditionalObject(parent ? parent->shared_from_this() : nullptr, QStringLiteral("Parent"));
        coder.encodeObjects(children, QStringLiteral("Children"));
        coder.encodeObjects(predecessors, QStringLiteral("Predecessors"));
        coder.encodeObjects(assignments, QStringLiteral("Assignments"));
    }
    bool initWithCoder(PLArchiveReader& coder) override
    {
        name = coder.decodeString(QStringLiteral("Name"));
        notes = coder.decodeString(QStringLiteral("Notes"));
        uid = coder.decodeInt64(QStringLiteral("UID"));
        start = coder.decodeObject(QStringLiteral("Start")).toDateTime();
        finish = coder.decodeObject(QStringLiteral("Finish")).toDateTime();
        duration = coder.decodeInt64(QStringLiteral("Duration"));
        work = coder.decodeDouble(QStringLiteral("Work"));
        percentComplete = coder.decodeInt32(QStringLiteral("PercentComplete"));
        milestone = coder.decodeBool(QStringLiteral("Milestone"));
        custom = coder.decodeDictionary(QStringLiteral("Custom"));
        parent = coder.decodeObjectOfClass<MixTask>(QStringLiteral("Parent")).get();
        children = coder.decodeArrayOfObjects<MixTask>(QStringLiteral("Children"));
        predecessors = coder.decodeArrayOfObjects<MixLink>(QStringLiteral("Predecessors"));
        assignments = coder.decodeArrayOfObjects<MixAssignment>(QStringLiteral("Assignments"));
        return true;
    }
};

void MixAssignment::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeConditionalObject(task ? task->shared_from_this() : nullptr, QStringLiteral("Task"));
    coder.encodeObject(resource, QStringLiteral("Resource"));
    coder.encodeDouble(units, QStringLiteral("Units"));
    coder.encodeDouble(work, QStringLiteral("Work"));
}

bool MixAssignment::initWithCoder(PLArchiveReader& coder)
{
    task = coder.decodeObjectOfClass<MixTask>(QStringLiteral("Task")).get();
    resource = coder.decodeObjectOfClass<MixResource>(QStringLiteral("Resource"));
    units = coder.decodeDouble(QStringLiteral("Units"));
    work = coder.decodeDouble(QStringLiteral("Work"));
    return true;
}

void MixLink::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeObject(predecessor, QStringLiteral("Predecessor"));
    coder.encodeInt32(type, QStringLiteral("Type"));
    coder.encodeInt64(lag, QStringLiteral("Lag"));
}

bool MixLink::initWithCoder(PLArchiveReader& coder)
{
    predecessor = coder.decodeObjectOfClass<MixTask>(QStringLiteral("Predecessor"));
    type = coder.decodeInt32(QStringLiteral("Type"));
    lag = coder.decodeInt64(QStringLiteral("Lag"));
    return true;
}

struct MixProject
{
    QList<std::shared_ptr<MixTask>> outline;
    QList<std::shared_ptr<MixResource>> resources;
};

MixProject makeProject(int64_t taskCount)
{
    MixProject project;
    for (int i = 0; i < 20; ++i) {
        auto resource = std::make_shared<MixResource>();
        resource->name = QStringLiteral("Resource %1").arg(i);
        resource->rate = 40.0 + i;
        resource->rates = { 40.0 + i, 60.0 + i, QStringLiteral("per hour") };
        project.resources.append(resource);
    }
    const QDateTime origin = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    std::shared_ptr<MixTask> previous;
    QList<MixTask*> summaries;
    for (int64_t i = 0; i < taskCount; ++i) {
        auto task = std::make_shared<MixTask>();
        task->name = QStringLiteral("Task %1").arg(i);
        task->notes = i % 7 == 0 ? QStringLiteral("Check with the site manager before starting.") : QString();
        task->uid = i + 1;
        task->start = origin.addSecs(i * 3600);
        task->finish = task->start.addSecs(8 * 3600);
        task->duration = 480;
        task->work = 8.0 + double(i % 5);
        task->percentComplete = int32_t(i % 101);
        task->milestone = i % 50 == 0;
        task->custom = { { QStringLiteral("Cost Centre"), QStringLiteral("CC-%1").arg(i % 12) },
            { QStringLiteral("Risk"), qint64(i % 3) } };
        if (previous) {
            auto link = std::make_shared<MixLink>();
            link->predecessor = previous;
            link->lag = i % 4 == 0 ? 60 : 0;
            task->predecessors.append(link);
        }
        for (int a = 0; a < 2; ++a) {
            auto assignment = std::make_shared<MixAssignment>();
            assignment->task = task.get();
            assignment->resource = project.resources[(i + a * 7) % project.resources.size()];
            assignment->work = task->work / 2;
            task->assignments.append(assignment);
        }
        // Every hundredth task heads an outline of summaries of ten: three levels.
        const qsizetype level = i % 100 == 0 ? 0 : (i % 10 == 0 ? 1 : 2);
        summaries.resize(std::min(summaries.size(), level));
        if (summaries.isEmpty()) {
            project.outline.append(task);
        } else {
            summaries.last()->children.append(task);
            task->parent = summaries.last();
        }
        if (level < 2)
            summaries.append(task.get());
        previous = task;
    }
    return project;
}

QByteArray encodeProject(const MixProject& project)
{
    PLArchiveWriter writer;
    writer.encodeObject(QStringLiteral("Bridge over the river"), QStringLiteral("Title"));
    writer.encodeObjects(project.resources, QStringLiteral("Resources"));
    writer.encodeObjects(project.outline, QStringLiteral("Outline"));
    return writer.finishEncoding();
}

void registerMixClasses()
{
    PLArchiveClassRegistry::registerClass<MixTask>(QStringLiteral("PLBenchTask"));
    PLArchiveClassRegistry::registerClass<MixResource>(QStringLiteral("PLBenchResource"));
    PLArchiveClassRegistry::registerClass<MixAssignment>(QStringLiteral("PLBenchAssignment"));
    PLArchiveClassRegistry::registerClass<MixLink>(QStringLiteral("PLBenchLink"));
}

// Items are tasks; each brings about nine archived objects (task, dates, custom fields, link, assignments).
void BM_ArchiveEncodeMix(benchmark::State& state)
{
    const MixProject project = makeProject(state.range(0));
    measureEncoding(state, [&] { return encodeProject(project); });
}
BENCHMARK(BM_ArchiveEncodeMix)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ArchiveDecodeMix(benchmark::State& state)
{
    registerMixClasses();
    const QByteArray data = encodeProject(makeProject(state.range(0)));
    for (auto _ : state) {
        PLArchiveReader reader(data);
        const auto resources = reader.decodeArrayOfObjects<MixResource>(QStringLiteral("Resources"));
        const auto outline = reader.decodeArrayOfObjects<MixTask>(QStringLiteral("Outline"));
        if (!reader.isValid() || resources.size() != 20 || outline.isEmpty())
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(outline.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArchiveDecodeMix)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
