#pragma once

#include "exchange/PLFieldMappingEntry.h"

#include <QList>
#include <QVariantList>

class PLProject;

/// The field mapping of the text import sheet, without widgets: the model columns still available (sorted by
/// localized title), the fields of the text's first record and the column each is mapped to. Every column
/// is either available or mapped to exactly one field.
class PLTextImportFieldMapping
{
public:
    /// The task columns a text may fill: not read-only, and neither links nor resource names (they name
    /// other entries by row, which a file cannot know).
    static QList<PLColumnDescriptionPtr> taskImportColumns(const PLProject& project);
    /// Every resource column that is not read-only.
    static QList<PLColumnDescriptionPtr> resourceImportColumns(const PLProject& project);

    /// Starts over with these columns available and no fields.
    void setAvailableColumns(const QList<PLColumnDescriptionPtr>& columns);

    const QList<PLColumnDescriptionPtr>& plenkoFields() const { return m_plenkoFields; }
    const QList<PLFieldMappingEntry>& fileFields() const { return m_fileFields; }

    /// Rebuilds the fields from the first record: mapped columns go back first. With a header a field's text
    /// names it and maps it by identifier, else by caption (ignoring case); without one, fields are named by
    /// their text or, when empty, by "Field" and their position. Then fields still unmapped take the
    /// `selectedColumns` in order (the paste road). Answers the number of mappings made.
    int64_t initFileFields(const QString& firstLine, const QString& delimiter, const QString& qualifier, bool hasHeader,
        const QList<PLColumnDescriptionPtr>& selectedColumns = {});

    /// The available column whose identifier equals the text ignoring case, also through the display
    /// aliases (PLTaskNameForDisclosure for PLTaskName, the duration texts for their durations).
    PLColumnDescriptionPtr columnDescWithIdentifier(const QString& text) const;
    /// The available column whose caption equals the text ignoring case.
    PLColumnDescriptionPtr columnDescWithName(const QString& text) const;

    /// Maps an available column to the field (a drop); a column the field had goes back to the available
    /// list at its sorted place. False when the field or the column is not there.
    bool mapField(qsizetype field, const PLColumnDescriptionPtr& column);
    /// The field's column goes back to the available list.
    bool removeMapping(qsizetype field);
    bool hasMapping() const;

    /// The FieldMappings option: per field its column's identifier, or an invalid QVariant (skipped).
    QVariantList fieldMappings() const;

private:
    void giveBack(const PLColumnDescriptionPtr& column);
    void sortAvailable();
    bool takeAvailable(const PLColumnDescriptionPtr& column);

    QList<PLColumnDescriptionPtr> m_plenkoFields;
    QList<PLFieldMappingEntry> m_fileFields;
};
