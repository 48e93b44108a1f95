#pragma once

#include "controls/ui/PLSheet.h"

#include <QStringList>

class PLProject;
class QCheckBox;
class QComboBox;
class QPushButton;

/// The sort sheet: orders the rows of the current view by up to three fields, each ascending or descending.
/// OK replaces the view's order list (one undo step), or with "renumber" reorders the project's tasks or
/// resources for good (the project's own undo step). Cancel changes nothing.
class PLSortGridSheetController : public PLSheet
{
public:
    /// The item data of a field item: the column's identifier.
    static constexpr int IdentifierRole = Qt::UserRole + 1;

    /// Opens the sheet over the window; nothing without a project, a window, or a current view with tables.
    static PLSortGridSheetController* runModalSheetWithProject(PLProject* project, QWidget* onWindow);

    PLSortGridSheetController(PLProject* project, QWidget* onWindow);

    /// The order list the pop-ups make: one to three items "identifier|asc" or "identifier|desc".
    QStringList orderBy() const;
    bool renumber() const;
    /// Selects the item of the column (item 0 for no identifier); leaves the selection when none matches.
    static void selectField(const QString& identifier, QComboBox* popup);

    void onFieldSecondChanged();
    void onButtonResetClicked();
    void onButtonOKClicked();

    QComboBox* fieldPopup(int position) const { return m_fields[position]; }
    QComboBox* orderPopup(int position) const { return m_orders[position]; }
    QCheckBox* renumberBox() const { return m_btnRenumberEntries; }
    QPushButton* resetButton() const { return m_btnReset; }
    QPushButton* okButton() const { return m_btnOk; }
    QPushButton* cancelButton() const { return m_btnCancel; }

    /// Applies an order list to the current view with an undo step that brings the previous list back.
    static void setOrderWithUndo(PLProject* project, const QStringList& orderBy);

private:
    void buildControls();
    void initSheet();
    /// The identifier a view of this kind sorts by when it has no order list.
    QString idIdentifier() const;
    void applyResult();

    PLProject* m_project;
    int32_t m_filterType = 0;
    QComboBox* m_fields[3] {};
    QComboBox* m_orders[3] {};
    QCheckBox* m_btnRenumberEntries = nullptr;
    QPushButton* m_btnReset = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
