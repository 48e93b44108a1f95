/*
 * Changes a style and makes each change undoable: renames, column styles, font family snapshots
 * and the commands of the format editors. Most commands pass through runCommand, which registers a
 * snapshot of the state before, lets the body change the parts with their own switches off, and
 * posts one StylesDidChange. Undoing such a command lands in undoStyleChanges, which registers the
 * present state before it applies the old one, so undo and redo alternate through the same method.
 * The bar and box commands instead forward to the part concerned.
 */
#include "foundation/PLUndoSupport.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLScopedSwitches.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"

namespace {

// Keys of the whole-style snapshot, shared by undoDictionary and setUndoDictionary. The usage key
// also serves in the font family snapshot.
const QString familyKey = QStringLiteral("PLFontFamiliy");
const QString cellKey = QStringLiteral("PLCellStyle");
const QString usageKey = QStringLiteral("PLUsageDetailStyle");
const QString barKey = QStringLiteral("PLBarStyle");
const QString boxKey = QStringLiteral("PLBoxStyle");
const QString columnsKey = QStringLiteral("PLColumnStyles");

// Keys of the font family snapshot. They differ from those above, so the two kinds of map are not
// interchangeable: setUndoDictionary would find no family in one of these and store an empty one.
const QString fontUndoFamilyKey = QStringLiteral("PLStyleFontFamily");
const QString fontUndoCellKey = QStringLiteral("PLStyleCellStyle");
const QString fontUndoBarKey = QStringLiteral("PLStyleBarStyle");
const QString fontUndoBoxKey = QStringLiteral("PLStyleBoxStyle");
const QString fontUndoColumnsKey = QStringLiteral("PLStyleColumnStyles");

const QString changeStyleAction = QStringLiteral("PLUndoActionChangeStyle");
const QString resetStyleAction = QStringLiteral("PLUndoActionResetStyle");

// Runs `body` with the part's switches off and puts back what it found afterwards.
template <class Part, class Body> void silently(Part& part, Body body)
{
    // Must be a named local: it has to live until the body has returned.
    PLQuietScope quiet(part);
    body(part);
}

template <class Part>
void restorePart(const std::shared_ptr<Part>& part, const QVariantMap& dictionary, const QString& key)
{
    // Restoring neither creates nor removes a part. If the snapshot was taken without a bar, a bar
    // present now keeps its values.
    if (part && dictionary.contains(key))
        silently(*part, [&](Part& p) { p.setUndoDictionary(dictionary.value(key).toMap()); });
}

template <class Part> void insertPart(QVariantMap& dictionary, const std::shared_ptr<Part>& part, const QString& key)
{
    // A missing part leaves no key at all, which restorePart takes as "leave alone".
    if (part)
        dictionary.insert(key, part->undoDictionary());
}

} // namespace

PLDocumentInterface* PLStyle::document() const
{
    return m_project ? m_project->document() : nullptr;
}

PLUndoManager* PLStyle::undoManager() const
{
    PLDocumentInterface* document = this->document();
    return document ? document->undoManager() : nullptr;
}

void PLStyle::postToDocument(const QString& name, const QVariantMap& userInfo) const
{
    // Does not look at m_notify; callers that respect the switch test it themselves. Without a
    // project or document nothing is posted.
    if (PLDocumentInterface* document = this->document())
        document->postNotification(name, userInfo);
}

void PLStyle::registerUndoStep(std::function<void(PLStyle&)> action, const QString& actionKey, bool always)
{
    // Undo targets pass `always`, because the inverse must be recorded even while m_registerUndo
    // is off; otherwise the step could not be redone.
    if (!always && !m_registerUndo)
        return;
    // The step holds the style weakly, so the undo stack does not keep it alive, and a step whose
    // style is gone does nothing. This needs a style owned by a shared_ptr; for any other the weak
    // pointer is empty from the start.
    std::weak_ptr<PLStyle> self = weak_from_this();
    registerUndoAction(
        undoManager(), this,
        [self, action = std::move(action)] {
            if (auto style = self.lock())
                action(*style);
        },
        actionKey);
}

// Names

void PLStyle::setName(const QString& name)
{
    if (name == m_name)
        return;
    // Copied because m_name is overwritten before the step can run. Renaming "A" to "B" registers
    // undoName("A"); running that registers undoName("B").
    const QString old = m_name;
    registerUndoStep([old](PLStyle& style) { style.undoName(old); }, QStringLiteral("PLUndoActionRenameCustomStyle"));
    m_name = name;
    // The catalogue is handed the style itself, so the new name has to be stored first.
    tellCatalogueOfName();
    if (m_notify)
        postToDocument(
            QStringLiteral("PLCustomStyleDidRename"), { { className(), codingVariant(shared_from_this()) } });
}

