#include "controls/ui/PLTokenField.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLFeedbackAttachmentItem.h"
#include "shell/ui/PLFeedbackPopover.h"
#include "shell/ui/PLFeedbackPopoverController.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace {

/// A fake `xdg-email` first on PATH that writes its arguments, one a line (the body's line breaks kept as
/// they come), to a file.
class FakeMail
{
public:
    FakeMail()
        : m_oldPath(qgetenv("PATH"))
    {
        const QString script = m_dir.filePath(QStringLiteral("xdg-email"));
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n---\\n' \"$a\"; done > \"$0.args.tmp\"\nmv "
                   "\"$0.args.tmp\" \"$0.args\"\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // zip stays reachable through the old PATH.
        qputenv("PATH", (m_dir.path() + QLatin1Char(':')).toUtf8() + m_oldPath);
    }
    ~FakeMail() { qputenv("PATH", m_oldPath); }
    QStringList arguments() const
    {
        QFile file(m_dir.filePath(QStringLiteral("xdg-email.args")));
        // The mail goes out once the folders are zipped, by programs of their own: up to 20 s on a loaded
        // machine (it goes on as soon as the file is there).
        (void)QTest::qWaitFor([&] { return file.exists(); }, 20000);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList parts = QString::fromUtf8(file.readAll()).split(QStringLiteral("\n---\n"));
        if (!parts.isEmpty() && parts.last().isEmpty())
            parts.removeLast();
        return parts;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

/// A fake `xdg-email` first on PATH that gives up as the real one does without a mail client.
class FailingMail
{
public:
    FailingMail()
        : m_oldPath(qgetenv("PATH"))
    {
        QFile file(m_dir.filePath(QStringLiteral("xdg-email")));
        file.open(QIODevice::WriteOnly);
        // The real one first names every browser and mail helper it did not find.
        file.write("#!/bin/sh\necho \"/usr/bin/xdg-open: 882: firefox: not found\" >&2\n"
                   "echo \"/usr/bin/xdg-email: 786: w3m: not found\" >&2\n"
                   "echo \"xdg-email: no method available for opening "
                   "'mailto:feedback@example.org?subject=Tell%20Us%20What%20You%20Think'\" >&2\necho >&2\nexit 3\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", (m_dir.path() + QLatin1Char(':')).toUtf8() + m_oldPath);
    }
    ~FailingMail() { qputenv("PATH", m_oldPath); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

class FeedbackForm : public ::testing::Test
{
protected:
    FeedbackForm()
    {
        button.resize(40, 20);
        button.show();
    }
    ~FeedbackForm() override
    {
        if (PLFeedbackPopoverController* form = PLFeedbackPopoverController::sharedFeedbackController())
            form->hidePopover();
        EXPECT_TRUE(waitForPostedWork("the form's end"));
    }
    PLFeedbackPopoverController* open(int type) { return PLFeedbackPopoverController::showForButton(&button, type); }
    QWidget button;
};

TEST_F(FeedbackForm, SendNeedsAMessageAndAValidAddress)
{
    PLFeedbackPopoverController* form = open(2);
    struct Case
    {
        const char* message;
        const char* email;
        bool enabled;
    };
    const Case cases[] = { { "", "", false }, { "It crashed", "", false }, { "It crashed", "not-an-address", false },
        { "   \n ", "me@example.org", false }, { "It crashed", "me@example.org", true } };
    for (const Case& c : cases) {
        form->messageField()->setPlainText(QString::fromUtf8(c.message));
        form->emailField()->setText(QString::fromUtf8(c.email));
        EXPECT_EQ(form->sendButton()->isEnabled(), c.enabled) << c.message << " / " << c.email;
    }
}

TEST_F(FeedbackForm, AttachmentsAndTheScreenshotToken)
{
    PLFeedbackPopoverController* form = open(0);
    EXPECT_FALSE(form->screenShot().isNull());
    form->addAttachments({ QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.png") });
    EXPECT_EQ(form->attachmentsField()->objectValue().size(), 2);
    EXPECT_EQ(form->attachmentsField()->objectValue().first()->tokenTitle(), QStringLiteral("a.txt"));

    form->includeScreenshotCheckBox()->click();
    ASSERT_EQ(form->attachmentsField()->objectValue().size(), 3);
    PLTokenItemRepresentedObject* screenshot = form->attachmentsField()->objectValue().last();
    // Deleting the screenshot's token unchecks the box; checking it again brings the same picture back.
    form->tokenFieldDeleteRepresentedObjects(form->attachmentsField(), { screenshot });
    EXPECT_FALSE(form->includeScreenshotCheckBox()->isChecked());
    EXPECT_EQ(form->attachmentsField()->objectValue().size(), 2);
    form->includeScreenshotCheckBox()->click();
    EXPECT_EQ(form->attachmentsField()->objectValue().last(), screenshot);

    // Only local files are taken from a drop.
    QMimeData web;
    web.setUrls({ QUrl(QStringLiteral("https://example.org/x")) });
    EXPECT_FALSE(form->tokenFieldAcceptDragOperation(form->attachmentsField(), &web));
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/c.pdf")) });
    ASSERT_TRUE(form->tokenFieldAcceptDragOperation(form->attachmentsField(), &files));
    form->tokenFieldDidPerformDragOperation(form->attachmentsField(), &files);
    EXPECT_TRUE(form->attachmentPaths().contains(QStringLiteral("/tmp/c.pdf")));
}

TEST_F(FeedbackForm, SendComposesOneMailWithTheFilesAndAZippedFolder)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "zip and unzip are not installed";
    FakeMail mail;
    PLUserDefaults::standardUserDefaults().setObject(
        QStringLiteral("team@example.org"), PLFeedbackPopoverController::FeedbackAddressKey);
    QTemporaryDir files;
    const QString note = files.filePath(QStringLiteral("note.txt"));
    QFile(note).open(QIODevice::WriteOnly);
    const QString folder = files.filePath(QStringLiteral("Logs"));
    QDir().mkpath(folder);
    QFile log(folder + QStringLiteral("/run.log"));
    log.open(QIODevice::WriteOnly);
    log.write("line\n");
    log.close();
    // A link out of the folder goes in as a link, not as what it points to.
    QFile::link(QStringLiteral("/etc/hostname"), folder + QStringLiteral("/outside"));

    PLFeedbackPopoverController* form = open(1);
    bool sent = false;
    form->sendFinishedHandler = [&](bool ok) { sent = ok; };
    form->messageField()->setPlainText(QStringLiteral("The chart is slow"));
    form->emailField()->setText(QStringLiteral("me@example.org"));
    form->addAttachments({ note, folder, files.filePath(QStringLiteral("gone.txt")) });
    form->includeScreenshotCheckBox()->click();
    form->onBtnSendClicked();
    const QStringList arguments = mail.arguments();
    ASSERT_FALSE(arguments.isEmpty());
    // Sent once the mail program ended well.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sent; }, TestWaitBoundMs));
    EXPECT_EQ(arguments.last(), QStringLiteral("team@example.org"));
    const qsizetype subject = arguments.indexOf(QStringLiteral("--subject"));
    ASSERT_GE(subject, 0);
    EXPECT_EQ(arguments.at(subject + 1), form->titleLabel()->text());
    const qsizetype body = arguments.indexOf(QStringLiteral("--body"));
    ASSERT_GE(body, 0);
    EXPECT_TRUE(arguments.at(body + 1).contains(QStringLiteral("The chart is slow")));
    EXPECT_TRUE(arguments.at(body + 1).contains(QStringLiteral("me@example.org")));
    QStringList attached;
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QStringLiteral("--attach"))
            attached.append(arguments.at(i + 1));
    }
    // The file, the zipped folder and the picture; the file that went away is left out.
    ASSERT_EQ(attached.size(), 3) << attached.join(u' ').toStdString();
    EXPECT_EQ(attached.at(0), note);
    EXPECT_TRUE(attached.at(1).endsWith(QStringLiteral("/Logs.zip")));
    EXPECT_TRUE(attached.at(2).endsWith(QStringLiteral(".jpg")));
    QFile picture(attached.at(2));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_TRUE(picture.read(3).startsWith("\xFF\xD8\xFF"));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), { QStringLiteral("-t"), attached.at(1) });
    ASSERT_TRUE(unzip.waitForFinished(10000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    QProcess list;
    list.start(QStringLiteral("unzip"), { QStringLiteral("-Z1"), attached.at(1) });
    ASSERT_TRUE(list.waitForFinished(10000));
    const QString names = QString::fromUtf8(list.readAllStandardOutput());
    EXPECT_TRUE(names.contains(QStringLiteral("run.log")));
    // Stored as a link: its entry is a link of a few bytes, not the file it points to.
    QProcess verbose;
    verbose.start(QStringLiteral("unzip"), { QStringLiteral("-Z"), attached.at(1) });
    ASSERT_TRUE(verbose.waitForFinished(10000));
    const QString table = QString::fromUtf8(verbose.readAllStandardOutput());
    for (const QString& line : table.split(u'\n')) {
        if (line.endsWith(QStringLiteral("outside"))) {
            EXPECT_TRUE(line.startsWith(u'l')) << line.toStdString();
        }
    }
}

// The form says in words that no mail program took the message; the program's own line (a URL-encoded command
// line, cut at the form's edge) is not shown.
TEST_F(FeedbackForm, AMailProgramWithoutAMailClientLeavesTheFormOpenSayingWhatFailed)
{
    FailingMail mail;
    PLFeedbackPopoverController* form = open(1);
    std::optional<bool> sent;
    form->sendFinishedHandler = [&](bool ok) { sent = ok; };
    form->messageField()->setPlainText(QStringLiteral("The chart is slow"));
    form->emailField()->setText(QStringLiteral("me@example.org"));
    form->onBtnSendClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent.has_value(); }, TestWaitBoundMs));
    EXPECT_FALSE(*sent);
    EXPECT_TRUE(form->popoverVisible()) << "the message written is kept";
    EXPECT_EQ(form->errorLabel()->text(),
        PLLocalizedString(QStringLiteral("PLFeedbackPopoverStrings"), QStringLiteral("ErrorNoMailClient")));
    for (const char* raw : { "mailto:", "%20", "xdg-email", "not found" })
        EXPECT_FALSE(form->errorLabel()->text().contains(QLatin1String(raw))) << raw;
    EXPECT_EQ(form->messageField()->toPlainText(), QStringLiteral("The chart is slow"));
    EXPECT_TRUE(form->sendButton()->isEnabled());
}

