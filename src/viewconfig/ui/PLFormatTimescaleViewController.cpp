/*
 * Builds a single popover of timescale controls and keeps it in step with whichever configuration
 * it was last shown for. showRelativeToRect stores that configuration, fills the controls through
 * initControls, opens the popover and then subscribes to the format and range notifications of the
 * configuration's document. A user's change runs one of the on... handlers, which writes to the
 * configuration; a notification leads back to initControls, which reads the values again. The
 * m_filling flag stops the handlers from writing while that refill runs. The number of tiers shown
 * comes from tile, which reads the display type box and resizes the popover, so that box must be
 * set before it runs.
 */
#include "viewconfig/ui/PLFormatTimescaleViewController.h"

#include "controls/ui/PLApplicationLifetime.h"
#include "controls/ui/PLDatePicker.h"
#include "foundation/PLCalendar.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "viewconfig/PLTimescaleFormatRules.h"
#include "viewconfig/ui/PLTimelineRangeEditing.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Looks the key up in the PLFormatTimescale string table. The key is read as Latin-1, so a key
// with other characters would not match.
QString formatText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLFormatTimescale"), QLatin1String(key));
}

/// Segment 0, 1, 2 carry the alignments left (0), centred (2) and right (1).
constexpr std::array<int, 3> alignmentTags { 0, 2, 1 };

} // namespace

