/*
 * Stacks a name field, three part editors and a footer with a reset button in one panel, and shows
 * only the sections that the current style and view call for. setupView hands style and view to
 * the part editors, setupEditoren hides or shows them and sizes the panel, and the shown ones are
 * then set up and filled. That order matters because a part editor gives up its style when it is
 * hidden. Renaming and the reset of all shown parts happen here, and both end by posting
 * StylesDidChange to the document.
 */
#include "format/ui/PLStyleEditAdvancedController.h"

#include "controls/ui/PLValidatingField.h"
#include "format/PLFormatUndoGroup.h"
#include "format/ui/PLStyleEditAdvancedBarController.h"
#include "format/ui/PLStyleEditAdvancedBoxController.h"
#include "format/ui/PLStyleEditAdvancedTableController.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLCellStyle.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace {

/// The space under the stack that the panel leaves out of its content height.
constexpr int advancedBottomMargin = 12;

} // namespace

PLStyleEditAdvancedController::PLStyleEditAdvancedController(QObject* parent)
    : PLStyleEditBaseController(parent)
{
    setTitle(PLLocalizedString(QStringLiteral("PLFormatPopovers"), QStringLiteral("PLAdvancedFormat")));
    m_container = new QWidget;
    auto* stack = new QVBoxLayout(m_container);
    stack->setContentsMargins(0, 0, 0, advancedBottomMargin);
    stack->setSpacing(0);

    m_edtNameContainer = new QWidget;
    auto* name = new QHBoxLayout(m_edtNameContainer);
    name->setContentsMargins(12, 4, 12, 8);
    m_lblName = new QLabel(PLLocalizedString(QStringLiteral("PLFormatPopovers"), QStringLiteral("PLStyleName")));
    m_edtName = new QLineEdit;
    PLValidatingField* nameField = PLValidatingField::attach(m_edtName);
    // The check can keep the edit open, while the action below does the renaming. An empty name is
    // therefore caught twice: here with a message and in styleNameDidChange with a beep.
    nameField->setTextShouldEndEditing([this](const QString& text) { return nameShouldEndEditing(text); });
    nameField->setAction([this] { styleNameDidChange(); });
    name->addWidget(m_lblName);
    name->addWidget(m_edtName, 1);
    stack->addWidget(m_edtNameContainer);

    // The part editors are children of this controller, but their views go into the container's
    // layout. Editor and view thus have different owners, and the destructor has to settle the
    // order.
    m_cpcTable = new PLStyleEditAdvancedTableController(this);
    m_cpcBar = new PLStyleEditAdvancedBarController(this);
    m_cpcBox = new PLStyleEditAdvancedBoxController(this);
    for (PLStyleEditAdvancedBaseController* editor : partEditors())
        stack->addWidget(editor->view());

    m_footerPanel = new QWidget;
    auto* footer = new QHBoxLayout(m_footerPanel);
    footer->setContentsMargins(12, 8, 12, 0);
    m_btnResetAll
        = new QPushButton(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("ResetAll")));
    connect(m_btnResetAll, &QPushButton::clicked, this, [this] { resetAllClicked(); });
    footer->addStretch(1);
    footer->addWidget(m_btnResetAll);
    stack->addWidget(m_footerPanel);
    // Remembered so that setupEditoren can give the footer the same height each time it is shown.
    m_lastAdvancedFooterPanelheight = m_footerPanel->sizeHint().height();
    m_footerPanel->setFixedHeight(int(m_lastAdvancedFooterPanelheight));
    // The size hint includes the bottom margin, the content height does not: a hint of 300 gives
    // 288.
    setContent(m_container, m_container->sizeHint().height() - advancedBottomMargin);
}

// A QObject deleted by hand leaves its parent's list of children, so the part editors are not
// deleted a second time when the base destructor runs.
PLStyleEditAdvancedController::~PLStyleEditAdvancedController()
{
    // The part editors go before the panel's view, which holds theirs.
    delete m_cpcTable;
    delete m_cpcBar;
    delete m_cpcBox;
}

QList<PLStyleEditAdvancedBaseController*> PLStyleEditAdvancedController::partEditors() const
{
    return { m_cpcTable, m_cpcBar, m_cpcBox };
}

// All three get the style, even those hidden at present, since their state still belongs to the
// previous style. setupEditoren then takes it back from the ones that are not needed.
void PLStyleEditAdvancedController::handOver()
{
    for (PLStyleEditAdvancedBaseController* editor : partEditors()) {
        editor->setCurrentConfig(currentConfig());
        editor->setCurrentStyle(currentStyle());
    }
}

void PLStyleEditAdvancedController::setupEditoren()
{
    m_arrangement = plAdvancedEditorArrangement(currentStyle().get(), currentConfig().get());
    m_edtNameContainer->setHidden(!m_arrangement.name);
    m_cpcTable->setHidden(!m_arrangement.cell);
    m_cpcBar->setHidden(!m_arrangement.bar);
    m_cpcBox->setHidden(!m_arrangement.box);
    m_cpcTable->setBottomLineVisible(m_arrangement.cellLine);
    m_cpcBar->setBottomLineVisible(m_arrangement.barLine);
    // The box editor is the last part in the stack, so it has no neighbour to be divided from.
    m_cpcBox->setBottomLineVisible(false);
    m_footerPanel->setHidden(!m_arrangement.footer);
    if (m_arrangement.footer)
        m_footerPanel->setFixedHeight(int(m_lastAdvancedFooterPanelheight));
    // Hidden parts take no room: the panel is as tall as what the stack shows.
    m_container->layout()->activate();
    // With every section hidden only the margin of 12 is left, which gives 0; a hint of 212 gives
    // 200. The layout is activated first so that the hint reflects the sections just hidden or
    // shown.
    setContentHeight(std::max(0, m_container->layout()->sizeHint().height() - advancedBottomMargin));
}

