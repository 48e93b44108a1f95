#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class PLContentViewDisplayConfig;
enum class PLStatusKind : int32_t;
class PLDocument;
class PLPrintPreviewViewController;
class PLPrintView;
class PLUndoManager;
class QMainWindow;
class QToolBar;
class QWidget;

/// What a document window gives its print preview: the window, the document, the current view's
/// configuration and a new print view of the current content.
class PLPrintPreviewWindowInterface
{
public:
    virtual ~PLPrintPreviewWindowInterface() = default;
    virtual QMainWindow* previewWindow() = 0;
    virtual PLDocument* previewDocument() = 0;
    /// The configuration of the current view; null when there is none.
    virtual PLContentViewDisplayConfig* currentViewConfig() = 0;
    /// A new print view of the current content view; null when it prints nothing.
    virtual std::unique_ptr<PLPrintView> currentContentPrintView() = 0;
    /// The current content view gets ready for the preview (ends editing).
    virtual void currentContentWillShowPrintPreview() { }
    virtual bool currentContentIsEditing() const { return false; }
    /// The window's status line: a text and its kind (done, or working with progress).
    virtual void setCurrentStatus(const QString&, PLStatusKind) { }
    /// The preview is gone and the window shows its content and toolbars again.
    virtual void printPreviewDidHide() { }
    /// Gives the keyboard to the current content view: the widget that had it before the preview is gone.
    virtual void currentContentTakesKeyboard() { }
};

/// The document window's side of the print preview: showing it in place of the window's content and
/// toolbars, Done (which stores the edited settings when they changed), Cancel, Export, hiding it 10 ms
/// later, undo and redo on the edited settings while it is shown, every other window command disabled,
/// and Done when the window closes.
class PLPrintPreviewWindowSupport
{
public:
    explicit PLPrintPreviewWindowSupport(PLPrintPreviewWindowInterface& window);
    ~PLPrintPreviewWindowSupport();
    PLPrintPreviewWindowSupport(const PLPrintPreviewWindowSupport&) = delete;
    PLPrintPreviewWindowSupport& operator=(const PLPrintPreviewWindowSupport&) = delete;

    /// Nothing when a preview is open or the content prints nothing.
    void showPrintPreview();
    /// The preview with Export and Cancel in place of Print and Done.
    void exportPdfWithPreview(const QString& path);
    void printPreviewOnBtnDoneClicked();
    void printPreviewOnBtnCancelClicked();
    void printPreviewOnBtnExportClicked();
    /// Takes the preview down now (Done, Cancel and Export do it 10 ms after the click).
    void hidePrintPreview();

    bool isPrintPreviewActive() const { return m_active; }
    PLPrintPreviewViewController* preview() const;
    /// The edited settings' undo manager while the preview is shown, else the document's.
    PLUndoManager* undoManager() const;
    /// No window command while the preview is shown; the preview command only when the content is not
    /// being edited.
    bool validateAction(const QString& action) const;
    void windowWillClose();
    /// The message of the last failed export.
    const QString& lastExportError() const { return m_lastExportError; }

    static inline const QString ShowPrintPreviewAction = QStringLiteral("showPrintPreview");

private:
    void open(bool exportMode, const QString& path);
    void scheduleHide();

    PLPrintPreviewWindowInterface& m_window;
    bool m_active = false;
    bool m_hidePending = false;
    QPointer<PLPrintPreviewViewController> m_preview;
    QPointer<QWidget> m_savedContent;
    QPointer<QWidget> m_savedFocus;
    QList<QPointer<QToolBar>> m_hiddenToolBars;
    QString m_lastExportError;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
