#pragma once

#include "grid/columns/PLColumnDescription.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class PLArchiveReader;
class PLArchiveWriter;
class PLProject;

/// What a kind of catalogue answers without an instance: its standard and custom columns, standard
/// tables, the columns of a new custom table and its identifier prefixes. Configurations ask it knowing
/// only the kind. The base answers nothing.
class PLGridColumnClass
{
public:
    virtual ~PLGridColumnClass() = default;

    /// A new map of new descriptions of the kind's standard columns.
    virtual PLColumnDescriptionMap standardColumns() const { return {}; }
    /// A new map of new descriptions of the kind's custom fields.
    virtual PLColumnDescriptionMap customColumns() const { return {}; }
    /// The custom field identifiers in their fixed order.
    virtual QStringList customColumnNames() const { return {}; }
    /// The names of the standard tables, in menu order.
    virtual QStringList tables() const { return {}; }
    /// The ordered column identifiers of a standard table; empty for any other name.
    virtual QStringList columnNamesForTable(const QString&) const { return {}; }
    /// The columns of a new custom table.
    virtual QStringList defaultCustomTableColumnNames() const { return {}; }
    virtual QString customColumnPrefix() const { return {}; }
    /// The prefix of every column identifier of the kind.
    virtual QString columnPrefix() const { return {}; }
};

/// A column catalogue: the descriptions of every column that the grids of one kind of view can show,
/// keyed by identifier. Each project owns one per entry kind; every table of every view of the project
/// holds these same description objects.
class PLGridColumn
{
public:
    /// A plain catalogue without columns; catalogues are made with create().
    PLGridColumn() = default;
    virtual ~PLGridColumn();

    /// A catalogue of kind T built for the project (null for a catalogue of no project).
    template <class T> static std::shared_ptr<T> create(PLProject* project)
    {
        auto catalogue = std::shared_ptr<T>(new T());
        static_cast<PLGridColumn&>(*catalogue).initWithProject(project);
        return catalogue;
    }

    /// The class operations of the plain catalogue, which answer nothing.
    static const PLGridColumnClass& gridClass();
    /// The class operations of this catalogue's kind.
    virtual const PLGridColumnClass& columnClass() const { return gridClass(); }

    PLProject* project() const { return m_project; }
    /// Every column of the catalogue by identifier.
    virtual const PLColumnDescriptionMap& columns() const { return m_columns; }
    /// All columns sorted by localized title; taken on the first request and kept.
    const QList<PLColumnDescriptionPtr>& sortedColumns() const;
    /// The custom fields sorted by field identifier.
    const QList<PLColumnDescriptionPtr>& sortedCustomColumns() const { return m_sortedCustomColumns; }
    /// The identifiers of all columns.
    QStringList columnNames() const;
    /// The description of an identifier, or null.
    PLColumnDescriptionPtr columnWithIdentifier(const QString& identifier) const { return columns().value(identifier); }

    /// The archive key of the catalogue: its column prefix and "ColumnsDictionary".
    QString archiveKey() const;
    /// Takes the stored titles, widths and alignments of the columns the catalogue still has.
    void loadColumnsWithCoder(PLArchiveReader& coder);
    void saveColumnsWithCoder(PLArchiveWriter& coder) const;

protected:
    /// Builds the catalogue: the class's standard columns, then its custom fields.
    virtual void initWithProject(PLProject* project);
    void setSortedCustomColumns(const PLColumnDescriptionMap& customColumns);

    PLProject* m_project = nullptr;
    PLColumnDescriptionMap m_columns;
    QList<PLColumnDescriptionPtr> m_sortedCustomColumns;
    mutable std::optional<QList<PLColumnDescriptionPtr>> m_sortedColumns;
};

// Building blocks of the catalogues' column tables.

/// One standard column: cell class, read-only flag, width (also the current width), minimum, data
/// alignment and filter data type; maximum 1000.
struct PLColumnRow
{
    const char* identifier;
    const char* cellClass;
    bool readOnly;
    int64_t width;
    int64_t minimum;
    PLTextAlignment alignment;
    PLFilterDataType filter;
};

/// A range of custom field numbers and their Microsoft Project field identifiers.
struct PLFieldIdRange
{
    int first;
    int last;
    uint64_t firstFieldId;
    uint64_t step = 1;
};

/// Adds a description of every row to the map, with the given header alignment.
void addColumnRows(
    PLColumnDescriptionMap& map, const QList<PLColumnRow>& rows, PLTextAlignment headerAlignment = PLTextAlignmentLeft);
/// Adds the numbered copies 1 to 10 of baseline columns of the map: read-only, filter data type 0.
void addNumberedBaselineColumns(PLColumnDescriptionMap& map, const QStringList& baselineIdentifiers);
/// The field identifier of a number from its ranges; 0 when no range holds it.
uint64_t fieldIdForNumber(const QList<PLFieldIdRange>& ranges, int number);

/// The kinds of custom field with their counts, in the order of customColumnNames.
struct PLCustomFieldKind
{
    const char* word;
    int count;
};
const QList<PLCustomFieldKind>& customFieldKinds();
/// Whether a kind of entry has outline codes besides its other custom fields (tasks and resources do,
/// assignments do not).
enum class PLOutlineCodeFields { Without, With };
/// The outline code fields of tasks and resources: Outline Code 1 to 10, after the other custom fields.
inline constexpr PLCustomFieldKind PLOutlineCodeFieldKind { "OutlineCode", 10 };
/// Text1 … Flag20 behind the prefix, in the fixed order, then OutlineCode1 … OutlineCode10 when asked for.
QStringList customFieldIdentifiers(const QString& prefix, PLOutlineCodeFields outlineCodes);
/// The standard tables of a kind: name and ordered column identifiers.
using PLColumnTables = QList<std::pair<QString, QStringList>>;
QStringList tableNames(const PLColumnTables& tables);
/// The columns of the named table; empty for any other name.
QStringList columnNamesOfTable(const PLColumnTables& tables, const QString& table);

/// Field identifier ranges by kind word ("Text", "Cost", ...).
using PLFieldIdTable = QHash<QString, QList<PLFieldIdRange>>;
/// The 120 custom field descriptions behind the prefix, with their field identifiers from the table and
/// their secondary ones from `secondary` (kind word, number).
PLColumnDescriptionMap customFieldColumns(const QString& prefix, const PLFieldIdTable& fieldIds,
    const std::function<uint64_t(const QString&, int)>& secondary, PLOutlineCodeFields outlineCodes);
