// Start-up of the application and the controller's observers, loading indicator, alerts and templates.

#include "calendar_editors/ui/PLEditResourceCalendarController.h"
#include "controls/ui/PLProgressHUD.h"
#include "controls/ui/PLSheet.h"
#include "controls/ui/PLTextEditingMonitor.h"
#include "dialogs/ui/PLDeleteWarningController.h"
#include "document/PLDocument.h"
#include "document/PLDocumentTypes.h"
#include "document/PLKeyChain.h"
#include "document/PLProcessValues.h"
#include "document/PLUserTemplates.h"
#include "document/ui/PLAboutPanelController.h"
#include "document/ui/PLDocumentController.h"
#include "document/ui/PLPasswordEntrySheetController.h"
#include "editing/ui/PLSchedulingMessagesSheet.h"
#include "exchange/PLProjectMSPDI.h"
#include "foundation/PLApplicationPaths.h"
#include "foundation/PLLocaleDictionary.h"
#include "inspectors/ui/PLResourceCalendarSheet.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLSafeFile.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLPreferencesWindowController.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <ctime>

namespace {

// Set by the constructor and cleared by the destructor, so it is null outside the controller's
// lifetime; it does not own the object.
PLDocumentController* s_sharedDocumentController = nullptr;

/// An SVG template image drawn in one colour at the small system font size.
QImage templateImage(const QString& resource, const QColor& color)
{
    const int side = 16;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Without this fill, stray alpha values would survive the
    // colouring below and show as specks around the icon.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&image);
    renderer.render(&painter);
    // SourceIn keeps the alpha already drawn and replaces the colour, so the icon's own colours do
    // not matter: a half-transparent edge pixel becomes the requested colour at half strength.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

// Reads the whole file into memory before parsing. A file that cannot be opened is reported as
// damaged, with the system's reason and the path.
bool readXMLDocument(PLProject& project, const QString& path, PLError* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, PLError::damagedFile({}, file.errorString(), path));
        return false;
    }
    return loadXMLFile(project, file.readAll(), error);
}

bool readMPPDocument(PLProject& project, const QString& path, PLError* error)
{
    if (!QFileInfo(path).isReadable()) {
        QFile file(path);
        // Opened just for its failure, which makes QFile supply the reason as text; isReadable()
        // alone gives none.
        file.open(QIODevice::ReadOnly);
        setError(error, PLError::damagedFile({}, file.errorString(), path));
        return false;
    }
    return loadMPPFile(project, path, error);
}

// Three document types share the one MPP reader. Registration is part of startUp, ahead of the
// files opened in applicationDidFinishLaunching.
void registerDocumentReaders()
{
    PLDocument::setReaderForType(PLXMLType, readXMLDocument);
    PLDocument::setReaderForType(PLMPPType, readMPPDocument);
    PLDocument::setReaderForType(PLMSProjectDocumentType, readMPPDocument);
    PLDocument::setReaderForType(PLProjectLibreMPPType, readMPPDocument);
}

} // namespace

PLDocumentController* PLDocumentController::sharedDocumentController()
{
    return s_sharedDocumentController;
}

PLDocumentController::PLDocumentController()
{
    // Published before startUp, so that code called during start-up can already reach the
    // controller.
    s_sharedDocumentController = this;
    startUp();
}

// The order matters: reads end first, then the event filter goes, then the windows, and the
// documents they show last. The shared pointer is cleared only if it still names this controller.
PLDocumentController::~PLDocumentController()
{
    // Reads still running fill documents this controller owns: they end first.
    cancelLoading();
    PLProgressHUD::sharedProgressHUD().hide();
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    for (OpenDocument& open : m_documents) {
        if (open.window) {
            // The window lets go of its document before it is deleted. The delete is immediate,
            // where deleteLater would leave the window alive after its document is freed below.
            open.window->detachDocument();
            delete open.window.data();
        }
    }
    m_documents.clear();
    m_schedulingSheet.reset();
    PLDeleteWarningController::installAsPresenter(false);
    if (s_sharedDocumentController == this)
        s_sharedDocumentController = nullptr;
}

