#include "format/ui/PLImportStylesSheetController.h"

#include "controls/ui/PLProgressHUD.h"
#include "controls/ui/PLValidatingField.h"
#include "document/PLDocument.h"
#include "document/PLDocumentTypes.h"
#include "format/PLStyleImport.h"
#include "format/ui/PLFormatViewController.h"
#include "format/ui/PLImportStylesOutlineModel.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

struct StyleImportRead
{
    std::shared_ptr<PLProject> project;
    PLError error;
};

/// Whether the document is still the one the window works on: the format window lets go of a document
/// whose window closes, and an import that was under way then has nowhere to go.
bool documentStillShown(PLDocument* document, QWidget* window)
{
    if (!document || !window)
        return false;
    auto* format = dynamic_cast<PLFormatViewController*>(window);
    return !format || format->currentDocument() == document;
}

QString importErrorReason(const PLError& error)
{
    const QString reason = error.localizedFailureReason();
    return reason.isEmpty() ? error.localizedDescription() : reason;
}

} // namespace

std::shared_ptr<PLProject> PLImportStylesSheetController::readImportProject(const QString& path, PLError* error)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    using Reader = bool (PLProject::*)(const QByteArray&, bool, PLError*);
    Reader reader = nullptr;
    if (extension == QLatin1String("plp6") || extension == QLatin1String("plt6"))
        reader = &PLProject::loadPLPFile;
    else if (extension == QLatin1String("plp4") || extension == QLatin1String("plt4"))
        reader = &PLProject::loadPLP4File;
    else if (extension == QLatin1String("plp3") || extension == QLatin1String("plt3"))
        reader = &PLProject::loadPLP3File;
    if (!reader)
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = PLProject::nativeFileError(QStringLiteral("File is corrupt or of the wrong format."));
        return nullptr;
    }
    const QByteArray data = file.readAll();
    // Only the views and styles are used: the file is read as a template, without its password.
    auto project = std::make_shared<PLProject>(nullptr);
    PLError failure;
    if (!(project.get()->*reader)(data, true, &failure)) {
        if (error)
            *error = failure;
        return nullptr;
    }
    return project;
}

void PLImportStylesSheetController::importStylesForDocument(PLDocument* document, QWidget* onWindow)
{
    if (!document || !onWindow)
        return;
    auto* dialog = new QFileDialog(onWindow);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(fileTypeFilters(importableTypesForStyles()));
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<QWidget> window(onWindow);
    dialog->open();
    QObject::connect(dialog, &QFileDialog::fileSelected, onWindow, [document, window](const QString& path) {
        if (documentStillShown(document, window))
            importFile(path, document, window);
    });
}

void PLImportStylesSheetController::importFile(
    const QString& path, PLDocument* document, QWidget* onWindow, Completion completion)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (!document || !onWindow || !importableTypesForStyles().contains(extension)) {
        if (completion)
            completion(nullptr, PLError());
        return;
    }
    auto* watcher = new QFutureWatcher<StyleImportRead>(onWindow);
    QPointer<QWidget> window(onWindow);
    PLProgressHUD::sharedProgressHUD().show();
    QObject::connect(watcher, &QFutureWatcherBase::finished, onWindow, [watcher, document, window, completion] {
        PLProgressHUD::sharedProgressHUD().hide();
        const StyleImportRead read
            = watcher->future().resultCount() > 0 ? watcher->future().result() : StyleImportRead {};
        watcher->deleteLater();
        PLImportStylesSheetController* sheet = nullptr;
        if (read.project && documentStillShown(document, window)) {
            sheet = runModalSheetWithDocument(document, read.project, window);
        } else if (!read.project && window && read.error.code() != 0) {
            auto* alert = new QMessageBox(window);
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->setIcon(QMessageBox::Warning);
            alert->setText(read.error.localizedDescription());
            alert->setInformativeText(importErrorReason(read.error));
            alert->setStandardButtons(QMessageBox::Ok);
            alert->setWindowModality(Qt::WindowModal);
            alert->open();
        }
        if (completion)
            completion(sheet, read.error);
    });
    watcher->setFuture(QtConcurrent::run([path] {
        StyleImportRead read;
        read.project = readImportProject(path, &read.error);
        return read;
    }));
}

PLImportStylesSheetController* PLImportStylesSheetController::runModalSheetWithDocument(
    PLDocument* document, const std::shared_ptr<PLProject>& importProject, QWidget* onWindow)
{
    if (!document || !importProject || !onWindow)
        return nullptr;
    auto* sheet = new PLImportStylesSheetController(document, importProject, onWindow);
    sheet->initSheet();
    sheet->open();
    return sheet;
}

PLImportStylesSheetController::PLImportStylesSheetController(
    PLDocument* document, const std::shared_ptr<PLProject>& importProject, QWidget* onWindow)
    : QDialog(onWindow, Qt::Sheet)
    , m_currentDocument(document)
    , m_importProject(importProject)
    , m_onWindow(onWindow)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    m_lblSheetTitle = new QLabel(
        PLLocalizedString(QStringLiteral("PLFormatPopovers"), QStringLiteral("ImportStylesSheetTitle")), this);
    setWindowTitle(m_lblSheetTitle->text());
    layout->addWidget(m_lblSheetTitle);
    m_model = new PLImportStylesOutlineModel(&m_tree, this);
    m_outlineView = new QTreeView(this);
    m_outlineView->setHeaderHidden(true);
    m_outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outlineView->setMinimumSize(320, 360);
    layout->addWidget(m_outlineView, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel
        = new QPushButton(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel")), this);
    m_btnOk = new QPushButton(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("OK")), this);
    m_btnOk->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    layout->addLayout(buttons);
    connect(m_btnOk, &QPushButton::clicked, this, [this] { onBtnOkClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { onBtnCancelClicked(); });
}

PLImportStylesSheetController::~PLImportStylesSheetController()
{
    // The rows hold the imported project's views and styles: they go before it.
    m_outlineView->setModel(nullptr);
    m_tree = PLImportStylesTree();
}

void PLImportStylesSheetController::initSheet()
{
    m_outlineView->setModel(nullptr);
    m_tree.initWithProject(*m_importProject);
    m_model->reload();
    m_outlineView->setModel(m_model);
    m_outlineView->expandAll();
}

void PLImportStylesSheetController::onCheckClicked(PLImportStylesTreeItem* item)
{
    if (!item)
        return;
    m_model->setData(m_model->indexForItem(item), item->checked() ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

int PLImportStylesSheetController::updateStyles()
{
    if (!m_currentDocument || !m_currentDocument->project() || !m_importProject)
        return 0;
    return plApplyStyleImport(*m_currentDocument->project(), m_tree, *m_importProject);
}

void PLImportStylesSheetController::onBtnOkClicked()
{
    if (!endEditing(this))
        return;
    m_btnOk->setFocus(Qt::OtherFocusReason);
    updateStyles();
    done(1);
}

void PLImportStylesSheetController::onBtnCancelClicked()
{
    endEditing(this);
    done(0);
}