// Creates the controls once, before any configuration exists: it sets up widgets, ranges and
// connections but no values. That is why the lambdas and handlers below test m_config first.
// Values arrive with initControls, each time the popover is shown.
PLFormatTimescaleViewController::PLFormatTimescaleViewController()
{
    auto* content = new QWidget;
    m_content = content;
    auto* column = new QVBoxLayout(content);
    // The content is as high as its shown controls, never stretched: a tier taken away takes its room along.
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto* title = new QLabel(formatText("FormatTimeline"), content);
    m_title = title;
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);

    // Range.
    auto* range = new QGridLayout;
    range->addWidget(new QLabel(formatText("Range"), content), 0, 0);
    // Both radio buttons have the same parent, and Qt makes sibling radio buttons exclusive, so
    // checking one unchecks the other without a button group. Giving them different parents would
    // end that.
    rbAutomaticRange = new QRadioButton(formatText("AutomaticRange"), content);
    rbCustomRange = new QRadioButton(formatText("CustomRange"), content);
    range->addWidget(rbAutomaticRange, 0, 1);
    range->addWidget(rbCustomRange, 1, 1);
    dpCustomRangeFrom = new PLDatePicker(content);
    dpCustomRangeTo = new PLDatePicker(content);
    range->addWidget(dpCustomRangeFrom, 1, 2);
    range->addWidget(dpCustomRangeTo, 1, 3);
    column->addLayout(range);

    // Display type and tiers.
    auto* display = new QHBoxLayout;
    display->addWidget(new QLabel(formatText("Display"), content));
    pbDisplayType = new QComboBox(content);
    // The position in this list is the display type minus one: initControls subtracts 1 and
    // onDisplayTypeChanged adds it back. Reordering the items would store the wrong number of
    // tiers.
    pbDisplayType->addItems({ formatText("OneTier"), formatText("TwoTiers"), formatText("ThreeTiers") });
    display->addWidget(pbDisplayType);
    column->addLayout(display);
    const char* tierKeys[] = { "TopTier", "MiddleTier", "BottomTier" };
    // The order must follow the values of PLTimelineUnitType, because initControls uses the unit's
    // value as the item index and onUnitsChanged casts the index back to the unit.
    const char* unitKeys[] = { "Years", "Quarters", "Months", "Weeks", "Days", "Hours", "Minutes" };
    const char* alignKeys[] = { "AlignLeft", "AlignCenter", "AlignRight" };
    std::array<QGridLayout*, 3> tierGrids {};
    for (int row = 0; row < 3; ++row) {
        auto* box = new QGroupBox(formatText(tierKeys[row]), content);
        auto* grid = new QGridLayout(box);
        tierGrids[size_t(row)] = grid;
        grid->addWidget(new QLabel(formatText("Unit"), box), 0, 0);
        pbUnitType[size_t(row)] = new QComboBox(box);
        for (const char* key : unitKeys)
            pbUnitType[size_t(row)]->addItem(formatText(key));
        grid->addWidget(pbUnitType[size_t(row)], 0, 1);
        grid->addWidget(new QLabel(formatText("Label"), box), 1, 0);
        pbLabel[size_t(row)] = new QComboBox(box);
        grid->addWidget(pbLabel[size_t(row)], 1, 1);
        grid->addWidget(new QLabel(formatText("Align"), box), 2, 0);
        auto* segments = new QHBoxLayout;
        sgAlign[size_t(row)] = new QButtonGroup(box);
        for (int segment = 0; segment < 3; ++segment) {
            auto* button = new QToolButton(box);
            button->setText(formatText(alignKeys[segment]));
            button->setCheckable(true);
            // The button's id in the group is the alignment value, not its position: the middle
            // segment, position 1, has id 2. idClicked hands this id to onAlignChanged, and
            // initControls finds the button to check by it. The group is exclusive by Qt's
            // default, so one segment is checked at a time.
            sgAlign[size_t(row)]->addButton(button, alignmentTags[size_t(segment)]);
            segments->addWidget(button);
        }
        // The buttons keep their size at the left; the room after them lets the combo boxes above take the
        // column's width, in every box alike.
        segments->addStretch();
        grid->addLayout(segments, 2, 1);
        tierBoxes[size_t(row)] = box;
        column->addWidget(box);
        // activated and idClicked fire for a user's choice and not when code sets the index or the
        // checked state, so filling these controls does not call the handlers. The row is captured
        // by value, since the loop variable is gone by the time a handler runs.
        connect(pbUnitType[size_t(row)], &QComboBox::activated, this, [this, row] { onUnitsChanged(row); });
        connect(pbLabel[size_t(row)], &QComboBox::activated, this, [this, row] { onLabelChanged(row); });
        connect(
            sgAlign[size_t(row)], &QButtonGroup::idClicked, this, [this, row](int tag) { onAlignChanged(row, tag); });
    }

    // Columns.
    auto* columns = new QGroupBox(formatText("Columns"), content);
    auto* columnGrid = new QGridLayout(columns);
    edtCount = new QSpinBox(columns);
    edtPrefix = new QSpinBox(columns);
    edtSuffix = new QSpinBox(columns);
    // The count is at least 1; the margins are bounded as the archive bounds them, so that a typed billion
    // cannot make a timescale of a billion columns.
    edtCount->setRange(1, int(largestTimelineMargin));
    edtPrefix->setRange(0, int(largestTimelineMargin));
    edtSuffix->setRange(0, int(largestTimelineMargin));
    columnGrid->addWidget(new QLabel(formatText("Count"), columns), 0, 0);
    columnGrid->addWidget(edtCount, 0, 1);
    columnGrid->addWidget(new QLabel(formatText("Prefix"), columns), 1, 0);
    columnGrid->addWidget(edtPrefix, 1, 1);
    columnGrid->addWidget(new QLabel(formatText("Suffix"), columns), 2, 0);
    columnGrid->addWidget(edtSuffix, 2, 1);
    column->addWidget(columns);

    // Work-free time.
    auto* workfree = new QGroupBox(formatText("WorkfreeArea"), content);
    auto* workfreeGrid = new QGridLayout(workfree);
    workfreeGrid->addWidget(new QLabel(formatText("Calendar"), workfree), 0, 0);
    pbWorkfreeCalendar = new QComboBox(workfree);
    workfreeGrid->addWidget(pbWorkfreeCalendar, 0, 1);
    cbIndicateWorkfree = new QCheckBox(
        PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("ShowWorkfreeIndicatorInTimeline")),
        workfree);
    workfreeGrid->addWidget(cbIndicateWorkfree, 1, 0, 1, 2);
    column->addWidget(workfree);

    auto* buttons = new QHBoxLayout;
    btnSaveDefault = new QPushButton(formatText("SaveAsDefault"), content);
    btnReset = new QPushButton(formatText("Reset"), content);
    btnDone = new QPushButton(formatText("Done"), content);
    buttons->addWidget(btnSaveDefault);
    buttons->addWidget(btnReset);
    buttons->addStretch();
    buttons->addWidget(btnDone);
    column->addLayout(buttons);

    // Both buttons lead to the same handler, which looks at the custom button's state alone.
    // clicked comes after the check state has changed, so the handler reads the new choice.
    connect(rbAutomaticRange, &QRadioButton::clicked, this, [this] { onTimelineRangeChanged(); });
    connect(rbCustomRange, &QRadioButton::clicked, this, [this] { onTimelineRangeChanged(); });
    dpCustomRangeFrom->setAction([this] {
        if (m_config)
            applyRangeStart(*m_config, *dpCustomRangeFrom);
    });
    dpCustomRangeTo->setAction([this] {
        if (m_config)
            applyRangeFinish(*m_config, *dpCustomRangeTo);
    });
    // The placeholder is read once from the start picker and captured by value for both pickers. A
    // field whose text equals it counts as empty in checkTypedDate.
    const QString placeholder = dpCustomRangeFrom->cell().placeholderString();
    for (PLDatePicker* picker : { dpCustomRangeFrom, dpCustomRangeTo }) {
        // The callback answers whether the edit may end: checkTypedDate judges the text without
        // side effects, then acceptTypedText shows or closes the message and returns the verdict.
        picker->setTextShouldEndEditing([picker, placeholder](const QString& text) {
            return acceptTypedText(picker, checkTypedDate(*picker, text, placeholder));
        });
    }
    connect(pbDisplayType, &QComboBox::activated, this, [this] { onDisplayTypeChanged(); });
    // Unlike activated and clicked, valueChanged also fires when code calls setValue. Code that
    // sets these three boxes therefore has to block their signals, as initControls and
    // onCountChanged do.
    connect(edtCount, &QSpinBox::valueChanged, this, [this](int value) { onCountChanged(value); });
    connect(edtPrefix, &QSpinBox::valueChanged, this, [this](int value) { onPrefixChanged(value); });
    connect(edtSuffix, &QSpinBox::valueChanged, this, [this](int value) { onSuffixChanged(value); });
    connect(pbWorkfreeCalendar, &QComboBox::activated, this, [this] { onWorkfreeCalendarChanged(); });
    connect(cbIndicateWorkfree, &QCheckBox::clicked, this, [this] { onIndicateWorkfreeChanged(); });
    connect(btnSaveDefault, &QPushButton::clicked, this, [this] {
        if (m_config)
            m_config->saveDefaults();
    });
    connect(btnReset, &QPushButton::clicked, this, [this] {
        if (m_config)
            m_config->resetTimeline();
    });
    connect(btnDone, &QPushButton::clicked, this, [this] { close(); });

    // The controls of every box start at one x: the label columns are as wide as the widest label of all boxes.
    int labelWidth = 0;
    const QList<QGridLayout*> grids { tierGrids[0], tierGrids[1], tierGrids[2], columnGrid, workfreeGrid };
    for (QGridLayout* grid : grids) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            QLayoutItem* item = grid->itemAtPosition(row, 0);
            // itemAtPosition gives null for an empty cell, and the cast gives null for widgets
            // other than labels. The latter leaves out the work-free check box, which sits in
            // column 0 but spans both columns and would otherwise widen the label column of every
            // box.
            if (auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr)
                labelWidth = std::max(labelWidth, label->sizeHint().width());
        }
    }
    for (QGridLayout* grid : grids) {
        // The shared minimum lines up the second columns; with stretch 0 and 1, spare width goes
        // to the controls and not to the labels.
        grid->setColumnMinimumWidth(0, labelWidth);
        grid->setColumnStretch(0, 0);
        grid->setColumnStretch(1, 1);
    }
    content->adjustSize();
    m_popover = new PLNonVibrantPopover(content, this);
    m_popover->setBehavior(PLPopover::Transient);
    m_popover->setDelegate(this);
    m_popover->setContentSize(content->sizeHint());
}

