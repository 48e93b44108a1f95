/*
 * Checks how the label formats of a bar style turn into what a user reads and back again, and into
 * the text drawn beside a task. A format is a list of pieces separated by semicolons, each either
 * fixed text or a percent sign followed by a column identifier. The fixture's project supplies the
 * columns, and the expected captions are read from it, so the tests do not depend on their
 * wording.
 */
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStyleTypes.h"

#include <gtest/gtest.h>

namespace {

// Wraps the two static conversions with the fixture's project, so that both directions look up the
// same columns.
class BarLabelsTest : public ::testing::Test
{
protected:
    QString caption(const char* identifier) const
    {
        return project.taskColumns()->columnWithIdentifier(QLatin1String(identifier))->caption();
    }
    QString display(const QString& format) const { return PLBarStyle::displayValueForFormat(format, &project); }
    QString format(const QString& display) const { return PLBarStyle::formatForDisplayValue(display, &project); }

    PLProject project;
};

TEST_F(BarLabelsTest, FormatsAndDisplayFormsConvertBothWays)
{
    const QString names = caption("PLTaskResourceNames");
    const QString finish = caption("PLTaskFinish");
    ASSERT_FALSE(names.isEmpty());
    struct Case
    {
        QString format;
        QString display;
    };
    const Case cases[] = {
        { QStringLiteral("%PLTaskResourceNames"), names },
        { QStringLiteral("%PLTaskResourceNames;%PLTaskFinish"), names + QLatin1Char(';') + finish },
        // White space around a caption survives in both directions.
        { QStringLiteral(" %PLTaskFinish ;Done"), QLatin1Char(' ') + finish + QStringLiteral(" ;Done") },
        // Fixed text with a leading percent sign is escaped in the format.
        { QStringLiteral("%%off"), QStringLiteral("%off") },
        { QStringLiteral("plain;%%"), QStringLiteral("plain;%") },
    };
    // Each row is checked in both directions, so a format has to survive the way to its display
    // form and back unchanged. For example, "%%off" shows as "%off", and that turns into "%%off"
    // again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        EXPECT_EQ(display(c.format), c.display);
        EXPECT_EQ(format(c.display), c.format);
    }
}

TEST_F(BarLabelsTest, OddItemsKeepTheirSeparators)
{
    // An unknown column shows nothing but keeps its separator.
    EXPECT_EQ(display(QStringLiteral("a;%PLTaskNoSuchColumn;b")), QStringLiteral("a;;b"));
    // A blank item adds neither text nor a separator of its own; a trailing one leaves the separator before it.
    EXPECT_EQ(display(QStringLiteral("a; ;b")), QStringLiteral("a;b"));
    EXPECT_EQ(display(QStringLiteral("a;  ")), QStringLiteral("a;"));
    EXPECT_EQ(format(QStringLiteral("a;  ")), QStringLiteral("a;"));
    // A lone "%" is escaped text, not a field.
    EXPECT_EQ(display(QStringLiteral("%")), QString());
    // A null and an empty string are different in Qt, yet both must come out as null.
    for (const QString& empty : { QString(), QStringLiteral("") }) {
        EXPECT_TRUE(display(empty).isNull());
        EXPECT_TRUE(format(empty).isNull());
    }
}

TEST_F(BarLabelsTest, SharedCaptionGoesToTheFirstColumnInSortedOrder)
{
    const auto& columns = project.taskColumns();
    // Two columns whose captions are plain text (a leading "%" would read as escaped text).
    QList<PLColumnDescriptionPtr> plain;
    // Walks the columns in sorted order, so the two picked are the first with a plain caption in
    // that order.
    for (const PLColumnDescriptionPtr& column : columns->sortedColumns()) {
        if (!column->caption().startsWith(QLatin1Char('%')))
            plain.append(column);
    }
    // At least two are needed, because the second is about to take over the caption of the first.
    ASSERT_GE(plain.size(), 2);
    const PLColumnDescriptionPtr first = plain.at(0);
    const PLColumnDescriptionPtr later = plain.at(1);
    const QString shared = first->caption();
    later->setTitle(shared);
    // Looked up again after the title change and not assumed to be the first of the two, since the
    // new title may have moved a column in the sorted order.
    QString expected;
    for (const PLColumnDescriptionPtr& column : columns->sortedColumns()) {
        if (column->caption() == shared) {
            expected = QLatin1Char('%') + column->identifier();
            break;
        }
    }
    EXPECT_EQ(format(shared), expected);
}