void PLStyle::undoName(const QString& name)
{
    // Works apart from setName because it must register the inverse and notify whatever the two
    // switches say.
    const QString current = m_name;
    registerUndoStep([current](PLStyle& style) { style.undoName(current); }, QString(), true);
    m_name = name;
    tellCatalogueOfName();
    postToDocument(QStringLiteral("PLCustomStyleDidRename"), { { className(), codingVariant(shared_from_this()) } });
}

void PLStyle::tellCatalogueOfName()
{
    if (!isCustomStyle() || !m_project)
        return;
    if (const auto& manager = m_project->styleManager())
        manager->customStyleDidChangeName(*this);
}

int PLStyle::compareName(const PLStyle& other) const
{
    // Not locale-aware. "Plan" and "plan" compare as 0, so a zero does not mean identical names.
    return m_name.compare(other.m_name, Qt::CaseInsensitive);
}

// Column styles

void PLStyle::setColumnStyle(const std::shared_ptr<PLCellStyle>& style, const QString& forColumnWithIdentifier)
{
    // The copy stays valid even if the caller's reference points at a key inside m_columnStyles,
    // which remove() may destroy.
    const QString identifier = forColumnWithIdentifier;
    // Null when the column had no style. Undoing a first assignment therefore calls setColumnStyle
    // with null, which removes the entry again.
    const std::shared_ptr<PLCellStyle> old = m_columnStyles.value(identifier);
    QString action;
    // Null is never inserted, and loops over m_columnStyles rely on that: they dereference the
    // values untested.
    if (style) {
        style->setParent(this);
        m_columnStyles.insert(identifier, style);
        action = QStringLiteral("PLUndoActionAddColumnStyle");
    } else {
        m_columnStyles.remove(identifier);
        action = QStringLiteral("PLUndoActionRemoveColumnStyle");
    }
    // The setter is its own inverse: run as an undo step, it registers the opposite step in turn,
    // subject to m_registerUndo.
    registerUndoStep([old, identifier](PLStyle& s) { s.setColumnStyle(old, identifier); }, action);
    if (m_notify)
        postToDocument(
            QStringLiteral("PLColumnStyleDidChange"), { { className(), codingVariant(shared_from_this()) } });
}

void PLStyle::removeCellStyleForColumnWithIdentifier(const QString& identifier)
{
    // take() removes and returns in one go. If the column had no style, no undo step is
    // registered, but the notification is still posted.
    const std::shared_ptr<PLCellStyle> old = m_columnStyles.take(identifier);
    if (old) {
        registerUndoStep([old, identifier](PLStyle& s) { s.setColumnStyle(old, identifier); },
            QStringLiteral("PLUndoActionRemoveColumnStyle"));
    }
    if (m_notify)
        postToDocument(
            QStringLiteral("PLColumnStyleDidChange"), { { className(), codingVariant(shared_from_this()) } });
}

void PLStyle::copyColumnStyles(const QHash<QString, std::shared_ptr<PLCellStyle>>& columnStyles)
{
    // Inserts copies, so later edits of one style do not reach the other. The argument must not be
    // this style's own hash, since inserting would alter it during the walk.
    for (auto it = columnStyles.cbegin(); it != columnStyles.cend(); ++it) {
        PLCellStylePtr column = it.value()->copy();
        column->updateValues(*it.value());
        column->setParent(this);
        column->setProject(m_project);
        m_columnStyles.insert(it.key(), column);
    }
}

// Font family snapshots

QVariantMap PLStyle::undoValuesForChangeFontFamily() const
{
    QVariantMap values;
    if (m_cellStyle)
        values.insert(fontUndoCellKey, m_cellStyle->undoValuesForChangeFontFamily());
    if (m_usageDetailStyle)
        values.insert(usageKey, m_usageDetailStyle->undoValuesForChangeFontFamily());
    if (m_barStyle)
        values.insert(fontUndoBarKey, m_barStyle->undoValuesForChangeFontFamily());
    if (m_boxStyle)
        values.insert(fontUndoBoxKey, m_boxStyle->undoValuesForChangeFontFamily());
    if (!m_columnStyles.isEmpty()) {
        QVariantMap columns;
        for (auto it = m_columnStyles.cbegin(); it != m_columnStyles.cend(); ++it)
            columns.insert(it.key(), it.value()->undoValuesForChangeFontFamily());
        values.insert(fontUndoColumnsKey, columns);
    }
    // Stored unconditionally, because the restoring method reads it without asking whether it is
    // there.
    values.insert(fontUndoFamilyKey, m_fontFamily);
    return values;
}

