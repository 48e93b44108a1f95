#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <functional>

class QVariantAnimation;

/// The overlay in which a window shows an image at full size: the image grows in 0.15 seconds from the
/// rectangle it was clicked in to the largest centred size that fits (never enlarged), while a snapshot of
/// the window's content fades out behind it; a double click or Escape shrinks it back, and the window is
/// then told to remove the overlay. The image moves one tenth of the way at each of ten progress marks, so
/// where it ends does not depend on the frame rate.
class PLImagePreviewView : public QWidget
{
public:
    static constexpr int duration = 150;
    static constexpr int progressMarks = 10;

    explicit PLImagePreviewView(QWidget* parent = nullptr);
    ~PLImagePreviewView() override;

    /// The image's size scaled to fit the bounds (never above 1) and centred, coordinates at least 0; an
    /// empty size for an image without area.
    static QRectF fittedRect(const QRectF& bounds, const QSizeF& imageSize);

    /// Starts growing the image from the rectangle, over the background snapshot.
    void showImage(const QImage& image, const QRectF& fromRect, const QImage& backgroundImage);
    /// Starts shrinking the image back (a double click or Escape).
    void hideImage();
    /// Called when the preview has shrunk back (the window removes the overlay then).
    void setHideImagePreviewHandler(std::function<void()> handler) { m_hideImagePreview = std::move(handler); }

    // The animation's steps (its delegate calls)
    void animationDidReachProgressMark(double progress);
    void animationDidEnd();

    const QImage& image() const { return m_image; }
    const QImage& backgroundImage() const { return m_backgroundImage; }
    QRectF fromRect() const { return m_fromRect; }
    QRectF toRect() const { return m_toRect; }
    QRectF imageRect() const { return m_imageRect; }
    double fraction() const { return m_fraction; }
    bool isShowing() const { return m_show; }
    QVariantAnimation* animation() const { return m_animation; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void computeSteps();
    void startAnimation();
    void animationAdvanced();

    QImage m_image;
    QImage m_backgroundImage;
    QRectF m_fromRect;
    QRectF m_toRect;
    QRectF m_imageRect;
    double m_stepX = 0;
    double m_stepY = 0;
    double m_stepW = 0;
    double m_stepH = 0;
    double m_fraction = 0;
    bool m_show = false;
    int m_marksReached = 0;
    QVariantAnimation* m_animation = nullptr;
    std::function<void()> m_hideImagePreview;
};
