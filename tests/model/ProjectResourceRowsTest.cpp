/*
 * Tests lookups, filters and sorting of a project's resources. Two orders are kept apart: the
 * resource list itself, and the visible rows derived from it through the filter and sort keys of
 * the current sheet. Filters and the sheet's keys change the rows alone, while the permanent sort
 * reorders and renumbers the list and can be undone. After a filter's rules or type change,
 * applyResourceFilter() has to run before the rows are read.
 */
#include "ModelSnapshot.h"
#include "ResourceTestSupport.h"
#include "filters/PLFilterDescription.h"
#include "filters/PLFilterRuleItem.h"
#include "grid/columns/PLColumnDescription.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "viewconfig/PLResourceSheetDisplayConfig.h"

#include <gtest/gtest.h>

namespace {

#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

// Anna, Joan, ANTON and bert; the resource sheet is the current view.
class ProjectResourceRows : public ResourceInProject
{
protected:
    // The base fixture supplies Anna as number 0. The codes follow the parity of the number: Anna
    // and ANTON get C0, Joan and bert C1, so a sort by code has ties to break. The sheet is made
    // current before the filter pass, which works from its settings.
    void SetUp() override
    {
        ResourceInProject::SetUp();
        for (const char* name : { "Joan", "ANTON", "bert" })
            addResource(QLatin1String(name));
        for (const auto& each : project.resources()) {
            each->setIsNull(false);
            each->setCode(QStringLiteral("C%1").arg(each->resourceId() % 2));
        }
        sheet = std::make_shared<PLResourceSheetDisplayConfig>();
        sheet->setProject(&project);
        project.setDisplayConfig(sheet, QStringLiteral("PLResourceSheet"));
        project.setCurrentViewName(QStringLiteral("PLResourceSheet"));
        project.applyResourceFilter();
        document.undoManager()->removeAllActions();
    }

    QStringList names(const QList<std::shared_ptr<PLResource>>& list) const
    {
        QStringList result;
        for (const auto& each : list)
            result.append(each->name());
        return result;
    }
    QStringList rowNames() const { return names(project.visibleResources()); }
    // Goes through the full list, not the rows: filtering must leave the numbers equal to the list
    // positions.
    void expectNumbered() const
    {
        for (qsizetype index = 0; index < project.resources().size(); ++index)
            EXPECT_EQ(project.resources()[index]->resourceId(), index);
    }

    /// A resource filter on the name, made current in the sheet.
    void useNameFilter(const QList<std::pair<PLFilterOperator, const char*>>& rules, int32_t option)
    {
        // Option 0 wants all rules to hold, option 1 at least one. The name is the same on each
        // call, so a new filter replaces the one before.
        auto filter = std::make_shared<PLFilterDescription>();
        filter->setName(QStringLiteral("Names"));
        filter->setIsCustom(true);
        filter->setFilterType(PLResourceFilterType);
        filter->setFilterOption(option);
        const auto name = PLColumnDescription::columnDescriptionWithIdentifier(QStringLiteral("PLResourceName"),
            QString(), false, 50, 50, 1000, 50, PLTextAlignmentLeft, PLTextAlignmentLeft, PLFilterDataType::Text);
        for (const auto& [op, value] : rules)
            filter->addRule(std::make_shared<PLFilterRuleItem>(name, op, QString::fromUtf8(value)));
        project.resourceFilters().insert(filter->name(), filter);
        // Choosing the filter is setup and should not become an undo step, so registration is off
        // for this one call.
        sheet->setRegisterUndo(false);
        sheet->setCurrentFilterName(filter->name());
        sheet->setRegisterUndo(true);
        project.applyResourceFilter();
    }

    std::shared_ptr<PLResourceSheetDisplayConfig> sheet;
};

} // namespace

// Positions just outside either end give null, and a resource foreign to the project gives
// PLNotFound. Lookup by name ignores case.
TEST_F(ProjectResourceRows, LookUpsAnswerNothingOutsideTheLists)
{
    const int64_t count = project.numberOfResources();
    ASSERT_EQ(count, 4);
    EXPECT_EQ(project.resourceAtIndex(-1), nullptr);
    EXPECT_EQ(project.resourceAtIndex(count), nullptr);
    EXPECT_EQ(project.resourceAtRow(-1), nullptr);
    EXPECT_EQ(project.resourceAtRow(project.numberOfVisibleResources()), nullptr);
    EXPECT_EQ(project.resourceAtRow(1)->name(), QStringLiteral("Joan"));
    EXPECT_EQ(project.indexOfResource(project.resourceAtIndex(3).get()), 3u);
    PLResource stranger;
    EXPECT_EQ(project.indexOfResource(&stranger), PLNotFound);
    EXPECT_EQ(project.rowForResource(&stranger), PLNotFound);

    EXPECT_EQ(project.resourceWithName(QStringLiteral("anna")), resource);
    addResource(QString());
    EXPECT_EQ(project.resourceWithName(QString()), nullptr) << "an unnamed resource is never found";
    EXPECT_EQ(project.resourceWithName(QStringLiteral("Nobody")), nullptr);
    // The name index follows renames and removals.
    resource->setName(QStringLiteral("Hanna"));
    EXPECT_EQ(project.resourceWithName(QStringLiteral("anna")), nullptr);
    EXPECT_EQ(project.resourceWithName(QStringLiteral("HANNA")), resource);
    project.removeResourceFromList(resource.get());
    EXPECT_EQ(project.resourceWithName(QStringLiteral("Hanna")), nullptr);

    // The sort ignores case and puts the empty name first; by plain character codes Joan would
    // come before bert.
    EXPECT_EQ(names(project.resourcesSortedByName()), QStringList({ "", "ANTON", "bert", "Joan" }));
    EXPECT_EQ(names(project.resources()), QStringList({ "Joan", "ANTON", "bert", "" }));
}