void PLStyle::setUndoValuesForChangeFontFamily(const QVariantMap& values)
{
    // The values found are put back at the end, not simply true, so a caller that had switched
    // them off keeps them off. A return added in between would have to restore them too.
    const bool registerUndo = m_registerUndo;
    const bool notify = m_notify;
    m_registerUndo = m_notify = false;
    m_fontFamily = values.value(fontUndoFamilyKey).toString();
    const auto apply = [&values](auto* part, const QString& key) {
        if (part && values.contains(key))
            part->setUndoValuesForChangeFontFamily(values.value(key).toMap());
    };
    apply(m_cellStyle.get(), fontUndoCellKey);
    apply(m_usageDetailStyle.get(), usageKey);
    apply(m_barStyle.get(), fontUndoBarKey);
    apply(m_boxStyle.get(), fontUndoBoxKey);
    const QVariantMap columns = values.value(fontUndoColumnsKey).toMap();
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        // A column whose style was removed since the snapshot yields null and is skipped.
        if (const PLCellStylePtr column = m_columnStyles.value(it.key()))
            column->setUndoValuesForChangeFontFamily(it.value().toMap());
    }
    m_registerUndo = registerUndo;
    m_notify = notify;
}

// Whole-style snapshots

QVariantMap PLStyle::undoDictionary() const
{
    QVariantMap dictionary;
    dictionary.insert(familyKey, m_fontFamily);
    insertPart(dictionary, m_cellStyle, cellKey);
    insertPart(dictionary, m_usageDetailStyle, usageKey);
    insertPart(dictionary, m_barStyle, barKey);
    insertPart(dictionary, m_boxStyle, boxKey);
    if (!m_columnStyles.isEmpty()) {
        QVariantMap columns;
        for (auto it = m_columnStyles.cbegin(); it != m_columnStyles.cend(); ++it)
            columns.insert(it.key(), it.value()->undoDictionary());
        dictionary.insert(columnsKey, columns);
    }
    return dictionary;
}

void PLStyle::setUndoDictionary(const QVariantMap& dictionary)
{
    // Read without a check, so only maps made by undoDictionary belong here; one lacking the key
    // would empty the family.
    m_fontFamily = dictionary.value(familyKey).toString();
    restorePart(m_cellStyle, dictionary, cellKey);
    restorePart(m_usageDetailStyle, dictionary, usageKey);
    restorePart(m_barStyle, dictionary, barKey);
    restorePart(m_boxStyle, dictionary, boxKey);
    // Column styles added since the snapshot stay; removed ones do not come back.
    const QVariantMap columns = dictionary.value(columnsKey).toMap();
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        if (const PLCellStylePtr column = m_columnStyles.value(it.key()))
            silently(*column, [&](PLCellStyle& c) { c.setUndoDictionary(it.value().toMap()); });
    }
    // Comes last, when every part and column style has its restored values.
    updateMinimumRowHeight();
}

void PLStyle::undoStyleChanges(const QVariantMap& dictionary)
{
    // Must be taken before the old values are applied, or redo would restore the state just
    // undone. With a colour changed from red to blue, undo records blue and then applies red.
    const QVariantMap current = undoDictionary();
    registerUndoStep([current](PLStyle& style) { style.undoStyleChanges(current); }, changeStyleAction, true);
    setUndoDictionary(dictionary);
    postToDocument(QStringLiteral("StylesDidChange"));
}

// Commands

template <class Body> void PLStyle::runCommand(const QString& actionKey, Body body)
{
    // The snapshot is built only if it will be registered, and before the body runs. Bodies must
    // change parts through silently(), so that the command remains one step and one notification.
    if (m_registerUndo) {
        const QVariantMap before = undoDictionary();
        registerUndoStep([before](PLStyle& style) { style.undoStyleChanges(before); }, actionKey);
    }
    body();
    if (m_notify)
        postToDocument(QStringLiteral("StylesDidChange"));
}

void PLStyle::resetStyles()
{
    runCommand(resetStyleAction, [this] {
        m_fontFamily = interfaceFontFamily();
        forEachPart([](auto& part) { silently(part, [](auto& p) { p.resetStyles(); }); });
        m_columnStyles.clear();
        updateMinimumRowHeight();
    });
}

