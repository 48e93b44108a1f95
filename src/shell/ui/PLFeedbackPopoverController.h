#pragma once

#include "controls/ui/PLPopover.h"
#include "controls/ui/PLTokenFieldDelegate.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class PLFeedbackAttachmentItem;
class PLFeedbackPopover;
class PLTokenField;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProcess;
class QPushButton;
class QWidget;

/// The feedback form under the toolbar's feedback button: praise (0), a complaint (1) or a support request
/// (2), with a message, the sender's address, attachments and optionally a picture of the window taken
/// when the form opened. Send composes a message in the user's mail client (`xdg-email`, with the files
/// attached; folders are zipped first, without following links out of them) to the address of the user
/// default "PLFeedbackAddress"; without `xdg-email` a mailto: address opens and the form says that the
/// attachments must be added by hand. At most one form exists.
class PLFeedbackPopoverController : public PLTokenFieldDelegate, public PLPopoverDelegate
{
public:
    static inline const QString FeedbackAddressKey = QStringLiteral("PLFeedbackAddress");

    /// Opens the form of the kind under the button (closing a form that is open), and answers it.
    static PLFeedbackPopoverController* showForButton(QWidget* button, int type);
    static PLFeedbackPopoverController* sharedFeedbackController();

    ~PLFeedbackPopoverController() override;

    bool popoverVisible() const;
    void hidePopover();
    PLFeedbackPopover* popover() const { return m_popover.get(); }
    int type() const { return m_type; }

    // The form's controls, for the tests.
    QWidget* view() const { return m_view; }
    QLabel* titleLabel() const { return m_lblTitle; }
    QPlainTextEdit* messageField() const { return m_edtMessage; }
    QLineEdit* emailField() const { return m_edtEmail; }
    QCheckBox* includeScreenshotCheckBox() const { return m_cbIncludeScreenshot; }
    PLTokenField* attachmentsField() const { return m_tvAttachments; }
    QPushButton* sendButton() const { return m_btnSend; }
    QPushButton* deleteAttachmentButton() const { return m_btnDeleteAttachment; }
    QLabel* errorLabel() const { return m_lblError; }
    const QImage& screenShot() const { return m_screenShot; }
    QStringList attachmentPaths() const;

    void onAddAttachment();
    void onDeleteAttachment();
    void onIncludeScreenshotClicked();
    void onBtnSendClicked();
    void addAttachments(const QStringList& paths);
    void controlTextDidChange();
    /// The arguments of the mail program: subject, body, the attachments, the address.
    QStringList mailArguments(const QStringList& files) const;
    /// The message's text: the user's words, the sender's address and the versions of program and system.
    QString messageBody() const;
    QString subject() const;
    /// Called when a send has ended: success closes the form, an error shows and keeps it.
    std::function<void(bool sent)> sendFinishedHandler;

    // PLTokenFieldDelegate.
    void tokenFieldSelectionDidChange(PLTokenField* field) override;
    void tokenFieldDeleteRepresentedObjects(
        PLTokenField* field, const QList<PLTokenItemRepresentedObject*>& objects) override;
    bool tokenFieldAcceptDragOperation(PLTokenField* field, const QMimeData* data) override;
    void tokenFieldDidPerformDragOperation(PLTokenField* field, const QMimeData* data) override;
    // PLPopoverDelegate.
    void popoverDidClose(PLPopover* popover) override;

private:
    PLFeedbackPopoverController();
    void showForButtonInstance(QWidget* button, int type);
    void attachmentsDidChange();
    void removeAttachments(const QList<PLTokenItemRepresentedObject*>& objects);
    void zipNextFolder();
    void sendNow();
    void reportError(const QString& message);
    void finishSending(bool sent);

    std::unique_ptr<PLFeedbackPopover> m_popover;
    QWidget* m_view = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_ivSmiley = nullptr;
    QLabel* m_lblDescription = nullptr;
    QPlainTextEdit* m_edtMessage = nullptr;
    QLineEdit* m_edtEmail = nullptr;
    QCheckBox* m_cbIncludeScreenshot = nullptr;
    PLTokenField* m_tvAttachments = nullptr;
    QPushButton* m_btnAddAttachment = nullptr;
    QPushButton* m_btnDeleteAttachment = nullptr;
    QPushButton* m_btnSend = nullptr;
    QLabel* m_lblError = nullptr;
    int m_type = 0;
    QImage m_screenShot;
    std::unique_ptr<PLFeedbackAttachmentItem> m_screenShotItem;
    std::vector<std::unique_ptr<PLFeedbackAttachmentItem>> m_attachments;
    bool m_sending = false;
    QStringList m_filesToSend;
    /// The positions in m_filesToSend of the folders still to zip.
    QList<qsizetype> m_foldersToZip;
    QPointer<QProcess> m_zip;
};
