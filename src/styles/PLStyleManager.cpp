/*
 * Keeps two sets of styles per theme, standard ones by type and custom ones by generated key, and
 * answers lookups by key and theme. The same key in different themes denotes twins, so adding,
 * renaming and removing work across the theme tables. Changes to the tables either bump
 * m_generation, which makes index() rebuild its lookups at the next use, or patch the index in
 * place. Additions and removals of custom styles are announced by notification, and their undo
 * steps move the same style objects in and out. A palette watcher, which can live on another
 * thread than the manager's creator, refreshes the selection colours.
 */
#include "styles/PLStyleManager.h"

#include "foundation/PLApplicationPaths.h"
#include "foundation/PLComparisons.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLException.h"
#include "foundation/PLStringExtensions.h"
#include "foundation/PLUndoSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNotificationCenter.h"
#include "platform/PLScopedSwitches.h"
#include "platform/PLUserDefaults.h"
#include "styles/PLStyleTypes.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace {

// Every generated custom key starts with this, and styleWithName chooses the table by it alone, so
// no standard type may begin the same way.
const QString customPrefix = QStringLiteral("PLCustomStyle");
const QString numberOfStylesDidChange = QStringLiteral("NumberOfStylesDidChange");

QColor systemSelectionColor()
{
    // The cast gives null without an application and for a plain QCoreApplication, neither of
    // which has a palette; both cases get the fixed colour below.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    return QColor(0, 99, 225);
}

// Tells the catalogue when the system's colours change. It lives on the main thread, where the application's
// events are filtered, even when its project is read on a worker.
class PaletteWatcher : public QObject
{
public:
    explicit PaletteWatcher(std::function<void()> changed)
        : m_changed(std::move(changed))
    { }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application sees the events of other objects too. Comparing the receiver
        // makes one palette change call back once, not once more for each object that is told of
        // it.
        if (m_enabled && event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
            m_changed();
        // False lets the event travel on to its receiver; the watcher only listens.
        return false;
    }
    void disable() { m_enabled = false; }

private:
    std::function<void()> m_changed;
    // Atomic because disable() is called from the manager's thread while the filter reads it on
    // the main thread.
    std::atomic<bool> m_enabled { true };
};

} // namespace

PLStyleManager::PLStyleManager(PLProject* project)
    : m_project(project)
    , m_self(std::make_shared<PLStyleManager*>(this))
{
    // Undo registration stays off while the default styles are built, since they are the starting
    // state and not a change to take back.
    m_registerUndo = false;
    const QString theme = PLUserDefaults::standardUserDefaults().stringForKey(QStringLiteral("PLDefaultsTheme"));
    m_currentTheme = theme.isEmpty() ? PLThemeLight : theme;
    m_fontFamily = interfaceFontFamily();
    // Needs m_currentTheme, set just above, because the focus colour's opacity depends on the
    // theme.
    makeSelectionColors();
    m_standardStyleNames = styleTypes();
    for (const QString& themeName : themeNames()) {
        StyleTable& table = m_standardStyles[themeName];
        for (const QString& type : std::as_const(m_standardStyleNames))
            table.insert(type, PLStyle::defaultStyleForEntryType(type, themeName, m_fontFamily, project));
    }
    m_registerUndo = m_notify = true;
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        auto* watcher = new PaletteWatcher([this] { systemColorsDidChange(); });
        m_paletteWatcher.reset(watcher);
        // Qt requires an event filter and the object it watches to live on the same thread, hence
        // the two ways to install it.
        if (QThread::currentThread() == application->thread()) {
            application->installEventFilter(watcher);
        } else {
            // A project read on a worker: the filter is installed on the main thread, where it then runs.
            watcher->moveToThread(application->thread());
            // The watcher is the context object, so the call runs on the thread it was moved to,
            // once that thread's event loop gets to it. Until then no palette change is heard.
            QMetaObject::invokeMethod(
                watcher, [watcher, application] { application->installEventFilter(watcher); }, Qt::QueuedConnection);
        }
    }
}

void PLStyleManager::PaletteWatcherDeleter::operator()(QObject* watcher) const
{
    if (!watcher)
        return;
    // A QObject may be deleted directly only on the thread it lives on; elsewhere the deletion has
    // to be queued.
    if (QThread::currentThread() == watcher->thread()) {
        delete watcher;
        return;
    }
    // The queued deletion happens at some later turn of the main event loop. Switching the
    // callback off first keeps palette events that arrive in between from reaching a manager that
    // is gone. The cast holds because the constructor stores nothing but a PaletteWatcher.
    static_cast<PaletteWatcher*>(watcher)->disable();
    watcher->deleteLater();
}

