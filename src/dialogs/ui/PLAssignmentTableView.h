#pragma once

#include "grid/ui/PLTableView.h"

#include <QList>
#include <QString>

class PLEntry;

/// The grid table of the assign-resources dialog. It shows its own list of entries (a task and
/// assignments), never the project's rows, so that it stays quick however large the project is: every row
/// has the one height of its style's minimum, a cell shows the row's typed value, and where none is typed
/// the value the dialog would use ("Edited" columns show their "Default" column as placeholder). A
/// committed text goes through the entry's column setter, which hands it to the dialog. No corner, no row
/// strip, no column menu, and the columns neither move nor size.
class PLAssignmentTableView : public PLTableView
{
public:
    explicit PLAssignmentTableView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLAssignmentTableView() override;

    /// The rows in display order. The owner fills and empties it and then calls `reloadData`.
    QList<PLEntry*>& entries() { return m_entries; }
    const QList<PLEntry*>& entries() const { return m_entries; }
    /// The style type whose default style gives the rows' style and height.
    const QString& contentStyleName() const { return m_contentStyleName; }
    void setContentStyleName(const QString& name) { m_contentStyleName = name; }
    /// The theme the application's palette stands for: dark when the window colour is dark.
    static QString applicationTheme();
    /// The column whose value is the placeholder of a column: every "Edited" made "Default".
    static QString defaultColumnForColumn(const QString& identifier);

    /// Lays the entries out in rows of one height, then reloads the grid.
    void reloadData() override;
    /// The placeholder of each cell: the row's value of the default column (a date cell also takes it as its
    /// default date).
    void willDrawCell(PLTextGridCell& cell, uint64_t row, uint64_t column, const PLRowInfo& rowInfo) override;
    /// A text that the row refuses writes nothing; an accepted one goes to the entry's column setter.
    bool validateEditing() override;
    void drawHeaderInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    void currentThemeDidChange() override;
    QWidget* plCornerView() const override { return nullptr; }
    QWidget* indikatorView() const override { return nullptr; }
    /// Only the rows of the table's own entries are selected.
    bool shouldSelectRow(uint64_t row) const override;

protected:
    /// A changed entry redraws the visible rows; nothing is reloaded.
    void onEntryDidChange(const PLNotification& notification) override;

private:
    QList<PLEntry*> m_entries;
    QString m_contentStyleName;
};
