#pragma once

#include "controls/ui/PLSheet.h"
#include "exchange/PLProjectImport.h"
#include "exchange/PLTextImportFieldMapping.h"

#include <QPointer>
#include <QVariantMap>

#include <cstdint>
#include <functional>

class PLGridView;
class PLProject;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

/// The clipboard type of a model column dragged onto a field of the file: the column's identifier as text.
inline const QString PLColumnDescriptionPBoardType = QStringLiteral("application/x-plenko.columndescription");

/// The sheet in which the user says how to read delimited text before it becomes tasks or resources: the
/// delimiter, the encoding, the header, the advanced conventions (qualifier, dates, decimal symbol) and which
/// field of the text fills which model column. It serves the file import (then the import dispatch reads the
/// file) and the paste of tabular text into a sheet (then the sheet pastes the text). The preview shows the
/// head of the text only: mapping needs the first records, and a large file must open at once.
class PLTextImportSheetController : public PLSheet
{
public:
    /// What becomes of the records.
    enum EntriesKind : int64_t { Tasks = 0, Resources = 1 };
    /// Receives the resources read from a file, to offer them to the user (an empty list: the beep).
    using ResourcesOffer = std::function<void(PLImportedResources imported)>;

    /// The preview holds at most this much of the head of a file, and at most MaximumPreviewRecords records.
    static constexpr qsizetype MaximumPreviewBytes = 64 * 1024;
    static constexpr int64_t MaximumPreviewRecords = 200;

    // The four roads. Each opens the sheet and returns at once (null without project or window); the
    // completion imports or pastes on OK.
    static PLTextImportSheetController* runTaskImportSheetForURL(
        const QString& path, PLProject* project, uint64_t rowIndex, QWidget* window);
    static PLTextImportSheetController* runResourceImportSheetForURL(
        const QString& path, PLProject* project, uint64_t rowIndex, QWidget* window, ResourcesOffer offer);
    static PLTextImportSheetController* runTaskPasteSheetForData(
        const QString& text, PLProject* project, PLGridView* gridView);
    static PLTextImportSheetController* runResourcePasteSheetForData(
        const QString& text, PLProject* project, PLGridView* gridView);

    /// The options the task import sheet starts with for the file, as OK would take them at once (the
    /// encoding and delimiter it detects, the fields its first line names); without a mapped field, the
    /// empty map. The sheet is never shown.
    static QVariantMap taskImportOptionsForURL(const QString& path, PLProject* project);

    /// Installs the sheet as the document window's text import and as the sheets' text paste.
    static void install();

    explicit PLTextImportSheetController(QWidget* onWindow);
    ~PLTextImportSheetController() override;

    void setEntriesToImport(int64_t entries);
    int64_t entriesToImport() const { return m_entriesToImport; }
    void setProject(PLProject* project) { m_project = project; }
    PLProject* project() const { return m_project; }
    void setGridView(PLGridView* gridView);
    PLGridView* gridView() const;
    /// Reads the head of the file for the preview (UTF-8 first, then Mac OS Roman).
    void setFileURL(const QString& path);
    const QString& fileURL() const { return m_fileURL; }
    /// The pasted text: no header, tab as delimiter.
    void setPboardData(const QString& text);
    void setFieldDelimiter(const QString& delimiter) { m_fieldDelimiter = delimiter; }
    const QString& fieldDelimiter() const { return m_fieldDelimiter; }
    int64_t fileEncoding() const { return m_fileEncoding; }
    const QString& firstLine() const { return m_firstLine; }

    /// The text import options of the controls and the mapping.
    QVariantMap options() const;
    const PLTextImportFieldMapping& mapping() const { return m_mapping; }

    void initTaskFields();
    void initResourceFields();
    void initFileFields();
    void updatePreviewData();
    void updatePasteboardData();

    /// The fields of the preview's records that would be left empty, found by a trial read with the
    /// present options; the preview marks their rows and them, and a line under the mapping counts them
    /// (its tool tip lists them).
    void updatePreviewMarks();
    const QList<PLTextFieldProblem>& previewProblems() const { return m_previewProblems; }
    /// The positions of the fields that the preview's records fill with dates in ISO 8601's form the date order
    /// does not read: they are read all the same, and a line under the mapping names their columns.
    const QList<qsizetype>& previewIsoDateFields() const { return m_previewIsoDateFields; }
    /// "3 fields in 2 rows …": the headline of the problems, for the sheet's line (preview) or the summary at
    /// the end of an import; empty without problems.
    QString problemsHeadline(const QList<PLTextFieldProblem>& problems, bool preview = false) const;
    /// One line per problem ("Line 3, Start: …"), the first dozen of them and how many more.
    QString problemsText(const QList<PLTextFieldProblem>& problems) const;

    // Actions.
    void onIncludesHeaderChanged();
    void onFieldDelimiterChanged(int item);
    void onEditFieldDelimiterChanged(const QString& text);
    void onFileEncodingChanged(int item);
    void onButtonAdvancedClicked();
    void onButtonRemoveMappingClicked(qsizetype row);
    void onButtonTogglePreview();
    void onButtonOKClicked();
    void onButtonCancelClicked();
    void onButtonAdvancedOKClicked();
    void onButtonAdvancedCancelClicked();
    /// A model column dragged from the list of available ones was dropped onto the field of the row.
    bool acceptDropOfColumn(const QString& identifier, qsizetype row);
    /// A drag of available columns began (the rows of the list).
    void beginColumnDrag(const QList<qsizetype>& rows);

