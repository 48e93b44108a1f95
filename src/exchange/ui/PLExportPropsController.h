#pragma once

#include "controls/ui/PLDeletingTableViewDelegate.h"
#include "platform/PLIndexSet.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class PLColumnDescription;
class PLDocumentWindowController;
class PLProject;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStandardItemModel;
class QToolButton;

/// The export command's sheet: the formats as pages of a segmented header (XML, text, iCalendar, OPML,
/// image, PDF), the options of the chosen page and the choice of entries, made into the export options
/// (exchange/PLExportOptions.h). Opened window-modal with `open()`; its completion asks for the file and
/// hands it to the window's export.
class PLExportPropsController : public QDialog, public PLDeletingTableViewDelegate
{
public:
    /// The pages, in the order of the header's segments.
    enum Page : int { NoPage = -1, XMLPage = 0, TextPage = 1, ICalPage = 2, OPMLPage = 3, ImagePage = 4, PdfPage = 5 };

    /// Opens the sheet on the window for the export command's tag (1 XML … 6 PDF select the pages, 0
    /// none) with the selected rows of the current view; nothing without a window. The sheet's OK asks
    /// for the target file, then the window exports to it.
    static PLExportPropsController* runModalSheetWithController(
        PLDocumentWindowController* window, int64_t selectedIndex, const PLIndexSet& selectedEntries);

    /// A sheet over the project's current view; `haveSelection` says whether that view had selected rows.
    PLExportPropsController(PLProject* project, bool haveSelection, QWidget* parent = nullptr);
    ~PLExportPropsController() override;

    /// A view that composes no picture (the Kanban board) offers no image and no single-page PDF: their
    /// choices are disabled. On by default.
    void setViewComposesPicture(bool composes);
    /// A view of pages of its own (the report) offers its picture and its PDF though it shows no entries;
    /// call before setViewComposesPicture. Off by default.
    void setViewExportsPages(bool exportsPages);
    /// Selects the page (as a click on its segment does); NoPage selects none.
    void selectPage(int page);
    int currentPage() const { return m_page; }
    /// The export options of the current page.
    QVariantMap options() const;
    /// Whether the sheet may end with OK; on the text page without fields it shows why and answers false.
    bool validateProps();
    /// The sheet ended with the share button. Always false: there is no application to share with here.
    bool shareWithCarrydoc() const { return false; }

    // The text page's fields.
    QStringList exportFieldIdentifiers() const;
    QStringList availableFieldIdentifiers() const;
    /// Moves the available fields at the rows to the end of the exported fields, in list order.
    void addAvailableFieldsAtRows(const QList<int>& rows);
    /// Puts the exported fields at the rows back among the available fields, sorted by title.
    void removeExportFieldsAtRows(const QList<int>& rows);
    /// A drag of the field list's rows ended at the point (in the list): let go outside the list, the fields
    /// go back among the available ones. True when they did.
    bool fieldDragEnded(const QPoint& endPoint, const QList<int>& rows);
    /// Rows dragged out of the field list: they go back among the available fields. False for another table.
    bool shouldDeleteItemsAtIndexes(QAbstractItemView* table, const QList<int>& rows) override;
    /// The remove button: the selected exported fields go back.
    void removeSelectedFields();
    /// The add button: the chooser panel opens over the sheet.
    void showAddFieldsPanel();
    /// The advanced button: the delimited-text settings open over the sheet.
    void showAdvancedPanel();

    // The controls, for the window's tests.
    QToolButton* segmentButton(int page) const;
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    QRadioButton* entriesButton(int exportType) const;
    QListView* fieldList() const { return m_fieldList; }
    QComboBox* delimiterList() const { return m_delimiterList; }
    QLineEdit* otherDelimiterField() const { return m_otherDelimiter; }
    QComboBox* encodingList() const { return m_encodingList; }
    QCheckBox* includeHeaderBox() const { return m_includeHeader; }
    QComboBox* eventKindList() const { return m_eventKindList; }
    QComboBox* resourceList() const { return m_resourceList; }
    QComboBox* imageFormatList() const { return m_imageFormatList; }
    QRadioButton* printSettingsLayoutButton() const { return m_printSettingsLayout; }
    QRadioButton* singlePageLayoutButton() const { return m_singlePageLayout; }
    QListWidget* addFieldsList() const { return m_addFieldsList; }
    QDialog* addFieldsPanel() const { return m_addFieldsPanel; }
    QDialog* advancedPanel() const { return m_advancedPanel; }
    QLineEdit* qualifierField() const { return m_qualifierField; }
    QComboBox* dateOrderList() const { return m_dateOrderList; }
    QLineEdit* dateDelimiterField() const { return m_dateDelimiterField; }
    QLineEdit* timeDelimiterField() const { return m_timeDelimiterField; }
    QLineEdit* decimalSymbolField() const { return m_decimalSymbolField; }
    QCheckBox* fourDigitYearBox() const { return m_fourDigitYear; }
    QCheckBox* leadingZerosBox() const { return m_leadingZeros; }

private:
    using Column = std::shared_ptr<PLColumnDescription>;

    void buildHeader();
    QWidget* buildTextPage();
    QWidget* buildICalPage();
    QWidget* buildImagePage();
    QWidget* buildPdfPage();
    void buildAdvancedPanel();
    void buildAddFieldsPanel();
    void installPage(int page);
    void initTextPage();
    void initICalPage();
    void updateEntriesChoice();
    void updateTextButtons();
    void delimiterDidChange(int item);
    void reloadFieldList(const QList<int>& selectRows = {});
    void sortAvailableFields();
    /// The column of the identifier in the catalogue of the view's entry kind.
    Column catalogueColumn(const QString& identifier) const;
    void endSheet(bool accepted);
    int viewFilterType() const;
    bool viewShowsEntries() const { return viewFilterType() != 0; }

    PLProject* m_project;
    bool m_viewExportsPages = false;
    bool m_haveSelection;
    int m_page = NoPage;
    QString m_fieldDelimiter = QStringLiteral(";");
    QList<Column> m_exportFields;
    QList<Column> m_availableFields;

    QButtonGroup* m_segments = nullptr;
    QButtonGroup* m_entries = nullptr;
    QStackedWidget* m_container = nullptr;
    QLabel* m_entriesLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_shareButton = nullptr;
    // Text page.
    QCheckBox* m_includeHeader = nullptr;
    QComboBox* m_delimiterList = nullptr;
    QLineEdit* m_otherDelimiter = nullptr;
    QComboBox* m_encodingList = nullptr;
    QListView* m_fieldList = nullptr;
    QStandardItemModel* m_fieldModel = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_advancedButton = nullptr;
    QDialog* m_addFieldsPanel = nullptr;
    QListWidget* m_addFieldsList = nullptr;
    QPushButton* m_addFieldsOK = nullptr;
    QDialog* m_advancedPanel = nullptr;
    QLineEdit* m_qualifierField = nullptr;
    QComboBox* m_dateOrderList = nullptr;
    QLineEdit* m_dateDelimiterField = nullptr;
    QCheckBox* m_fourDigitYear = nullptr;
    QCheckBox* m_leadingZeros = nullptr;
    QLineEdit* m_timeDelimiterField = nullptr;
    QLineEdit* m_decimalSymbolField = nullptr;
    // iCalendar, image and PDF pages.
    QComboBox* m_eventKindList = nullptr;
    QComboBox* m_resourceList = nullptr;
    QComboBox* m_imageFormatList = nullptr;
    QRadioButton* m_printSettingsLayout = nullptr;
    QRadioButton* m_singlePageLayout = nullptr;
    QWidget* m_pages[6] = {};
};
