#include "views/sheets/ui/PLSheetFileQuestion.h"

#include <QFileDialog>
#include <QMessageBox>

void askSheetFileQuestion(QWidget* window, PLSheetFileQuestion question, std::function<void(const QString& path)> done)
{
    auto* dialog = new QFileDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    switch (question) {
    case PLSheetFileQuestion::AttachmentToOpen:
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case PLSheetFileQuestion::ImageToOpen:
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setMimeTypeFilters({ QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
            QStringLiteral("image/tiff"), QStringLiteral("image/gif"), QStringLiteral("application/octet-stream") });
        break;
    case PLSheetFileQuestion::AttachmentSaveFile:
    case PLSheetFileQuestion::ImageSaveFile:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        if (question == PLSheetFileQuestion::ImageSaveFile)
            dialog->setDefaultSuffix(QStringLiteral("png"));
        break;
    case PLSheetFileQuestion::AttachmentSaveFolder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done = std::move(done)](const QString& path) {
        if (!path.isEmpty())
            done(path);
    });
    dialog->open();
}

void showSheetAlert(QWidget* window, const QString& message)
{
    auto* alert = new QMessageBox(window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setIcon(QMessageBox::Warning);
    alert->setText(message);
    alert->open();
}