    // Controls.
    QLabel* lblPanelTitle() const { return m_lblPanelTitle; }
    QCheckBox* cbHasHeader() const { return m_cbHasHeader; }
    QComboBox* pbFieldDelimiter() const { return m_pbFieldDelimiter; }
    QLineEdit* edtFieldDelimiter() const { return m_edtFieldDelimiter; }
    QComboBox* pbFileEncoding() const { return m_pbFileEncoding; }
    QTableView* tvFileFields() const { return m_tvFileFields; }
    QTableView* tvPlenkoFields() const { return m_tvPlenkoFields; }
    QPlainTextEdit* tvDataPreview() const { return m_tvDataPreview; }
    QLabel* lblPreviewProblems() const { return m_lblPreviewProblems; }
    QLabel* lblPreviewIsoDates() const { return m_lblPreviewIsoDates; }
    QPushButton* btnAdvancedSettings() const { return m_btnAdvancedSettings; }
    QPushButton* btnTogglePreview() const { return m_btnTogglePreview; }
    QPushButton* btnOk() const { return m_btnOk; }
    QPushButton* btnCancel() const { return m_btnCancel; }
    QDialog* panelAdvanced() const { return m_panelAdvanced; }
    QLineEdit* panelAdvancedEdtTextQualifier() const { return m_edtTextQualifier; }
    QComboBox* panelAdvancedPbDateOrder() const { return m_pbDateOrder; }
    QLineEdit* panelAdvancedEdtDateDelimiter() const { return m_edtDateDelimiter; }
    QCheckBox* panelAdvancedCbFourDigitYears() const { return m_cbFourDigitYears; }
    QCheckBox* panelAdvancedCbLeadingZerosInDates() const { return m_cbLeadingZeros; }
    QLineEdit* panelAdvancedEdtTimeDelimiter() const { return m_edtTimeDelimiter; }
    QLineEdit* panelAdvancedEdtDecimalSymbol() const { return m_edtDecimalSymbol; }
    bool previewVisible() const { return m_previewVisible; }
    int initialHeight() const { return m_initialHeight; }

private:
    void buildControls();
    void buildAdvancedPanel();
    void reloadTables();
    void reloadFileFieldRow(qsizetype row);
    void showPreviewText(const QString& text);
    QString qualifierText() const;
    QString problemText(const PLTextFieldProblem& problem) const;
    /// Names the columns of the fields read as ISO 8601 dates in the line under the mapping, or hides it.
    void updatePreviewIsoDates();
    /// Opens the sheet on the window with the completion of its road.
    static PLTextImportSheetController* begin(
        PLTextImportSheetController* sheet, std::function<void(PLTextImportSheetController&, int)> done);

    QString m_fileURL;
    QString m_pboardData;
    QString m_previewDataString;
    QString m_firstLine;
    int64_t m_fileEncoding = 4;
    QString m_fieldDelimiter = QStringLiteral(";");
    int64_t m_entriesToImport = Tasks;
    PLProject* m_project = nullptr;
    QPointer<QWidget> m_gridView;
    PLTextImportFieldMapping m_mapping;
    QList<PLColumnDescriptionPtr> m_currentDragColumns;
    int m_initialHeight = 0;
    bool m_previewVisible = false;

    QLabel* m_lblPanelTitle = nullptr;
    QCheckBox* m_cbHasHeader = nullptr;
    QComboBox* m_pbFieldDelimiter = nullptr;
    QLineEdit* m_edtFieldDelimiter = nullptr;
    QComboBox* m_pbFileEncoding = nullptr;
    QLabel* m_lblMappingDescription = nullptr;
    QTableView* m_tvFileFields = nullptr;
    QTableView* m_tvPlenkoFields = nullptr;
    QStandardItemModel* m_fileFieldsModel = nullptr;
    QStandardItemModel* m_plenkoFieldsModel = nullptr;
    QPlainTextEdit* m_tvDataPreview = nullptr;
    QLabel* m_lblPreviewProblems = nullptr;
    QList<PLTextFieldProblem> m_previewProblems;
    QLabel* m_lblPreviewIsoDates = nullptr;
    QList<qsizetype> m_previewIsoDateFields;
    QPushButton* m_btnAdvancedSettings = nullptr;
    QPushButton* m_btnTogglePreview = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;

    QDialog* m_panelAdvanced = nullptr;
    QLineEdit* m_edtTextQualifier = nullptr;
    QComboBox* m_pbDateOrder = nullptr;
    QLineEdit* m_edtDateDelimiter = nullptr;
    QCheckBox* m_cbFourDigitYears = nullptr;
    QCheckBox* m_cbLeadingZeros = nullptr;
    QLineEdit* m_edtTimeDelimiter = nullptr;
    QLineEdit* m_edtDecimalSymbol = nullptr;
};
