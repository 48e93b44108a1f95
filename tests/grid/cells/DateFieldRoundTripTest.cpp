#include "controls/PLDatePickerCell.h"
#include "controls/PLDatePickerCell2.h"
#include "foundation/PLLocaleDictionary.h"
#include "grid/cells/CellPopUpFakes.h"
#include "grid/cells/PLDatePickerGridCell.h"
#include "platform/PLDateFormatter.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Every kind of date field, in the locales whose short dates differ (two-digit years, day first, other
// separators, a 12- or 24-hour clock): the text a field shows and its editing text, typed back key by key or
// entered as a whole, give the same date and minute, for every year a plan may hold (1900 to 2149). Short dates
// show two-digit years, which must read back as the years they stand for, never as the year 6; a year that two
// digits would give back in another century (2084 read as 1984) is shown with four.

namespace {

/// The default locale and the shared locale dictionary of one locale for the life of the object.
class FieldLocale
{
public:
    explicit FieldLocale(const char* name)
    {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        rebuildSharedLocaleDictionary();
    }
    ~FieldLocale()
    {
        QLocale::setDefault(m_before);
        rebuildSharedLocaleDictionary();
    }

private:
    QLocale m_before;
};

// Digits typed into a part always continue its typing run, however slowly a loaded machine types them.
const PLDateTypingRun::Clock frozenClock = [] { return qint64(0); };

/// One date field: what it shows for a value, and the value a text entered into it gives.
class DateField
{
public:
    virtual ~DateField() = default;
    virtual QString shown() const = 0;
    virtual QString editingText() const = 0;
    /// The value after the text was typed key by key into the field's editor, or entered whole; PLNoDate when
    /// the field refused it.
    virtual PLDateTime enter(const QString& text, bool keyByKey) = 0;
};

/// The date cell of the sheets, with or without the time, editing in a grid.
class SheetDateCell : public DateField
{
public:
    SheetDateCell(PLDateTime value, bool showsTime)
    {
        m_cell.setShowsTime(showsTime);
        m_cell.dateFormatter().setTypingClock(frozenClock);
        m_cell.setObjectValue(nsDateFromDateTime(value));
    }
    QString shown() const override { return m_cell.stringValue(); }
    QString editingText() const override { return m_cell.editingText(); }
    PLDateTime enter(const QString& text, bool keyByKey) override
    {
        m_view.editing = true;
        m_view.editor.text = m_cell.editingText();
        m_cell.editWithFrame(m_view.focused, &m_view, false);
        if (keyByKey) {
            for (const QChar key : text) {
                const PLTextRange range = m_view.editor.selection;
                if (m_cell.textViewShouldChangeTextInRange(range, key)) {
                    m_view.editor.text.replace(range.location, range.length, key);
                    m_view.editor.selection = { range.location + 1, 0 };
                }
            }
        } else {
            m_view.editor.text = text;
        }
        QVariant value;
        if (!m_cell.isEntryAcceptable(m_view.editor.text, &value, nullptr))
            return PLNoDate;
        return value.typeId() == QMetaType::QDateTime ? dateTimeFromNSDate(value.toDateTime()) : PLNoDate;
    }

private:
    FakeCellControlView m_view;
    PLDatePickerGridCell m_cell;
};

/// The date fields of the inspectors, dialogs, calendar editors, filters and print range: the date picker
/// with or without the time, and the start and finish fields of the task inspector.
template <class Cell> class PickerField : public DateField
{
public:
    PickerField(PLDateTime value, bool showsTime)
    {
        m_cell.setShowsTime(showsTime);
        m_cell.formatter().setTypingClock(frozenClock);
        m_cell.setObjectValue(nsDateFromDateTime(value));
    }
    QString shown() const override { return m_cell.displayString(); }
    QString editingText() const override { return m_cell.editingString(); }
    PLDateTime enter(const QString& text, bool keyByKey) override
    {
        m_cell.beginEditing(false);
        if (keyByKey) {
            for (const QChar key : text)
                m_cell.replaceCharacters(m_cell.editorSelection(), key);
        } else {
            // A whole text comes in as the field's paste takes a text.
            QVariant pasted;
            if (!m_cell.formatter().getObjectValue(&pasted, text, nullptr))
                return PLNoDate;
            m_cell.setEditorDate(pasted.toDateTime());
        }
        if (!m_cell.commitEditing(nullptr))
            return PLNoDate;
        const QVariant value = m_cell.objectValue();
        return value.typeId() == QMetaType::QDateTime ? dateTimeFromNSDate(value.toDateTime()) : PLNoDate;
    }

private:
    Cell m_cell;
};

struct FieldKind
{
    const char* name;
    std::function<std::unique_ptr<DateField>(PLDateTime)> make;
};

} // namespace

