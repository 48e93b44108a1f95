#include "ScreenTestSupport.h"
#include "controls/PLMnemonics.h"
#include "controls/ui/PLMenuMnemonics.h"
#include "controls/ui/PLPopUpButton.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLGridView.h"
#include "inspectors/PLResourceListItem.h"
#include "inspectors/ui/PLAssignmentInspectorController.h"
#include "inspectors/ui/PLEntryInspectorController.h"
#include "inspectors/ui/PLInspectorContainerViewController.h"
#include "inspectors/ui/PLResourceListController.h"
#include "inspectors/ui/PLResourceListModel.h"
#include "inspectors/ui/PLResourceListTableView.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "mpp/MppTestSupport.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLMainMenuDescription.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLViewRegistry.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"
#include "views/kanban/ui/PLKanbanHeaderView.h"
#include "views/kanban/ui/PLKanbanTableView.h"
#include "views/kanban/ui/PLKanbanTableViewController.h"
#include "views/kanban/ui/PLKanbanView.h"
#include "views/network/PLBox.h"
#include "views/network/ui/PLNetworkView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cxxabi.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

// A walk of every window the program offers, under a window manager: each is opened from where a user opens
// it, its controls are reached by Tab and Shift+Tab, its lists open and close with Escape, and it closes with
// Escape or Cancel. Each walk runs in a program of its own that ends through File > Quit, as a user's session
// does, so that what goes wrong when the program ends (a widget freed twice, a window outliving its owner)
// shows as that program's exit status; its Qt warnings and untranslated texts fail the walk too.

namespace {

/// The variable that makes a test program a walk of one group of windows (and no other test).
constexpr const char* WalkGroupVariable = "PLENKO_WINDOW_WALK";
/// The views' context menus are walked in this many programs, so that none runs for long.
constexpr int ContextMenuParts = 8;

/// Faults of windows that another change is mending: the walk reports them without failing until then.
struct PendingException
{
    const char* window;
    const char* fails;
    const char* issue;
};

const std::vector<PendingException> pendingExceptions {};

bool isPending(const QString& window, QString* issue = nullptr)
{
    for (const PendingException& pending : pendingExceptions) {
        if (window == QString::fromUtf8(pending.window)) {
            if (issue)
                *issue = QString::fromUtf8(pending.issue);
            return true;
        }
    }
    return false;
}

QString className(const QObject* object)
{
    if (!object)
        return QStringLiteral("none");
    const char* mangled = typeid(*object).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && plain ? plain : mangled);
    free(plain);
    return name;
}

/// What a widget is called in a fault: its class and its text, where it has one.
QString describe(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (!widget->accessibleName().isEmpty())
        text = widget->accessibleName();
    else if (!widget->toolTip().isEmpty())
        text = widget->toolTip();
    return text.isEmpty() ? className(widget) : className(widget) + QStringLiteral(" \"") + text + u'"';
}

/// Qt's own windows, which the walk opens and closes but does not step through.
bool isQtsOwnWindow(const QWidget* window)
{
    return qobject_cast<const QFileDialog*>(window) || qobject_cast<const QColorDialog*>(window)
        || qobject_cast<const QFontDialog*>(window);
}

/// The windows shown now, pop-up menus and lists and tooltips aside.
QList<QWidget*> shownWindows()
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
            windows.append(widget);
    }
    return windows;
}

/// The widget that stands for a stop of Tab: a button of an exclusive group stands for its whole group (Tab
/// reaches only the chosen one), a field inside a spin box or combo box for its box.
const QObject* tabStopOf(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->group() && button->group()->exclusive())
            return button->group();
        if (button->autoExclusive() && button->isCheckable())
            return button->parentWidget();
    }
    return widget;
}

/// Whether the widget (inside `top`) is a control the keyboard is to reach on its own Tab stop.
bool isKeyboardControl(QWidget* widget, QWidget* top)
{
    if ((widget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !widget->isEnabled() || !widget->isVisibleTo(top)
        || widget->focusProxy() || widget->isWindow())
        return false;
    for (QWidget* up = widget->parentWidget(); up && up != top; up = up->parentWidget()) {
        if (qobject_cast<QAbstractSpinBox*>(up) || qobject_cast<QComboBox*>(up) || up->isWindow())
            return false;
    }
    return true;
}

/// The controls among the widgets the keyboard is to reach, by their Tab stops.
std::vector<QPointer<QWidget>> keyboardControls(const QList<QWidget*>& widgets, QWidget* top)
{
    std::vector<QPointer<QWidget>> controls;
    std::set<const QObject*> stops;
    for (QWidget* widget : widgets) {
        if (isKeyboardControl(widget, top) && stops.insert(tabStopOf(widget)).second)
            controls.emplace_back(widget);
    }
    return controls;
}

/// The controls of the window the keyboard is to reach, by their Tab stops.
std::vector<QPointer<QWidget>> keyboardControls(QWidget* window)
{
    return keyboardControls(window->findChildren<QWidget*>(), window);
}

/// The Tab stop the focus widget belongs to, among the window's controls; null outside them.
const QObject* stopOfFocus(QWidget* window, const std::vector<QPointer<QWidget>>& controls)
{
    for (QWidget* widget = QApplication::focusWidget(); widget && widget != window->parentWidget();
         widget = widget->parentWidget()) {
        for (const QPointer<QWidget>& control : controls) {
            if (control == widget || (control && tabStopOf(control) == tabStopOf(widget)))
                return tabStopOf(control);
        }
    }
    return nullptr;
}

/// One walk's findings: the windows walked and what went wrong in them. While it lives, the warnings that a
/// window of the table of pending exceptions prints as it is walked are reported with its faults; every other
/// warning goes on to the output, where it fails the walk.
class WalkLog
{
public:
    WalkLog()
    {
        s_active = this;
        s_previousHandler = qInstallMessageHandler(&WalkLog::handleMessage);
    }

    ~WalkLog()
    {
        qInstallMessageHandler(s_previousHandler);
        s_active = nullptr;
    }

    WalkLog(const WalkLog&) = delete;
    WalkLog& operator=(const WalkLog&) = delete;

    /// Names the window being walked while it lives.
    class Walking
    {
    public:
        Walking(WalkLog& log, const QString& window)
            : m_log(log)
            , m_before(std::exchange(log.m_current, window))
        { }
        ~Walking() { m_log.m_current = m_before; }
        Walking(const Walking&) = delete;
        Walking& operator=(const Walking&) = delete;

    private:
        WalkLog& m_log;
        QString m_before;
    };

    void walked(const QString& window, const QString& how) { m_walked.append(window + QStringLiteral(": ") + how); }

    /// A fault of the window; a window in the table of pending exceptions is reported, not failed.
    void fault(const QString& window, const QString& what)
    {
        QString issue;
        if (isPending(window, &issue)) {
            m_pending.append(window + QStringLiteral(": ") + what + QStringLiteral(" (") + issue + u')');
            return;
        }
        ADD_FAILURE() << window.toStdString() << ": " << what.toStdString();
    }

    void print() const
    {
        std::printf("Windows walked:\n");
        for (const QString& line : m_walked)
            std::printf("  %s\n", qPrintable(line));
        for (const QString& line : m_pending)
            std::printf("  pending: %s\n", qPrintable(line));
        std::fflush(stdout);
    }

private:
    static void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        QString issue;
        if (s_active && (type == QtWarningMsg || type == QtCriticalMsg) && isPending(s_active->m_current, &issue)) {
            s_active->m_pending.append(
                s_active->m_current + QStringLiteral(": prints \"") + message + QStringLiteral("\" (") + issue + u')');
            return;
        }
        if (s_previousHandler)
            s_previousHandler(type, context, message);
    }

    static inline WalkLog* s_active = nullptr;
    static inline QtMessageHandler s_previousHandler = nullptr;
    QStringList m_walked;
    QStringList m_pending;
    QString m_current;
};