// With no rules, option 0 has nothing to fail and passes everyone, while option 1 has nothing to
// satisfy and passes nobody. Rows keep the list order, so Anna comes before Joan even though the
// rule for Joan stands first.
TEST_F(ProjectResourceRows, FiltersPassByTheirRulesAndOption)
{
    struct Case
    {
        const char* name;
        QList<std::pair<PLFilterOperator, const char*>> rules;
        int32_t option;
        QStringList rows;
    };
    const Case cases[] = {
        { "all of no rules", {}, 0, { "Anna", "Joan", "ANTON", "bert" } },
        { "any of no rules", {}, 1, {} },
        { "begins with", { { PLFilterOperator(6), "an" } }, 0, { "Anna", "ANTON" } },
        { "contains", { { PLFilterOperator(7), "an" } }, 0, { "Anna", "Joan", "ANTON" } },
        { "equal ignoring case", { { PLFilterOperator(0), "BERT" } }, 0, { "bert" } },
        { "any of two", { { PLFilterOperator(0), "Joan" }, { PLFilterOperator(0), "Anna" } }, 1, { "Anna", "Joan" } },
    };
    for (const Case& c : cases) {
        useNameFilter(c.rules, c.option);
        EXPECT_EQ(rowNames(), c.rows) << c.name;
        expectNumbered();
    }
    // A task filter in a resource view shows every resource.
    project.resourceFilters().value(QStringLiteral("Names"))->setFilterType(PLTaskFilterType);
    // The last filter of the table passed just Anna and Joan; as a task filter its rules no longer
    // count here.
    project.applyResourceFilter();
    EXPECT_EQ(project.numberOfVisibleResources(), 4);
}

// Setting the keys reorders the rows at once, with no filter pass by the test, and posts one
// notification.
TEST_F(ProjectResourceRows, TheViewsSortKeysOrderTheRowsOnly)
{
    NotificationRecorder recorder(PLNumberOfResourcesDidChange, &document);
    sheet->setOrderByColumnNames({ QStringLiteral("PLResourceName|desc") });
    EXPECT_EQ(rowNames(), QStringList({ "Joan", "bert", "ANTON", "Anna" }));
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.notifications.first().userInfo.value(PLActionKey), QStringLiteral("delete"));
    EXPECT_EQ(names(project.resources()), QStringList({ "Anna", "Joan", "ANTON", "bert" }));
    // A rebuild keeps the view's order; the code decides first, the name second; a fourth key is ignored.
    sheet->setOrderByColumnNames({ QStringLiteral("PLResourceCode|asc"), QStringLiteral("PLResourceName|asc"),
        QStringLiteral("PLResourceId|desc"), QStringLiteral("PLResourceName|desc") });
    project.applyResourceFilter();
    // C0 holds Anna and ANTON, C1 holds Joan and bert; within C1 the name puts bert first.
    EXPECT_EQ(rowNames(), QStringList({ "Anna", "ANTON", "bert", "Joan" }));
    project.setNotify(false);
    // Drops what the changes above posted, so the zero speaks for the next call alone.
    recorder.clear();
    project.resourceOrderDidChange();
    EXPECT_EQ(recorder.count(), 0);
}

TEST_F(ProjectResourceRows, ThePermanentSortRenumbersAndUndoPutsTheOrderBack)
{
    sheet->setOrderByColumnNames({ QStringLiteral("PLResourceCode|desc") });
    const QVariantMap before = snapshotOfProject(project);
    // Created after the sheet's key is set, because that change posts the same notification.
    NotificationRecorder recorder(PLNumberOfResourcesDidChange, &document);
    project.sortResources({ QStringLiteral("PLResourceName|asc") });
    EXPECT_EQ(names(project.resources()), QStringList({ "Anna", "ANTON", "bert", "Joan" }));
    EXPECT_EQ(rowNames(), names(project.resources()));
    // Keys left in the sheet would hide the new list order behind the view's own.
    EXPECT_TRUE(sheet->orderByColumnNames().isEmpty());
    expectNumbered();
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(document.undoManager()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionSortResources")));
    const QVariantMap after = snapshotOfProject(project);

    document.undoManager()->undo();
    EXPECT_EQ(names(project.resources()), QStringList({ "Anna", "Joan", "ANTON", "bert" }));
    expectNumbered();
    document.undoManager()->redo();
    EXPECT_SAME_STATE(after, snapshotOfProject(project));
    document.undoManager()->undo();
    // The first snapshot was taken with this key set and the sort emptied the keys, so it is set
    // again before comparing.
    sheet->setOrderByColumnNames({ QStringLiteral("PLResourceCode|desc") });
    EXPECT_SAME_STATE(before, snapshotOfProject(project));

    // No keys: the order by number, kept, and still one undo step.
    document.undoManager()->removeAllActions();
    project.sortResources({});
    EXPECT_EQ(names(project.resources()), QStringList({ "Anna", "Joan", "ANTON", "bert" }));
    EXPECT_TRUE(document.undoManager()->canUndo());
}
