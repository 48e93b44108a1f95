#pragma once

#include "printing/PLPrintEntriesRangeProps.h"

#include <QDialog>
#include <QPointer>

class PLDatePicker;
class PLPrintView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Posted (object: the print view) when the range sheet was cancelled.
inline const QString PLEntriesPrintRangeDidCancelNotification
    = QStringLiteral("PLEntriesPrintRangeDidCancelNotification");

/// The sheet in which the user limits a printout to the entries that start in a date range or whose IDs lie
/// in a range. It opens window-modal over the window (no nested event loop); OK stores the range in the
/// print view's settings as one undoable step, Cancel posts PLEntriesPrintRangeDidCancelNotification.
class PLPrintRangeSheetController : public QDialog
{
public:
    explicit PLPrintRangeSheetController(QWidget* window);
    ~PLPrintRangeSheetController() override;

    /// Opens the sheet for the print view's settings over the window; nothing without a view or a window.
    /// Answers the sheet, which deletes itself when it closes.
    static PLPrintRangeSheetController* showForPrintView(PLPrintView* view, QWidget* window);

    /// Loads a record into the controls.
    void setProps(const PLPrintEntriesRangeProps& props);
    const PLPrintEntriesRangeProps& props() const { return m_props; }

    // Actions
    void selectChoice();
    void onOKClicked();
    void onCancelClicked();
    /// The check when the editing of a field ends with `text`: false (with the error popover at the field)
    /// refuses it.
    bool fieldShouldEndEditing(QWidget* field, const QString& text);

    // Controls
    QLabel* lblTitle() const { return m_lblTitle; }
    QRadioButton* rbDateRange() const { return m_rbDateRange; }
    QRadioButton* rbIdRange() const { return m_rbIdRange; }
    PLDatePicker* dpBeginn() const { return m_dpBeginn; }
    PLDatePicker* dpFinish() const { return m_dpFinish; }
    QLineEdit* edtRangeFrom() const { return m_edtRangeFrom; }
    QLineEdit* edtRangeTo() const { return m_edtRangeTo; }
    QCheckBox* cbConstraintTimeline() const { return m_cbConstraintTimeline; }
    QPushButton* btnOk() const { return m_btnOk; }
    QPushButton* btnCancel() const { return m_btnCancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enableKind(bool dates);
    void clearFields();
    void showError(QWidget* field, const QString& message);
    bool isEmptyDate(const PLDatePicker* field, const QString& text) const;

    bool m_inInit = false;
    PLPrintEntriesRangeProps m_props;
    QLabel* m_lblTitle = nullptr;
    QRadioButton* m_rbDateRange = nullptr;
    PLDatePicker* m_dpBeginn = nullptr;
    PLDatePicker* m_dpFinish = nullptr;
    QRadioButton* m_rbIdRange = nullptr;
    QLineEdit* m_edtRangeFrom = nullptr;
    QLineEdit* m_edtRangeTo = nullptr;
    QLabel* m_lblAnd1 = nullptr;
    QLabel* m_lblAnd2 = nullptr;
    QCheckBox* m_cbConstraintTimeline = nullptr;
    QLabel* m_lblConstraintTimelineDesc = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
