#pragma once

#include <QWidget>

#include <cstdint>

class QAbstractButton;
class QHBoxLayout;
class PLInspectorLabelView;
class PLInspectorDataView;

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
