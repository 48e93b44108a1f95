/*
 * Opens file panels and warning alerts that block their window but not the calling code. The
 * question sets up the panel, and the answer arrives later through the callback, after a saved
 * picture's path has been given the extension of the chosen type. Panels and alerts delete
 * themselves on closing, so callers keep no pointer to them.
 */
#include "views/sheets/ui/PLSheetFileQuestion.h"

#include "exchange/ui/PLSaveImageAccessoryView.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

void askSheetFileQuestion(QWidget* window, PLSheetFileQuestion question, std::function<void(const QString& path)> done)
{
    auto* dialog = new QFileDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // A picture is saved in the format chosen among the panel's image types.
    std::shared_ptr<PLSaveImageAccessoryView> accessory;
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
        if (question == PLSheetFileQuestion::ImageSaveFile) {
            accessory = std::make_shared<PLSaveImageAccessoryView>();
            accessory->initProps(dialog);
        }
        break;
    case PLSheetFileQuestion::AttachmentSaveFolder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // The connection holds the callback and the accessory, which keeps the accessory alive after
    // this function returns. Cancelling emits no `fileSelected`, so the callback is not run.
    QObject::connect(
        dialog, &QFileDialog::fileSelected, dialog, [done = std::move(done), accessory](const QString& chosen) {
            if (chosen.isEmpty())
                return;
            // With png chosen, "plan" becomes "plan.png" and "plan.jpg" becomes "plan.jpg.png",
            // while "plan.PNG" stays, as case is ignored.
            QString path = chosen;
            // The chosen type is the only extension the panel accepts: the file gets it, and so the saving
            // encodes the picture in it.
            if (accessory && QFileInfo(path).suffix().toLower() != accessory->selectedType())
                path += QLatin1Char('.') + accessory->selectedType();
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
