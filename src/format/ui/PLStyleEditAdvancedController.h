#pragma once

#include "format/PLStyleEditRules.h"
#include "format/ui/PLStyleEditBaseController.h"

class PLStyleEditAdvancedBarController;
class PLStyleEditAdvancedBaseController;
class PLStyleEditAdvancedBoxController;
class PLStyleEditAdvancedTableController;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

/// The advanced style editor: the name of a custom style, a reset of every part on show, and the part
/// editors of the cells, the Gantt bars and the network boxes stacked one above the other — only those the
/// style and the view need. It hands the style and the view to the part editors and lets them edit the
/// style one property at a time.
class PLStyleEditAdvancedController : public PLStyleEditBaseController
{
public:
    explicit PLStyleEditAdvancedController(QObject* parent = nullptr);
    ~PLStyleEditAdvancedController() override;

    void setupView() override;
    void refreshData() override;
    void viewDidHide() override;
    void focusFirstControl() override;
    /// Shows the name section, the part editors, their lines and the footer for the style and the view.
    void setupEditoren();

    /// Renames a custom style from the name field.
    void styleNameDidChange();
    /// Whether the name field may end its edit: not with an empty name (beep and error message).
    bool nameShouldEndEditing(const QString& text);
    /// Resets every part on show in one undo step.
    void resetAllClicked();

    bool inInit() const { return m_inInit; }
    const PLAdvancedEditorArrangement& arrangement() const { return m_arrangement; }
    PLStyleEditAdvancedTableController* cpcTable() const { return m_cpcTable; }
    PLStyleEditAdvancedBarController* cpcBar() const { return m_cpcBar; }
    PLStyleEditAdvancedBoxController* cpcBox() const { return m_cpcBox; }
    QWidget* contentView() const { return m_container; }
    QWidget* edtNameContainer() const { return m_edtNameContainer; }
    QLineEdit* edtName() const { return m_edtName; }
    QWidget* footerPanel() const { return m_footerPanel; }
    QPushButton* btnResetAll() const { return m_btnResetAll; }

private:
    /// The part editors in the order the frame drives them: cell, bar, box.
    QList<PLStyleEditAdvancedBaseController*> partEditors() const;
    void handOver();
    PLDocumentInterface* configDocument() const;
    void postStylesDidChange() const;

    bool m_inInit = false;
    double m_lastAdvancedFooterPanelheight = 0;
    PLAdvancedEditorArrangement m_arrangement;
    QWidget* m_container = nullptr;
    QWidget* m_edtNameContainer = nullptr;
    QLabel* m_lblName = nullptr;
    QLineEdit* m_edtName = nullptr;
    PLStyleEditAdvancedTableController* m_cpcTable = nullptr;
    PLStyleEditAdvancedBarController* m_cpcBar = nullptr;
    PLStyleEditAdvancedBoxController* m_cpcBox = nullptr;
    QWidget* m_footerPanel = nullptr;
    QPushButton* m_btnResetAll = nullptr;
};
