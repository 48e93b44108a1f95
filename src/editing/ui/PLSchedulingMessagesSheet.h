#pragma once

#include "model/project/PLSchedulingMessagesPresenter.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class PLProject;
class PLTask;
class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

/// The window side of the scheduling messages: a window-modal dialog on the document's window with a title,
/// the caller's message, one to three options by kind (the first selected), OK, and the do-not-show-again
/// box that switches the project's scheduling messages off. One per process; it installs itself as the
/// shared presenter while it lives.
class PLSchedulingMessagesSheet : public PLSchedulingMessagesPresenter
{
public:
    /// Finds the window a message about the project goes on: its document's (null project: the active
    /// document's window).
    using WindowProvider = std::function<QWidget*(const PLProject* project)>;

    PLSchedulingMessagesSheet();
    ~PLSchedulingMessagesSheet() override;
    PLSchedulingMessagesSheet(const PLSchedulingMessagesSheet&) = delete;
    PLSchedulingMessagesSheet& operator=(const PLSchedulingMessagesSheet&) = delete;

    static PLSchedulingMessagesSheet* instance();
    /// Whether the sheet is on screen (document commands are disabled meanwhile).
    static bool isSheetVisible();

    void setWindowProvider(WindowProvider provider) { m_windowProvider = std::move(provider); }
    /// Called when the sheet appears and when it goes.
    void setVisibilityObserver(std::function<void()> observer) { m_visibilityObserver = std::move(observer); }

    void showMessage(PLSchedulingMessageKind kind, const QString& message, PLTask* task,
        std::function<void(int64_t selectedOption)> completion) override;
    void showGeneralError(const QString& title, const QString& message, std::function<void()> completion) override;
    void beep() override;
    /// False when there is no document window for the message now prepared.
    bool canShowSheet() const override;

    /// The option keys of a kind in the table "PLSchedulingMessages"; none for a kind without options.
    static QStringList optionKeysForKind(PLSchedulingMessageKind kind);

    // The sheet on screen, for tests.
    QDialog* dialog() const { return m_dialog; }
    QList<QRadioButton*> optionButtons() const { return m_options; }
    QCheckBox* doNotShowBox() const { return m_doNotShow; }
    QPushButton* okButton() const { return m_ok; }
    QString messageText() const;
    int64_t selectedOption() const;

private:
    /// The window for the message now prepared.
    QWidget* messageWindow() const;
    QDialog* makeDialog(QWidget* window, const QString& title, const QString& message);
    void closeSheet();

    WindowProvider m_windowProvider;
    std::function<void()> m_visibilityObserver;
    QPointer<QDialog> m_dialog;
    QLabel* m_message = nullptr;
    QList<QRadioButton*> m_options;
    QCheckBox* m_doNotShow = nullptr;
    QPushButton* m_ok = nullptr;
};