// The steps depend on each other: the time zone comes before any date work, and the defaults are
// registered before the font and tint colours are read from them.
void PLDocumentController::startUp()
{
    // Dates are wall-clock readings: every conversion runs in UTC.
    qputenv("TZ", "UTC");
    // Makes the C library take up the TZ value just set.
    tzset();
    makeProcessValues();
    PLUserDefaults::standardUserDefaults().registerDefaults(standardDefaults());
    // Chosen once, now that the language default is registered.
    (void)interfaceFontFamily();
    m_tintColors.refreshFromUserDefaults();
    makeFolders();
    registerDocumentReaders();
    installObservers();
    installSchedulingMessagesSheet();
    installDeleteWarningSheet();
    // The resource page's and popover's working-time buttons open the resource calendar sheet.
    PLResourceCalendarSheet::setRunner([](PLResource* resource, QWidget* onWindow) {
        PLEditResourceCalendarController::runModalSheetWithResource(resource, onWindow);
    });
    installPasswordCheck();
    // Escape cancels every sheet and dialog of the application, whatever control in it has the keyboard.
    PLSheet::installEscapeCancelsDialogs();
}

// Installs the check that decides whether a document may open. It passes without asking if the
// project stores no password digest or if the keychain item for its guid equals that digest;
// otherwise the sheet asks. The result comes through done, at once in the first two cases and from
// the sheet's handler in the third.
void PLDocumentController::installPasswordCheck()
{
    // The loading indicator goes before the password is asked for.
    PLPasswordEntrySheetController::setWillShowHandler([] { PLProgressHUD::sharedProgressHUD().hide(); });
    m_passwordCheck = [this](PLDocument* document, std::function<void(bool)> done) {
        const QVariantMap props = document->project()->projectProps();
        const QString digest = props.value(QStringLiteral("com_plenko_password")).toString();
        if (digest.isEmpty()) {
            done(true);
            return;
        }
        // The guid is the keychain key, so a project without one skips the lookup and goes to the
        // sheet.
        const QString guid = props.value(QStringLiteral("com_plenko_guid")).toString();
        if (!guid.isEmpty()) {
            // A keychain that cannot answer counts as one without the item.
            const QVariant remembered = PLKeyChain::itemForKey(guid, PLKeyChain::service(), nullptr);
            // The remembered item is compared with the digest now in the document, so after a
            // change of password the old item no longer matches and the user is asked again.
            if (remembered.toString() == digest) {
                done(true);
                return;
            }
        }
        PLPasswordEntrySheetController::showModalWithHash(digest,
            props.value(QStringLiteral("com_plenko_passwordHint")).toString(), guid,
            props.value(QStringLiteral("com_plenko_title")).toString(), activeDocumentWindow(),
            [done, document](int answer, const QString& rememberFailure) {
                // Only the answer 1 lets the document open. done runs first, and after any other
                // answer the document pointer is not used again here.
                done(answer == 1);
                // The document is open all the same; its window says why the password will be asked again.
                PLDocumentWindowControllerInterface* window = answer == 1 ? document->controller() : nullptr;
                if (window && !rememberFailure.isEmpty())
                    window->showAlert(PLKeyChain::passwordNotRememberedText(), rememberFailure);
            });
    };
}

void PLDocumentController::installSchedulingMessagesSheet()
{
    m_schedulingSheet = std::make_unique<PLSchedulingMessagesSheet>();
    m_schedulingSheet->setWindowProvider([this](const PLProject* project) -> QWidget* {
        // A message about a project goes on its document's window, whichever window is active; one about no
        // project on the active document's window.
        const PLDocumentInterface* wanted = project ? project->document() : nullptr;
        if (wanted) {
            for (const OpenDocument& open : m_documents) {
                // The cast turns the document into its interface base, so that both sides are
                // addresses of the same base object and can be compared.
                if (open.window && static_cast<const PLDocumentInterface*>(open.document.get()) == wanted)
                    return open.window;
            }
            // A project whose document has no window gets none, instead of having its message
            // shown on another document's window.
            return nullptr;
        }
        if (QWidget* active = activeDocumentWindow())
            return active;
        for (const OpenDocument& open : m_documents) {
            if (open.window && open.window->isVisible())
                return open.window;
        }
        return nullptr;
    });
    // validateUserInterfaceItem answers by the sheet's visibility, so the windows' commands have
    // to be refreshed whenever that changes.
    m_schedulingSheet->setVisibilityObserver([this] { updateCommandStates(); });
}

void PLDocumentController::installDeleteWarningSheet()
{
    // Deleting resources with assignments asks on the active document's window, else on any shown one.
    PLDeleteWarningController::setMainWindowProvider([this]() -> QWidget* {
        if (QWidget* active = activeDocumentWindow())
            return active;
        for (const OpenDocument& open : m_documents) {
            if (open.window && open.window->isVisible())
                return open.window;
        }
        return nullptr;
    });
    PLDeleteWarningController::installAsPresenter(true);
}

