#pragma once

#include <QTextEdit>

#include <functional>

class QMenu;
class QMimeData;

/// The editor of a header, footer or legend text: a text edit over a working copy of the cell's text whose
/// print fields show as tokens (PLPrintTokenAttachmentCell). Tokens survive copy and paste inside the
/// program through a private pasteboard type that carries the text's runs as the settings archive them.
///
/// At a zoom other than 1 the editor lays its text out at the cell's width in paper points and paints it
/// scaled, so that the stored font sizes stay those of the paper.
class PLPrintTokenTextView : public QTextEdit
{
public:
    /// The private pasteboard type of copied runs.
    static inline const QString RunsMimeType = QStringLiteral("application/x-de.plenko.print-text-runs");

    explicit PLPrintTokenTextView(QWidget* parent = nullptr);

    /// Replaces the selection by a token in the format of the selection's first character (or the typing
    /// format when nothing is selected), as one step of the editor's undo.
    void insertToken(const QString& identifier);

    /// Stored and read by nobody; the areas set it to 1 when an edit starts.
    double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double factor) { m_scaleFactor = factor; }

    /// The zoom at which the editor shows its text (rounded to hundredths), and the cell width in screen
    /// points; the text is laid out at width ÷ zoom.
    void setZoom(double zoom, double width);
    double zoom() const { return m_zoom; }
    /// The width at which the document is laid out.
    double layoutWidth() const;

    /// Called when the editor loses the focus to a widget that is not one of its helpers.
    std::function<void()> focusLost;
    /// Whether a widget that takes the focus belongs to the editing (the format bar, its menus and dialogs).
    std::function<bool(QWidget*)> isHelperWidget;

    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

public:
    /// Adds the insert item and the format item after the standard edit actions.
    std::function<void(QMenu*)> extendContextMenu;

private:
    bool scaled() const { return m_zoom != 1.0; }
    QMouseEvent unscaledEvent(const QMouseEvent* event) const;
    bool insertRuns(const QByteArray& data);

    double m_scaleFactor = 1.0;
    double m_zoom = 1.0;
};
