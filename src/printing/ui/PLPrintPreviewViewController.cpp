/*
 * Builds the preview's toolbar, text-format bar, scrolled page and options inspector, and drives
 * them from one print view. setPrintView gives that view its own copy of the print settings; the
 * zoom and the paper fix write to this copy. The view's change notification runs updateData, which
 * refreshes the panel, page label, error buttons and automatic zoom. Printing and PDF export both
 * end a running text edit, refuse a layout with an error, and call willStartPrintOperation and
 * didEndPrintOperation around their work. The page views hold the print view, so they must let go
 * of it before it is destroyed.
 */
#include "printing/ui/PLPrintPreviewViewController.h"

#include "controls/ui/PLPopover.h"
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUserDefaults.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewCenterPageView.h"
#include "printing/ui/PLPrintRangeSheetController.h"
#include "printing/ui/PLPrintTextFormatBar.h"
#include "printing/ui/PLPrinterOutput.h"
#include "printing/views/PLPrintOutput.h"
#include "printing/views/PLPrintView.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString previewControllerStrings = QStringLiteral("PLPrintPreviewViewStrings");

QString previewText(const char* key)
{
    return PLLocalizedString(previewControllerStrings, QString::fromLatin1(key));
}

} // namespace

// The toolbar is built first because the event filter installed on the viewport reads the zoom
// box, and a resize may arrive once the filter is in place. The scroll area, splitter and page
// view are created without a parent and get their owner when they are added to their container.
PLPrintPreviewViewController::PLPrintPreviewViewController(
    const QSize& contentSize, double toolbarHeight, PLDocument* document)
    : m_document(document)
    , m_toolbarHeight(toolbarHeight)
{
    // The name given to the paper when onBtnIssureClicked enlarges it.
    m_customPaperName = previewText("Custom");
    QScreen* screen = QGuiApplication::primaryScreen();
    // Both levels start equal, which is the zoom of 100 percent; without a screen it is 1.
    m_standardZoomLevel = m_zoomLevel
        = screen ? standardZoomForDotsPerInch(screen->physicalDotsPerInch(), screen->logicalDotsPerInch()) : 1.0;

    buildToolbar();
    m_centerView = new PLPrintPreviewCenterPageView;
    // statusHandler is looked up at each call, so it may be set or replaced after construction.
    m_centerView->pageController()->statusHandler = [this](const QString& text, PLStatusKind kind) {
        if (statusHandler)
            statusHandler(text, kind);
    };
    m_scrollView = new QScrollArea;
    m_scrollView->setWidget(m_centerView);
    // The page view chooses its own size in tile(), which the event filter calls on a viewport
    // resize; a resizable widget would get its size from the scroll area instead.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scrollView->viewport()->installEventFilter(this);

    // The inspector: the four sections of options in a scroll area.
    m_inspector = new QWidget;
    auto* inspectorLayout = new QVBoxLayout(m_inspector);
    inspectorLayout->setContentsMargins(0, 0, 0, 0);
    m_remember = new QCheckBox(previewText("RemberSettingsForCurrentView"), m_inspector);
    buildOptionsPanel();
    // Until the user gives the inspector a width of their own, it opens wide enough for its controls side by
    // side; it may always be made that wide.
    const PLUserDefaults& defaults = PLUserDefaults::standardUserDefaults();
    // Controls needing 300 give an opening width of 340 and a limit of 370; controls needing 400
    // give 400 for both. The limit is thus never below 370, which keeps the clamp's lower bound of
    // 270 valid when a stored width is read.
    const int whole = std::max(340, optionsPanelWidth());
    const int widest = std::max(370, whole);
    const int inspectorWidth = defaults.hasStoredValue(InspectorWidthKey)
        ? std::clamp(int(defaults.doubleForKey(InspectorWidthKey)), 270, widest)
        : whole;
    m_inspector->setMinimumWidth(270);
    m_inspector->setMaximumWidth(widest);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->addWidget(m_scrollView);
    m_splitter->addWidget(m_inspector);
    m_splitter->setChildrenCollapsible(false);
    // The page area takes what the window gains or loses; the options keep their width.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    // A content width of 1000 with an inspector of 340 leaves 660 for the page; in a narrow window
    // the page still asks for 100.
    m_splitter->setSizes({ std::max(100, contentSize.width() - inspectorWidth), inspectorWidth });
    // The signal comes from moving the handle, not from setSizes above, so the opening width is
    // not stored as if the user had chosen it.
    QObject::connect(m_splitter, &QSplitter::splitterMoved, m_splitter, [this](int, int) {
        PLUserDefaults::standardUserDefaults().setDouble(double(m_inspector->width()), InspectorWidthKey);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    // The text-format bar appears while a header, footer or legend text is edited.
    m_textFormatContainer = new PLPrintTextFormatBar(this);
    // Its place stays when it hides: the page area keeps its size, and with it the zoom, while an edit runs.
    QSizePolicy keepsPlace = m_textFormatContainer->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    m_textFormatContainer->setSizePolicy(keepsPlace);
    layout->addWidget(m_textFormatContainer);
    m_centerView->pageController()->setTextFormatContainer(m_textFormatContainer);
    layout->addWidget(m_splitter, 1);
    resize(contentSize);

    // The shared popover that explains a layout error.
    m_errorContent = new QWidget;
    auto* errorLayout = new QVBoxLayout(m_errorContent);
    m_lblErrorMessage = new QLabel(m_errorContent);
    m_lblErrorMessage->setWordWrap(true);
    m_lblFixItMessage = new QLabel(m_errorContent);
    m_lblFixItMessage->setWordWrap(true);
    m_btnFixIssue = new QPushButton(previewText("FixIssue"), m_errorContent);
    errorLayout->addWidget(m_lblErrorMessage);
    errorLayout->addWidget(m_lblFixItMessage);
    errorLayout->addWidget(m_btnFixIssue);
    m_errorContent->resize(260, 120);
    m_errorPopover = std::make_unique<PLPopover>(m_errorContent);
    m_errorPopover->setContentSize(QSizeF(260, 120));
    QObject::connect(m_btnFixIssue, &QPushButton::clicked, m_btnFixIssue, [this] { onBtnIssureClicked(); });
}

// The observers go first, so that no notification reaches updateData during the teardown. The
// print view has to be taken from the page views here: members are destroyed before the QWidget
// base deletes its child widgets, which would otherwise still point to it.
PLPrintPreviewViewController::~PLPrintPreviewViewController()
{
    m_observers.clear();
    m_centerView->pageController()->endTextEditing();
    if (m_errorPopover)
        m_errorPopover->close();
    // The page views hold the print view: they go first.
    // The popover owns its content.
    m_centerView->setPrintView(nullptr);
}

QString PLPrintPreviewViewController::pageLabel(const QString& format, const std::array<uint64_t, 7>& values)
{
    // By position: a format may leave any of the seven out.
    QString text = format;
    // The pattern becomes "%7" down to "%1", and each occurrence is replaced. The format "%1 of
    // %2" with 3 and 12 as the first two values gives "3 of 12", and the other five are not used.
    for (size_t i = values.size(); i > 0; --i)
        text.replace(QStringLiteral("%%1").arg(i), QString::number(values[i - 1]));
    return text;
}

double PLPrintPreviewViewController::standardZoomForDotsPerInch(double physical, double logical)
{
    // Paper is measured in points, 72 to the inch, so a 96 dpi screen gives 96 / 72 = 1.333 and
    // shows the paper at its real size. A physical density that is zero, negative or not finite
    // gives way to the logical one, and if that fails too the zoom is 1.
    const double dpi = std::isfinite(physical) && physical > 0 ? physical : logical;
    return std::isfinite(dpi) && dpi > 0 ? dpi / 72.0 : 1.0;
}

void PLPrintPreviewViewController::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setMinimumHeight(int(m_toolbarHeight));
    m_btnDone = new QPushButton(previewText("Done"), m_toolbar);
    m_btnPrint = new QPushButton(previewText("Print"), m_toolbar);
    // Makes one navigation button; the click calls the given page method through its member
    // pointer.
    const auto navigation
        = [this](const char* text, const char* tooltip, void (PLPrintPreviewViewController::*action)()) {
              auto* button = new QToolButton(m_toolbar);
              button->setText(QString::fromUtf8(text));
              button->setToolTip(previewText(tooltip));
              QObject::connect(button, &QToolButton::clicked, button, [this, action] { (this->*action)(); });
              return button;
          };
    m_btnFirstPage
        = navigation("⇤", "GoToFirstPageButtonTooltip", &PLPrintPreviewViewController::onButtonFirstPageClicked);
    m_btnPriorHorizontalPage = navigation(
        "←", "GoToPriorHorizontalPageButtonTooltip", &PLPrintPreviewViewController::onButtonPriorHorizontalClicked);
    m_btnNextHorizontalPage = navigation(
        "→", "GoToNextHorizontalPageButtonTooltip", &PLPrintPreviewViewController::onButtonNextHorizontalClicked);
    m_btnPriorVerticalPage = navigation(
        "↑", "GoToPriorVerticalPageButtonTooltip", &PLPrintPreviewViewController::onButtonPriorVerticalClicked);
    m_btnNextVerticalPage = navigation(
        "↓", "GoToNextVerticalPageButtonTooltip", &PLPrintPreviewViewController::onButtonNextVerticalClicked);
    m_btnLastPage
        = navigation("⇥", "GoToLastPageButtonTooltip", &PLPrintPreviewViewController::onButtonLastPageClicked);
    m_pbZoomLevel = new QComboBox(m_toolbar);
    m_pbZoomLevel->setToolTip(previewText("ZoomPopupButtonTooltip"));
    // Each item carries its percentage as data, and onZoomChanged reads that data rather than the
    // text. AutoZoomTag has to be negative, since eventFilter and updateData recognise the
    // automatic mode by a value below zero.
    for (const int percent : { 25, 50, 75, 100, 125, 150 })
        m_pbZoomLevel->addItem(QStringLiteral("%1 %").arg(percent), percent);
    m_pbZoomLevel->addItem(previewText("Auto"), AutoZoomTag);
    for (const int percent : { 200, 400 })
        m_pbZoomLevel->addItem(QStringLiteral("%1 %").arg(percent), percent);
    // Index 6 is Auto, after the six percentages from 25 to 150; an item inserted before it shifts
    // this number.
    m_pbZoomLevel->setCurrentIndex(6);
    // The activated signal comes only from a choice by the user, so code that sets the index must
    // call onZoomChanged itself, as selectZoomTag does.
    QObject::connect(m_pbZoomLevel, &QComboBox::activated, m_pbZoomLevel, [this](int) { onZoomChanged(); });
    m_lblPageNumber = new QLabel(m_toolbar);
    m_btnPaperError = new QToolButton(m_toolbar);
    m_btnPaperError->setText(QStringLiteral("⚠"));

    m_btnColumnsError = new QToolButton(m_toolbar);
    m_btnColumnsError->setText(QStringLiteral("⚠"));
    QObject::connect(m_btnPaperError, &QToolButton::clicked, m_btnPaperError, [this] { onPaperErrorClicked(); });
    QObject::connect(
        m_btnColumnsError, &QToolButton::clicked, m_btnColumnsError, [this] { onBtnColumnsErrorClicked(); });
    QObject::connect(m_btnPrint, &QPushButton::clicked, m_btnPrint, [this] { onPrintClicked(); });
    for (QWidget* widget :
        std::initializer_list<QWidget*> { m_btnFirstPage, m_btnPriorHorizontalPage, m_btnNextHorizontalPage,
            m_btnPriorVerticalPage, m_btnNextVerticalPage, m_btnLastPage, m_lblPageNumber, m_pbZoomLevel }) {
        m_toolbar->addWidget(widget);
    }
    // A tool bar shows and hides its widgets through their actions.
    m_paperErrorAction = m_toolbar->addWidget(m_btnPaperError);
    m_columnsErrorAction = m_toolbar->addWidget(m_btnColumnsError);
    m_paperErrorAction->setVisible(false);
    m_columnsErrorAction->setVisible(false);
    // The expanding spacer takes up the free width and pushes Print and Done to the far end.
    auto* spacer = new QWidget(m_toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);
    m_toolbar->addWidget(m_btnPrint);
    m_toolbar->addWidget(m_btnDone);
    // Escape leaves the preview by its leave button (Done, or Cancel when exporting), as it leaves a dialog;
    // a text being edited on the page ends first. The window's own content is hidden meanwhile.
    auto* leave = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    leave->setContext(Qt::WindowShortcut);
    // endTextEditing answers whether there was an edit to end, so the first Escape only closes the
    // edit and the next one leaves. Leaving goes through click(), so it runs whatever is connected
    // to the button and does nothing while the button is disabled.
    QObject::connect(leave, &QShortcut::activated, this, [this] {
        if (!m_centerView->pageController()->endTextEditing())
            m_btnDone->click();
    });
}

void PLPrintPreviewViewController::detach()
{
    // An edit in progress is stored before the settings go.
    m_centerView->pageController()->endTextEditing();
    // The observers and the page views let go of the print view before it is destroyed below.
    m_observers.clear();
    m_centerView->setPrintView(nullptr);
    m_printView.reset();
}

void PLPrintPreviewViewController::setPrintView(std::unique_ptr<PLPrintView> view, PLContentViewDisplayConfig* config)
{
    // The old view is released completely first, so observers do not pile up when views are
    // exchanged. A null view stops after this step and leaves the preview without one.
    detach();
    m_printView = std::move(view);
    if (!m_printView)
        return;
    auto& center = PLNotificationCenter::defaultCenter();
    // Both observers listen to this print view only, and they are registered before setConfig
    // below, so a change it announces already reaches updateData.
    m_observers.push_back(
        center.observe(PLPrintViewDidChange, m_printView.get(), [this](const PLNotification&) { updateData(); }));
    m_observers.push_back(center.observe(PLEntriesPrintRangeDidCancelNotification, m_printView.get(),
        [this](const PLNotification&) { onEntriesPrintRangeDidCancel(); }));
    // The fit switch names what the view fits.
    const bool timeline = m_printView->hasTimeline();
    // A timeline takes precedence over boxes; with neither, the switch keeps the timeline text and
    // is disabled.
    const bool boxes = !timeline && m_printView->hasBoxes();
    m_panel.fitTimeline->setText(previewText(boxes ? "FitBoxes" : "FitTimeline"));
    m_panel.fitTimeline->setEnabled(timeline || boxes);
    setTabOrder(keyViewLoop());

    // The copy has its own undo.
    PLProject* project = m_document ? m_document->project() : nullptr;
    // The preview edits a copy, so its changes do not reach the settings of the view or the
    // project directly. Without any source it starts from new settings made for the document.
    const std::shared_ptr<PLPrintInfo> source = printInfoForView(config, project);
    m_printInfo = source ? source->copy() : std::make_shared<PLPrintInfo>(m_document);
    // The box starts checked when the view already has print settings of its own, and unchecked
    // when those of the project are used.
    m_remember->setChecked(config && std::dynamic_pointer_cast<PLPrintInfo>(config->printInfo()));
    m_printInfo->undoManager()->removeAllActions();
    // The print view gets its settings before the page views get the print view, and tile() comes
    // last, when the paper to lay out is known.
    m_printView->setConfig(m_printInfo);
    m_centerView->setPrintView(m_printView.get());
    m_centerView->tile();
}

std::shared_ptr<PLPrintInfo> PLPrintPreviewViewController::printInfoForView(
    PLContentViewDisplayConfig* config, PLProject* project)
{
    // The view's own settings win over the project's. An object of another type fails the cast and
    // counts as none; the result is null when there is no project to fall back on either.
    std::shared_ptr<PLPrintInfo> own
        = config ? std::dynamic_pointer_cast<PLPrintInfo>(config->printInfo()) : std::shared_ptr<PLPrintInfo>();
    return own ? own : (project ? project->printInfo() : nullptr);
}

PLUndoManager* PLPrintPreviewViewController::undoManager() const
{
    // This is the undo manager of the preview's copy, and null until setPrintView has made one.
    return m_printInfo ? m_printInfo->undoManager() : nullptr;
}

bool PLPrintPreviewViewController::shouldSavePrintinfoForCurrentView() const
{
    return m_remember->isChecked();
}

// Zoom

void PLPrintPreviewViewController::selectZoomTag(int tag)
{
    // An unknown tag leaves the selection as it is, and the current choice is applied again.
    const int index = m_pbZoomLevel->findData(tag);
    if (index >= 0)
        m_pbZoomLevel->setCurrentIndex(index);
    onZoomChanged();
}

void PLPrintPreviewViewController::onZoomChanged()
{
    const int tag = m_pbZoomLevel->currentData().toInt();
    if (tag <= 0) {
        calcAutoZoomLevel();
        return;
    }
    // The percentage is relative to the standard zoom: 50 percent on a 96 dpi screen gives 0.5 *
    // 1.333 = 0.667. The level is kept even without settings to write it to.
    m_zoomLevel = double(tag) / 100.0 * m_standardZoomLevel;
    if (m_printInfo)
        m_printInfo->setUiScaleFactor(m_zoomLevel);
}

void PLPrintPreviewViewController::calcAutoZoomLevel()
{
    if (!m_printInfo)
        return;
    const QSizeF paper = m_printInfo->paperSize();
    const double S = m_standardZoomLevel;
    const QSize area = m_scrollView->viewport()->size();
    // 40 pixels of the viewport are left free in each direction. A viewport or paper too small to
    // compute with leaves the zoom unchanged, which also avoids a division by zero.
    const double W = double(area.width()) - 40;
    const double H = double(area.height()) - 40;
    if (paper.width() <= 0 || paper.height() <= 0 || W <= 0 || H <= 0)
        return;
    // The fit only shrinks and never exceeds the standard zoom. With a standard zoom of 1.333,
    // paper of 595 by 842 and 800 by 600 available, the width fits as it is and gives 1.333, the
    // height gives 600 / 842 = 0.713, and the smaller value is used.
    const double horizontal = W < paper.width() * S ? W / paper.width() : S;
    const double vertical = H < paper.height() * S ? H / paper.height() : S;
    m_zoomLevel = std::min(horizontal, vertical);
    // This runs on each viewport resize and each change of the print view in automatic mode, so an
    // unchanged factor is not written to the settings again.
    if (m_zoomLevel != m_printInfo->uiScaleFactor())
        m_printInfo->setUiScaleFactor(m_zoomLevel);
}

bool PLPrintPreviewViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The page is centred anew at every viewport resize, but the zoom follows only in automatic
    // mode; a fixed percentage stays. The event is passed on, so the scroll area still handles it.
    if (watched == m_scrollView->viewport() && event->type() == QEvent::Resize) {
        m_centerView->tile();
        if (m_pbZoomLevel->currentData().toInt() < 0)
            calcAutoZoomLevel();
    }
    return QWidget::eventFilter(watched, event);
}