TEST(DateFieldRoundTrip, ShownAndEditingTextsTypedBackGiveTheSameMinute)
{
    const FieldKind kinds[] = {
        { "sheet cell", [](PLDateTime v) { return std::make_unique<SheetDateCell>(v, true); } },
        { "sheet cell without time", [](PLDateTime v) { return std::make_unique<SheetDateCell>(v, false); } },
        { "date picker", [](PLDateTime v) { return std::make_unique<PickerField<PLDatePickerCell>>(v, true); } },
        { "date picker without time",
            [](PLDateTime v) { return std::make_unique<PickerField<PLDatePickerCell>>(v, false); } },
        { "inspector start", [](PLDateTime v) { return std::make_unique<PickerField<PLDatePickerCell2>>(v, true); } },
    };
    for (const char* localeName : { "en_US", "en_GB", "de_DE", "fr_FR" }) {
        const FieldLocale locale(localeName);
        for (int year = 1900; year <= 2149; ++year) {
            const PLDateTime value
                = dateTimeFromYearMonthDay(year, 1 + year % 12, 1 + year * 7 % 28) + (year % 24) * 60 + year * 17 % 60;
            for (const FieldKind& kind : kinds) {
                const std::unique_ptr<DateField> field = kind.make(value);
                for (const QString& text : { field->shown(), field->editingText() }) {
                    for (const bool keyByKey : { true, false }) {
                        SCOPED_TRACE(std::string(localeName) + ", " + kind.name + ", \"" + text.toStdString()
                            + (keyByKey ? "\" key by key" : "\" whole"));
                        ASSERT_FALSE(text.isEmpty());
                        EXPECT_EQ(debugStringFromDateTime(kind.make(value)->enter(text, keyByKey)).toStdString(),
                            debugStringFromDateTime(value).toStdString());
                    }
                }
            }
        }
    }
}

// A day typed without its time into a field that shows the time (the short date alone, with its two-digit
// year) is that day at the time of day the field's value had.
TEST(DateFieldRoundTrip, ADayTypedWithoutItsTimeKeepsTheTimeOfDay)
{
    const struct
    {
        const char* name;
        bool whole; // the whole text at once, as the sheets take it; else key by key
        std::function<std::unique_ptr<DateField>(PLDateTime)> make;
    } kinds[] = {
        { "sheet cell", true, [](PLDateTime v) { return std::make_unique<SheetDateCell>(v, true); } },
        { "sheet cell", false, [](PLDateTime v) { return std::make_unique<SheetDateCell>(v, true); } },
        { "date picker", false, [](PLDateTime v) { return std::make_unique<PickerField<PLDatePickerCell>>(v, true); } },
        { "inspector start", false,
            [](PLDateTime v) { return std::make_unique<PickerField<PLDatePickerCell2>>(v, true); } },
    };
    for (const char* localeName : { "en_US", "en_GB", "de_DE", "fr_FR" }) {
        const FieldLocale locale(localeName);
        const PLDateFormatter shortDate(PLDateFormatter::Style::Short, PLDateFormatter::Style::None);
        const PLDateTime value = dateTimeFromYearMonthDay(2024, 5, 12) + 17 * 60 + 30;
        const PLDateTime day = dateTimeFromYearMonthDay(2006, 8, 29);
        const QString text = shortDate.stringFromDate(nsDateFromDateTime(day));
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(localeName) + ", " + kind.name + ", \"" + text.toStdString() + "\"");
            EXPECT_EQ(debugStringFromDateTime(kind.make(value)->enter(text, !kind.whole)).toStdString(),
                debugStringFromDateTime(day + 17 * 60 + 30).toStdString());
        }
    }
}

// The short date keeps two digits for the years they read back as, and shows four for a year of another
// century: a finish in 2084 is not shown as 4/19/84, which reads back as 1984.
TEST(DateFieldRoundTrip, ShortDatesShowFourDigitsWhereTwoWouldGiveAnotherCentury)
{
    const FieldLocale locale("en_US");
    const PLDateFormatter shortDate(PLDateFormatter::Style::Short, PLDateFormatter::Style::None);
    const auto shown = [&](int year) {
        return shortDate.stringFromDate(nsDateFromDateTime(dateTimeFromYearMonthDay(year, 4, 19))).toStdString();
    };
    EXPECT_EQ(shown(2024), "4/19/24");
    EXPECT_EQ(shown(1999), "4/19/99");
    EXPECT_EQ(shown(2084), "4/19/2084");
    EXPECT_EQ(shown(1900), "4/19/1900");
    EXPECT_EQ(shown(2149), "4/19/2149");
}