PLStyleManager::~PLStyleManager() = default;

PLDocumentInterface* PLStyleManager::document() const
{
    return m_project ? m_project->document() : nullptr;
}

// Theme and colours

void PLStyleManager::makeSelectionColors()
{
    const QColor selection = systemSelectionColor();
    m_highlightColor = PLColor::colorWithColor(selection);
    QColor focus = selection;
    // The focus colour is the selection colour made translucent: 20 % opaque in the dark theme, 9
    // % in any other. This is why a theme change has to come through here as well as a palette
    // change.
    focus.setAlphaF(m_currentTheme == PLThemeDark ? 0.2f : 0.09f);
    m_focusIndicatorColor = PLColor::colorWithColor(focus);
}

void PLStyleManager::systemColorsDidChange()
{
    makeSelectionColors();
}

template <class F> void PLStyleManager::forEveryStyle(F f) const
{
    // Visits the standard styles of all themes before the custom ones. Tables are reached through
    // themeNames(), so a table filed under a theme name outside that list is passed over.
    for (const QString& theme : themeNames()) {
        for (const PLStylePtr& style : m_standardStyles.value(theme))
            f(style);
    }
    for (const QString& theme : themeNames()) {
        for (const PLStylePtr& style : m_customStyles.value(theme))
            f(style);
    }
}

void PLStyleManager::setCurrentTheme(const QString& theme)
{
    // The theme is set first because both the index and the colours are worked out from it. The
    // index covers the current theme only, so it is outdated by the switch although no style
    // changed.
    m_currentTheme = theme;
    catalogueChanged();
    makeSelectionColors();
    // Runs over the styles of every theme, not just those of the one switched to.
    forEveryStyle([](const PLStylePtr& style) { style->updateEffectiveBgColor(); });
}

// Lookups

PLStylePtr PLStyleManager::standardStyleWithName(const QString& type) const
{
    return standardStyleWithName(type, m_currentTheme);
}

PLStylePtr PLStyleManager::standardStyleWithName(const QString& type, const QString& forTheme) const
{
    const auto table = m_standardStyles.constFind(forTheme);
    // An unknown theme and an unknown type both give null, so callers need a single check.
    return table == m_standardStyles.constEnd() ? nullptr : table->value(type);
}

PLStylePtr PLStyleManager::customStyleWithName(const QString& key) const
{
    return customStyleWithName(key, m_currentTheme);
}

PLStylePtr PLStyleManager::customStyleWithName(const QString& key, const QString& forTheme) const
{
    const auto table = m_customStyles.constFind(forTheme);
    return table == m_customStyles.constEnd() ? nullptr : table->value(key);
}

PLStylePtr PLStyleManager::styleWithName(const QString& key) const
{
    return styleWithName(key, m_currentTheme);
}

PLStylePtr PLStyleManager::styleWithName(const QString& key, const QString& forTheme) const
{
    // The prefix settles which table is asked. A custom key that is missing gives null and is not
    // tried among the standard styles.
    return key.startsWith(customPrefix) ? customStyleWithName(key, forTheme) : standardStyleWithName(key, forTheme);
}

PLStylePtr PLStyleManager::styleInTheme(const PLStylePtr& style, const QString& theme) const
{
    // A null style comes back as null, so the result needs a check only where the argument did.
    if (!style || style->theme() == theme)
        return style;
    const PLStylePtr twin = styleWithName(style->key(), theme);
    return twin ? twin : style;
}

QStringList PLStyleManager::customStyleNames() const
{
    return m_customStyles.value(m_currentTheme).keys();
}

QList<PLStylePtr> PLStyleManager::customStyles() const
{
    return m_customStyles.value(m_currentTheme).values();
}

QList<PLStylePtr> PLStyleManager::sortedCustomStyles() const
{
    QList<PLStylePtr> styles = customStyles();
    // Styles with equal names keep the order they come in, which is the key order of the QMap, so
    // the list does not shuffle between calls.
    std::stable_sort(
        styles.begin(), styles.end(), [](const PLStylePtr& a, const PLStylePtr& b) { return a->compareName(*b) < 0; });
    return styles;
}