// Answers for a single column, so each text expected below can be traced to that field or to fixed
// text.
class LabelTask : public PLTask
{
public:
    QString stringValueForColumn(const QString& column, uint64_t) const override
    {
        return column == QLatin1String("PLTaskResourceNames") ? QStringLiteral("Ann, Bob") : QString();
    }
};

TEST_F(BarLabelsTest, TaskTextEndsEachPieceWithASpace)
{
    LabelTask task;
    const auto text = [&](const char* f) { return PLBarStyle::textForFormat(QLatin1String(f), task, &project); };
    EXPECT_EQ(text("%PLTaskResourceNames"), QStringLiteral("Ann, Bob "));
    // The spaces around each piece are trimmed and one is added after it: " Team " gives "Team "
    // and the field gives "Ann, Bob ". The semicolon itself is not drawn.
    EXPECT_EQ(text(" Team ; %PLTaskResourceNames "), QStringLiteral("Team Ann, Bob "));
    EXPECT_EQ(text("%%word"), QStringLiteral("%word "));
    // Empty fields, unknown columns and a lone percent sign give nothing.
    EXPECT_EQ(text("%PLTaskNotes;%PLTaskNoSuchColumn;%"), QString());
    EXPECT_EQ(text(""), QString());
}

// Field values as the field access gives them, for the columns the formats below name.
class FieldTask : public PLTask
{
public:
    // Columns other than these two give an empty string and so add nothing to a label.
    QString stringValueForColumn(const QString& column, uint64_t) const override
    {
        if (column == QLatin1String("PLTaskNameForDisclosure"))
            return name();
        return column == QLatin1String("PLTaskPercentComplete") ? QStringLiteral("40%") : QString();
    }
};

TEST_F(BarLabelsTest, TaskBarTextReadsFieldCodesOfItsProject)
{
    FieldTask task;
    // The columns are looked up through the task's project, so it must be set before a format is
    // read.
    task.setProject(&project);
    task.setName(QStringLiteral("Design"));
    struct Case
    {
        const char* format;
        const char* text;
    };
    // In the fourth row the lone percent sign, the blank piece and the unknown column all give
    // nothing, not even a space, so only "Design " is left. In the third, the doubled percent sign
    // makes the identifier plain text.
    const Case cases[] = {
        { "%PLTaskNameForDisclosure;days", "Design days " },
        { " %PLTaskNameForDisclosure ; %PLTaskPercentComplete ", "Design 40% " },
        { "%%PLTaskName", "%PLTaskName " },
        { "%;;%PLTaskNoSuchColumn;%PLTaskNameForDisclosure", "Design " },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(task.barTextStringWithFormat(QLatin1String(c.format)), QLatin1String(c.text)) << c.format;

    // Without a project no column is known: only fixed text shows.
    FieldTask loose;
    loose.setName(QStringLiteral("Design"));
    EXPECT_EQ(loose.barTextStringWithFormat(QStringLiteral("%PLTaskNameForDisclosure;days")), QStringLiteral("days "));
}

TEST_F(BarLabelsTest, EditTextsNameEmptyPositions)
{
    const PLBarStylePtr bar
        = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, interfaceFontFamily());
    // The right text is shown by its column caption, and captions come from the project.
    bar->setProject(&project);
    const auto localized
        = [](const char* key) { return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key)); };
    // A new normal style has a format only on the right. The other four positions show their
    // localized names in its place, so an editor has something to show for an empty position.
    EXPECT_EQ(bar->leftEditText(), localized("Left text"));
    EXPECT_EQ(bar->topEditText(), localized("Top text"));
    EXPECT_EQ(bar->bottomEditText(), localized("Bottom text"));
    EXPECT_EQ(bar->insideEditText(), localized("Inside text"));
    EXPECT_EQ(bar->rightEditText(), caption("PLTaskResourceNames"));
}

} // namespace
