#pragma once

#include <QDateTime>
#include <QDialog>
#include <QPointer>

#include <functional>

class PLDatePicker;

/// The base of the document-modal sheets: a dialog over a document window, window-modal, shown with
/// `open()` so that no event loop of its own runs. Its life is exactly that of the sheet: when it ends
/// (1 OK, 0 Cancel) the completion runs, then the sheet deletes itself in the next event-loop turn.
/// Escape and closing the window are the sheet's Cancel.
class PLSheet : public QDialog
{
public:
    using Completion = std::function<void(int returnCode)>;

    explicit PLSheet(QWidget* onWindow);

    QWidget* onWindow() const { return m_onWindow; }
    /// Shows the sheet on its window and returns at once; `completion` runs when it ends.
    void beginSheet(Completion completion);
    /// Ends the sheet with the return code; a second end does nothing.
    void endSheet(int returnCode);
    bool isEnded() const { return m_ended; }

    /// The first checks of a date typed into a sheet's date field, in this order: an empty text, blanks or
    /// the placeholder are refused with "ValueNotEmpty"; a text the field's formatter cannot read with the
    /// formatter's own description; a text that reads as no date with "ValueNotDate". False with the
    /// message; true with the date read.
    static bool readSheetDate(const PLDatePicker* picker, const QString& text, QDateTime* date, QString* message);

    /// What Cancel does: ends with 0. Sheets that put values back first override it.
    virtual void cancelSheet() { endSheet(0); }

    /// Escape cancels every sheet and dialog, whatever control in it has the keyboard: the control first does
    /// with the key what it does (a field puts its text back), then the dialog is cancelled unless the key
    /// already closed it. A date field's open calendar closes first, alone, and an edit in place (a control
    /// marked with `setKeepsEscape`, such as a cell's editor, or the editor of a list's item) ends its edit and
    /// keeps the dialog.
    /// Installed once for the application; every sheet installs it.
    static void installEscapeCancelsDialogs();
    /// Marks a control of a dialog whose own edit takes Escape (see above).
    static void setKeepsEscape(QWidget* control);

protected:
    void reject() override { cancelSheet(); }

private:
    QPointer<QWidget> m_onWindow;
    Completion m_completion;
    bool m_ended = false;
};