// Pages

void PLPrintPreviewViewController::onButtonFirstPageClicked()
{
    if (m_printView)
        m_printView->firstPage();
}

void PLPrintPreviewViewController::onButtonPriorHorizontalClicked()
{
    // The page number is unsigned: before the first page lies a page beyond the end, which is ignored.
    if (m_printView)
        m_printView->setCurPage(m_printView->curPage() - 1);
}

void PLPrintPreviewViewController::onButtonNextHorizontalClicked()
{
    if (m_printView)
        m_printView->setCurPage(m_printView->curPage() + 1);
}

void PLPrintPreviewViewController::onButtonPriorVerticalClicked()
{
    if (m_printView)
        m_printView->priorVerticalPage();
}

void PLPrintPreviewViewController::onButtonNextVerticalClicked()
{
    if (m_printView)
        m_printView->nextVerticalPage();
}

void PLPrintPreviewViewController::onButtonLastPageClicked()
{
    if (m_printView)
        m_printView->lastPage();
}

void PLPrintPreviewViewController::updatePageNumbersAndNavigationButtons()
{
    if (!m_printView)
        return;
    m_lblPageNumber->setText(pageLabelOfView(*m_printView));
}

QString PLPrintPreviewViewController::pageLabelOfView(const PLPrintView& v)
{
    // The preview shows the empty pages it skips, greyed: they are named so, and the total counts the pages
    // that print.
    const bool skipped = v.config() && !v.config()->printEmptyPages() && v.isCurrentPageEmpty();
    const QString format = previewText(skipped ? "SkippedPageLabelFormat" : "PageFromPagesLabelFormat");
    // The counters start at zero and are shown from one. With the current page number 2, ten
    // printing pages and three skipped ones, %1 is 3, %2 is 10 and %3 is 13; %4 to %7 are the
    // horizontal page and count, then the vertical page and count.
    return pageLabel(format,
        { v.currentPageNumber() + 1, v.pageCount(), v.pageCount() + v.skippedPagesCount(), v.curPageHorizontal() + 1,
            v.pageCountHorizontal(), v.curPageVertical() + 1, v.pageCountVertical() });
}

