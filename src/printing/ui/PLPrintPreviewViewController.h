#pragma once

#include "platform/PLNotificationCenter.h"
#include "printing/ui/PLPrinterList.h"

#include <QFileDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QPrinter>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class PLButton;
class PLCollapseableHeaderViewController;
class PLColumnsTableView;
class PLContentViewDisplayConfig;
class PLRepeatingColumnsModel;
enum class PLStatusKind : int32_t;
class PLDocument;
class PLPopover;
class PLPrintInfo;
class PLPrintPreviewCenterPageView;
class PLPrintTextFormatBar;
class PLPrintView;
class PLProject;
class PLUndoManager;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSlider;
class QSpinBox;
class QLabel;
class QPrintDialog;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolBar;
class QToolButton;

/// The print preview: it takes the place of a document window's content while it is shown, with a toolbar
/// of its own (Done, Print, page navigation, zoom, page label, error indicators), the page area and the
/// options inspector side by side. It works on a copy of the print settings with its own undo manager;
/// Done, Cancel and Export are the window's business (PLPrintPreviewWindowSupport).
class PLPrintPreviewViewController : public QWidget
{
public:
    /// The automatic zoom's tag; positive tags are percentages of the standard zoom.
    static constexpr int AutoZoomTag = -1;
    static inline const QString InspectorWidthKey = QStringLiteral("PLPrintInspectorContainerWidth");

    PLPrintPreviewViewController(const QSize& contentSize, double toolbarHeight, PLDocument* document);
    ~PLPrintPreviewViewController() override;

    PLDocument* document() const { return m_document; }
    /// Attaches the print view with a copy of the view configuration's own settings, else of the project's.
    void setPrintView(std::unique_ptr<PLPrintView> view, PLContentViewDisplayConfig* currentConfig);
    /// The page setup a view prints with: the view's own settings when it remembers them, else the project's;
    /// null without either.
    static std::shared_ptr<PLPrintInfo> printInfoForView(PLContentViewDisplayConfig* config, PLProject* project);
    PLPrintView* printView() const { return m_printView.get(); }
    /// Lets the print view go: nothing renders or observes after it (the preview is on its way out).
    void detach();
    /// The settings being edited.
    const std::shared_ptr<PLPrintInfo>& printInfo() const { return m_printInfo; }
    PLUndoManager* undoManager() const;
    bool shouldSavePrintinfoForCurrentView() const;
    QCheckBox* rememberCheckBox() const { return m_remember; }

    QToolBar* toolbar() const { return m_toolbar; }
    QPushButton* buttonDone() const { return m_btnDone; }
    QPushButton* buttonPrint() const { return m_btnPrint; }
    QComboBox* zoomPopup() const { return m_pbZoomLevel; }
    QLabel* pageLabel() const { return m_lblPageNumber; }
    QToolButton* paperErrorButton() const { return m_btnPaperError; }
    QToolButton* columnsErrorButton() const { return m_btnColumnsError; }
    QPushButton* fixButton() const { return m_btnFixIssue; }
    QLabel* errorMessageLabel() const { return m_lblErrorMessage; }
    QLabel* fixItMessageLabel() const { return m_lblFixItMessage; }
    PLPrintPreviewCenterPageView* centerView() const { return m_centerView; }
    QScrollArea* scrollArea() const { return m_scrollView; }
    QSplitter* splitter() const { return m_splitter; }
    QWidget* inspector() const { return m_inspector; }
    /// The width at which the options panel shows its controls whole.
    int optionsPanelWidth() const;
    PLPrintTextFormatBar* textFormatContainer() const { return m_textFormatContainer; }
    double toolbarHeight() const { return m_toolbarHeight; }

    const QString& urlForExport() const { return m_urlForExport; }
    void setUrlForExport(const QString& path) { m_urlForExport = path; }

    // Zoom
    double standardZoomLevel() const { return m_standardZoomLevel; }
    double zoomLevel() const { return m_zoomLevel; }
    /// The physical dots per inch ÷ 72 of the screen; the logical ones where that is not meaningful.
    static double standardZoomForDotsPerInch(double physical, double logical);
    void setStandardZoomLevel(double zoom) { m_standardZoomLevel = zoom; }
    void onZoomChanged();
    void calcAutoZoomLevel();
    /// Selects the zoom item with the tag.
    void selectZoomTag(int tag);