// Escape leaves a form opened by mistake, but never throws away what was written in one.
TEST_F(FeedbackForm, EscapeClosesOnlyAFormWithNothingWritten)
{
    struct Case
    {
        const char* message;
        const char* email;
        bool closes;
    };
    const Case cases[] = { { "", "", true }, { "  \n", " ", true }, { "The chart is slow", "", false },
        { "", "me@example.org", false } };
    for (const Case& c : cases) {
        PLFeedbackPopoverController* form = open(1);
        ASSERT_TRUE(form->popoverVisible());
        form->messageField()->setPlainText(QString::fromUtf8(c.message));
        form->emailField()->setText(QString::fromUtf8(c.email));
        QTest::keyClick(form->popover()->popoverWindow(), Qt::Key_Escape);
        // A closed form goes with its popover: it is looked up again rather than kept.
        const auto shown = [] {
            PLFeedbackPopoverController* shared = PLFeedbackPopoverController::sharedFeedbackController();
            return shared && shared->popoverVisible();
        };
        EXPECT_EQ(QTest::qWaitFor([&] { return !shown(); }, c.closes ? TestWaitBoundMs : 0), c.closes)
            << "message \"" << c.message << "\", address \"" << c.email << '"';
        if (PLFeedbackPopoverController* shared = PLFeedbackPopoverController::sharedFeedbackController())
            shared->hidePopover();
        ASSERT_TRUE(waitForPostedWork("the form's end"));
    }
}

