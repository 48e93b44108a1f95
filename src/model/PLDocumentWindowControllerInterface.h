#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariantMap>

#include <cstdint>

class PLContentViewDisplayConfig;

/// What the model asks of a document's window: the status line and the view state kept with undo steps.
/// The window controller of the shell implements it; the model holds it without owning it.
class PLDocumentWindowControllerInterface
{
public:
    virtual ~PLDocumentWindowControllerInterface() = default;

    /// Shows a text on the status line (type 0 plain, 1 the project's last warning, 3 while working).
    /// May be called from any thread.
    virtual void setCurrentStatus(const QString& status, int32_t type) = 0;
    /// How far a long recalculation has come, 0 to 1, while "Calculating" is shown; called at most a few
    /// times a second.
    virtual void setCalculationProgress(double fraction) { (void)fraction; }
    /// The project's error and warning lists were rebuilt.
    virtual void reloadProjectStates() { }
    /// The state of the view on screen, kept with each undo group; empty when there is nothing to keep.
    virtual QVariantMap viewState() const { return {}; }
    /// Returns the view to a state kept with an undo group.
    virtual void setViewState(const QVariantMap& state) { (void)state; }
    /// Shows the content view of the configuration.
    virtual void showViewWithConfig(PLContentViewDisplayConfig* config) { (void)config; }
    /// The view on screen draws again with the present styles.
    virtual void updateStylesOfCurrentView() { }
    /// Whether the window shows its print preview instead of the current view.
    virtual bool isPrintPreviewActive() const { return false; }
    /// A picture of the visible area of the current view; null when there is none.
    virtual QImage imageRepresentationOfVisibleArea() const { return {}; }
    /// The current view as PDF; empty when there is none.
    virtual QByteArray pdfRepresentation() const { return {}; }
};
