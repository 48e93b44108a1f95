// The user defaults store (a CBOR map in a file anyone can edit): every stored key is read through each
// typed getter, then a value is written and the store read back.

#include "FuzzSupport.h"
#include "platform/PLUserDefaults.h"

#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void readEveryWay(const PLUserDefaults& defaults, const QString& key)
{
    defaults.objectForKey(key);
    defaults.stringForKey(key);
    defaults.boolForKey(key);
    defaults.integerForKey(key);
    defaults.doubleForKey(key);
    defaults.dataForKey(key);
    defaults.arrayForKey(key);
    defaults.dictionaryForKey(key);
}

QString storePath()
{
    // In memory where the system offers it: the settings layer writes every store through a synced file.
    static QTemporaryDir s_folder(QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/plenko-fuzz-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/plenko-fuzz-XXXXXX"));
    static quint64 s_count = 0;
    // A new name for every input: the settings layer caches a file by name and by its time stamp.
    return s_folder.filePath(QStringLiteral("store-%1.defaults").arg(++s_count));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = storePath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 0;
    }
    const QString writtenKey = QStringLiteral("PLFuzzWritten");
    {
        PLUserDefaults defaults(path);
        const QVariantMap stored = QCborValue::fromCbor(bytes).toMap().toVariantMap();
        for (auto it = stored.begin(); it != stored.end(); ++it)
            readEveryWay(defaults, it.key());
        readEveryWay(defaults, QStringLiteral("PLMissingKey"));
        defaults.setObject(QStringLiteral("written"), writtenKey);
        defaults.synchronize();
    }
    {
        // What was written, with whatever the file held, must read back.
        PLUserDefaults reopened(path);
        PL_FUZZ_CHECK(reopened.stringForKey(writtenKey) == QLatin1String("written"));
    }
    QFile::remove(path);
    return 0;
}