PLStylePtr PLStyleManager::getStandardStyleEqualTo(const PLStyle& style) const
{
    const StyleTable table = m_standardStyles.value(m_currentTheme);
    // Goes by the list of types and not by the table, so the earliest type in that list wins when
    // several styles are equal. A type without a table entry yields null and is skipped.
    for (const QString& type : m_standardStyleNames) {
        const PLStylePtr candidate = table.value(type);
        if (candidate && candidate->isEqual(style))
            return candidate;
    }
    return nullptr;
}

PLStylePtr PLStyleManager::getCustomStyleEqualTo(const PLStyle& style) const
{
    for (const PLStylePtr& candidate : m_customStyles.value(m_currentTheme)) {
        if (candidate->isEqual(style))
            return candidate;
    }
    return nullptr;
}

// Custom styles

PLStyleManager::Index& PLStyleManager::index() const
{
    // The index starts with the largest generation and the catalogue with 0, so the first call
    // always builds. Code that alters the tables must call catalogueChanged() or update m_index
    // itself, or lookups go on answering from the old contents.
    if (m_index.generation == m_generation)
        return m_index;
    // Starting from an empty index also drops the remembered conversions, the base of the
    // converted keys and the number counters of the names.
    m_index = Index();
    m_index.generation = m_generation;
    for (const PLStylePtr& style : m_customStyles.value(m_currentTheme)) {
        m_index.keysByFingerprint.insert(style->contentFingerprint(), style->key());
        m_index.names.insert(style->name());
    }
    for (const PLStylePtr& style : m_standardStyles.value(m_currentTheme))
        m_index.standardByFingerprint.insert(style->contentFingerprint(), style);
    return m_index;
}

QString PLStyleNameSet::freeName(const QString& base) const
{
    if (!m_names.contains(base))
        return base;
    // With "Plan" and "Plan 2" taken and no counter yet, the search starts at 2, finds it in use
    // and returns "Plan 3". The counter is only read, so repeated calls give the same answer until
    // a name is inserted.
    for (qint64 number = std::max<qint64>(m_nextNumber.value(base), 2);; ++number) {
        const QString candidate = base + QStringLiteral(" %1").arg(number);
        if (!m_names.contains(candidate))
            return candidate;
    }
}

QString PLStyleNameSet::takeFreeName(const QString& base)
{
    QString name = base;
    if (m_names.contains(base)) {
        // The reference writes the stopping point back into the hash. After "Plan 2" is handed out
        // the counter stays at 2; the next call finds that one taken, steps to 3 and returns "Plan
        // 3".
        qint64& number = m_nextNumber[base];
        number = std::max<qint64>(number, 2);
        while (m_names.contains(name = base + QStringLiteral(" %1").arg(number)))
            ++number;
    }
    m_names.insert(name);
    return name;
}

QString PLStyleManager::validCustomStyleName(const QString& name) const
{
    // Reserves nothing: two calls without an addition in between return the same name.
    return index().names.freeName(name);
}

PLStylePtr PLStyleManager::addCustomStyles(const QString& key, const QHash<QString, PLStylePtr>& styles)
{
    // The callers take the name from the index before coming here, which is why the index update
    // below adds the fingerprint and the key but no name.
    for (auto it = styles.cbegin(); it != styles.cend(); ++it)
        m_customStyles[it.key()].insert(key, it.value());
    // The index follows additions itself; names were taken from it. A new style may be what earlier
    // conversions would now find.
    const PLStylePtr current = styles.value(m_currentTheme);
    // An outdated index is left alone, since index() will rebuild it with the new style included.
    // It is also left alone when the style has no version in the current theme.
    if (current && m_index.generation == m_generation) {
        m_index.keysByFingerprint.insert(current->contentFingerprint(), key);
        m_index.convertedKeys.clear();
    }
    if (m_registerUndo) {
        // The step holds the style pointers, so a later redo puts the very same objects back and
        // other references to them stay valid.
        registerUndoStep([styles, key](PLStyleManager& manager) { manager.removeStyles(styles, key); },
            QStringLiteral("PLUndoActionAddCustomStyle"));
    }
    if (m_notify)
        postNumberOfStyles(addedUserInfo(key, codingVariant(current)));
    // Null when the styles given do not include the current theme.
    return current;
}

