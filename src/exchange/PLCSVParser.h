#pragma once

#include <QByteArray>
#include <QList>
#include <QVariantMap>

#include <cstdint>
#include <memory>

class PLError;
class PLProject;
class PLResource;
class PLTask;

/// Reads delimited text into new tasks or resources of the project, one per record, each filled by the
/// line import with the options of the text import sheet. The entities are not inserted. The whole file is
/// read first: a file that does not decode, or a record the line import refuses (wrong field count, no
/// field taken; empty records excepted), imports nothing and the error names the record's line.
class PLCSVParser
{
public:
    explicit PLCSVParser(PLProject* project);

    bool parseDataForTasks(const QByteArray& data, QList<std::shared_ptr<PLTask>>& resultEntries,
        const QVariantMap& options, PLError* error);
    bool parseDataForResources(const QByteArray& data, QList<std::shared_ptr<PLResource>>& resultEntries,
        const QVariantMap& options, PLError* error);

    /// The fields of the last parse that a setter refused (skipped; the status line reports them).
    int64_t refusedFields() const { return m_refusedFields; }

private:
    template <typename Entity, typename Make, typename Load>
    bool parseRecords(const QByteArray& data, QList<std::shared_ptr<Entity>>& resultEntries, const QVariantMap& options,
        PLError* error, Make make, Load load);

    PLProject* m_project;
    int64_t m_refusedFields = 0;
};