/// Steps through the window's controls with Tab (or Shift+Tab): true when every one of them was reached.
bool tabThrough(QWidget* window, const QString& name, bool backward, WalkLog& log)
{
    const std::vector<QPointer<QWidget>> controls = keyboardControls(window);
    std::set<const QObject*> remaining;
    for (const QPointer<QWidget>& control : controls)
        remaining.insert(tabStopOf(control));
    const QString key = backward ? QStringLiteral("shift+Tab") : QStringLiteral("Tab");
    const QObject* last = stopOfFocus(window, controls);
    remaining.erase(last);
    int stuck = 0;
    // The way the keyboard went, for the message of a fault.
    QStringList way { describe(QApplication::focusWidget()) };
    for (size_t press = 0; press < 2 * controls.size() + 4 && !remaining.empty(); ++press) {
        if (!pressKeysOnDisplay({ key }))
            return false;
        if (!window->isVisible()) {
            log.fault(name, key + QStringLiteral(" closed the window"));
            return false;
        }
        const QObject* now = stopOfFocus(window, controls);
        if (!now) {
            log.fault(name,
                key + QStringLiteral(" took the keyboard out of the window's controls, to ")
                    + describe(QApplication::focusWidget()));
            return false;
        }
        way.append(describe(QApplication::focusWidget()));
        stuck = now == last ? stuck + 1 : 0;
        if (stuck >= 2) {
            log.fault(name, describe(QApplication::focusWidget()) + QStringLiteral(" keeps the keyboard at ") + key);
            return false;
        }
        remaining.erase(now);
        last = now;
    }
    for (const QPointer<QWidget>& control : controls) {
        if (control && remaining.count(tabStopOf(control))) {
            log.fault(name,
                key + QStringLiteral(" never reaches ") + describe(control) + QStringLiteral("; it went ")
                    + way.join(QStringLiteral(" → ")));
            return false;
        }
    }
    return true;
}

/// Opens a list (`open` shows `list`, a combo box's or a pop-up button's) and closes it with Escape: the list
/// goes, and the window stays with the keyboard.
void openAndCloseList(
    QWidget* window, const QString& name, const QString& what, const std::function<QWidget*()>& open, WalkLog& log)
{
    QPointer<QWidget> list = open();
    if (!list || !waitUntil([list] { return list && list->isVisible(); }, "the list opens")) {
        log.fault(name, what + QStringLiteral(" does not open"));
        return;
    }
    EXPECT_TRUE(waitForDisplay("the list shows"));
    pressKeysOnDisplay({ QStringLiteral("Escape") });
    if (!waitUntil([list] { return !list || !list->isVisible(); }, "the list closes"))
        log.fault(name, QStringLiteral("Escape leaves ") + what + QStringLiteral(" open"));
    if (!window->isVisible())
        log.fault(name, QStringLiteral("Escape in ") + what + QStringLiteral(" closed the window"));
    else if (!waitForKeyboard(window))
        log.fault(name, QStringLiteral("the keyboard does not come back from ") + what);
}

/// Opens each list of the window (combo boxes and pop-up buttons) and closes it with Escape; the window stays.
void openAndCloseLists(QWidget* window, const QString& name, WalkLog& log)
{
    const WalkLog::Walking walking(log, name);
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        // An empty box (no resource left to choose) has no list to open.
        if (!combo->isVisibleTo(window) || !combo->isEnabled() || !window->isVisible() || combo->count() == 0)
            continue;
        openAndCloseList(
            window, name, QStringLiteral("the list of ") + describe(combo),
            [combo]() -> QWidget* {
                combo->showPopup();
                return combo->view() ? combo->view()->window() : nullptr;
            },
            log);
    }
    // The pop-up buttons are no meta-object classes of their own: they are told apart by their C++ type.
    for (QAbstractButton* widget : window->findChildren<QAbstractButton*>()) {
        auto* button = dynamic_cast<PLPopUpButton*>(widget);
        if (!button || !button->isVisibleTo(window) || !button->isEnabled() || !window->isVisible())
            continue;
        openAndCloseList(
            window, name, QStringLiteral("the pop-up ") + describe(button),
            [button]() -> QWidget* {
                button->setFocus(Qt::TabFocusReason);
                button->showPopUp();
                return button->menu();
            },
            log);
    }
}

/// The window's Cancel button, or null.
QAbstractButton* cancelButton(QWidget* window)
{
    const QString cancel = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel"));
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || !button->isEnabled())
            continue;
        if (auto* box = qobject_cast<QDialogButtonBox*>(button->parentWidget());
            box && box->buttonRole(button) == QDialogButtonBox::RejectRole)
            return button;
        if (PLMnemonics::plainText(button->text()) == cancel)
            return button;
    }
    return nullptr;
}