    // Pages
    void onButtonFirstPageClicked();
    void onButtonPriorHorizontalClicked();
    void onButtonNextHorizontalClicked();
    void onButtonPriorVerticalClicked();
    void onButtonNextVerticalClicked();
    void onButtonLastPageClicked();
    void updateData();
    void updatePageNumbersAndNavigationButtons();
    /// The page label: the format filled by position with current page, page count, pages with the empty
    /// ones, current and count across, current and count down.
    static QString pageLabel(const QString& format, const std::array<uint64_t, 7>& values);
    /// The page label of the view's current page: its printed number among the pages that print, or, for an
    /// empty page that does not print, that it does not, each with its place across and down.
    static QString pageLabelOfView(const PLPrintView& view);

    // Errors
    void onPaperErrorClicked();
    void onBtnColumnsErrorClicked();
    void onBtnIssureClicked();
    bool isErrorPopoverShown() const;

    // Output
    /// Opens the print dialog window-modal; printing runs when it is accepted. The preview stays open.
    void onPrintClicked();
    QPrinter& printer() { return m_printer; }
    QPrintDialog* printDialog() const;
    /// Writes the PDF to the export path; false with a message when it failed or the layout has an error.
    bool exportPdf(QString* errorMessage);
    std::function<void()> willStartPrintOperation;
    std::function<void()> didEndPrintOperation;
    /// A status text and type for the window's status line.
    std::function<void(const QString&, PLStatusKind)> statusHandler;
    /// The message of the last failed print.
    const QString& lastPrintError() const { return m_lastPrintError; }

    /// The controls of the options panel in the inspector.
    struct Panel
    {
        std::array<PLCollapseableHeaderViewController*, 4> sections {};
        QComboBox* printer = nullptr;
        QComboBox* paperSize = nullptr;
        QLineEdit* paperWidth = nullptr;
        QLineEdit* paperHeight = nullptr;
        QLabel* paperSizeUnit = nullptr;
        QToolButton* portrait = nullptr;
        QToolButton* landscape = nullptr;
        QComboBox* contentScale = nullptr;
        QSlider* scaleSlider = nullptr;
        QDoubleSpinBox* scale = nullptr;
        QDoubleSpinBox* topMargin = nullptr;
        QDoubleSpinBox* bottomMargin = nullptr;
        QDoubleSpinBox* leftMargin = nullptr;
        QDoubleSpinBox* rightMargin = nullptr;
        QRadioButton* currentPage = nullptr;
        QRadioButton* allPages = nullptr;
        QRadioButton* pageNumbersAuto = nullptr;
        QRadioButton* pageNumbersManual = nullptr;
        QSpinBox* pageNumberStart = nullptr;
        QCheckBox* printEmptyPages = nullptr;
        QCheckBox* printTodayIndicator = nullptr;
        QCheckBox* printNumberColumn = nullptr;
        QCheckBox* printBorder = nullptr;
        QCheckBox* fitTimeline = nullptr;
        QCheckBox* showAllColumns = nullptr;
        QComboBox* entriesRange = nullptr;
        QComboBox* legend = nullptr;
        QComboBox* legendImage = nullptr;
        QCheckBox* showHeader = nullptr;
        QSpinBox* headerColumns = nullptr;
        QLabel* headerColumnsLabel = nullptr;
        QComboBox* headerImage = nullptr;
        QCheckBox* showHeaderBorder = nullptr;
        QCheckBox* showFooter = nullptr;
        QSpinBox* footerColumns = nullptr;
        QLabel* footerColumnsLabel = nullptr;
        QComboBox* footerImage = nullptr;
        QCheckBox* showFooterBorder = nullptr;
        QWidget* repeatingColumnsBox = nullptr;
        PLColumnsTableView* repeatingColumns = nullptr;
        PLButton* addRepeatingColumn = nullptr;
        QPushButton* deleteRepeatingColumns = nullptr;
        QList<QLabel*> labels;
    };
    const Panel& panel() const { return m_panel; }
    QMenu* columnsMenu() const { return m_columnsMenu; }
    /// The label column the four sections share: the widest label, at most 100, plus 13.
    int labelColumnWidth() const { return m_labelColumnWidth; }
    /// The keyboard loop of the inspector, in order.
    QList<QWidget*> keyViewLoop() const;