// Creates the controller on first use and returns the same one afterwards. The QPointer turns null
// if the controller is deleted, so a later call builds a new one and does not return a dangling
// pointer.
PLFormatTimescaleViewController* PLFormatTimescaleViewController::sharedController()
{
    static QPointer<PLFormatTimescaleViewController> shared;
    if (!shared) {
        shared = new PLFormatTimescaleViewController;
        keepUntilApplicationEnds(shared);
    }
    return shared;
}

// Points the popover at a configuration and opens it beside the rectangle. A null configuration is
// stored too, which turns the handlers into no-ops, and nothing is shown.
void PLFormatTimescaleViewController::showRelativeToRect(
    const QRectF& rect, QWidget* view, PLTimelineClientDisplayConfig* config)
{
    m_config = config;
    if (!config)
        return;
    m_anchorRect = rect;
    m_anchorView = view;
    // Filling comes before showing because initControls ends in tile, which sets the content size
    // for the number of tiers; the popover then opens at its final size.
    initControls();
    m_popover->showRelativeToRect(rect, view, 1);
    // Subscriptions of an earlier showing are dropped before new ones are added. Without this,
    // reopening would pile up tokens, and one notification would refill the controls several
    // times, even for a document shown before.
    stopObserving();
    const void* document = config->document();
    for (const QString& name : { PLTimelineFormatDidChanged, PLTimelineRangeDidChanged }) {
        m_observers.push_back(PLNotificationCenter::defaultCenter().observe(
            name, document, [this](const PLNotification&) { initControls(); }));
    }
}

