/*
 * Keeps one preview popover for styles and moves it between requests. A show request first asks an
 * open popover's field to end its edit, then stores style and view, refills title and preview, and
 * attaches the popover to the rectangle. From then until closing, a rename observer on the style's
 * document keeps the title current.
 */
#include "format/ui/PLStylePreviewController.h"

#include "controls/ui/PLValidatingField.h"
#include "format/ui/PLStylePreviewView.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "platform/PLLocalizedString.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PLStylePreviewController* PLStylePreviewController::sharedController()
{
    // The popover owns its content view, and with it this controller.
    static QPointer<PLStylePreviewController> shared;
    // The QPointer turns null when the widget is destroyed, so the next call builds a new
    // controller instead of returning a dangling pointer.
    if (!shared)
        shared = new PLStylePreviewController;
    return shared;
}

PLStylePreviewController::PLStylePreviewController()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    m_lblTitle = new QLabel(this);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);
    m_previewView = new PLStylePreviewView(this);
    m_previewView->setMinimumWidth(260);
    layout->addWidget(m_previewView);
    m_btnDone = new QPushButton(
        PLLocalizedString(QStringLiteral("PLFormatPopovers"), QStringLiteral("PLButtonTitleDone")), this);
    connect(m_btnDone, &QPushButton::clicked, this, [this] { onButtonDoneClicked(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnDone);
    layout->addLayout(buttons);

    m_popover = new PLNonVibrantPopover(this);
    m_popover->setBehavior(PLPopover::ApplicationDefined);
    m_popover->setDelegate(this);
}

PLStylePreviewController::~PLStylePreviewController() = default;

bool PLStylePreviewController::popoverVisible() const
{
    return m_popover && m_popover->isShown();
}

bool PLStylePreviewController::showWithRect(const QRectF& rect, QWidget* view, const PLStylePtr& style)
{
    if (popoverVisible()) {
        // This comes before any member changes, so a refusal leaves the old style, view and
        // observer in place.
        if (!endEditing(m_popover->popoverWindow())) {
            // The field keeps its edit: the popover stays with the window it belongs to.
            if (view && m_currentView && view->window() != m_currentView->window()) {
                m_currentView->window()->raise();
                if (QWidget* window = m_popover->popoverWindow())
                    window->activateWindow();
            }
            return false;
        }
        // Dropped here because a style without a document sets no new observer below, and the
        // former document's renames would still arrive.
        m_renameObserver = {};
    }
    m_currentStyle = style;
    m_currentView = view;
    initControls();
    if (style && style->document()) {
        m_renameObserver = PLNotificationCenter::defaultCenter().observe(
            PLCustomStyleDidRename, style->document(), [this](const PLNotification&) { customStyleDidRename(); });
    }
    // Needs initControls() first: the title text and the height fixed by tile() both feed the size
    // hint.
    m_popover->setContentSize(sizeHint());
    m_popover->showRelativeToRect(rect, view, 0);
    return true;
}

bool PLStylePreviewController::hidePopover()
{
    m_renameObserver = {};
    if (popoverVisible())
        m_popover->close();
    return true;
}

void PLStylePreviewController::setCurrentStyle(const PLStylePtr& style)
{
    m_currentStyle = style;
    initControls();
}

void PLStylePreviewController::initControls()
{
    m_lblTitle->setText(m_currentStyle ? m_currentStyle->name().toUpper() : QString());
    // The style goes in before tile(), which measures the parts with it.
    m_previewView->setStyle(m_currentStyle);
    m_previewView->tile();
}

void PLStylePreviewController::customStyleDidRename()
{
    // The observer is bound to the document, so another style's rename can arrive too; rereading
    // the current name is then harmless.
    m_lblTitle->setText(m_currentStyle ? m_currentStyle->name().toUpper() : QString());
}

void PLStylePreviewController::onButtonDoneClicked()
{
    m_popover->close();
}

void PLStylePreviewController::popoverDidClose(PLPopover*)
{
    // The style is kept after closing; only the observer and the view are let go.
    m_renameObserver = {};
    m_currentView = nullptr;
}