void PLStyleEditAdvancedController::setupView()
{
    handOver();
    // Hiding makes a part editor forget its style: only the shown ones keep it.
    setupEditoren();
    // Set-up comes before the refresh because the box editor, for one, fills its controls from the
    // part it caches in setupView.
    for (PLStyleEditAdvancedBaseController* editor : partEditors()) {
        if (!editor->isHidden())
            editor->setupView();
    }
    refreshData();
}

// Fills the sections already on show without choosing them anew, so a style that needs other
// sections has to go through setupView.
void PLStyleEditAdvancedController::refreshData()
{
    {
        // The former value is put back instead of false, so a call made during another fill leaves
        // the outer guard in place.
        const bool wasInInit = m_inInit;
        m_inInit = true;
        const QSignalBlocker blocker(m_edtName);
        if (!currentStyle())
            m_edtName->clear();
        else if (!m_edtNameContainer->isHidden())
            m_edtName->setText(currentStyle()->name());
        // Done while m_inInit is still set, so an action started from here would rename nothing.
        if (PLValidatingField* field = PLValidatingField::of(m_edtName))
            field->discardEditing();
        m_inInit = wasInInit;
    }
    for (PLStyleEditAdvancedBaseController* editor : partEditors()) {
        // Handing a style to a hidden editor would undo the forgetting that came with hiding it.
        if (editor->isHidden())
            continue;
        editor->setCurrentConfig(currentConfig());
        editor->setCurrentStyle(currentStyle());
        editor->refreshData();
    }
}

// Brings back the name section and all part editors, whatever the last arrangement was. The next
// setupView decides again which of them stay.
void PLStyleEditAdvancedController::viewDidHide()
{
    m_edtNameContainer->setHidden(false);
    for (PLStyleEditAdvancedBaseController* editor : partEditors())
        editor->setHidden(false);
}

void PLStyleEditAdvancedController::focusFirstControl()
{
    m_edtName->setFocus(Qt::OtherFocusReason);
}

bool PLStyleEditAdvancedController::nameShouldEndEditing(const QString& text)
{
    // Off screen nobody could correct the name, so the edit may end even when it is empty. The
    // empty text still does not reach the style, because styleNameDidChange turns it away.
    if (!text.isEmpty() || !m_edtName->window() || !m_edtName->isVisible())
        return true;
    PLValidatingField::refuse(
        m_edtName, PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLCustomStyleNameEmpty")));
    return false;
}

void PLStyleEditAdvancedController::styleNameDidChange()
{
    if (m_inInit || !currentStyle() || isHidden() || m_edtName->isHidden() || m_edtNameContainer->isHidden())
        return;
    const QString name = m_edtName->text();
    if (name.isEmpty()) {
        QApplication::beep();
        return;
    }
    // Leaving the field without a change neither sets the name nor posts a notification.
    if (name == currentStyle()->name())
        return;
    currentStyle()->setName(name);
    postStylesDidChange();
}

// The document of the view comes first; the one from the base class is the fallback when there is
// no view or the view has no document.
PLDocumentInterface* PLStyleEditAdvancedController::configDocument() const
{
    if (currentConfig() && currentConfig()->document())
        return currentConfig()->document();
    return currentDocument();
}

void PLStyleEditAdvancedController::postStylesDidChange() const
{
    if (PLDocumentInterface* document = configDocument())
        document->postNotification(StylesDidChange);
}

void PLStyleEditAdvancedController::resetAllClicked()
{
    // Held in a local, so the whole reset works on one style even if ending the edit changes the
    // current one.
    const PLStylePtr style = currentStyle();
    // An open edit has to end first. If it cannot, for example because the name is empty, nothing
    // is reset.
    if (!style || !endEditing(m_btnResetAll->window()))
        return;
    PLDocumentInterface* document = configDocument();
    {
        // Closed and named whatever a reset runs into; only the parts on show are reset.
        const PLFormatUndoGroup undoGroup(document ? document->undoManager() : nullptr, "PLUndoActionResetFormats");
        // An exception skips the parts that follow: if the bar part throws, the cell part stays
        // reset and the box part is not touched.
        try {
            if (!m_cpcTable->isHidden() && style->cellStyle())
                style->cellStyle()->resetStyles();
            if (!m_cpcBar->isHidden() && style->barStyle())
                style->barStyle()->resetStyles();
            if (!m_cpcBox->isHidden() && style->boxStyle())
                style->boxStyle()->resetStyles();
        } catch (const std::exception&) {
            // What was reset stays in the group; the views still hear of it below.
        }
    }
    // Posted outside the inner block, so the undo group is already closed when the listeners run.
    postStylesDidChange();
}