// Ends the session: observing stops first, so no refill can run while the popover closes, and
// clearing m_config last leaves the handlers with nothing to write to until the next
// showRelativeToRect.
void PLFormatTimescaleViewController::close()
{
    stopObserving();
    m_popover->close();
    m_config = nullptr;
}

// Covers the closings that do not go through close(), such as a transient popover dismissed by a
// click elsewhere. After close() the list of tokens is already empty and clearing it again changes
// nothing.
void PLFormatTimescaleViewController::popoverDidClose(PLPopover*)
{
    stopObserving();
}

// Copies the configuration's state into the controls. It runs at each showing and again for each
// observed notification, which may be the answer to a handler's own write, so it must never write
// to the configuration itself.
void PLFormatTimescaleViewController::initControls()
{
    if (!m_config)
        return;
    PLTimelineClientDisplayConfig& config = *m_config;
    // While this is set the handlers return without writing, so values being filled in cannot
    // travel back to the configuration as edits. It is cleared before tile, which changes only
    // visibility and size.
    m_filling = true;
    const bool custom = config.useCustomTimelineRange();
    rbCustomRange->setChecked(custom);
    rbAutomaticRange->setChecked(!custom);
    fillRangePickers(config, *dpCustomRangeFrom, *dpCustomRangeTo);
    // Types outside 1 to 3 are brought to the nearest choice: a stored 2 selects index 1, a stored
    // 5 becomes 3 and selects index 2.
    pbDisplayType->setCurrentIndex(std::clamp(config.timelineDisplayType(), 1, 3) - 1);
    {
        // setValue would emit valueChanged, so the three boxes are blocked until this scope ends.
        const QSignalBlocker count(edtCount), prefix(edtPrefix), suffix(edtSuffix);
        // Limiting happens in 64 bits before the cast to int; casting first could turn a huge
        // stored value into a negative or unrelated small number. The count has a lower limit of 1
        // as well, matching the box's range.
        edtCount->setValue(int(std::clamp<uint64_t>(config.timelineTileFactor(), 1, uint64_t(largestTimelineMargin))));
        edtPrefix->setValue(int(std::min<uint64_t>(config.timelinePrefix(), uint64_t(largestTimelineMargin))));
        edtSuffix->setValue(int(std::min<uint64_t>(config.timelineSuffix(), uint64_t(largestTimelineMargin))));
    }
    // Columns before and after the project belong to an automatic range of the task views.
    const bool margins = !custom && dynamic_cast<PLGanttViewDisplayConfig*>(&config);
    // The two margins stay visible with their stored values when they do not apply; they just
    // cannot be edited.
    edtPrefix->setEnabled(margins);
    edtSuffix->setEnabled(margins);
    fillWorkfreeCalendars();
    cbIndicateWorkfree->setChecked(config.drawsWorkfreeIndicatorInTimeline());
    for (int row = 0; row < 3; ++row) {
        pbUnitType[size_t(row)]->setCurrentIndex(int(config.timelineUnitType(row)));
        setupTimelineFormats(row);
        // button() returns null for an id no segment has. An alignment other than 0, 1 or 2 thus
        // leaves the segments as they were.
        if (QAbstractButton* segment = sgAlign[size_t(row)]->button(int(config.timelineTextAlignment(row))))
            segment->setChecked(true);
    }
    m_filling = false;
    // Undo of the number of tiers shows its boxes too.
    tile();
}