PLStylePtr PLStyleManager::addNewCustomStyle()
{
    // One key and one name serve all themes; the shared key is what makes the styles twins.
    const QString key = customPrefix + newUUIDString();
    const QString name = index().names.takeFreeName(
        PLLocalizedString(QStringLiteral("PLLibrariesStrings"), QStringLiteral("NewStyle")));
    QHash<QString, PLStylePtr> styles;
    for (const QString& theme : themeNames()) {
        PLStylePtr style = PLStyle::defaultStyleForEntryType(PLTaskTypeNormal, theme, m_fontFamily, m_project);
        {
            // Name and key are set quietly, as the style is not in the catalogue yet. The block
            // ends the scope before the style is handed on.
            PLQuietScope quiet(*style, PLSwitchesOnAtEnd {});
            style->setNameWithoutNotify(name);
            style->setKey(key);
        }
        styles.insert(theme, style);
    }
    return addCustomStyles(key, styles);
}

PLStylePtr PLStyleManager::addNewCustomStyleBasedOn(const QString& basedOn)
{
    const QString key = customPrefix + newUUIDString();
    const QString name = index().names.takeFreeName(
        PLLocalizedString(QStringLiteral("PLLibrariesStrings"), QStringLiteral("NewStyle")));
    QHash<QString, PLStylePtr> styles;
    for (const QString& theme : themeNames()) {
        const PLStylePtr source = styleWithName(basedOn, theme);
        // A theme in which the source does not exist gets no new style either, so the result can
        // cover fewer themes than themeNames() lists.
        if (!source)
            continue;
        PLStylePtr style = source->copy();
        style->setProject(m_project);
        {
            PLQuietScope quiet(*style, PLSwitchesOnAtEnd {});
            style->setNameWithoutNotify(name);
            style->setKey(key);
        }
        styles.insert(theme, style);
    }
    if (styles.isEmpty())
        return nullptr;
    return addCustomStyles(key, styles);
}

PLStyleManager::CustomStyleRecord PLStyleManager::customStyleUndoRecord(const QString& key) const
{
    CustomStyleRecord record;
    record.key = key;
    for (const QString& theme : themeNames()) {
        if (PLStylePtr style = customStyleWithName(key, theme))
            record.styles.insert(theme, style);
    }
    if (!m_project)
        return record;
    // Only the entries that name the style: their tables are all a removal changes.
    const auto collect = [&record, &key](const auto& entries) {
        // An entry's table maps views to style keys. One match is enough to record the entry, once
        // and with its whole table, even if several views name the style.
        for (const auto& entry : entries) {
            const QVariantMap& table = entry->customStyles();
            if (std::any_of(table.cbegin(), table.cend(), [&key](const QVariant& name) { return name == key; }))
                record.entries.append({ entry, entry->customStyleUndoDict() });
        }
    };
    collect(m_project->tasks());
    collect(m_project->resources());
    collect(m_project->assignments());
    return record;
}

// The record of the key now, for the entries of an earlier record: undo and redo give the same
// entries their tables back, whichever of them name the style at the moment.
PLStyleManager::CustomStyleRecord PLStyleManager::recordOfSameEntries(const CustomStyleRecord& record) const
{
    CustomStyleRecord now;
    now.key = record.key;
    for (const QString& theme : themeNames()) {
        if (PLStylePtr style = customStyleWithName(record.key, theme))
            now.styles.insert(theme, style);
    }
    for (const auto& [entry, table] : record.entries)
        now.entries.append({ entry, entry->customStyleUndoDict() });
    return now;
}

void PLStyleManager::removeKeyEverywhere(const QString& key)
{
    // Goes through all the tables present, not through themeNames(). A key that a table lacks is
    // simply ignored there.
    for (StyleTable& table : m_customStyles)
        table.remove(key);
    catalogueChanged();
}

void PLStyleManager::didRemoveCustomStyleWithKey(const QString& key)
{
    if (!m_project)
        return;
    const auto drop = [&key](const auto& entries) {
        for (const auto& entry : entries)
            entry->didRemoveCustomStyle(key);
    };
    drop(m_project->tasks());
    drop(m_project->resources());
    drop(m_project->assignments());
}

void PLStyleManager::removeCustomStyle(const QString& key)
{
    // Has to be taken before anything is removed: afterwards neither the styles nor the entries
    // that named them could be found by the key.
    const CustomStyleRecord record = customStyleUndoRecord(key);
    if (m_registerUndo) {
        registerUndoStep([record](PLStyleManager& manager) { manager.addCustomStyleRecord(record); },
            QStringLiteral("PLUndoActionRemoveCustomStyle"));
    }
    removeKeyEverywhere(key);
    didRemoveCustomStyleWithKey(key);
    if (m_notify)
        postNumberOfStyles({ { QStringLiteral("PLAction"), QStringLiteral("delete") } });
}

