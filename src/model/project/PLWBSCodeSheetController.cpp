/*
 * Edits a private copy of a project's WBS mask and gives it back on OK. initSheet comes first,
 * since it replaces the copy and resets selection and return code. Changes to the prefix or the
 * levels go to the copy and then refresh the cached preview. The pop-up methods act on the
 * selected row and return false, changing nothing, when there is none or the index is out of
 * range. One rule links two of them: a level of any length must have a separator.
 */
#include "model/project/PLWBSCodeSheetController.h"

#include "model/entries/PLWBSMask.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "platform/PLLocalizedString.h"

// The WBS code definition sheet without its window: the edited mask, its rows and the sheet's actions.

namespace {

QString wbsSheetText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLWBSCodeSheetStrings"), QString::fromLatin1(key));
}

QStringList wbsSheetTexts(std::initializer_list<const char*> keys)
{
    QStringList texts;
    for (const char* key : keys)
        texts.append(wbsSheetText(key));
    return texts;
}

/// Number of length items: any, then 1 to 10 characters.
constexpr int32_t WbsSheetLengthCount = 11;
// These counts must equal the number of titles in sequenceTitles and separatorTitles. The change
// methods refuse an index at or above them, so a title added without raising its count could not
// be chosen.
constexpr int32_t WbsSheetSequenceCount = 4;
constexpr int32_t WbsSheetSeparatorCount = 5;

} // namespace

// Except for the sequence column, columnTitle also uses these identifiers as text keys, so a new
// spelling here needs a matching key in the string table.
const QString PLWBSCodeSheetController::ColumnLevel = QStringLiteral("Level");
const QString PLWBSCodeSheetController::ColumnText = QStringLiteral("Text");
const QString PLWBSCodeSheetController::ColumnSequence = QStringLiteral("Sequenze");
const QString PLWBSCodeSheetController::ColumnLength = QStringLiteral("Length");
const QString PLWBSCodeSheetController::ColumnSeparator = QStringLiteral("Separator");

// Starting with a mask of its own keeps m_currentMask non-null, which the accessors rely on, as
// they use it unchecked.
PLWBSCodeSheetController::PLWBSCodeSheetController(PLProject* project)
    : m_project(project)
    , m_currentMask(std::make_shared<PLWBSMask>(project))
{ }

PLWBSCodeSheetController::~PLWBSCodeSheetController() = default;

void PLWBSCodeSheetController::initSheet()
{
    // The copy keeps edits away from the project's mask until OK. Without a project or a mask of
    // its own, the sheet starts from a new mask.
    if (m_project && m_project->wbsMask())
        m_currentMask = m_project->wbsMask()->copy();
    else
        m_currentMask = std::make_shared<PLWBSMask>(m_project);
    // The sheet works with at least one level, and deleteSelected keeps it so by refusing to
    // remove the last one.
    if (m_currentMask->items().isEmpty())
        m_currentMask->setItems({ std::make_shared<PLWBSMaskItem>(m_currentMask.get()) });
    m_selectedRow = -1;
    m_returnCode = -1;
    updatePreview();
}

// Texts

QString PLWBSCodeSheetController::sheetTitle()
{
    return wbsSheetText("SheetTitle");
}

QString PLWBSCodeSheetController::prefixPlaceholder()
{
    return wbsSheetText("Prefix");
}

QString PLWBSCodeSheetController::previewPlaceholder()
{
    return wbsSheetText("Preview");
}

QString PLWBSCodeSheetController::generateNewCodesTitle()
{
    return wbsSheetText("GenerateCodeForNewTasks");
}

QString PLWBSCodeSheetController::verifyUniquenessTitle()
{
    return wbsSheetText("VerifyUniquenessOfNewCodes");
}

QString PLWBSCodeSheetController::okTitle()
{
    return wbsSheetText("OK");
}

QString PLWBSCodeSheetController::cancelTitle()
{
    return wbsSheetText("Cancel");
}

QStringList PLWBSCodeSheetController::columnIdentifiers()
{
    return { ColumnLevel, ColumnText, ColumnSequence, ColumnLength, ColumnSeparator };
}

QString PLWBSCodeSheetController::columnTitle(const QString& identifier)
{
    // The sequence column's header key is spelled right; its identifier is not.
    if (identifier == ColumnSequence)
        return wbsSheetText("Sequence");
    return PLLocalizedString(QStringLiteral("PLWBSCodeSheetStrings"), identifier);
}

QStringList PLWBSCodeSheetController::sequenceTitles()
{
    return wbsSheetTexts(
        { "SequenceNumbers", "SequenceLettersUppercase", "SequenceLettersLowercase", "SequenceCustom" });
}

QStringList PLWBSCodeSheetController::lengthTitles()
{
    QStringList titles { wbsSheetText("LengthAny") };
    // The index is the length itself: index 0 is any length, and the loop adds Length1 to
    // Length10, eleven titles in all.
    for (int32_t length = 1; length < WbsSheetLengthCount; ++length)
        titles.append(
            PLLocalizedString(QStringLiteral("PLWBSCodeSheetStrings"), QStringLiteral("Length%1").arg(length)));
    return titles;
}

QStringList PLWBSCodeSheetController::separatorTitles()
{
    // The order carries meaning: index 0 is no separator, and index 1, the point, is what
    // changeLength falls back to.
    return wbsSheetTexts({ "SepararorNone", "SeparatorPoint", "SeparatorMinus", "SeparatorPlus", "SeparatorSlash" });
}

// The table

int64_t PLWBSCodeSheetController::numberOfRows() const
{
    return m_currentMask->items().size();
}