/// Reports the window's controls that its edges, or a panel without a horizontal scroll bar, cut at the left
/// or right: the part cut off is out of the user's reach. Controls scrolled out of view entirely are not cut.
void checkNothingCutOff(QWidget* top, const QString& name, WalkLog& log)
{
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget)
            || qobject_cast<QAbstractSpinBox*>(widget)
            || (qobject_cast<QLineEdit*>(widget) && !qobject_cast<QAbstractSpinBox*>(widget->parentWidget())
                && !qobject_cast<QComboBox*>(widget->parentWidget()));
        if (!control || !widget->isVisibleTo(top) || !widget->isVisible() || widget->width() <= 0)
            continue;
        bool scrolls = false;
        for (QWidget* up = widget->parentWidget(); up && up != top; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(up))
                scrolls = scrolls || area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        }
        if (scrolls)
            continue;
        // The part of the control inside each of its parents, up to the window.
        QRect shown = widget->rect();
        QPoint offset;
        for (QWidget* up = widget; up && up != top; up = up->parentWidget()) {
            offset += up->pos();
            if (QWidget* parent = up->parentWidget())
                shown &= parent->rect().translated(-offset);
        }
        if (!shown.isEmpty() && shown.width() < widget->width())
            log.fault(name,
                describe(widget)
                    + QStringLiteral(" is cut: %1 of its %2 pixels of width show")
                          .arg(shown.width())
                          .arg(widget->width()));
    }
}

/// Walks a window that was just opened: the keyboard is in it, Tab and Shift+Tab reach every control, each
/// list opens and closes, and Escape (or else Cancel) closes it, giving the keyboard back to `owner`.
void walkWindow(QWidget* opened, QWidget* owner, const QString& name, WalkLog& log)
{
    const WalkLog::Walking walking(log, name);
    QPointer<QWidget> window = opened;
    if (!waitForWindowShown(window, "the window " + name.toStdString() + " shows")) {
        log.fault(name, QStringLiteral("does not show"));
        return;
    }
    const bool qtsOwn = isQtsOwnWindow(window);
    // A window that only informs (a message beside a field) leaves the keyboard where it is and goes by itself.
    if (window->testAttribute(Qt::WA_ShowWithoutActivating)) {
        log.walked(name, QStringLiteral("a message without the keyboard: ") + className(window));
        return;
    }
    if (!waitForKeyboard(window))
        log.fault(name, QStringLiteral("does not take the keyboard"));
    if (!qtsOwn && QGuiApplication::focusWindow() == window->windowHandle()) {
        checkNothingCutOff(window, name, log);
        if (tabThrough(window, name, false, log))
            tabThrough(window, name, true, log);
        openAndCloseLists(window, name, log);
    }
    if (!window)
        return;
    if (QGuiApplication::focusWindow() == window->windowHandle())
        pressKeysOnDisplay({ QStringLiteral("Escape") });
    if (window && !QTest::qWaitFor([&window] { return !window || !window->isVisible(); }, 3000)) {
        QAbstractButton* cancel = cancelButton(window);
        log.fault(
            name, QStringLiteral("Escape does not close it") + (cancel ? QString() : QStringLiteral(" (no Cancel)")));
        if (cancel)
            cancel->click();
        else
            window->close();
    }
    EXPECT_TRUE(waitUntil([&window] { return !window || !window->isVisible(); }, name.toStdString() + " closes"));
    EXPECT_TRUE(waitForDeferredWork("the window " + name.toStdString() + " closed"));
    if (owner && owner->isVisible() && !waitForKeyboard(owner))
        log.fault(name, QStringLiteral("the keyboard does not come back to the document window after it closed"));
    log.walked(name, qtsOwn ? QStringLiteral("opened and closed (Qt's own)") : QStringLiteral("walked"));
}

/// The plain title of a menu item or menu, without its mnemonic.
QString plainTitle(const QAction* item)
{
    return PLMnemonics::plainText(item->text());
}

/// Items that open a window though their titles promise none (their titles are the stored ones).
bool opensWindowWithoutEllipsis(const QAction* item)
{
    switch (PLMenuItemInfo::commandId(item)) {
    case PLCommandId::CreateNewRecurringTask:
    case PLCommandId::CreateNewHammockTask:
    case PLCommandId::AddNewResourcesFromAddressBook:
        return true;
    default:
        return false;
    }
}

/// The items of a menu (and its submenus) that open a window, validated as the menu opens.
void collectWindowItems(QMenu* menu, const QString& path, QList<QPair<QString, QPointer<QAction>>>& items)
{
    Q_EMIT menu->aboutToShow();
    for (QAction* item : menu->actions()) {
        if (item->isSeparator() || !item->isVisible())
            continue;
        const QString title = path + QStringLiteral(" ▸ ") + plainTitle(item);
        if (QMenu* submenu = item->menu()) {
            // The sharing services hand the document to other programs (mail, files): not a window of ours.
            if (PLMenuItemInfo::commandId(item) != PLCommandId::ShareCopy)
                collectWindowItems(submenu, title, items);
            continue;
        }
        // Some menus end their titles with three full stops for the ellipsis.
        if (item->text().endsWith(u'…') || item->text().endsWith(QLatin1String("..."))
            || opensWindowWithoutEllipsis(item))
            items.append({ title, item });
    }
}

/// The item of the menu (or of its submenus) at the path of titles, or null.
QAction* itemAtPath(QMenu* menu, const QString& path, const QString& prefix)
{
    for (QAction* item : menu->actions()) {
        const QString title = prefix + QStringLiteral(" ▸ ") + plainTitle(item);
        if (title == path)
            return item;
        if (item->menu() && path.startsWith(title + QStringLiteral(" ▸ "))) {
            Q_EMIT item->menu()->aboutToShow();
            return itemAtPath(item->menu(), path, title);
        }
    }
    return nullptr;
}

/// The widgets of the window that are shown now.
QSet<QWidget*> shownWidgets(QWidget* window)
{
    QSet<QWidget*> shown;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isVisible() && !widget->isWindow())
            shown.insert(widget);
    }
    return shown;
}

/// The panel's first control in the window's order of Tab, or null.
QWidget* firstControlOfPanel(QWidget* owner, const std::vector<QPointer<QWidget>>& controls)
{
    QWidget* widget = owner;
    do {
        for (const QPointer<QWidget>& control : controls) {
            if (control == widget)
                return widget;
        }
        widget = widget->nextInFocusChain();
    } while (widget && widget != owner);
    return nullptr;
}