// Rebuilds the row's label list for the unit the configuration holds, not the one the unit box
// shows. When no item has the current format, the first item stays selected, because Qt selects
// the first item added to an empty combo box. Requires a configuration.
void PLFormatTimescaleViewController::setupTimelineFormats(int row)
{
    QComboBox* popUp = pbLabel[size_t(row)];
    popUp->clear();
    const QList<PLTimelineLabelItem> items = timelineLabelItems(*m_config, m_config->timelineUnitType(row));
    const int64_t current = int64_t(m_config->timelineDisplayFormat(row));
    for (const PLTimelineLabelItem& item : items) {
        // The code travels as the item's data, so onLabelChanged needs no knowledge of the list's
        // order. It is stored signed and cast back to unsigned there, which keeps the bits
        // unchanged.
        popUp->addItem(item.title, QVariant::fromValue<qlonglong>(item.code));
        if (item.code == current)
            popUp->setCurrentIndex(popUp->count() - 1);
    }
}

// Lists the automatic choice first, then a separator, then the project's calendars. Each item's
// data is its tag: -1 for automatic, -10 for the separator, otherwise the index in the project's
// calendars. The tag is needed because positions are shifted by two: calendar 0 sits at position
// 2. Without a project the box stays empty.
void PLFormatTimescaleViewController::fillWorkfreeCalendars()
{
    PLProject* project = m_config->project();
    pbWorkfreeCalendar->clear();
    if (!project)
        return;
    const std::shared_ptr<PLCalendar>& projectCalendar = project->projectCalendar();
    pbWorkfreeCalendar->addItem(
        PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("TaskCalendarAutoFormat"))
            .arg(projectCalendar ? projectCalendar->name() : QString()),
        -1);
    pbWorkfreeCalendar->insertSeparator(1);
    pbWorkfreeCalendar->setItemData(1, -10);
    const std::shared_ptr<PLCalendar> chosen = m_config->workfreeCalendar();
    int selected = 0;
    const QList<std::shared_ptr<PLCalendar>>& calendars = project->calendars();
    for (qsizetype index = 0; index < calendars.size(); ++index) {
        const std::shared_ptr<PLCalendar>& calendar = calendars.at(index);
        QString name = calendar ? calendar->name() : QString();
        if (calendar && calendar == projectCalendar)
            name += PLLocalizedString(
                QStringLiteral("LocalizableStrings"), QStringLiteral("PLProjectStandartCalendarSuffix"));
        pbWorkfreeCalendar->addItem(name, int(index));
        // Calendars are matched by id rather than by pointer, so a chosen calendar held as a
        // separate object is still found. When none matches, the automatic item at 0 stays
        // selected.
        if (chosen && calendar && calendar->calendarId() == chosen->calendarId())
            selected = pbWorkfreeCalendar->count() - 1;
    }
    pbWorkfreeCalendar->setCurrentIndex(selected);
}

void PLFormatTimescaleViewController::onTimelineRangeChanged()
{
    if (m_config && !m_filling)
        m_config->setUseCustomTimelineRange(rbCustomRange->isChecked());
}

void PLFormatTimescaleViewController::onDisplayTypeChanged()
{
    if (!m_config || m_filling)
        return;
    // The boxes follow the combo box at once, before the write, and do not wait for a notification
    // to arrive.
    tile();
    m_config->setTimelineDisplayType(pbDisplayType->currentIndex() + 1);
}

