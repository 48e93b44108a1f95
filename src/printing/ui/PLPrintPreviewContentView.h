#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

class PLPrintView;
class PLPrintPreviewPageController;

/// The page's content, rendered once per change of settings, page or zoom into a cached image at the zoom
/// times the device pixel ratio; painting only shows that image.
class PLPrintPreviewContentView : public QWidget
{
public:
    PLPrintPreviewContentView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);
    QColor backgroundColor = Qt::white;
    QColor borderColor = Qt::lightGray;
    PLPrintView* printView = nullptr;

    /// Renders the current page into the cache now and repaints.
    void printInfoDidChange();
    const QImage& cachedImage() const { return m_cache; }
    int renderCount() const { return m_renderCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
    QImage m_cache;
    int m_renderCount = 0;
};
