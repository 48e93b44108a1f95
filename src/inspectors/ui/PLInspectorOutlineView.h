#pragma once

#include <QList>
#include <QWidget>

#include <initializer_list>

class QVBoxLayout;
class PLInspectorRowView;

/// The rows of one inspector section, stretched to the pane's width. Its caption column has one width for
/// all rows, and its key loop runs through the data controls of every field row, top to bottom.
class PLInspectorOutlineView : public QWidget
{
public:
    explicit PLInspectorOutlineView(QWidget* parent = nullptr);
    /// Appends a field row; rows are numbered from 1 for their separators.
    PLInspectorRowView* addFieldRow(const QString& caption);
    PLInspectorRowView* addSingleRow();
    const QList<PLInspectorRowView*>& rows() const { return m_rows; }
    /// The widest caption of the rows.
    int maxLabelWidth() const;
    void setLabelWidth(int width);
    /// Gives the sections of a page one label column: as wide as their widest label, at most `widest`, plus
    /// the gap before the values; nothing while no label has a width yet. `narrowing`, a section whose values
    /// are fields that narrow (the custom fields), takes that column too, or a wider one where its own labels
    /// are longer (still at most `widest`): its captions never widen the other sections, whose controls would
    /// then no longer fit the inspector's width.
    static void alignLabelWidths(std::initializer_list<PLInspectorOutlineView*> sections, int widest,
        PLInspectorOutlineView* narrowing = nullptr);
    /// The data controls of the field rows in key-loop order.
    QList<QWidget*> keyLoopControls() const;
    /// Chains the data controls in that order; nothing without rows.
    void buildKeyLoop();

private:
    QVBoxLayout* m_layout;
    QList<PLInspectorRowView*> m_rows;
};
