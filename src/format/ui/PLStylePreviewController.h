#pragma once

#include "controls/ui/PLPopover.h"
#include "platform/PLNotificationCenter.h"
#include "styles/PLStyle.h"

#include <QPointer>
#include <QWidget>

class PLNonVibrantPopover;
class PLStylePreviewView;
class QLabel;
class QPushButton;

/// The shared popover that shows a style's name in upper case, its preview and Done. It closes only
/// through Done or its owner, and follows renames of the style while it shows it.
class PLStylePreviewController : public QWidget, public PLPopoverDelegate
{
public:
    static PLStylePreviewController* sharedController();
    ~PLStylePreviewController() override;

    /// Shows the popover for the style next to `rect` of `view` (preferring its left edge). False, with the
    /// popover left where it is, while a field in it will not end its edit.
    bool showWithRect(const QRectF& rect, QWidget* view, const PLStylePtr& style);
    /// Stops following renames and closes the popover.
    bool hidePopover();
    bool popoverVisible() const;
    PLNonVibrantPopover* popover() const { return m_popover; }
    QWidget* currentView() const { return m_currentView; }
    void setCurrentView(QWidget* view) { m_currentView = view; }
    const PLStylePtr& currentStyle() const { return m_currentStyle; }
    void setCurrentStyle(const PLStylePtr& style);
    void customStyleDidRename();
    void onButtonDoneClicked();

    QLabel* lblTitle() const { return m_lblTitle; }
    PLStylePreviewView* previewView() const { return m_previewView; }
    QPushButton* btnDone() const { return m_btnDone; }

    bool popoverShouldClose(PLPopover*) override { return true; }
    void popoverDidClose(PLPopover*) override;

private:
    PLStylePreviewController();
    void initControls();

    PLNonVibrantPopover* m_popover = nullptr;
    PLStylePtr m_currentStyle;
    QLabel* m_lblTitle = nullptr;
    PLStylePreviewView* m_previewView = nullptr;
    QPushButton* m_btnDone = nullptr;
    QPointer<QWidget> m_currentView;
    PLObserverToken m_renameObserver;
};