void PLStyle::resetTextStyles()
{
    runCommand(resetStyleAction, [this] {
        // Either pointer may be null, hence the test. The bar, the box and the font family are not
        // touched by this reset.
        for (const auto& part : { m_cellStyle, m_usageDetailStyle }) {
            if (part)
                silently(*part, [](PLCellStyle& p) { p.resetStyles(); });
        }
        m_columnStyles.clear();
        updateMinimumRowHeight();
    });
}

void PLStyle::importValues(const PLStyle& other)
{
    // Capturing `other` by reference is fine because runCommand calls the body before it returns.
    runCommand(resetStyleAction, [this, &other] {
        // Standard styles keep their own name. Assigning m_name directly avoids the separate undo
        // step and rename notification of setName, so the catalogue has to be told here.
        if (isCustomStyle()) {
            m_name = other.m_name;
            tellCatalogueOfName();
        }
        m_fontFamily = other.m_fontFamily;
        // Values move only where both styles have the part; an import neither adds nor drops one.
        if (m_cellStyle && other.m_cellStyle)
            silently(*m_cellStyle, [&](PLCellStyle& p) { p.updateStyles(*other.m_cellStyle); });
        if (m_usageDetailStyle && other.m_usageDetailStyle)
            silently(*m_usageDetailStyle, [&](PLCellStyle& p) { p.updateStyles(*other.m_usageDetailStyle); });
        if (m_barStyle && other.m_barStyle)
            silently(*m_barStyle, [&](PLBarStyle& p) { p.updateStyles(*other.m_barStyle); });
        if (m_boxStyle && other.m_boxStyle)
            silently(*m_boxStyle, [&](PLBoxStyle& p) { p.updateStyles(*other.m_boxStyle); });
        // copyColumnStyles only adds or replaces, so clearing first is what removes columns the
        // other style lacks. `other` must be a different style, or its columns would be emptied
        // before the copy.
        m_columnStyles.clear();
        copyColumnStyles(other.m_columnStyles);
        updateMinimumRowHeight();
    });
}

void PLStyle::changeBackgroundColor(const PLColorPtr& color)
{
    runCommand(changeStyleAction, [this, &color] {
        for (const auto& part : { m_cellStyle, m_usageDetailStyle }) {
            if (part)
                silently(*part, [&](PLCellStyle& p) { p.setCellColor(color); });
        }
        if (m_barStyle)
            silently(*m_barStyle, [&](PLBarStyle& p) { p.setBackgroundColor(color); });
        // Columns are recoloured as well, because a column's own style takes precedence over the
        // cell style. as_const keeps the loop from detaching the hash.
        for (const auto& column : std::as_const(m_columnStyles))
            silently(*column, [&](PLCellStyle& p) { p.setCellColor(color); });
    });
}

void PLStyle::changeTextColor(const PLColorPtr& color)
{
    runCommand(changeStyleAction, [this, &color] {
        for (const auto& part : { m_cellStyle, m_usageDetailStyle }) {
            if (part)
                silently(*part, [&](PLCellStyle& p) { p.setFontColor(color); });
        }
        // The bar has a text colour command of its own; running it silently keeps the whole change
        // within this one step.
        if (m_barStyle)
            silently(*m_barStyle, [&](PLBarStyle& p) { p.changeTextColor(color); });
        for (const auto& column : std::as_const(m_columnStyles))
            silently(*column, [&](PLCellStyle& p) { p.setFontColor(color); });
    });
}

void PLStyle::changeBarColor(const PLColorPtr& color)
{
    // Goes straight to the bar part without runCommand: no snapshot is taken and nothing is posted
    // here. Without a bar the call does nothing.
    if (m_barStyle)
        m_barStyle->changeBarColor(color);
}

void PLStyle::changeBarShape(uint64_t preset)
{
    if (m_barStyle)
        m_barStyle->changeBarShape(preset);
}

void PLStyle::changeBarText(const QVariant& value)
{
    if (m_barStyle)
        m_barStyle->changeBarText(value);
}

void PLStyle::changeBoxColor(const PLColorPtr& color)
{
    // Box commands follow the same pattern as the bar commands: forwarded to the part, and ignored
    // when the style has no box.
    if (m_boxStyle)
        m_boxStyle->changeBoxColor(color);
}

void PLStyle::changeBoxTextColor(const PLColorPtr& color)
{
    if (m_boxStyle)
        m_boxStyle->changeBoxTextColor(color);
}

void PLStyle::changeBoxShape(uint64_t preset)
{
    if (m_boxStyle)
        m_boxStyle->changeBoxShape(preset);
}