// Builds a complete new set of values and then swaps it in. It runs at start-up and again after a
// palette change, because the line and background colours are taken from the palette.
void PLDocumentController::makeProcessValues()
{
    auto values = std::make_shared<PLProcessValues>();
    const QPalette palette = QGuiApplication::palette();
    values->dragLabelFont = QApplication::font();
    values->dragLabelFont.setPointSizeF(11);
    values->separatorLineColor = palette.color(QPalette::Mid);
    values->toolbarBackgroundColor = palette.color(QPalette::Window);
    values->disclosureRightImage = templateImage(QStringLiteral(":/images/chevron.right.svg"), Qt::black);
    values->disclosureRightWhiteImage = templateImage(QStringLiteral(":/images/chevron.right.svg"), Qt::white);
    values->disclosureDownImage = templateImage(QStringLiteral(":/images/chevron.down.svg"), Qt::black);
    values->disclosureDownWhiteImage = templateImage(QStringLiteral(":/images/chevron.down.svg"), Qt::white);
    values->sharedGregorianCalendar.locale = QLocale();
    // The %1 after the localised label is the place that QString::arg fills in.
    values->newTasksLabelFormat
        = PLLocalizedString(QStringLiteral("PLProjectOptions"), QStringLiteral("PLNewTasks")) + QStringLiteral(": %1");
    setProcessValues(std::move(values));
}

void PLDocumentController::makeFolders()
{
    // Failures are left to the template operations that need the folders.
    m_applicationSupportFolder = applicationSupportFolderPath();
    m_userTemplatesFolder = userTemplatesFolderPath();
    // mkpath also creates missing parents and succeeds if the folder is already there, so this can
    // run at every start.
    QDir().mkpath(m_applicationSupportFolder);
    QDir().mkpath(m_userTemplatesFolder);
}

void PLDocumentController::installObservers()
{
    // A filter on the application object sees the events of every object in the main thread, which
    // is why eventFilter first checks whom the event is for.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    m_defaultsToken = PLNotificationCenter::defaultCenter().observe(
        PLUserDefaultsDidChangeNotification, nullptr, [this](const PLNotification&) { userDefaultsDidChange(); });
}

bool PLDocumentController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance()) {
        if (event->type() == QEvent::LocaleChange) {
            currentLocaleDidChange();
        } else if (event->type() == QEvent::ApplicationPaletteChange && !m_appearanceChangePending) {
            // One palette change arrives as several events: they make one notification.
            m_appearanceChangePending = true;
            // The zero timer runs once control is back in the event loop. Of three palette events
            // in a row the first sets the flag and the other two are skipped, giving one call. The
            // flag is cleared before that call, so a change made during it is not lost.
            QTimer::singleShot(0, this, [this] {
                m_appearanceChangePending = false;
                systemColorsDidChange();
            });
        }
    }
    // The base class answers false, so the events observed here still reach their receivers.
    return QObject::eventFilter(watched, event);
}

void PLDocumentController::displayEveryDocument()
{
    for (const OpenDocument& open : m_documents) {
        if (open.window)
            open.window->update();
    }
}

void PLDocumentController::currentLocaleDidChange()
{
    // Starts from a copy of the current values, so fonts, colours and images stay and just the
    // locale changes. The new set and the locale dictionary are in place before the notification
    // goes out, so observers read the new locale.
    auto values = std::make_shared<PLProcessValues>(*processValues());
    values->sharedGregorianCalendar.locale = QLocale();
    setProcessValues(std::move(values));
    rebuildSharedLocaleDictionary();
    PLNotificationCenter::defaultCenter().post(PLCurrentLocaleDidChanged, this);
    displayEveryDocument();
}

// The values are rebuilt before the windows repaint and the notification is posted; the other way
// round, both would work with the old colours.
void PLDocumentController::systemColorsDidChange()
{
    makeProcessValues();
    displayEveryDocument();
    PLNotificationCenter::defaultCenter().post(PLAppearanceDidChange, nullptr);
}

// The tint colours are refreshed before the documents are told, so that a document reading them in
// response gets the new ones.
void PLDocumentController::userDefaultsDidChange()
{
    m_tintColors.refreshFromUserDefaults();
    for (const OpenDocument& open : m_documents)
        open.document->userDefaultsDidChange();
    recoverySettingDidChange();
}