PLWBSCodeSheetController::Row PLWBSCodeSheetController::rowAt(int64_t row) const
{
    const auto& items = m_currentMask->items();
    // A row outside the table gives a Row of zeros. Its level 0 tells it from real rows, whose
    // levels start at 1.
    if (row < 0 || row >= items.size())
        return {};
    const PLWBSMaskItem& item = *items[qsizetype(row)];
    return { row + 1, item.type(), item.length(), item.separator() };
}

void PLWBSCodeSheetController::setSelectedRow(int64_t row)
{
    // With three rows, 2 is kept while 3 and -5 both become -1.
    m_selectedRow = row >= 0 && row < numberOfRows() ? row : -1;
}

bool PLWBSCodeSheetController::isRemoveEnabled() const
{
    return numberOfRows() > 0 && m_selectedRow >= 0;
}

// Returns a pointer owned by the mask's list, for immediate use: replacing the items or the mask
// can end its life. Null means no selection.
PLWBSMaskItem* PLWBSCodeSheetController::selectedItem() const
{
    const auto& items = m_currentMask->items();
    if (m_selectedRow < 0 || m_selectedRow >= items.size())
        return nullptr;
    return items[qsizetype(m_selectedRow)].get();
}

// The fields

QString PLWBSCodeSheetController::prefix() const
{
    return m_currentMask->prefix();
}

void PLWBSCodeSheetController::onPrefixDidChange(const QString& text)
{
    m_currentMask->setPrefix(text);
    updatePreview();
}

bool PLWBSCodeSheetController::generateNewCodes() const
{
    return m_currentMask->generateCodes();
}

void PLWBSCodeSheetController::setGenerateNewCodes(bool generate)
{
    // Both switches leave the preview alone and reach the project with the rest of the mask on OK.
    m_currentMask->setGenerateCodes(generate);
}

bool PLWBSCodeSheetController::verifyUniqueness() const
{
    return m_currentMask->verifyUniqueCodes();
}

void PLWBSCodeSheetController::setVerifyUniqueness(bool verify)
{
    m_currentMask->setVerifyUniqueCodes(verify);
}

void PLWBSCodeSheetController::updatePreview()
{
    // The text is cached, so a new method that changes levels or prefix must call this, or
    // preview() keeps returning the old code.
    m_preview = m_currentMask->previewString();
}

// The pop-ups

bool PLWBSCodeSheetController::changeSequence(int32_t index)
{
    PLWBSMaskItem* item = selectedItem();
    if (!item || index < 0 || index >= WbsSheetSequenceCount)
        return false;
    // The pop-up index is stored unchanged as the type, so the order of sequenceTitles must follow
    // the type numbers.
    item->setType(index);
    updatePreview();
    return true;
}

bool PLWBSCodeSheetController::changeLength(int32_t index)
{
    PLWBSMaskItem* item = selectedItem();
    if (!item || index < 0 || index >= WbsSheetLengthCount)
        return false;
    // Length 3 is stored as 3 and leaves the separator alone; only index 0 can also change the
    // separator.
    item->setLength(index);
    // A level of any length needs a separator to end its part.
    if (index == 0 && item->separator() == 0)
        item->setSeparator(1);
    updatePreview();
    return true;
}

bool PLWBSCodeSheetController::changeSeparator(int32_t index)
{
    PLWBSMaskItem* item = selectedItem();
    if (!item || index < 0 || index >= WbsSheetSeparatorCount)
        return false;
    // This is the other half of the rule in changeLength. The test precedes the assignment, so the
    // level keeps its separator, and the change is refused even when no presenter is set.
    if (item->length() == 0 && index == 0) {
        if (m_errorPresenter)
            m_errorPresenter(m_selectedRow, ColumnSeparator,
                PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLWBSCodeInvalideSeparator")));
        return false;
    }
    item->setSeparator(index);
    updatePreview();
    return true;
}

// Levels

void PLWBSCodeSheetController::addNew()
{
    // The list is copied, extended and set again; the existing items are shared with the old list,
    // not duplicated.
    QList<std::shared_ptr<PLWBSMaskItem>> items = m_currentMask->items();
    items.append(std::make_shared<PLWBSMaskItem>(m_currentMask.get()));
    m_currentMask->setItems(items);
    // Counted after the new list is set, so this is the index of the added level.
    m_selectedRow = numberOfRows() - 1;
    updatePreview();
}

bool PLWBSCodeSheetController::deleteSelected()
{
    const int64_t count = numberOfRows();
    if (m_selectedRow < 0 || m_selectedRow >= count)
        return false;
    if (count == 1) {
        schedulingBeep();
        return false;
    }
    QList<std::shared_ptr<PLWBSMaskItem>> items = m_currentMask->items();
    items.removeAt(qsizetype(m_selectedRow));
    m_currentMask->setItems(items);
    // With three levels and row 2 selected, two remain and the selection becomes row 1. With row 0
    // selected it stays 0, now showing the level that followed.
    m_selectedRow = std::min(m_selectedRow, numberOfRows() - 1);
    updatePreview();
    return true;
}

// Ending the sheet

bool PLWBSCodeSheetController::onBtnOKClicked(bool editingEnded)
{
    // While an edit cannot be ended, the project and the return code stay untouched, so the sheet
    // goes on.
    if (!editingEnded)
        return false;
    // Without a project there is nothing to update, yet the sheet still ends with 1.
    if (m_project)
        m_project->setWbsMask(*m_currentMask, true, true);
    m_returnCode = 1;
    return true;
}

void PLWBSCodeSheetController::onBtnCancelClicked()
{
    // The edited copy is not reverted here; the next initSheet replaces it.
    m_returnCode = 0;
}