/// Steps with Tab from the panel's first control until the keyboard leaves the panel: every control of the
/// panel is to be reached on the way. Tab goes on into the sheets after the panel, where it stays in the cells.
void tabThroughPanel(QWidget* owner, const QList<QPointer<QWidget>>& panel, const QString& name, WalkLog& log)
{
    QList<QWidget*> widgets;
    for (const QPointer<QWidget>& widget : panel) {
        if (widget)
            widgets.append(widget);
    }
    const std::vector<QPointer<QWidget>> controls = keyboardControls(widgets, owner);
    QWidget* first = firstControlOfPanel(owner, controls);
    if (!first)
        return;
    first->setFocus(Qt::TabFocusReason);
    if (!waitUntil([first] { return first->hasFocus(); }, "the panel's first control takes the keyboard")) {
        log.fault(name, describe(first) + QStringLiteral(" does not take the keyboard"));
        return;
    }
    std::set<const QObject*> remaining;
    for (const QPointer<QWidget>& control : controls)
        remaining.insert(tabStopOf(control));
    QStringList way { describe(first) };
    remaining.erase(tabStopOf(first));
    for (size_t press = 0; press < controls.size() + 2 && !remaining.empty(); ++press) {
        if (!pressKeysOnDisplay({ QStringLiteral("Tab") }))
            return;
        QWidget* focus = QApplication::focusWidget();
        way.append(describe(focus));
        const QObject* now = nullptr;
        for (QWidget* widget = focus; widget && !now; widget = widget->parentWidget()) {
            for (const QPointer<QWidget>& control : controls)
                now = control && tabStopOf(control) == tabStopOf(widget) ? tabStopOf(control) : now;
        }
        if (!now)
            break;
        remaining.erase(now);
    }
    for (const QPointer<QWidget>& control : controls) {
        if (control && remaining.count(tabStopOf(control))) {
            log.fault(name,
                QStringLiteral("Tab leaves the panel before it reaches ") + describe(control)
                    + QStringLiteral("; it went ") + way.join(QStringLiteral(" → ")));
            return;
        }
    }
}

/// Walks a panel shown inside the window (the print preview, the find bar): Tab reaches each of its controls,
/// and Escape in it closes it and leaves the keyboard in the view.
void walkPanel(const QList<QPointer<QWidget>>& panel, PLDocumentWindow* owner, const QString& name, WalkLog& log)
{
    const auto closed = [&panel] {
        return std::none_of(panel.begin(), panel.end(), [](const QPointer<QWidget>& w) { return w && w->isVisible(); });
    };
    // The panel is named by its outermost widget.
    QString kind;
    for (const QPointer<QWidget>& widget : panel) {
        if (widget && kind.isEmpty() && !panel.contains(QPointer<QWidget>(widget->parentWidget())))
            kind = className(widget);
    }
    if (!waitForKeyboard(owner))
        log.fault(name, QStringLiteral("the window does not keep the keyboard while the panel shows"));
    tabThroughPanel(owner, panel, name, log);
    // Escape is pressed where the panel has the keyboard: on its first control.
    QList<QWidget*> widgets;
    for (const QPointer<QWidget>& widget : panel) {
        if (widget)
            widgets.append(widget);
    }
    if (QWidget* first = firstControlOfPanel(owner, keyboardControls(widgets, owner)))
        first->setFocus(Qt::TabFocusReason);
    pressKeysOnDisplay({ QStringLiteral("Escape") });
    if (!QTest::qWaitFor(closed, 3000))
        log.fault(name, QStringLiteral("Escape does not close the panel"));
    EXPECT_TRUE(waitForDeferredWork("the panel " + name.toStdString() + " closed"));
    PLContentView* view = owner->controller()->currentView();
    QWidget* focus = QApplication::focusWidget();
    if (!view || !focus || !view->isAncestorOf(focus))
        log.fault(name,
            QStringLiteral("Escape leaves the keyboard at ") + describe(focus) + QStringLiteral(", not in the view"));
    log.walked(name,
        QStringLiteral("a panel of the window (") + kind + QStringLiteral("): Tab through it, closed with Escape"));
}

/// Runs `open`, then walks each window it showed, or the panel it showed in the owner's window; false when it
/// showed nothing.
bool openAndWalk(const std::function<void()>& open, PLDocumentWindow* owner, const QString& name, WalkLog& log)
{
    const WalkLog::Walking walking(log, name);
    const QList<QWidget*> before = shownWindows();
    const QSet<QWidget*> widgetsBefore = shownWidgets(owner);
    open();
    EXPECT_TRUE(waitForDeferredWork("the command " + name.toStdString() + " ran"));
    // A menu of kinds (a toolbar button's): the windows of its items are walked, each opened the same way.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        QList<QPair<QString, QPointer<QAction>>> items;
        collectWindowItems(menu, name, items);
        menu->close();
        for (const auto& entry : items) {
            const QString& title = entry.first;
            if (!entry.second || !entry.second->isEnabled()) {
                log.walked(title, QStringLiteral("disabled here"));
                continue;
            }
            const auto choose = [&open, &title, &name] {
                open();
                auto* again = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (QAction* choice = again ? itemAtPath(again, title, name) : nullptr)
                    choice->trigger();
                if (again)
                    again->close();
            };
            if (!openAndWalk(choose, owner, title, log))
                log.fault(title, QStringLiteral("opens no window"));
        }
        return true;
    }
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // A window walked may close others it opened (a message beside a field): each is looked at while it lives.
    QList<QPointer<QWidget>> opened;
    for (QWidget* window : shownWindows()) {
        if (!before.contains(window))
            opened.append(window);
    }
    for (const QPointer<QWidget>& window : opened) {
        if (window && window->isVisible())
            walkWindow(window, owner, name, log);
    }
    if (!opened.isEmpty())
        return true;
    // The inspector changes its page in place (the entry before or after): no panel.
    const QWidget* inspector = owner->controller()->inspectorContainerController();
    QList<QPointer<QWidget>> panel;
    for (QWidget* widget : shownWidgets(owner)) {
        if (!widgetsBefore.contains(widget) && !(inspector && inspector->isAncestorOf(widget)))
            panel.append(widget);
    }
    // A panel has controls; widgets without any are what the command changed in the view (a bar, a cell).
    QList<QWidget*> widgets;
    for (const QPointer<QWidget>& widget : panel)
        widgets.append(widget);
    if (keyboardControls(widgets, owner).empty())
        return false;
    walkPanel(panel, owner, name, log);
    return true;
}

