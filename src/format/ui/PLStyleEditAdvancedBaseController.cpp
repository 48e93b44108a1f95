/*
 * Builds the collapsible frame around a style editor: a content area of fixed height above a
 * bottom line. A subclass hands its widget to setContent(), which measures it, and supplies
 * initInputs() and clearInputs(), between which refreshData() chooses by whether a current style
 * is set. Hiding drops the style and folds the area to zero, while the measured height is kept for
 * the next showing.
 */
#include "format/ui/PLStyleEditAdvancedBaseController.h"

#include "model/project/PLDocumentInterface.h"

#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

PLStyleEditAdvancedBaseController::PLStyleEditAdvancedBaseController(QObject* parent)
    : QObject(parent)
{
    m_view = new QWidget;
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_contentArea = new QWidget(m_view);
    auto* contentLayout = new QVBoxLayout(m_contentArea);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentArea->setFixedHeight(0);
    layout->addWidget(m_contentArea);
    m_bottomLine = new QFrame(m_view);
    m_bottomLine->setFrameShape(QFrame::HLine);
    m_bottomLine->setFrameShadow(QFrame::Plain);
    layout->addWidget(m_bottomLine);
}

PLStyleEditAdvancedBaseController::~PLStyleEditAdvancedBaseController()
{
    // Reset here rather than through clearData(), because a subclass's clearInputs() can no longer
    // be reached from this destructor.
    m_currentStyle.reset();
    m_currentConfig.reset();
    // The view may sit in the page's layout, which then no longer owns it once this editor goes.
    delete m_view.data();
}

PLDocumentInterface* PLStyleEditAdvancedBaseController::currentDocument() const
{
    return m_currentStyle ? m_currentStyle->document() : nullptr;
}

PLProject* PLStyleEditAdvancedBaseController::currentProject() const
{
    return m_currentStyle ? m_currentStyle->project() : nullptr;
}

void PLStyleEditAdvancedBaseController::refreshData()
{
    if (m_currentStyle)
        initInputs();
    else
        clearInputs();
}

void PLStyleEditAdvancedBaseController::clearData()
{
    // The style goes first, so clearInputs() already sees a null document and project.
    m_currentStyle.reset();
    m_currentConfig.reset();
    clearInputs();
}

void PLStyleEditAdvancedBaseController::setContent(QWidget* content)
{
    m_content = content;
    m_contentArea->layout()->addWidget(content);
    content->adjustSize();
    m_contentHeight = std::ceil(double(content->sizeHint().height()));
    setClosingHeight(m_hidden ? 0 : m_contentHeight);
}

void PLStyleEditAdvancedBaseController::setClosingHeight(double height)
{
    m_closingHeight = height;
    // The widget gets whole pixels while m_closingHeight keeps the fraction: 120.5 is stored, 121
    // is applied.
    m_contentArea->setFixedHeight(int(std::lround(height)));
}

void PLStyleEditAdvancedBaseController::setHidden(bool hidden)
{
    if (hidden) {
        clearData();
        setClosingHeight(0);
    } else {
        // Showing restores only the height; the style dropped on hiding must be set again before
        // refreshData() can fill the controls.
        setClosingHeight(m_contentHeight);
    }
    m_hidden = hidden;
    m_view->setHidden(hidden);
}

bool PLStyleEditAdvancedBaseController::isHidden() const
{
    return m_hidden;
}

void PLStyleEditAdvancedBaseController::setContentHeight(double height)
{
    m_contentHeight = height;
    // While hidden, the new height is only remembered, and setHidden(false) applies it.
    if (!m_hidden) {
        setClosingHeight(height);
        m_view->updateGeometry();
    }
}

void PLStyleEditAdvancedBaseController::setBottomLineVisible(bool visible)
{
    m_bottomLine->setVisible(visible);
}

bool PLStyleEditAdvancedBaseController::isBottomLineVisible() const
{
    // isHidden() reads the line's own flag; isVisible() would also be false whenever a parent is
    // hidden.
    return !m_bottomLine->isHidden();
}