// Casts the item index straight to the unit. The label list for the new unit is not rebuilt here
// but in initControls, through setupTimelineFormats.
void PLFormatTimescaleViewController::onUnitsChanged(int row)
{
    if (m_config && !m_filling)
        m_config->setTimelineUnitType(PLTimelineUnitType(pbUnitType[size_t(row)]->currentIndex()), row);
}

void PLFormatTimescaleViewController::onLabelChanged(int row)
{
    if (!m_config || m_filling)
        return;
    // An empty label list has no current data; the invalid variant is then ignored, where
    // converting it would have written format 0.
    const QVariant code = pbLabel[size_t(row)]->currentData();
    if (code.isValid())
        m_config->setTimelineDisplayFormat(uint64_t(code.toLongLong()), row);
}

void PLFormatTimescaleViewController::onAlignChanged(int row, int tag)
{
    if (m_config && !m_filling)
        m_config->setTimelineTextAlignment(tag, row);
}

// Applies a new column count if the current bottom unit allows it. The box's own range is wider
// than that limit and does not depend on the unit, so the limit is asked for at each change.
void PLFormatTimescaleViewController::onCountChanged(int value)
{
    if (!m_config || m_filling)
        return;
    const int largest = int(largestTileFactorForUnit(m_config->bottomUnit()));
    if (value > largest) {
        // The field shows the largest count; the configuration keeps what it had.
        const QSignalBlocker block(edtCount);
        edtCount->setValue(largest);
        return;
    }
    m_config->setTimelineTileFactor(uint64_t(std::max(value, 1)));
}

void PLFormatTimescaleViewController::onPrefixChanged(int value)
{
    // The clamp repeats the box's range for direct calls of this public method: -5 becomes 0,
    // where a plain cast to unsigned would give an enormous margin.
    if (m_config && !m_filling)
        m_config->setTimelinePrefix(uint64_t(std::clamp<int64_t>(value, 0, largestTimelineMargin)));
}

void PLFormatTimescaleViewController::onSuffixChanged(int value)
{
    if (m_config && !m_filling)
        m_config->setTimelineSuffix(uint64_t(std::clamp<int64_t>(value, 0, largestTimelineMargin)));
}

void PLFormatTimescaleViewController::onWorkfreeCalendarChanged()
{
    if (!m_config || m_filling)
        return;
    // A negative tag means automatic and is passed on as a null calendar. An empty box also yields
    // 0, the tag of the first calendar, so the project is tested too before the index is used.
    const int tag = pbWorkfreeCalendar->currentData().toInt();
    PLProject* project = m_config->project();
    m_config->setWorkfreeCalendar(tag >= 0 && project ? project->calendarAtIndex(tag) : nullptr);
}

void PLFormatTimescaleViewController::onIndicateWorkfreeChanged()
{
    if (m_config && !m_filling)
        m_config->setDrawsWorkfreeIndicatorInTimeline(cbIndicateWorkfree->isChecked());
}

// Takes the number of tiers from the combo box, not from the configuration, so it can run before a
// choice is written. Index 1, for example, means two tiers: the top box is hidden, the middle and
// bottom ones show.
void PLFormatTimescaleViewController::tile()
{
    // The bottom box always shows; the middle one for two and three tiers, the top one for three.
    const int tiers = pbDisplayType->currentIndex() + 1;
    tierBoxes[0]->setVisible(tiers >= 3);
    tierBoxes[1]->setVisible(tiers >= 2);
    tierBoxes[2]->setVisible(true);
    // The layout must take in the hidden and shown boxes before its size hint is read; otherwise
    // the popover could get the size of the previous number of tiers.
    m_content->layout()->activate();
    m_popover->setContentSize(m_content->sizeHint());
    // An open popover is shown again at its remembered anchor to settle at the new size. The
    // anchor view is held by a QPointer, so a view deleted meanwhile reads as null and the step is
    // skipped.
    if (m_popover->isShown() && m_anchorView)
        m_popover->showRelativeToRect(m_anchorRect, m_anchorView, 1);
}