/// The document the walks open: resources, assignments, progress and a hammock task, saved, so that the
/// closing and the quit ask nothing.
PLDocumentWindow* openWalkDocument(PLDocumentController& controller, const QTemporaryDir& folder)
{
    const QString sample = QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp14resource.mpp"));
    PLDocumentWindow* window = openWindowForFile(controller, sample);
    if (!window)
        return nullptr;
    PLDocument* document = window->document();
    PLProject* project = document->project();
    QList<PLTask*> tasks;
    for (const auto& task : project->tasks()) {
        if (task && !task->summary() && !task->isNull() && task->outlineLevel() > 0)
            tasks.append(task.get());
    }
    if (tasks.size() < 2 || !project->createHammockTaskWithStartTask(tasks.first(), tasks.last(), 0)) {
        ADD_FAILURE() << "no hammock task in the walk's document";
        return nullptr;
    }
    // A custom field with one of the longest captions, so that the inspector's pages show it.
    tasks.first()->setCustomColumnValue(
        QStringLiteral("Cost centre 10"), QStringLiteral("PLTaskCustomColumnOutlineCode10"));
    if (!controller.saveDocumentToPath(document, folder.filePath(QStringLiteral("Walk.plp6")))) {
        ADD_FAILURE() << "the walk's document is not saved";
        return nullptr;
    }
    return window;
}

/// Puts the keyboard in the window's sheet, on the first task with an assignment, as a user starts.
void focusFirstAssignedTask(PLDocumentWindow* window)
{
    window->activateWindow();
    EXPECT_TRUE(waitForKeyboard(window));
    PLGridView* sheet = sheetOf(window);
    if (!sheet)
        return;
    for (uint64_t row = 0; row < sheet->entryCount(); ++row) {
        auto* task = dynamic_cast<PLTask*>(sheet->entryAtIndex(row));
        if (task && !task->assignments().isEmpty() && !task->summary()) {
            sheet->selectEntry(task);
            break;
        }
    }
    sheet->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(waitForDeferredWork("the sheet takes the keyboard"));
}

/// Walks the windows of one menu of the menu bar.
void walkMenu(PLDocumentWindow* window, const QString& titleKey, WalkLog& log)
{
    const QString title = PLLocalizedString(QStringLiteral("PLMainMenuStrings"), titleKey);
    QMenu* menu = nullptr;
    for (QAction* top : window->menuBar()->actions())
        menu = plainTitle(top) == title ? top->menu() : menu;
    ASSERT_NE(menu, nullptr) << "no menu " << title.toStdString();
    QList<QPair<QString, QPointer<QAction>>> items;
    focusFirstAssignedTask(window);
    collectWindowItems(menu, title, items);
    for (const auto& [name, item] : items) {
        focusFirstAssignedTask(window);
        // Each item is validated again, as its menu opens, in the state the last walk left.
        QList<QPair<QString, QPointer<QAction>>> current;
        collectWindowItems(menu, title, current);
        if (!item || !item->isEnabled()) {
            log.walked(name, QStringLiteral("disabled here"));
            continue;
        }
        if (!openAndWalk([item = item] { item->trigger(); }, window, name, log))
            log.fault(name, QStringLiteral("opens no window"));
    }
}

/// Opens the context menu at a point of the widget with a real right click: the menu, or null. A right click
/// soon after the last one at the same place is a double click, which opens no menu: the pointer first steps
/// aside, past the double-click distance (inside the widget, so that the application sees the move), and back.
QMenu* openContextMenu(QWidget* widget, const QPoint& at)
{
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    const int away = QGuiApplication::styleHints()->mouseDoubleClickDistance() + 4;
    const QPoint aside
        = widget->mapToGlobal(QPoint(at.x() + away < widget->width() ? at.x() + away : at.x() - away, at.y()));
    xInput({ QStringLiteral("mousemove"), QString::number(aside.x()), QString::number(aside.y()) });
    const QPoint global = widget->mapToGlobal(at);
    xInput({ QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
        QStringLiteral("click"), QStringLiteral("3") });
    // A place without a context menu opens none: the wait ends without one.
    (void)QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 3000);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

/// Walks the windows that the context menu at a point offers: the menu is opened again for each of them.
void walkContextMenu(PLDocumentWindow* window, QWidget* widget, const QPoint& at, const QString& where, WalkLog& log)
{
    if (!widget || !widget->isVisible())
        return;
    QMenu* menu = openContextMenu(widget, at);
    if (!menu)
        return;
    QList<QPair<QString, QPointer<QAction>>> items;
    collectWindowItems(menu, where, items);
    menu->close();
    for (const auto& entry : items) {
        const QString& name = entry.first;
        QMenu* again = openContextMenu(widget, at);
        if (!again) {
            log.fault(name, QStringLiteral("the context menu does not open again where it opened"));
            continue;
        }
        QAction* item = itemAtPath(again, name, where);
        if (!item || !item->isEnabled()) {
            again->close();
            log.walked(name, QStringLiteral("disabled here"));
            continue;
        }
        const bool opened = openAndWalk(
            [again, item] {
                item->trigger();
                again->close();
            },
            window, name, log);
        if (!opened)
            log.fault(name, QStringLiteral("opens no window"));
    }
}

/// The standard views of the View menu, in the order of their keys (F1, F2, …).
QList<QAction*> standardViewItems(PLDocumentWindow* window)
{
    QList<QAction*> views;
    Q_EMIT window->viewMenu()->aboutToShow();
    for (QAction* action : window->viewMenu()->actions()) {
        if (PLMenuItemInfo::commandId(action) == PLCommandId::OnViewEntryClicked && !action->shortcut().isEmpty())
            views.append(action);
    }
    return views;
}

/// A point of the network diagram on the box of the first task with an assignment, scrolled into view.
std::optional<QPoint> pointOnAssignedBox(PLDocumentWindow* window, PLNetworkView* diagram)
{
    for (const auto& task : window->document()->project()->tasks()) {
        const PLBox* box = task && !task->summary() && !task->assignments().isEmpty()
            ? diagram->layout().boxWithTask(task.get())
            : nullptr;
        if (!box || !diagram->layout().isShown(*box))
            continue;
        diagram->selectTask(task.get(), false);
        diagram->scrollBoxInView(box);
        const QPoint at = diagram->widgetPointFromDocument(diagram->selectedRect().center()).toPoint();
        if (diagram->rect().contains(at) && diagram->layout().boxAtPoint(diagram->documentPointFromWidget(at)) == box)
            return at;
    }
    return std::nullopt;
}