void PLStyleManager::addCustomStyleRecord(const CustomStyleRecord& record)
{
    for (const QString& theme : themeNames()) {
        // A theme absent from the record loses the key, so the tables end up exactly as they were
        // when the record was made.
        if (const PLStylePtr style = record.styles.value(theme))
            m_customStyles[theme].insert(record.key, style);
        else if (m_customStyles.contains(theme))
            m_customStyles[theme].remove(record.key);
    }
    catalogueChanged();
    // Taken after the styles are back but before the entries get their tables. It therefore holds
    // the tables as they were without the style, which is what the redo must give back.
    const CustomStyleRecord now = recordOfSameEntries(record);
    for (const auto& [entry, table] : record.entries)
        entry->didUndoCustomStyles(table);
    // Registered whatever m_registerUndo says, because this runs as an undo or redo step and
    // dropping its counterpart would break the chain.
    registerUndoStep([now](PLStyleManager& manager) { manager.removeCustomStyleRecord(now); }, QString(), true);
    // Here the notification carries a map from theme to encoded style, while addCustomStyles sends
    // the single style of the current theme. Receivers meet both forms under the same key.
    QVariantMap styles;
    for (auto it = record.styles.cbegin(); it != record.styles.cend(); ++it)
        styles.insert(it.key(), codingVariant(it.value()));
    postNumberOfStyles(addedUserInfo(record.key, styles));
}

void PLStyleManager::removeCustomStyleRecord(const CustomStyleRecord& record)
{
    // Unlike in addCustomStyleRecord, the snapshot comes before the change, since the styles it
    // must bring back are about to leave the tables.
    const CustomStyleRecord now = recordOfSameEntries(record);
    removeKeyEverywhere(record.key);
    for (const auto& [entry, table] : record.entries)
        entry->didUndoCustomStyles(table);
    registerUndoStep([now](PLStyleManager& manager) { manager.addCustomStyleRecord(now); }, QString(), true);
    postNumberOfStyles({ { QStringLiteral("PLAction"), QStringLiteral("delete") } });
}

void PLStyleManager::removeStyles(const QHash<QString, PLStylePtr>& styles, const QString& key)
{
    // This and addStyles register each other with the same styles and key, so undo and redo can
    // alternate without end. Entries' tables are not part of these steps.
    registerUndoStep([styles, key](PLStyleManager& manager) { manager.addStyles(styles, key); }, QString(), true);
    removeKeyEverywhere(key);
    postNumberOfStyles({ { QStringLiteral("PLAction"), QStringLiteral("delete") } });
}

void PLStyleManager::addStyles(const QHash<QString, PLStylePtr>& styles, const QString& key)
{
    QVariantMap table;
    for (auto it = styles.cbegin(); it != styles.cend(); ++it) {
        m_customStyles[it.key()].insert(key, it.value());
        table.insert(it.key(), codingVariant(it.value()));
    }
    catalogueChanged();
    registerUndoStep([styles, key](PLStyleManager& manager) { manager.removeStyles(styles, key); }, QString(), true);
    postNumberOfStyles(addedUserInfo(key, table));
}

void PLStyleManager::customStyleDidChangeName(const PLStyle& style)
{
    // Only a style of the catalogue speaks for its twins: a copy or a style being converted carries the
    // key without being the style of that key.
    const QStringList& themes = themeNames();
    // Compares addresses, not contents, over all themes, because the renamed style need not be of
    // the current one.
    if (std::none_of(themes.cbegin(), themes.cend(),
            [&](const QString& theme) { return customStyleWithName(style.key(), theme).get() == &style; }))
        return;
    for (const QString& theme : themeNames()) {
        const PLStylePtr twin = customStyleWithName(style.key(), theme);
        if (!twin || twin.get() == &style)
            continue;
        PLQuietScope quiet(*twin);
        twin->setName(style.name());
    }
    // The index holds names, so it has to be rebuilt for the old name to become free and the new
    // one to count as taken.
    catalogueChanged();
}

