#pragma once

#include "printing/PLPrintHeaderCells.h"
#include "printing/ui/PLPrintTokenTextView.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class PLPrintPreviewPageController;
class PLPrintView;
class QMimeData;
class QTextDocument;
class QVariantAnimation;

/// The header (view type 0), footer (1) or legend text column (2) of a preview page, drawn from its own
/// cell layout and edited in place: a click in a cell opens a token editor over it, ending the edit stores
/// the text as one undo step of the settings (only when it changed), images are dropped on the area and
/// dragged out of it. It always draws in a light palette, as on paper.
class PLPrintPreviewHeaderFooterView : public QWidget
{
public:
    /// The fades of the cell dividers.
    static constexpr int FadeInMilliseconds = 300;
    static constexpr int FadeOutMilliseconds = 700;

    PLPrintPreviewHeaderFooterView(PLPrintPreviewPageController* controller, int viewType, QWidget* parent = nullptr);
    ~PLPrintPreviewHeaderFooterView() override;

    int viewType() const { return m_viewType; }
    PLPrintTextArea area() const { return PLPrintTextArea(m_viewType); }
    PLPrintView* printView() const;

    QColor backgroundColor = Qt::white;
    QColor borderColor = QColor(0xd0, 0xd0, 0xd0);
    bool drawTopBorder = true;
    bool drawBottomBorder = true;
    bool drawLeftBorder = true;
    bool drawRightBorder = true;

    /// Reloads cells, texts, image and borders from the settings, then lays out.
    void printInfoDidChange();
    /// Ends an edit in progress and lays the image and the cells out.
    void tile();
    const PLPrintHeaderCellLayout& cellLayout() const { return m_layout; }
    /// The display text of a cell (fields substituted), or null.
    const QTextDocument* displayText(int index) const;
    int imageAlignment() const { return m_imageRight ? 1 : 0; }
    const QImage& image() const { return m_image; }
    double scaleFactor() const { return m_scaleFactor; }

    /// Stores the image in the settings at the left (a null image removes it), as one undo step.
    void setImage(const QImage& image);
    /// Takes an image from a drop; false (with a beep) when the drop holds none that can be read.
    bool dropImage(const QMimeData* data);

    // Cells and editing
    int currentCellIndex() const { return m_currentCell; }
    void setCurrentCellIndex(int index) { m_currentCell = index; }
    bool isImageSelected() const { return m_imageSelected; }
    PLPrintTokenTextView* currentEditor() const { return m_editor; }
    /// Opens the editor on the current cell; a mouse press is passed on to place the insertion point.
    void startEditing(QMouseEvent* event = nullptr);
    /// Closes the editor and stores its text when it changed.
    void endEditing();
    /// The same; true when an editor was open.
    bool abortEditing();
    /// Inserts a field into the edited cell, starting an edit of cell 0 when none is selected.
    void insertToken(const QString& identifier);
    /// A cell's alignment.
    Qt::Alignment alignmentForCellAtIndex(int index) const;
    /// The settings' text of a cell, or null.
    QTextDocument* settingsTextForCell(int index) const;
    /// Rebuilds the display texts from the settings and redraws (after an undo of a text edit).
    void reloadTexts();

    // The dividers shown while the mouse is over the page
    void setMouseOverPage(bool over);
    bool mouseOverPage() const { return m_mouseOverPage; }
    QColor textFrameColor() const { return m_textFrameColor; }
    QVariantAnimation* fadeInAnimation() const { return m_fadeIn; }
    QVariantAnimation* fadeOutAnimation() const { return m_fadeOut; }

    /// Paints the area into the painter (tests; paintEvent uses it).
    void paintArea(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::shared_ptr<class PLPrintInfo> settings() const;
    void buildEditorMenu(QMenu* menu);
    void fadeProgress(double progress, bool in);
    void showRemovalFade(const QPoint& at);

    PLPrintPreviewPageController* m_controller;
    int m_viewType;
    PLPrintHeaderCellLayout m_layout;
    std::array<std::unique_ptr<QTextDocument>, 3> m_displayTexts;
    QImage m_image;
    bool m_imageRight = false;
    double m_scaleFactor = 1;
    int m_fieldCount = 3;
    int m_currentCell = -1;
    bool m_imageSelected = false;
    bool m_trackingImage = false;
    QPointer<PLPrintTokenTextView> m_editor;
    std::unique_ptr<QTextDocument> m_oldValue;
    bool m_ending = false;
    bool m_mouseOverPage = false;
    QColor m_textFrameColor;
    QVariantAnimation* m_fadeIn = nullptr;
    QVariantAnimation* m_fadeOut = nullptr;
};