/// A point of a board's column on its first card, or none for a column without cards.
std::optional<QPoint> pointOnFirstCard(PLKanbanTableView* column)
{
    for (int y = 2; y < column->viewport()->height(); y += 4) {
        const QPoint at(column->viewport()->width() / 2, y);
        if (column->rowAt(at) >= 0)
            return at + QPoint(0, 8);
    }
    return std::nullopt;
}

/// Walks the context menus of the view beside or instead of the sheet: the chart at the row and its timescale,
/// the network diagram on a box, the board on a column's header and on a card.
void walkViewContextMenus(
    PLDocumentWindow* window, PLContentView* content, int rowY, const QString& title, WalkLog& log)
{
    if (auto* diagram = dynamic_cast<PLNetworkView*>(content->leftView())) {
        const std::optional<QPoint> box = pointOnAssignedBox(window, diagram);
        EXPECT_TRUE(box.has_value()) << "no box of a task with an assignment in the network diagram";
        if (box)
            walkContextMenu(window, diagram, *box, title + QStringLiteral(" ▸ box"), log);
    }
    if (auto* board = dynamic_cast<PLKanbanView*>(content->leftView())) {
        bool header = false;
        bool card = false;
        for (PLKanbanTableViewController* column : board->splitViewItems()) {
            if (!header && column->headerView()->isVisible()) {
                walkContextMenu(window, column->headerView(), column->headerView()->rect().center(),
                    title + QStringLiteral(" ▸ column header"), log);
                header = true;
            }
            const std::optional<QPoint> at = card ? std::nullopt : pointOnFirstCard(column->tableView());
            if (at) {
                walkContextMenu(window, column->tableView()->viewport(), *at, title + QStringLiteral(" ▸ card"), log);
                card = true;
            }
        }
        EXPECT_TRUE(header && card) << "the board shows no column header or no card";
    }
    if (QWidget* beside = content->rightView())
        walkContextMenu(window, beside, QPoint(beside->width() / 2, std::min(rowY, beside->height() / 2)),
            title + QStringLiteral(" ▸ chart"), log);
    // The timescale above the chart or the usage grid.
    if (auto* parent = dynamic_cast<PLTimelineParentView*>(content->rightView())) {
        PLTimelineHeaderView* timescale = parent->timelineView();
        EXPECT_TRUE(timescale && timescale->isVisible()) << title.toStdString() << " shows no timescale";
        if (timescale)
            walkContextMenu(window, timescale, timescale->rect().center(), title + QStringLiteral(" ▸ timescale"), log);
    }
}

/// Walks the context menus of the standard views whose places among them are `part` modulo `parts` (the views
/// are shared among programs that run side by side), each shown by its key: in the sheet (on a row and on its
/// header) and in the view beside it or instead of it.
void walkContextMenus(PLDocumentWindow* window, int part, int parts, WalkLog& log)
{
    focusFirstAssignedTask(window);
    const QList<QAction*> views = standardViewItems(window);
    ASSERT_EQ(views.size(), PLProject::standardViewNames().size()) << "the View menu does not offer every view";
    for (qsizetype index = part; index < views.size(); index += parts) {
        const QString title = plainTitle(views.at(index));
        const QString key = views.at(index)->shortcut().toString();
        focusFirstAssignedTask(window);
        ASSERT_TRUE(pressKeysOnDisplay({ key }));
        ASSERT_TRUE(waitForDeferredWork("the view " + title.toStdString() + " shows"));
        ASSERT_EQ(window->document()->project()->currentViewName(), PLProject::standardViewNames().at(index))
            << key.toStdString() << " shows another view than " << title.toStdString();
        focusFirstAssignedTask(window);
        PLContentView* content = window->controller()->currentView();
        ASSERT_NE(content, nullptr);
        int rowY = 10;
        if (PLGridView* sheet = sheetOf(window)) {
            const QRectF row = sheet->rectForRow(sheet->focusedCell().y >= 0 ? uint64_t(sheet->focusedCell().y) : 0)
                                   .translated(-sheet->documentOrigin());
            rowY = int(row.center().y());
            walkContextMenu(
                window, sheet, QPoint(sheet->width() / 3, rowY), title + QStringLiteral(" ▸ sheet row"), log);
            if (QWidget* header = sheet->plHeaderView())
                walkContextMenu(
                    window, header, header->rect().center(), title + QStringLiteral(" ▸ sheet header"), log);
        }
        walkViewContextMenus(window, content, rowY, title, log);
    }
}

/// Walks what the toolbar's buttons open, and the lists of its pop-up buttons.
void walkToolbar(PLDocumentWindow* window, WalkLog& log)
{
    QToolBar* toolbar = window->controller()->toolbar();
    ASSERT_NE(toolbar, nullptr);
    const QString where = QStringLiteral("Toolbar");
    for (QAction* item : toolbar->actions()) {
        const PLCommandId command = PLMenuItemInfo::commandId(item);
        // The sidebar buttons show and hide parts of the window itself.
        if (command == PLCommandId::None || command == PLCommandId::ToggleNavigationContainerVisibility
            || command == PLCommandId::ToggleInspectorContainerVisibility)
            continue;
        focusFirstAssignedTask(window);
        const QString name = where + QStringLiteral(" ▸ ") + item->toolTip();
        auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(item));
        if (!button || !button->isVisible() || !item->isEnabled()) {
            log.walked(name, QStringLiteral("disabled here"));
            continue;
        }
        const auto click = [button] { clickOnDisplay(button, button->rect().center()); };
        if (!openAndWalk(click, window, name, log))
            log.fault(name, QStringLiteral("opens no window"));
    }
    // The pop-up buttons of the toolbar: their lists open and close in the window.
    focusFirstAssignedTask(window);
    openAndCloseLists(toolbar, where, log);
    log.walked(where + QStringLiteral(" ▸ pop-up buttons"), QStringLiteral("lists opened and closed"));
}

