#include "exchange/PLCSVParser.h"

#include "exchange/PLTextEncodings.h"
#include "exchange/PLTextLineImport.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"

namespace {

QString textImportString(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLTextImportSheetStrings"), QLatin1String(key));
}

/// The line of the text on which the record at the position begins (1-based).
int64_t lineOfPosition(const QString& text, qsizetype position)
{
    int64_t line = 1;
    for (qsizetype i = 0; i < position && i < text.size(); ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
            ++line;
    }
    return line;
}

} // namespace

PLCSVParser::PLCSVParser(PLProject* project)
    : m_project(project)
{ }

template <typename Entity, typename Make, typename Load>
bool PLCSVParser::parseRecords(const QByteArray& data, QList<std::shared_ptr<Entity>>& resultEntries,
    const QVariantMap& options, PLError* error, Make make, Load load)
{
    m_refusedFields = 0;
    if (data.isEmpty()) {
        setError(error, PLError::damagedFile(textImportString("PLTextImportEmptyFile")));
        return false;
    }
    const std::optional<QString> text = decodedText(data, options.value(PLTextOptionTextEncoding, 4).toLongLong());
    if (!text || text->isEmpty()) {
        setError(error, PLError::damagedFile(textImportString("PLTextImportNotDecoded")));
        return false;
    }
    const PLTextImportOptions importOptions(options);
    const bool skipHeader = options.value(PLTextOptionIncludeHeader).toBool();
    QList<std::shared_ptr<Entity>> entries;
    qsizetype position = 0;
    int64_t refused = 0;
    for (bool first = true;; first = false) {
        const qsizetype start = position;
        const QString record = getNextCSVLine(*text, position, importOptions.qualifier);
        if (record.isNull())
            break;
        if ((first && skipHeader) || record.isEmpty())
            continue;
        std::shared_ptr<Entity> entity = make();
        const PLTextLineResult result = load(*entity, record, importOptions);
        if (!result.accepted) {
            setError(error,
                PLError::damagedFile(
                    textImportString("PLTextImportRecordRefused").arg(QString::number(lineOfPosition(*text, start)))));
            return false;
        }
        refused += result.refusedFields;
        entries.append(entity);
    }
    m_refusedFields = refused;
    resultEntries.append(entries);
    return !entries.isEmpty();
}

bool PLCSVParser::parseDataForTasks(
    const QByteArray& data, QList<std::shared_ptr<PLTask>>& resultEntries, const QVariantMap& options, PLError* error)
{
    PLMultipleEntriesScope batch(m_project, PLMultipleEntries::Tasks);
    return parseRecords<PLTask>(
        data, resultEntries, options, error, [this] { return PLTask::taskWithProject(m_project); },
        [](PLTask& task, const QString& record, const PLTextImportOptions& importOptions) {
            task.setNotify(false);
            const PLTextLineResult result = loadTaskTextRepresentation(task, record, importOptions);
            task.setNotify(true);
            return result;
        });
}

bool PLCSVParser::parseDataForResources(const QByteArray& data, QList<std::shared_ptr<PLResource>>& resultEntries,
    const QVariantMap& options, PLError* error)
{
    PLMultipleEntriesScope batch(m_project, PLMultipleEntries::Resources);
    return parseRecords<PLResource>(
        data, resultEntries, options, error, [this] { return PLResource::resourceWithProject(m_project); },
        &loadResourceTextRepresentation);
}