bool PLStyleManager::importStyleWithName(const QString& key, const PLStyleManager& other)
{
    // The source is looked for in the other catalogue's current theme. A key unknown there returns
    // false before anything is touched.
    const PLStylePtr source = other.styleWithName(key);
    if (!source)
        return false;
    if (!source->isCustomStyle()) {
        for (const QString& theme : themeNames()) {
            const PLStylePtr theirs = other.standardStyleWithName(key, theme);
            const PLStylePtr ours = standardStyleWithName(key, theme);
            // Standard styles take the values in place and keep their identity, so whoever holds a
            // pointer to one sees the imported look.
            if (theirs && ours)
                ours->importValues(*theirs);
        }
        return true;
    }
    for (const QString& theme : themeNames()) {
        const PLStylePtr theirs = other.customStyleWithName(key, theme);
        if (!theirs)
            continue;
        // A key already present counts as the same style: it receives the values, and only themes
        // without it get a copy.
        if (const PLStylePtr ours = customStyleWithName(key, theme)) {
            ours->importValues(*theirs);
            continue;
        }
        // An imported style keeps its key and its name, even where the name is taken.
        PLStylePtr copy = theirs->copy();
        copy->setProject(m_project);
        m_customStyles[theme].insert(key, copy);
        // The name did not come from the index, so the index is rebuilt instead of being patched
        // as in addCustomStyles.
        catalogueChanged();
        const QHash<QString, PLStylePtr> added { { theme, copy } };
        if (m_registerUndo) {
            registerUndoStep([added, key](PLStyleManager& manager) { manager.removeStyles(added, key); },
                QStringLiteral("PLUndoActionAddCustomStyle"));
        }
        if (m_notify)
            postNumberOfStyles(addedUserInfo(key, codingVariant(customStyleWithName(key))));
    }
    return true;
}

// Font family

void PLStyleManager::setFontFamily(const QString& family)
{
    // The stored family is what styles created later start with. changeFontFamily alone alters the
    // existing styles and leaves this value as it was.
    m_fontFamily = family;
    changeFontFamily(family);
}

void PLStyleManager::changeFontFamily(const QString& family)
{
    forEveryStyle([&family](const PLStylePtr& style) { style->setFontFamily(family); });
    catalogueChanged();
}

PLStyleFontFamilyUndo PLStyleManager::undoValuesForChangeFontFamily() const
{
    PLStyleFontFamilyUndo undo;
    forEveryStyle([&undo](const PLStylePtr& style) {
        // Keeps the style itself and not its key, so restoring reaches the same object even if it
        // has left the catalogue since.
        undo.items.append(PLStyleFontUndoItem(style, style->undoValuesForChangeFontFamily()));
    });
    undo.fontFamily = m_fontFamily;
    return undo;
}

void PLStyleManager::setUndoValuesForChangeFontFamily(const PLStyleFontFamilyUndo& values)
{
    for (const PLStyleFontUndoItem& item : values.items)
        item.style()->setUndoValuesForChangeFontFamily(item.values());
    m_fontFamily = values.fontFamily;
    catalogueChanged();
}

void PLStyleManager::resetStyles(bool post)
{
    for (const QString& theme : themeNames()) {
        for (const PLStylePtr& style : m_standardStyles.value(theme)) {
            // Each style keeps its own undo setting during the reset but stays silent; a single
            // StylesDidChange below stands for all of them.
            PLQuietScope quiet(*style, style->registerUndo(), false);
            style->resetStyles();
        }
    }
    // Without a document nothing is posted, in contrast to postNumberOfStyles, which then turns to
    // the default centre.
    if (post && document())
        document()->postNotification(QStringLiteral("StylesDidChange"));
}

// Undo and notifications

void PLStyleManager::registerUndoStep(
    std::function<void(PLStyleManager&)> action, const QString& actionKey, bool always)
{
    if (!always && !m_registerUndo)
        return;
    PLDocumentInterface* document = this->document();
    // The manager holds the only lasting strong reference to the token, so the token expires with
    // it and lock() fails from then on. Capturing this in the action instead would leave a
    // dangling pointer on the undo stack.
    std::weak_ptr<PLStyleManager*> self = m_self;
    registerUndoAction(
        document ? document->undoManager() : nullptr, this,
        [self, action = std::move(action)] {
            if (auto manager = self.lock())
                action(**manager);
        },
        actionKey);
}

QVariantMap PLStyleManager::addedUserInfo(const QString& key, const QVariant& style) const
{
    return { { QStringLiteral("PLStyleKey"), key }, { QStringLiteral("PLStyle"), style },
        { QStringLiteral("PLAction"), QStringLiteral("add") } };
}

void PLStyleManager::postNumberOfStyles(const QVariantMap& userInfo) const
{
    // A catalogue without a document still announces its changes, through the default centre and
    // with no sender.
    if (PLDocumentInterface* document = this->document())
        document->postNotification(numberOfStylesDidChange, userInfo);
    else
        PLNotificationCenter::defaultCenter().post(numberOfStylesDidChange, nullptr, userInfo);
}