void PLPrintPreviewViewController::updateData()
{
    // The panel is refreshed even without a print view; the rest needs one.
    updatePanel();
    updatePageNumbersAndNavigationButtons();
    if (!m_printView)
        return;
    const PLPrintView& v = *m_printView;
    if (!v.hadError()) {
        m_paperErrorAction->setVisible(false);
        m_columnsErrorAction->setVisible(false);
        // A change that clears the last error, for example through the fix button, also closes its
        // explanation.
        if (m_errorPopover->isShown())
            m_errorPopover->close();
    } else {
        if (v.hadPaperSizeError()) {
            m_paperErrorAction->setVisible(true);
            showErrorPopover(m_btnPaperError, previewText("PageSizeToSmallErrorMsg"),
                previewText("PageSizeErrorFixItMsg")
                    .arg(PLPrintView::localizedPaperSizeLabelForPopover(v.neededSize())),
                true);
        } else {
            m_paperErrorAction->setVisible(false);
        }
        if (v.hadRepeatingColumnsError()) {
            m_columnsErrorAction->setVisible(true);
            showErrorPopover(
                m_btnColumnsError, previewText("ToManyColumnsErrorMsg"), previewText("ToManyColumnsFixItMsg"), false);
        } else {
            m_columnsErrorAction->setVisible(false);
        }
    }
    // The change may have been a new paper size, which alters the zoom that fits.
    if (m_pbZoomLevel->currentData().toInt() < 0)
        calcAutoZoomLevel();
}

