#pragma once

#include "printing/ui/PLPrintPreviewPageController.h"

#include <QWidget>

#include <memory>

class PLPrintView;

/// The scroll area's document view: centres the paper, with a drop shadow, and grows to the paper plus 25
/// points when the area is smaller.
class PLPrintPreviewCenterPageView : public QWidget
{
public:
    explicit PLPrintPreviewCenterPageView(QWidget* parent = nullptr);
    ~PLPrintPreviewCenterPageView() override;
    PLPrintPreviewPageController* pageController() const { return m_controller.get(); }
    void setPrintView(PLPrintView* view) { m_controller->setPrintView(view); }
    PLPrintView* printView() const { return m_controller->printView(); }
    /// Sizes itself to its superview (at least the paper plus 25) and centres the paper.
    void tile();
    QRectF currentDocumentRect() const { return m_currentDocumentRect; }

protected:
    void paintEvent(QPaintEvent* event) override;
    /// The paper's enter and leave drive the page controller's mouseOverPage.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<PLPrintPreviewPageController> m_controller;
    QRectF m_currentDocumentRect;
};