/// Walks one page of the inspector: its lists open and close, and each of its buttons either opens a window,
/// which is walked, or acts in place, which is undone.
void walkInspectorPage(PLDocumentWindow* window, const QString& page, WalkLog& log)
{
    PLInspectorContainerViewController* inspector = window->controller()->inspectorContainerController();
    ASSERT_NE(inspector, nullptr);
    ASSERT_TRUE(waitForDeferredWork("the inspector shows " + page.toStdString()));
    checkNothingCutOff(inspector, page, log);
    openAndCloseLists(inspector, page, log);
    PLDocument* document = window->document();
    QList<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton* button : inspector->findChildren<QAbstractButton*>()) {
        // Check boxes, switches and tabs change a value or the page; pop-up buttons were opened above.
        if (button->isVisible() && button->isEnabled() && !button->isCheckable()
            && !dynamic_cast<PLPopUpButton*>(button))
            buttons.append(button);
    }
    // The buttons that show the entry before or after change the page: they come last.
    std::stable_partition(buttons.begin(), buttons.end(), [](const QPointer<QAbstractButton>& button) {
        return button->text() != QStringLiteral("\u2039") && button->text() != QStringLiteral("\u203A");
    });
    for (const QPointer<QAbstractButton>& button : buttons) {
        if (!button || !button->isVisible() || !button->isEnabled())
            continue;
        const QString name = page + QStringLiteral(" ▸ ") + describe(button);
        const bool editedBefore = document->isDocumentEdited();
        const QString undoBefore = document->undoManager()->undoActionName();
        // A button with a menu runs the menu in a loop of its own when clicked: its menu pops up instead, and
        // the windows of its items are walked.
        QMenu* menu = nullptr;
        if (auto* tool = qobject_cast<QToolButton*>(button))
            menu = tool->menu();
        else if (auto* push = qobject_cast<QPushButton*>(button))
            menu = push->menu();
        const auto open = [button, menu = QPointer<QMenu>(menu)] {
            if (menu)
                menu->popup(button->mapToGlobal(QPoint(0, button->height())));
            else
                button->click();
        };
        if (!openAndWalk(open, window, name, log)) {
            if (document->isDocumentEdited() != editedBefore || document->undoManager()->undoActionName() != undoBefore)
                document->undoManager()->undo();
            EXPECT_TRUE(waitForDeferredWork("the button " + name.toStdString() + " is undone"));
            log.walked(name, QStringLiteral("acts in place"));
        }
    }
}

/// Walks the inspector's pages: the project's, and the entry's for a task with an assignment and for a resource.
void walkInspector(PLDocumentWindow* window, WalkLog& log)
{
    PLDocumentWindowController* controller = window->controller();
    controller->showInspectorContainer();
    focusFirstAssignedTask(window);
    controller->showProjectInfoInspector();
    walkInspectorPage(window, QStringLiteral("Inspector ▸ Project"), log);
    focusFirstAssignedTask(window);
    controller->showEntryInspector();
    walkInspectorPage(window, QStringLiteral("Inspector ▸ Task"), log);
    controller->onViewEntryClicked(QStringLiteral("PLResourceSheet"));
    ASSERT_TRUE(waitForDeferredWork("the resource sheet shows"));
    if (PLGridView* sheet = sheetOf(window); sheet && sheet->entryCount() > 1) {
        sheet->selectEntry(sheet->entryAtIndex(1));
        sheet->setFocus(Qt::OtherFocusReason);
    }
    controller->showEntryInspector();
    walkInspectorPage(window, QStringLiteral("Inspector ▸ Resource"), log);
}

/// The page the entry inspector shows now, or null.
PLInspectorChildViewController* entryInspectorPage(PLDocumentWindow* window)
{
    PLInspectorContainerViewController* inspector = window->controller()->inspectorContainerController();
    auto* entry = inspector ? dynamic_cast<PLEntryInspectorController*>(inspector->currentInspector()) : nullptr;
    return entry ? entry->currentInspectorController() : nullptr;
}

/// Walks the pages of assignments: the entry inspector's page for an assignment row of Task Usage, and the
/// resource library beside a task with an assignment, with the context menu of an assigned resource (where the
/// assignment's properties popover opens).
void walkAssignmentInspector(PLDocumentWindow* window, WalkLog& log)
{
    PLDocumentWindowController* controller = window->controller();
    controller->showInspectorContainer();
    controller->onViewEntryClicked(QStringLiteral("PLTaskUsage"));
    ASSERT_TRUE(waitForDeferredWork("Task Usage shows"));
    PLGridView* sheet = sheetOf(window);
    ASSERT_NE(sheet, nullptr);
    PLAssignment* assignment = nullptr;
    for (uint64_t row = 0; row < sheet->entryCount() && !assignment; ++row)
        assignment = dynamic_cast<PLAssignment*>(sheet->entryAtIndex(row));
    ASSERT_NE(assignment, nullptr) << "no assignment row in Task Usage";
    window->activateWindow();
    sheet->selectEntry(assignment);
    sheet->setFocus(Qt::OtherFocusReason);
    controller->showEntryInspector();
    ASSERT_TRUE(waitForDeferredWork("the inspector shows the assignment"));
    ASSERT_NE(dynamic_cast<PLAssignmentInspectorController*>(entryInspectorPage(window)), nullptr)
        << "the entry inspector shows no assignment page for an assignment row";
    walkInspectorPage(window, QStringLiteral("Inspector ▸ Assignment"), log);

    focusFirstAssignedTask(window);
    controller->showResourceLibrary();
    ASSERT_TRUE(waitForDeferredWork("the resource library shows"));
    PLResourceListController* library = nullptr;
    for (PLInspectorChildViewController* page : controller->inspectorContainerController()->pages())
        library = library ? library : dynamic_cast<PLResourceListController*>(page);
    ASSERT_NE(library, nullptr);
    walkInspectorPage(window, QStringLiteral("Inspector ▸ Resources"), log);
    focusFirstAssignedTask(window);
    controller->showResourceLibrary();
    ASSERT_TRUE(waitForDeferredWork("the resource library shows again"));
    int assigned = -1;
    for (int row = 0; row < library->data().size() && assigned < 0; ++row) {
        const PLResourceListItem& item = *library->data().at(row);
        if (item.itemType() == PLResourceListItem::AssignedResource && item.assignments().size() == 1)
            assigned = row;
    }
    ASSERT_GE(assigned, 0) << "no resource of the selected task in the library";
    QAbstractItemView* list = library->tableView();
    const QRect row = list->visualRect(library->listModel()->index(assigned, 0));
    walkContextMenu(
        window, list->viewport(), row.center(), QStringLiteral("Inspector ▸ Resources ▸ assigned resource"), log);
}

