// Runs a fuzz target over files, as the tests do with the seed corpora and the reproducers of faults found
// by fuzzing: every file is one input. A file named in the known-failures list is skipped and reported.
//
//   replay_<target> [--known-failures LIST] PATH...
//
// A PATH is a file or a folder, whose files run in name order. The list names files as <folder>/<file>
// (the folder that holds the file and its name), one per line; '#' starts a comment. A file whose name ends in
// ".gz" runs unpacked: large findings of one repeated pattern are kept gzipped.

#include "FuzzSupport.h"
#include "support/FuzzFindings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

QSet<QString> readKnownFailures(const QString& path)
{
    QSet<QString> names;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "replay: cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        line = line.left(line.indexOf(u'#')).trimmed();
        if (!line.isEmpty())
            names.insert(line);
    }
    return names;
}

QStringList inputFiles(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return { info.absoluteFilePath() };
    QStringList files;
    const QDir folder(path);
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        files.append(entry.absoluteFilePath());
    return files;
}

QString listedName(const QString& file)
{
    const QFileInfo info(file);
    return info.dir().dirName() + u'/' + info.fileName();
}

} // namespace

int main(int argc, char** argv)
{
    QSet<QString> knownFailures;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--known-failures") && i + 1 < argc) {
            knownFailures = readKnownFailures(QString::fromLocal8Bit(argv[++i]));
            continue;
        }
        if (!QFileInfo::exists(argument)) {
            std::fprintf(stderr, "replay: no such file or folder: %s\n", qPrintable(argument));
            return 2;
        }
        files += inputFiles(argument);
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 2;
    }

    int run = 0;
    int skipped = 0;
    for (const QString& path : files) {
        if (knownFailures.contains(listedName(path))) {
            std::printf("skipped (known failure): %s\n", qPrintable(listedName(path)));
            ++skipped;
            continue;
        }
        const QByteArray bytes = fuzzInputBytes(path);
        if (bytes.isNull()) {
            std::fprintf(stderr, "replay: cannot read %s\n", qPrintable(path));
            return 2;
        }
        // Named before it runs, so that a crash shows which input it was.
        std::printf("running: %s\n", qPrintable(listedName(path)));
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        ++run;
    }
    std::printf("%d inputs run, %d known failures skipped\n", run, skipped);
    return 0;
}
