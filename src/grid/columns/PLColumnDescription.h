#pragma once

#include "foundation/PLStoredEnum.h"
#include "grid/columns/PLOutlineCodeTable.h"
#include "platform/PLCoding.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>

class PLColumnDescription;
class PLDocumentInterface;

using PLColumnDescriptionPtr = std::shared_ptr<PLColumnDescription>;
using PLColumnDescriptionMap = QHash<QString, PLColumnDescriptionPtr>;

/// The cell type of a custom field; -1 for a column whose cell class was given explicitly.
enum class PLCustomCellType : int32_t {
    Explicit = -1,
    Text = 0,
    Date = 1,
    Duration = 2,
    Cost = 3,
    Number = 4,
    Flag = 5,
};

/// How filters and sorting treat a column.
enum class PLFilterDataType : int32_t {
    None = 0,
    Text = 1,
    Duration = 2,
    Work = 3,
    Integer = 4,
    Decimal = 5,
    Date = 6,
    Flag = 7,
    TaskType = 8,
    ConstraintType = 9,
    ResourceType = 10,
    CostAccrual = 11,
};

template <> struct PLStoredRange<PLCustomCellType>
{
    static constexpr int32_t min = -1, max = 5;
};
template <> struct PLStoredRange<PLFilterDataType>
{
    static constexpr int32_t min = 0, max = 11;
};

/// Posted by the document when a column's title, width or alignments changed; the user info holds the
/// description under PLColumnDescriptionKey.
inline const QString PLColumnsDidChange = QStringLiteral("PLColumnsDidChange");
inline const QString PLColumnDescriptionKey = QStringLiteral("PLColumnDescription");
/// Keys of an undoable column change (PLColumnDescription::undoValues).
inline const QString PLColumnCaptionKey = QStringLiteral("PLColumnCaption");
inline const QString PLColumnWidthKey = QStringLiteral("PLColumnWidth");
inline const QString PLColumnHeaderAlignmentKey = QStringLiteral("PLColumnHeaderAlignment");
inline const QString PLColumnDataAlignmentKey = QStringLiteral("PLColumnDataAlignment");

/// The alignment of a column's header or values, with the numbers archives and undo records store.
enum class PLTextAlignment : int32_t { Left = 0, Right = 1, Center = 2, Justified = 3 };

template <> struct PLStoredRange<PLTextAlignment>
{
    static constexpr int32_t min = 0, max = 3;
};

// The short names the column tables of the catalogues use.
inline constexpr PLTextAlignment PLTextAlignmentLeft = PLTextAlignment::Left;
inline constexpr PLTextAlignment PLTextAlignmentRight = PLTextAlignment::Right;
inline constexpr PLTextAlignment PLTextAlignmentCenter = PLTextAlignment::Center;

/// One column of a grid: its identifier (which also names the entry field), title, cell class (by
/// name; the grid keeps the classes), widths, alignments, read-only flag, filter data type and, for
/// custom fields, the Microsoft Project field identifiers. Made only by the column catalogues.
class PLColumnDescription : public PLCoding, public std::enable_shared_from_this<PLColumnDescription>
{
public:
    /// An empty description (what an archive reader fills in).
    PLColumnDescription() = default;
    /// The general initialiser; field identifiers stay 0.
    PLColumnDescription(const QString& identifier, const QString& title, const QString& cellClass, bool readOnly,
        int64_t standardWidth, int64_t minimumWidth, int64_t maximumWidth, int64_t width,
        PLTextAlignment headerAlignment, PLTextAlignment dataAlignment, PLFilterDataType filterDataType,
        PLCustomCellType type);

    /// A standard column: cell type -1, no title.
    static PLColumnDescriptionPtr columnDescriptionWithIdentifier(const QString& identifier, const QString& cellClass,
        bool readOnly, int64_t standardWidth, int64_t minimumWidth, int64_t maximumWidth, int64_t width,
        PLTextAlignment headerAlignment, PLTextAlignment dataAlignment, PLFilterDataType filterDataType);
    /// A custom field with its defaults by kind.
    static PLColumnDescriptionPtr msProjectCustomColumnWithIdentifier(
        const QString& identifier, uint64_t fieldId, uint64_t secondaryFieldId);

