#pragma once

#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/project/PLProject.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "support/Waiting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

/// Changes the project through its undo manager, as an edit does.
inline void editTitle(PLDocument* document, const QString& title)
{
    PLProject* project = document->project();
    const QString before = project->title();
    document->undoManager()->beginUndoGrouping();
    document->undoManager()->registerUndo(project, [project, before] { project->setTitle(before); });
    document->undoManager()->endUndoGrouping();
    project->setTitle(title);
}

/// A document controller for a test, with a folder of its own; every document is closed unasked at the end
/// and the defaults a test changed are removed again.
class DocumentControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controller = std::make_unique<PLDocumentController>();
        // New makes a document at once; the tests of the template chooser switch it on.
        setDefault(QStringLiteral("PLShouldShowTemplateChooser"), false);
    }
    void TearDown() override
    {
        for (PLDocument* document : controller->documents())
            document->updateChangeCount(PLDocumentChangeType::Cleared);
        for (PLDocument* document : controller->documents())
            controller->closeDocument(document);
        controller.reset();
        for (const QString& key : std::as_const(changedDefaults))
            PLUserDefaults::standardUserDefaults().removeObjectForKey(key);
        // Alerts wait for the user, who is not there: close them (they delete themselves on close).
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* alert = qobject_cast<QMessageBox*>(widget))
                alert->close();
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void setDefault(const QString& key, const QVariant& value)
    {
        changedDefaults.append(key);
        PLUserDefaults::standardUserDefaults().setObject(value, key);
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    struct Opened
    {
        bool finished = false;
        PLDocument* document = nullptr;
        bool alreadyOpen = false;
        PLError error;
    };
    /// Opens the file through the controller and waits until it reports back.
    Opened open(const QString& file)
    {
        auto result = std::make_shared<Opened>();
        controller->openDocumentWithContentsOfURL(
            file, true, [result](PLDocument* document, bool alreadyOpen, const PLError& error) {
                result->finished = true;
                result->document = document;
                result->alreadyOpen = alreadyOpen;
                result->error = error;
            });
        EXPECT_TRUE(QTest::qWaitFor([result] { return result->finished; }, TestWaitBoundMs)) << file.toStdString();
        return *result;
    }

    /// Clicks the button of the open unsaved-changes question whose text is the key's.
    static void answerQuestion(QMessageBox* question, const QString& text)
    {
        ASSERT_NE(question, nullptr);
        for (QAbstractButton* button : question->buttons()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
        FAIL() << "no button " << text.toStdString();
    }

    QTemporaryDir folder;
    std::unique_ptr<PLDocumentController> controller;
    QStringList changedDefaults;
};