/// Ends the program as a user does, through File > Quit, and waits in the application's own loop for the end.
void quitThroughTheMenu(PLDocumentWindow* window)
{
    QAction* quit = nullptr;
    for (QAction* item : window->menuBar()->actions().constFirst()->menu()->actions())
        quit = item->shortcut() == QKeySequence(QKeySequence::Quit) ? item : quit;
    ASSERT_NE(quit, nullptr) << "File > Quit";
    bool ended = false;
    QTimer::singleShot(0, quit, [quit] { quit->trigger(); });
    // A quit that never ends the loop ends the program here, with a failure.
    QTimer never;
    never.setSingleShot(true);
    QObject::connect(&never, &QTimer::timeout, [&ended] {
        if (!ended) {
            ADD_FAILURE() << "File > Quit did not end the application's loop";
            QCoreApplication::exit(1);
        }
    });
    never.start(TestWaitBoundMs);
    const int status = QApplication::exec();
    ended = true;
    EXPECT_EQ(status, 0);
}

/// The groups of windows walked, each in a program of its own: one per menu of the menu bar.
std::vector<std::string> walkGroups()
{
    std::vector<std::string> groups;
    for (const PLMainMenuDescription::Menu& menu : PLMainMenuDescription::mainMenu())
        groups.push_back(std::string("Menu") + menu.titleKey);
    for (int part = 0; part < ContextMenuParts; ++part)
        groups.push_back("ContextMenus" + std::to_string(part + 1) + "of" + std::to_string(ContextMenuParts));
    groups.push_back("Toolbar");
    groups.push_back("Inspector");
    groups.push_back("InspectorAssignments");
    return groups;
}

/// A line of the walk's output that is a warning of Qt or of the program, notes about the test machine aside.
bool isWarning(const QString& line)
{
    static const QRegularExpression warning(QStringLiteral("^qt-(warning|critical|fatal) "));
    static const QRegularExpression machine(
        QStringLiteral("^qt-warning (\\[qt\\.qpa\\.|\\[qt\\.accessibility|QStandardPaths: |\\[qt\\.text\\.font)"));
    return warning.match(line).hasMatch() && !machine.match(line).hasMatch();
}

} // namespace

// The walk of one group, in the program the test below starts: the document opens, each window of the
// group is walked, and File > Quit ends the application's loop. The program's teardown follows the test.
TEST(WindowWalkChild, DISABLED_WalkOneGroupThenQuit)
{
    const QString group = qEnvironmentVariable(WalkGroupVariable);
    ASSERT_FALSE(group.isEmpty()) << "run by WindowWalkScreen.EveryWindow";
    PL_REQUIRE_WINDOW_MANAGER();
    qApp->setQuitOnLastWindowClosed(false);
    PLViewRegistry::registerStandardViews();
    PLLocalizedStringResetMissingKeys();
    QTemporaryDir folder;
    auto controller = std::make_unique<PLDocumentController>();
    controller->setLastDocumentClosedHandler([] { QCoreApplication::quit(); });
    PLDocumentWindow* window = openWalkDocument(*controller, folder);
    ASSERT_NE(window, nullptr);
    WalkLog log;
    if (group.startsWith(QLatin1String("Menu")))
        walkMenu(window, group.mid(4), log);
    else if (group.startsWith(QLatin1String("ContextMenus")))
        walkContextMenus(window, group.mid(12).section(u'o', 0, 0).toInt() - 1, ContextMenuParts, log);
    else if (group == QLatin1String("Toolbar"))
        walkToolbar(window, log);
    else if (group == QLatin1String("Inspector"))
        walkInspector(window, log);
    else if (group == QLatin1String("InspectorAssignments"))
        walkAssignmentInspector(window, log);
    else
        FAIL() << "no group " << group.toStdString();
    log.print();
    EXPECT_TRUE(PLLocalizedStringMissingKeys().isEmpty())
        << "keys shown as texts: " << PLLocalizedStringMissingKeys().join(u' ').toStdString();
    PLDocument* document = window->document();
    if (document->isDocumentEdited()) {
        EXPECT_TRUE(controller->saveDocumentToPath(document, document->filePath()));
    }
    quitThroughTheMenu(window);
}

class WindowWalkScreen : public ::testing::TestWithParam<std::string>
{
};

// Each group's walk runs in a program of its own, ended through File > Quit: it passes when that program
// exits with status 0 (no crash, no failed step, on the way or at the end) and printed no warning.
TEST_P(WindowWalkScreen, EveryWindowOpensWalksAndClosesAndTheProgramQuitsCleanly)
{
    PL_REQUIRE_WINDOW_MANAGER();
    PL_REQUIRE_MPP_SAMPLES();
    QProcess walk;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (name.startsWith(QLatin1String("GTEST_")))
            environment.remove(name);
    }
    environment.insert(QString::fromLatin1(WalkGroupVariable), QString::fromStdString(GetParam()));
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
        QStringLiteral("%{if-warning}qt-warning %{endif}%{if-critical}qt-critical %{endif}%{if-fatal}qt-fatal "
                       "%{endif}%{if-category}[%{category}] %{endif}%{message}"));
    walk.setProcessEnvironment(environment);
    walk.setProcessChannelMode(QProcess::MergedChannels);
    walk.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=WindowWalkChild.DISABLED_WalkOneGroupThenQuit") });
    ASSERT_TRUE(walk.waitForStarted());
    // The walk's own steps are bounded; this bound only ends a program that hangs.
    const bool finished = walk.waitForFinished(8 * 60 * 1000);
    if (!finished)
        walk.kill();
    walk.waitForFinished();
    const QString output = QString::fromLocal8Bit(walk.readAll());
    QStringList warnings;
    for (const QString& line : output.split(u'\n')) {
        if (isWarning(line))
            warnings.append(line);
    }
    const std::string shown = output.toStdString();
    EXPECT_TRUE(finished) << "the walk hangs:\n" << shown;
    EXPECT_EQ(walk.exitStatus(), QProcess::NormalExit) << "the walk crashed:\n" << shown;
    EXPECT_EQ(walk.exitCode(), 0) << "the walk failed:\n" << shown;
    EXPECT_TRUE(warnings.isEmpty()) << "warnings:\n" << warnings.join(u'\n').toStdString();
    std::printf("%s", shown.c_str());
}

INSTANTIATE_TEST_SUITE_P(Groups, WindowWalkScreen, ::testing::ValuesIn(walkGroups()),
    [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