    /// The cell type of a task or resource custom field identifier; -1 for any other.
    static PLCustomCellType customGridCellTypeForIdentifier(const QString& identifier);
    /// "Number 7" for PLTaskCustomColumnNumber7; null for other identifiers.
    static QString localizedCustomColumnTitleForIdentifier(const QString& identifier);
    /// Splits a numbered identifier into its stem and number (at most two digits): PLTaskBaseCost10 gives
    /// PLTaskBaseCost and 10; an identifier without a final digit comes back whole with 0.
    static QString identifierWithoutIndex(const QString& identifier, uint64_t* index);
    /// The cell class of a custom cell type.
    static QString cellClassForCellType(PLCustomCellType type);

    const QString& identifier() const { return m_identifier; }
    /// The user's caption; null when none.
    const QString& title() const { return m_title; }
    /// An empty title clears it.
    void setTitle(const QString& title);
    const QString& localizedName() const { return m_localizedName; }
    /// The title when there is one, else the localized name.
    QString caption() const;
    /// The localized name, with the title in parentheses when there is one.
    QString localizedTitle() const;
    /// The localized entry kind (Task, Resource, Assignment) of the column; empty for others.
    QString localizedParentName() const;
    /// The longer description of a standard column; empty for custom fields.
    QString localizedDescription() const;

    const QString& cellClass() const { return m_cellClass; }
    PLCustomCellType cellType() const { return m_cellType; }
    bool readOnly() const { return m_readOnly; }
    bool isCustomColumn() const { return m_isCustomColumn; }
    int64_t standardWidth() const { return m_standardWidth; }
    int64_t minimumWidth() const { return m_minimumWidth; }
    int64_t maximumWidth() const { return m_maximumWidth; }
    int64_t width() const { return m_width; }
    void setWidth(int64_t width) { m_width = width; }
    PLTextAlignment headerAlignment() const { return m_headerAlignment; }
    void setHeaderAlignment(PLTextAlignment alignment) { m_headerAlignment = alignment; }
    PLTextAlignment dataAlignment() const { return m_dataAlignment; }
    void setDataAlignment(PLTextAlignment alignment) { m_dataAlignment = alignment; }
    PLFilterDataType filterDataType() const { return m_filterDataType; }
    uint64_t fieldId() const { return m_fieldId; }
    uint64_t secondaryFieldId() const { return m_secondaryFieldId; }
    /// A task or resource outline code field: text values, with a lookup table and a code mask.
    bool isOutlineCodeColumn() const;
    /// The lookup table and code mask of an outline code field; empty for every other column.
    const PLOutlineCodeTable& outlineCodeTable() const { return m_outlineCodeTable; }
    void setOutlineCodeTable(const PLOutlineCodeTable& table) { m_outlineCodeTable = table; }

    /// Back to the standard column's width and alignments, without a title; custom fields stay as they are.
    /// The caller records the undo.
    void resetToDefault();
    /// Applies the values present under the four change keys (caption, width, header alignment, data
    /// alignment, in that order). When one was applied, the inverse change is registered on the document's
    /// undo manager, named by the single change or as a reset when there were several; undo runs this same
    /// operation and so is undoable in turn. PLColumnsDidChange is posted in every case.
    void undoValues(PLDocumentInterface* document, const QVariantMap& values);

    /// Takes title, width, both alignments and an outline code's table from a stored description.
    void loadValues(const PLColumnDescription& stored);
    /// Same identifier.
    bool isEqual(const PLColumnDescription& other) const { return m_identifier == other.m_identifier; }
    /// Order by localized title as the Finder sorts names.
    int compareLocalizedTitle(const PLColumnDescription& other) const;
    int compareFieldId(const PLColumnDescription& other) const;
    /// A new description with the same values; field identifiers 0.
    PLColumnDescriptionPtr copy() const;

    static QString className() { return QStringLiteral("PLColumnDescription"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    void deriveFromIdentifier();

    QString m_identifier;
    QString m_title;
    QString m_localizedName;
    QString m_cellClass;
    PLCustomCellType m_cellType = PLCustomCellType::Explicit;
    bool m_readOnly = false;
    bool m_isCustomColumn = false;
    int64_t m_standardWidth = 0;
    int64_t m_minimumWidth = 0;
    int64_t m_maximumWidth = 0;
    int64_t m_width = 0;
    PLTextAlignment m_headerAlignment = PLTextAlignment::Left;
    PLTextAlignment m_dataAlignment = PLTextAlignment::Left;
    // An archive held a number that is no alignment: loadValues keeps the catalogue's own.
    bool m_headerAlignmentUnknown = false;
    bool m_dataAlignmentUnknown = false;
    PLFilterDataType m_filterDataType = PLFilterDataType::None;
    uint64_t m_fieldId = 0;
    uint64_t m_secondaryFieldId = 0;
    PLOutlineCodeTable m_outlineCodeTable;
};