    // Panel actions: each writes one setting of the edited copy.
    void onPrinterChanged();
    void onPaperChanged();
    void onPaperSizeTyped();
    void onOrientationClicked(int64_t orientation);
    void onContentScaleTypeChanged();
    void onScaleChanged(double scale);
    void onMarginChanged(QDoubleSpinBox* field);
    void onPrintRangeClicked(bool allPages);
    void onPageNumbersClicked(bool custom);
    void onPageNumberStartChanged();
    void onGeneralSwitchClicked(QCheckBox* box);
    void onEntriesRangeChanged();
    void onEntriesPrintRangeDidCancel();
    void onLegendTypeChanged();
    /// Header 0, footer 1, legend 2: none drops the image, left or right moves a stored one, else a file is
    /// chosen.
    void onImageChanged(int area);
    void onHeaderFooterSwitchClicked(QCheckBox* box);
    void onColumnsChanged(bool header);
    void onDeleteRepeatingColumnsClicked();
    /// The file chooser of an image popup (open while it is asked); tests answer it.
    QFileDialog* imageFileDialog() const { return m_imageDialog; }
    /// Stores the image of the file for the area at the position, or reports why it cannot.
    bool takeImageFile(int area, int position, const QString& path);
    /// The paper list shown is for this printer (the cache answers the next time).
    const QString& currentPrinterName() const { return m_currentPrinterName; }
    const QString& currentPaperName() const { return m_currentPaperName; }
    int paperListQueries() const { return m_paperListQueries; }
    /// The settings' current text for repeated rows dragged within the table.
    static inline const QString RepeatingColumnsMimeType
        = QStringLiteral("application/x-de.plenko.repeatingColumnsPBoardType");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildOptionsPanel();
    void updatePanel();
    void fillPrinterPopup();
    void setCurrentPrinterName(const QString& name);
    void updatePaperNamesForPrinterWithName(const QString& name);
    void setCurrentPaperName(const QString& name);
    void updatePaperSize();
    void updateColumnsMenu();
    void initLabelWidth();
    /// The setting refused the value: the field shows the stored one again.
    void refused();
    static void setTabOrder(const QList<QWidget*>& loop);

    Panel m_panel;
    QMenu* m_columnsMenu = nullptr;
    PLRepeatingColumnsModel* m_repeatingModel = nullptr;
    std::shared_ptr<class PLDeletingTableViewDelegate> m_repeatingDelegate;
    QHash<QString, QList<PLPaperChoice>> m_paperCache;
    QString m_paperListPrinter;
    bool m_paperListBuilt = false;
    QString m_currentPrinterName;
    QString m_currentPaperName;
    QSizeF m_customPaperSize;
    int m_paperListQueries = 0;
    int m_labelColumnWidth = 0;
    bool m_filling = false;
    QPointer<QFileDialog> m_imageDialog;
    void buildToolbar();
    void showErrorPopover(QWidget* at, const QString& message, const QString& fixIt, bool force);
    void printAccepted();

    PLDocument* m_document;
    std::unique_ptr<PLPrintView> m_printView;
    std::shared_ptr<PLPrintInfo> m_printInfo;
    PLPrintPreviewCenterPageView* m_centerView = nullptr;
    double m_standardZoomLevel = 1;
    double m_zoomLevel = 1;
    double m_toolbarHeight = 0;
    QString m_customPaperName;
    QString m_urlForExport;
    QString m_lastPrintError;
    QToolBar* m_toolbar = nullptr;
    QSplitter* m_splitter = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_inspector = nullptr;
    QScrollArea* m_inspectorScrollView = nullptr;
    PLPrintTextFormatBar* m_textFormatContainer = nullptr;
    QCheckBox* m_remember = nullptr;
    QPushButton* m_btnDone = nullptr;
    QPushButton* m_btnPrint = nullptr;
    QToolButton* m_btnFirstPage = nullptr;
    QToolButton* m_btnPriorHorizontalPage = nullptr;
    QToolButton* m_btnNextHorizontalPage = nullptr;
    QToolButton* m_btnPriorVerticalPage = nullptr;
    QToolButton* m_btnNextVerticalPage = nullptr;
    QToolButton* m_btnLastPage = nullptr;
    QComboBox* m_pbZoomLevel = nullptr;
    QLabel* m_lblPageNumber = nullptr;
    QToolButton* m_btnPaperError = nullptr;
    QToolButton* m_btnColumnsError = nullptr;
    QAction* m_paperErrorAction = nullptr;
    QAction* m_columnsErrorAction = nullptr;
    QWidget* m_errorContent = nullptr;
    QLabel* m_lblErrorMessage = nullptr;
    QLabel* m_lblFixItMessage = nullptr;
    QPushButton* m_btnFixIssue = nullptr;
    std::unique_ptr<PLPopover> m_errorPopover;
    QPrinter m_printer;
    QPointer<QPrintDialog> m_printDialog;
    std::vector<PLObserverToken> m_observers;
};