// Errors

void PLPrintPreviewViewController::showErrorPopover(
    QWidget* at, const QString& message, const QString& fixIt, bool force)
{
    m_lblErrorMessage->setText(message);
    m_lblFixItMessage->setText(fixIt);
    // The popover points at a button, so it cannot open while the preview or that button is
    // hidden.
    if (!isVisible() || !at->isVisible())
        return;
    // With force an open popover is shown again at the given button; without it, one already open
    // stays where it is.
    if (force || !m_errorPopover->isShown())
        m_errorPopover->showRelativeToRect(QRectF(at->rect()), at, 3);
}

bool PLPrintPreviewViewController::isErrorPopoverShown() const
{
    return m_errorPopover && m_errorPopover->isShown();
}

void PLPrintPreviewViewController::onPaperErrorClicked()
{
    if (m_printView)
        showErrorPopover(m_btnPaperError, previewText("PageSizeToSmallErrorMsg"),
            previewText("PageSizeErrorFixItMsg")
                .arg(PLPrintView::localizedPaperSizeLabelForPopover(m_printView->neededSize())),
            true);
}

void PLPrintPreviewViewController::onBtnColumnsErrorClicked()
{
    // A click is an explicit request, so the popover moves to this button even if it is open at
    // the other one.
    showErrorPopover(
        m_btnColumnsError, previewText("ToManyColumnsErrorMsg"), previewText("ToManyColumnsFixItMsg"), true);
}

