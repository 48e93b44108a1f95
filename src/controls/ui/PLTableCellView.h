#pragma once

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class PLPopUpButton;
class PLTableViewPopUpButton;

/// The widget of a table cell that holds controls (placed with `QTableWidget::setCellWidget` or as an
/// index widget). It keeps pointers to the controls its owner placed in it, for the popovers that fill
/// them; it owns them only as their parent.
class PLTableCellView : public QWidget
{
public:
    using QWidget::QWidget;

    QPointer<PLPopUpButton> popUpButton;
    /// A colour picker (a pop-up button).
    QPointer<PLPopUpButton> colorPicker;
    QPointer<QPushButton> button;
    QPointer<QComboBox> comboBox;
    QPointer<PLTableViewPopUpButton> tvPopUpButton;
};
