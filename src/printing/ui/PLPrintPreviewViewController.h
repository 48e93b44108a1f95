#pragma once

#include "platform/PLNotificationCenter.h"

#include <QPointer>
#include <QPrinter>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class PLContentViewDisplayConfig;
enum class PLStatusKind : int32_t;
class PLDocument;
class PLPopover;
class PLPrintInfo;
class PLPrintPreviewCenterPageView;
class PLPrintView;
class PLUndoManager;
class QAction;
class QCheckBox;
class QComboBox;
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    QString m_pageLabelFormat;
    QString m_customPaperName;
    QString m_urlForExport;
    QString m_lastPrintError;
    QToolBar* m_toolbar = nullptr;
    QSplitter* m_splitter = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_inspector = nullptr;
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