void PLPrintPreviewViewController::onBtnIssureClicked()
{
    if (!m_printView || !m_printInfo)
        return;
    // One click fixes one error, the paper size first. If the columns still do not fit afterwards,
    // a further click handles them.
    if (m_printView->hadPaperSizeError()) {
        // One tenth of the length unit more than needed in each direction.
        const double extra = PLPrintInfo::lengthUnit() / 10.0;
        // With a length unit of 30, a needed size of 600 by 800 becomes 603 by 803. The new size
        // goes to the preview's copy of the settings.
        const QSizeF needed = m_printView->neededSize();
        m_printInfo->setPaperSize(QSizeF(needed.width() + extra, needed.height() + extra), m_customPaperName);
    } else if (m_printView->hadRepeatingColumnsError()) {
        m_printView->fixRepeatingColumns();
    }
}

// Output

void PLPrintPreviewViewController::onPrintClicked()
{
    // A text being edited on the page is printed as it stands.
    m_centerView->pageController()->endTextEditing();
    // A refused print only beeps; neither of the two operation callbacks runs, so they stay
    // paired.
    if (!m_printView || !m_printInfo || m_printView->hadError()) {
        QApplication::beep();
        return;
    }
    if (willStartPrintOperation)
        willStartPrintOperation();
    const PLPrintInfo& settings = *m_printInfo;
    // The printer from the settings is taken only if the system still knows it and the output is
    // not set to a file format; otherwise the printer object keeps the one it has.
    if (m_printer.outputFormat() == QPrinter::NativeFormat && !settings.printerName().isEmpty()
        && !QPrinterInfo::printerInfo(settings.printerName()).isNull()) {
        m_printer.setPrinterName(settings.printerName());
    }
    m_printer.setFullPage(true);
    // The layout is set after the printer is chosen, so it applies to the device that will print.
    m_printer.setPageLayout(printPageLayout(settings));
    if (m_printDialog)
        m_printDialog->deleteLater();
    m_printDialog = new QPrintDialog(&m_printer, this);
    m_printDialog->setAttribute(Qt::WA_DeleteOnClose);
    m_printDialog->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the printing happens here when the dialog is finished.
    // didEndPrintOperation runs after cancelling as well, which closes what
    // willStartPrintOperation began.
    QObject::connect(m_printDialog, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted)
            printAccepted();
        if (didEndPrintOperation)
            didEndPrintOperation();
    });
    m_printDialog->open();
}

