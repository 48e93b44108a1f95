#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <cstdint>

class PLContentViewDisplayConfig;

/// What a text of the window's status line reports, which also decides how it is shown.
enum class PLStatusKind : int32_t {
    /// A step has ended ("SavingDone", "CalculatingDone"): plain text.
    Done = 0,
    /// The project's last warning message.
    Warning = 1,
    /// Automatic calculation is off ("CalculationDisabled").
    CalculationDisabled = 2,
    /// A step is running ("Saving", "Calculating"): shown with the spinning indicator until the next text.
    Working = 3,
};

/// How an alert on the window looks: a failure, or a report of what was done.
enum class PLAlertStyle : int32_t { Warning = 0, Informational = 1 };

/// What the model asks of a document's window: the status line and the view state kept with undo steps.
/// The window controller of the shell implements it; the model holds it without owning it.
class PLDocumentWindowControllerInterface
{
public:
    virtual ~PLDocumentWindowControllerInterface() = default;

    /// Shows a text on the status line. May be called from any thread.
    virtual void setCurrentStatus(const QString& status, PLStatusKind kind) = 0;
    /// Tells the user, in an alert on the window that does not block, what went wrong (`text`) and why, or
    /// what was done and where (`informative`). Main thread.
    virtual void showAlert(const QString& text, const QString& informative, PLAlertStyle style = PLAlertStyle::Warning)
    {
        (void)text;
        (void)informative;
        (void)style;
    }
    /// How far a long recalculation has come, 0 to 1, while "Calculating" is shown; called at most a few
    /// times a second.
    virtual void setCalculationProgress(double fraction) { (void)fraction; }
    /// The project's error and warning lists were rebuilt.
    virtual void reloadProjectStates() { }
    /// The state of the view on screen, kept with each undo group; empty when there is nothing to keep.
    virtual QVariantMap viewState() const { return {}; }
    /// Returns the view to a state kept with an undo group.
    virtual void setViewState(const QVariantMap& state) { (void)state; }
    /// After an undo or redo, with the state kept with its group: shows the change where the user is (the view
    /// stays; the entries of the change are selected in it).
    virtual void showUndoneChange(const QVariantMap& state) { (void)state; }
    /// Shows the content view of the configuration.
    virtual void showViewWithConfig(PLContentViewDisplayConfig* config) { (void)config; }
    /// The view on screen draws again with the present styles.
    virtual void updateStylesOfCurrentView() { }
    /// The document's project is about to be replaced by one read again (revert): the views of the old
    /// project go while it still exists. Called on the main thread.
    virtual void documentWillReplaceProject() { }
    /// The document was read again (reverted): the window shows the new project.
    virtual void documentDidFinishLoading() { }
    /// The project is about to be archived for saving.
    virtual void documentWillSaveData() { }
    /// Whether the window shows its print preview instead of the current view.
    virtual bool isPrintPreviewActive() const { return false; }
    /// A picture of the visible area of the current view; null when there is none.
    virtual QImage imageRepresentationOfVisibleArea() const { return {}; }
    /// The current view as PDF; empty when there is none.
    virtual QByteArray pdfRepresentation() const { return {}; }
    /// The whole current view on one page of PDF (the export's single-page layout); empty when there is none.
    virtual QByteArray singlePagePdfRepresentation() const { return {}; }
    /// The size of the whole current view's picture, in points; empty when the view composes none.
    virtual QSizeF imagePictureSize() const { return {}; }
    /// The whole current view as one picture drawn at the scale (1: one pixel a point), never cut; null when
    /// the view composes none, with the reason in `error` when the picture would be too large to make.
    virtual QImage imageRepresentationAtScale(double scale, QString* error) const
    {
        (void)scale;
        (void)error;
        return {};
    }
};
