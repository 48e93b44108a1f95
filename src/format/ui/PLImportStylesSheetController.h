#pragma once

#include "format/PLImportStylesTreeItem.h"
#include "platform/PLError.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class PLDocument;
class PLImportStylesOutlineModel;
class PLProject;
class QLabel;
class QPushButton;
class QTreeView;

/// The import of views and styles from another project or template file: the file is chosen in a
/// non-blocking open dialog on the format window and read on a worker (a large template takes seconds),
/// and a window-modal sheet lists what it holds with a check box per row. OK takes the checked rows into
/// the document as one undo step; Cancel takes nothing. A file the reader refuses shows its error.
class PLImportStylesSheetController : public QDialog
{
public:
    /// Reports the sheet shown for a file, or null with the reader's error (none for an ignored file).
    using Completion = std::function<void(PLImportStylesSheetController* sheet, const PLError& error)>;

    /// Asks for a file of the importable types, then reads it and shows the sheet on `onWindow`.
    static void importStylesForDocument(PLDocument* document, QWidget* onWindow);
    /// Reads the file on a worker, with the loading indicator, and shows the sheet or the reader's error on
    /// `onWindow`; a file of another extension ends the import silently.
    static void importFile(const QString& path, PLDocument* document, QWidget* onWindow, Completion completion = {});
    /// Shows the sheet for a project read from a file; nothing when any of the three is missing.
    static PLImportStylesSheetController* runModalSheetWithDocument(
        PLDocument* document, const std::shared_ptr<PLProject>& importProject, QWidget* onWindow);
    /// Reads the file into a new project without a document with the reader of its extension; null with the
    /// reader's error, or null without error for an extension no reader takes.
    static std::shared_ptr<PLProject> readImportProject(const QString& path, PLError* error);

    ~PLImportStylesSheetController() override;

    void initSheet();
    /// A click on a row's box.
    void onCheckClicked(PLImportStylesTreeItem* item);
    void onBtnOkClicked();
    void onBtnCancelClicked();
    /// Applies the checked rows; answers how many were taken.
    int updateStyles();

    PLImportStylesTree& tree() { return m_tree; }
    PLImportStylesOutlineModel* outlineModel() const { return m_model; }
    QTreeView* outlineView() const { return m_outlineView; }
    QLabel* lblSheetTitle() const { return m_lblSheetTitle; }
    QPushButton* btnOk() const { return m_btnOk; }
    QPushButton* btnCancel() const { return m_btnCancel; }
    PLDocument* currentDocument() const { return m_currentDocument; }
    const std::shared_ptr<PLProject>& importProject() const { return m_importProject; }

private:
    PLImportStylesSheetController(
        PLDocument* document, const std::shared_ptr<PLProject>& importProject, QWidget* onWindow);

    PLImportStylesTree m_tree;
    PLImportStylesOutlineModel* m_model = nullptr;
    PLDocument* m_currentDocument = nullptr;
    std::shared_ptr<PLProject> m_importProject;
    QPointer<QWidget> m_onWindow;
    QLabel* m_lblSheetTitle = nullptr;
    QTreeView* m_outlineView = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
