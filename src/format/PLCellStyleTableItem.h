#pragma once

#include <QList>
#include <QString>

#include <memory>

class PLCellStyle;
class PLStyle;

/// One row of the cell style editor's list: a group heading, or a cell style of the style with the key of
/// its column ("PLStandardColumn" for the rows, "PLUsageDetailColumn" for the usage details, else the
/// column identifier) and the text the list shows.
class PLCellStyleTableItem
{
public:
    PLCellStyleTableItem() = default;
    PLCellStyleTableItem(bool isGroup, const QString& columnNameKey, const QString& displayString,
        const std::shared_ptr<PLCellStyle>& cellStyle);

    /// The rows for a style: the row cell style, the usage detail style, then the task, resource and
    /// assignment column styles, each group under its heading (only when it has rows) and sorted by text.
    /// A column style whose identifier belongs to none of the three kinds is not listed; its text is the
    /// localized title of the column in the project's column set of that kind.
    static QList<PLCellStyleTableItem> itemsForStyle(const PLStyle& style);

    bool isGroup() const { return m_isGroup; }
    const QString& columnNameKey() const { return m_columnNameKey; }
    const QString& displayString() const { return m_displayString; }
    const std::shared_ptr<PLCellStyle>& cellStyle() const { return m_cellStyle; }

    /// Orders rows by their text, case-sensitively.
    bool operator<(const PLCellStyleTableItem& other) const { return m_displayString < other.m_displayString; }

private:
    bool m_isGroup = false;
    QString m_columnNameKey;
    QString m_displayString;
    std::shared_ptr<PLCellStyle> m_cellStyle;
};
