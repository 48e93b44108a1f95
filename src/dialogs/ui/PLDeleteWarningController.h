#pragma once

#include "controls/ui/PLSheet.h"

#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

/// The sheet that asks to confirm the deletion of one entry, optionally for all the remaining entries of the
/// same deletion, or that only informs. Each showing makes its own sheet on the application's main document
/// window, which lives until it ends. Answers of the confirmation: 1 yes, 2 yes for all, 3 no, 4 no for all.
/// The class is also the window side of the model's delete confirmation, installed at application start.
class PLDeleteWarningController : public PLSheet
{
public:
    enum SheetType : int32_t { Confirmation = 0, Information = 1 };
    using MainWindowProvider = std::function<QWidget*()>;

    /// Shows the confirmation; the handler gets the answer when the sheet ends. Without a main window
    /// nothing shows and the handler hears 4 (keep all) at once, so that a deletion waiting for it ends.
    static PLDeleteWarningController* showConfirmWithTitel(
        const QString& title, const QString& message, bool multiple, std::function<void(int64_t code)> handler);
    /// Shows the information form (only OK, no answer); nothing without a main window.
    static PLDeleteWarningController* showInfoWithTitel(const QString& title, const QString& message);

    /// Where the sheets go: the application's main document window (null: none).
    static void setMainWindowProvider(MainWindowProvider provider);
    static QWidget* mainWindow();
    /// Makes this class the model's delete confirmation; false removes it.
    static void installAsPresenter(bool install);

    explicit PLDeleteWarningController(QWidget* onWindow);

    int32_t sheetType() const { return m_sheetType; }
    void setSheetType(int32_t type);
    bool multiple() const;
    void setMultiple(bool multiple);
    bool forAll() const;
    QString title() const;
    void setTitle(const QString& title);
    QString message() const;
    void setMessage(const QString& message);
    /// Ends the sheet with 1 for the button of tag 1 (Yes, OK), else 0.
    void handleButtonClick(QPushButton* sender);
    /// The answer of a confirmation that ended with the return code.
    int64_t answerForReturnCode(int returnCode) const;

    QLabel* titleLabel() const { return m_lblTitle; }
    QLabel* messageLabel() const { return m_lblMessage; }
    QPushButton* yesButton() const { return m_btnYes; }
    QPushButton* noButton() const { return m_btnNo; }
    QCheckBox* multipleBox() const { return m_cbMultiple; }

private:
    QLabel* m_lblTitle;
    QLabel* m_lblMessage;
    QPushButton* m_btnYes;
    QPushButton* m_btnNo;
    QCheckBox* m_cbMultiple;
    int32_t m_sheetType = Confirmation;
    bool m_multiple = false;
};