TEST_F(FeedbackForm, AClickIntoItsWindowClosesTheFormThatHoldsTheKeyboard)
{
    QWidget window;
    window.setGeometry(200, 200, 500, 400);
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(20, 20, 40, 20);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window, TestWaitBoundMs))
        GTEST_SKIP() << "the platform does not activate windows";
    PLFeedbackPopoverController* form = PLFeedbackPopoverController::showForButton(anchor, 1);
    QWidget* popover = form->popover()->popoverWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [popover] { return QGuiApplication::focusWindow() == popover->windowHandle(); }, TestWaitBoundMs));
    const QPoint outside = window.mapToGlobal(QPoint(480, 380));
    ASSERT_FALSE(popover->frameGeometry().contains(outside));
    QMouseEvent release(
        QEvent::MouseButtonRelease, QPointF(480, 380), QPointF(outside), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    release.setTimestamp(4242);
    QApplication::sendEvent(&window, &release);
    EXPECT_TRUE(QTest::qWaitFor([form] { return !form->popoverVisible(); }, TestWaitBoundMs));
}

} // namespace

// Closing the form queues its end; a form shown again before that comes is the one the user fills in and stays.
TEST_F(FeedbackForm, AFormShownAgainRightAfterClosingStays)
{
    {
        // Shown from a button that goes once the form is closed.
        QWidget other;
        other.resize(40, 20);
        other.show();
        PLFeedbackPopoverController::showForButton(&other, 0)->hidePopover();
        ASSERT_TRUE(waitForPostedWork("the hidden form's posted work"));
    }
    PLFeedbackPopoverController* again = open(1);
    ASSERT_TRUE(waitForQueuedWork("the closed form's queued end"));
    EXPECT_EQ(PLFeedbackPopoverController::sharedFeedbackController(), again);
    ASSERT_NE(PLFeedbackPopoverController::sharedFeedbackController(), nullptr);
    EXPECT_TRUE(again->popoverVisible());
}