void PLDocumentController::applicationDidFinishLaunching(const QStringList& paths)
{
    // Toolbars and footers lock their buttons while text is edited: one watch for the whole application.
    PLTextEditingMonitor::shared().install();
    // Copies left by a run that stopped before its documents were saved are offered first.
    if (offerRecoveryCopies(paths))
        return;
    for (const QString& path : paths)
        openDocumentWithContentsOfURL(path, true);
    // Opening may still be under way here, with the document not yet in m_documents, so the
    // running reads are counted too. The new document appears only if nothing was opened.
    if (m_documents.empty() && m_loading.empty() && m_showTemplateChooser)
        newDocument();
}

// Commands are unavailable while the scheduling messages sheet is up.
bool PLDocumentController::validateUserInterfaceItem() const
{
    return !PLSchedulingMessagesSheet::isSheetVisible();
}

void PLDocumentController::updateCommandStates()
{
    for (const OpenDocument& open : m_documents) {
        if (open.window)
            open.window->updateCommandStates();
    }
}

// Loading indicator

void PLDocumentController::documentDidBeginLoading(PLDocument* document, const QVariantMap& info)
{
    (void)document;
    if (info.isEmpty())
        return;
    // Reads under way are kept by their Url, and the indicator stays until the last is gone: with
    // A and B begun, the end of A leaves one entry and the end of B leaves none.
    m_documentsToLoad.insert(info.value(QStringLiteral("Url")).toString(), info);
    if (!m_documentsToLoad.isEmpty())
        PLProgressHUD::sharedProgressHUD().show();
}

void PLDocumentController::documentDidFinishLoading(PLDocument* document, const QVariantMap& info)
{
    (void)document;
    if (info.isEmpty())
        return;
    if (info.contains(QStringLiteral("Url")))
        m_documentsToLoad.remove(info.value(QStringLiteral("Url")).toString());
    // The delay of 300 milliseconds keeps the indicator from flickering between files opened one
    // after another. The timer is bound to this controller and does not fire once it is destroyed.
    if (m_documentsToLoad.isEmpty())
        QTimer::singleShot(300, this, [this] { hideProgress(); });
}

void PLDocumentController::hideProgress()
{
    // A read that began during the delay keeps the indicator up.
    if (!m_documentsToLoad.isEmpty())
        return;
    PLProgressHUD::sharedProgressHUD().hide();
    if (QWidget* window = QApplication::activeWindow())
        window->raise();
}

// Alerts

void PLDocumentController::showAlert(const QString& text, const QString& informativeText, QWidget* window)
{
    // Recorded even when alerts are switched off, so the text can still be read from the
    // controller. The two parts are joined by a line break, or the first stands alone if the
    // second is empty.
    m_lastAlertText = informativeText.isEmpty() ? text : text + u'\n' + informativeText;
    if (!m_showsAlerts)
        return;
    auto* alert = new QMessageBox(window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setText(text);
    alert->setInformativeText(informativeText);
    alert->setStandardButtons(QMessageBox::Ok);
    // Without a window to block, the alert blocks the whole application.
    alert->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    alert->open();
}

// Templates

QString PLDocumentController::plainTemplateFileName(const QString& name)
{
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    return ::plainTemplateFileName(name);
}

// Returns the path of the new template, or an empty string if the folder, the file name or the
// copy fails; the reason for a failed copy is not passed on.
QString PLDocumentController::addUserTemplate(const QString& sourcePath, const QString& name)
{
    const QString folder = userTemplatesFolderPath();
    // Tried again here because makeFolders ignores a failure at start-up and the folder may have
    // been removed since.
    if (!QDir().mkpath(folder))
        return {};
    const QString target = uniqueTemplateFilePath(folder, name);
    return !target.isEmpty() && copyFileAtomically(sourcePath, target, nullptr) ? target : QString();
}

QWidget* PLDocumentController::activeDocumentWindow() const
{
    // Only a document's window: the loading indicator may be the active window, and it goes soon. A popover
    // or panel with the keyboard belongs to the window it is transient for.
    const QWindow* active = QGuiApplication::focusWindow();
    // Climbs from a popover over its panel to the window at the top of the chain, which is then
    // compared with the documents' windows.
    while (active && active->transientParent())
        active = active->transientParent();
    const QWidget* activeWidget = QApplication::activeWindow();
    for (const OpenDocument& open : m_documents) {
        // A window not yet created on screen has a null handle. The test of active keeps that null
        // from matching when no window has the focus.
        if (open.window && (open.window == activeWidget || (active && open.window->windowHandle() == active)))
            return open.window;
    }
    return nullptr;
}

void PLDocumentController::runAboutPanel()
{
    PLAboutPanelController::sharedController()->showWindow();
}

void PLDocumentController::runPreferencesPanel()
{
    PLPreferencesWindowController::sharedController()->showWindow();
}