QPrintDialog* PLPrintPreviewViewController::printDialog() const
{
    // Null before the first print, and again once a closed dialog has been deleted, since the
    // pointer is guarded.
    return m_printDialog.data();
}

void PLPrintPreviewViewController::printAccepted()
{
    // Cleared first, so the text belongs to this attempt only. The print view is checked again
    // because it may have been detached while the dialog was open.
    m_lastPrintError.clear();
    if (!m_printView || !printOnPrinter(*m_printView, m_printer, &m_lastPrintError))
        QApplication::beep();
}

bool PLPrintPreviewViewController::exportPdf(QString* errorMessage)
{
    m_centerView->pageController()->endTextEditing();
    // As with printing, a refusal comes before the operation callbacks. The caller gets the
    // layout's error message, or an empty string when there is no print view.
    if (!m_printView || !m_printInfo || m_printView->hadError()) {
        QApplication::beep();
        if (errorMessage)
            *errorMessage = m_printView ? m_printView->errorMsg() : QString();
        return false;
    }
    if (willStartPrintOperation)
        willStartPrintOperation();
    QString error;
    // The file is written before this call returns, unlike printing, which waits for its dialog.
    // errorMessage may be null and is left untouched on success; on failure the writer's text is
    // put into a localized sentence.
    const bool written = writePrintPdf(*m_printView, m_urlForExport, &error);
    if (!written && errorMessage)
        *errorMessage
            = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PrintExportFailed")).arg(error);
    // Runs after a failed write too, so the start callback always has its counterpart.
    if (didEndPrintOperation)
        didEndPrintOperation();
    return written;
}
