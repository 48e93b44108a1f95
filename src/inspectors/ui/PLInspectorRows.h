#pragma once

#include <QLabel>
#include <QLineF>
#include <QList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;

/// A cell of an inspector row. From the second row of a section on (rowIndex 2 or more) it draws a
/// separator line at its top: in the label column (a cell starting left of x = 50) from 10 points in to
/// its right edge, in the data column from its left edge to 8 points before its right edge.
class PLInspectorCellView : public QWidget
{
public:
    explicit PLInspectorCellView(QWidget* parent = nullptr);
    int64_t rowIndex() const { return m_rowIndex; }
    void setRowIndex(int64_t index);
    /// The separator's span in the cell's coordinates; empty for the first row.
    QLineF separatorLine() const;
    /// The controls of the cell, top-most first (then left-most).
    QList<QWidget*> sortedControls() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int64_t m_rowIndex = 1;
};

/// A label that truncates its text at the tail and shows the whole text as its tooltip when truncated.
class PLInspectorLabel : public QLabel
{
public:
    explicit PLInspectorLabel(const QString& text = QString(), QWidget* parent = nullptr);
    QString fullText() const { return m_fullText; }
    void setFullText(const QString& text);
    /// The width the whole text needs.
    int naturalWidth() const;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();
    QString m_fullText;
};

/// The caption cell of a field row.
class PLInspectorLabelView : public PLInspectorCellView
{
public:
    explicit PLInspectorLabelView(QWidget* parent = nullptr);
    PLInspectorLabel* label() const { return m_label; }
    /// The largest natural width of its labels; 0 without one.
    int maxLabelWidth() const;

private:
    PLInspectorLabel* m_label;
};

/// The data cell of a field row: holds the editing controls side by side.
class PLInspectorDataView : public PLInspectorCellView
{
public:
    explicit PLInspectorDataView(QWidget* parent = nullptr);
    QHBoxLayout* controlsLayout() const { return m_layout; }
    void addControl(QWidget* control, int stretch = 0);

private:
    QHBoxLayout* m_layout;
};

/// One row of an inspector section: a group row (a title with a show/hide button that appears only while
/// the pointer is over the row) or a field row of a caption cell and a data cell.
class PLInspectorRowView : public QWidget
{
public:
    explicit PLInspectorRowView(QWidget* parent = nullptr);
    bool isGroupRow() const { return m_isGroupRow; }
    void setIsGroupRow(bool groupRow) { m_isGroupRow = groupRow; }
    bool mouseInside() const { return m_mouseInside; }
    /// Makes the button the row's show/hide button; a button held before is removed.
    void setHideShowButton(QAbstractButton* button);
    QAbstractButton* hideShowButton() const { return m_hideShowButton; }
    PLInspectorLabelView* labelView() const { return m_labelView; }
    PLInspectorDataView* dataView() const { return m_dataView; }
    /// A field row with a caption and an empty data cell.
    static PLInspectorRowView* fieldRow(const QString& caption, int64_t rowIndex, QWidget* parent = nullptr);
    /// A field row whose one data cell spans the whole width.
    static PLInspectorRowView* singleRow(int64_t rowIndex, QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_isGroupRow = false;
    bool m_mouseInside = false;
    QAbstractButton* m_hideShowButton = nullptr;
    PLInspectorLabelView* m_labelView = nullptr;
    PLInspectorDataView* m_dataView = nullptr;
    QHBoxLayout* m_layout;
};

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
    /// The data controls of the field rows in key-loop order.
    QList<QWidget*> keyLoopControls() const;
    /// Chains the data controls in that order; nothing without rows.
    void buildKeyLoop();

private:
    QVBoxLayout* m_layout;
    QList<PLInspectorRowView*> m_rows;
};

/// A small up/down stepper: each click moves its value by the increment within its limits and then runs
/// the action.
class PLInspectorStepper : public QWidget
{
public:
    explicit PLInspectorStepper(QWidget* parent = nullptr);
    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    double increment() const { return m_increment; }
    void setIncrement(double increment) { m_increment = increment; }
    void setRange(double minimum, double maximum);
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void stepUp() { step(1); }
    void stepDown() { step(-1); }

private:
    void step(int direction);
    double m_value = 0;
    double m_increment = 1;
    double m_minimum = -1e15;
    double m_maximum = 1e15;
    std::function<void()> m_action;
};
