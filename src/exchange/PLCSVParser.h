#pragma once

#include "exchange/PLTextLineImport.h"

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
/// field taken; empty records excepted), imports nothing and the error names the record's line. A field
/// that does not read as its column's type is left empty and noted among the problems. Outline levels and
/// predecessors of the records place the tasks among one another (PLTextTaskPlacement).
class PLCSVParser
{
public:
    explicit PLCSVParser(PLProject* project);

    bool parseDataForTasks(const QByteArray& data, QList<std::shared_ptr<PLTask>>& resultEntries,
        const QVariantMap& options, PLError* error);
    bool parseDataForResources(const QByteArray& data, QList<std::shared_ptr<PLResource>>& resultEntries,
        const QVariantMap& options, PLError* error);

    /// The fields of the last parse that did not read as their columns' types: the import left them empty.
    const QList<PLTextFieldProblem>& problems() const { return m_problems; }

    /// Reads the decoded text as a parse would, into entities that are thrown away, and answers the fields
    /// that would be left empty and the records that would be refused. The project is left as it was (no
    /// UID is taken). Records after `maximumRecords` are not read. isoDateFields, when given, receives the
    /// positions of the fields that some record filled with a date in ISO 8601's form the date order does not read.
    QList<PLTextFieldProblem> trialProblems(const QString& text, const QVariantMap& options, bool resources,
        int64_t maximumRecords, QList<qsizetype>* isoDateFields = nullptr);

private:
    /// A record read into an entity: its text, where it begins and what the line import made of it.
    struct ReadRecord
    {
        QString record;
        qsizetype start = 0;
        int64_t line = 0;
        PLTextLineResult result;
    };

    /// Reads every record with `load` into an entity from `make`, then lets `settle` finish the entities
    /// read together (false, with the error, refuses the file).
    template <typename Entity, typename Make, typename Load, typename Settle>
    bool parseRecords(const QByteArray& data, QList<std::shared_ptr<Entity>>& resultEntries, const QVariantMap& options,
        PLError* error, Make make, Load load, Settle settle);
    /// Builds the outline and the links of the tasks read; a link that names no task of the file is noted
    /// among the problems.
    bool placeTasks(const QList<std::shared_ptr<PLTask>>& tasks, const QList<ReadRecord>& records,
        const PLTextImportOptions& options, QList<PLTextFieldProblem>& problems, PLError* error) const;

    PLProject* m_project;
    QList<PLTextFieldProblem> m_problems;
};
