#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class PLContentView;
class PLSpinningProgressIndicator;

/// The document window's content area: it holds exactly one content view and swaps it at each view
/// switch, shows the spinning indicator while the document loads, and takes the zoom gestures over its
/// content (a pinch, or the wheel with Ctrl held).
class PLContentLayoutView : public QWidget
{
public:
    explicit PLContentLayoutView(QWidget* parent = nullptr);
    ~PLContentLayoutView() override;

    PLContentView* contentView() const { return m_contentView; }
    /// Installs the view (owned from now on): the old one hears `viewWillHide` before the new one hears
    /// `viewWillShow` and then `viewDidShow`. Null leaves the area empty.
    void setContentView(PLContentView* view);

    /// Removes and destroys the content view at once (the window is closing).
    void destroyContentView();

    void showProgress();
    void hideProgress();
    PLSpinningProgressIndicator* progressIndicator() const { return m_progressIndicator; }

    void abortEditing();
    /// The visible content drawn into an image; null when there is nothing to draw.
    QImage imageRepresentationOfVisibleArea();

    /// Told of a zoom gesture over the content with its magnification (e^m scales the zoom).
    std::function<void(double magnification)> magnify;
    /// Zoom gestures are ignored while this answers false (an overlay covers the content).
    std::function<bool()> acceptsMagnify;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PLContentView* m_contentView = nullptr;
    PLSpinningProgressIndicator* m_progressIndicator = nullptr;
};
