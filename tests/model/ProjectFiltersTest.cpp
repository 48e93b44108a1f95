/*
 * Checks how a project keeps its task and resource filters and how the current view's filter name
 * is resolved, cleared and applied to the rows. The fixture supplies a document with an empty undo
 * stack and helpers to compare whole filter sets and to name a filter without side effects. Tests
 * that exchange the set go through updateFiltersWithFiltersInArray and step back with the undo
 * manager. The others set a filter name on the current view's config and then look at the filter
 * found, the notifications or the visible resources.
 */
#include "ProjectTestSupport.h"
#include "filters/PLFilterDescription.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <gtest/gtest.h>

namespace {

class ProjectFilters : public ::testing::Test
{
protected:
    // Steps left from building the document are dropped, so that an undo in a test meets only what
    // that test did and canUndo can be checked against an empty stack.
    void SetUp() override { undo()->removeAllActions(); }

    PLUndoManager* undo() { return document.undoManager(); }
    // Returns the config of whichever view is current. It is the Gantt's only until a test
    // switches the view.
    PLContentViewDisplayConfig& gantt() { return *project.currentConfig(); }

    /// Every filter as the archive writes it, by kind and name.
    QMap<QString, QByteArray> archivedFilters() const
    {
        QMap<QString, QByteArray> archived;
        // In a const method a reference member still refers to a non-const project. This const
        // reference selects the const getters, so that iterating cannot detach the maps.
        const PLProject& constProject = project;
        for (const auto& filter : constProject.taskFilters())
            archived.insert(
                QStringLiteral("task/") + filter->name(), PLArchiveWriter::archivedData(codingVariant(filter)));
        for (const auto& filter : constProject.resourceFilters())
            archived.insert(
                QStringLiteral("resource/") + filter->name(), PLArchiveWriter::archivedData(codingVariant(filter)));
        return archived;
    }

    /// The present filters and a new custom task filter.
    QList<PLFilterDescriptionPtr> filtersWithCustom()
    {
        auto custom = std::make_shared<PLFilterDescription>();
        // The name is derived from the present task filters, because an incoming filter with a
        // name already in use would change the existing one instead of adding another.
        custom->setName(PLFilterDescription::newCustomFilterName(PLTaskFilterType, project.taskFilters()));
        custom->setIsCustom(true);
        custom->setTitle(QStringLiteral("Mine"));
        // The custom filter goes last; a test below relies on that and takes it with last().
        return project.taskFilters().values() + project.resourceFilters().values() + QList { custom };
    }

    // Names a filter with undo registration and notification both off, so it adds no undo step and
    // changes no recorder's count. Both switches are then set to true, whatever they were before.
    void setFilterNameSilently(const QString& name)
    {
        gantt().setRegisterUndo(false);
        gantt().setNotify(false);
        gantt().setCurrentFilterName(name);
        gantt().setRegisterUndo(true);
        gantt().setNotify(true);
    }

    PLDocument document;
    PLProject& project = *document.project();
};

} // namespace

TEST_F(ProjectFilters, FiltersFollowTheKindOfTheCurrentView)
{
    ASSERT_EQ(project.currentViewName(), QStringLiteral("PLTaskGantt"));
    // The task view offers 11 filters and the resource sheet below 9. These are the filters a new
    // project has, so adding or removing a built-in one means changing the numbers here.
    EXPECT_EQ(project.filters().size(), 11);
    setFilterNameSilently(QStringLiteral("PLTaskFilterCritical"));
    EXPECT_EQ(project.currentFilter(), project.taskFilters().value(QStringLiteral("PLTaskFilterCritical")));
    // A resource filter's name in a task view names nothing.
    setFilterNameSilently(QStringLiteral("PLResourceFilterWork"));
    EXPECT_EQ(project.currentFilter(), nullptr);

    project.setCurrentViewName(QStringLiteral("PLResourceSheet"));
    EXPECT_EQ(project.filters().size(), 9);
    // A view that shows neither tasks nor resources has no filters.
    project.setDisplayConfig(
        PLContentViewDisplayConfig::create<PLContentViewDisplayConfig>(QStringLiteral("Other"), &project),
        QStringLiteral("Other"));
    project.setCurrentViewName(QStringLiteral("Other"));
    EXPECT_TRUE(project.filters().isEmpty());
    EXPECT_EQ(project.currentFilter(), nullptr);
}

TEST_F(ProjectFilters, ExchangeOfTheFilterSetUndoesAndRedoesExactly)
{
    // Set up before the exchange, so that it sees all three changes.
    NotificationRecorder recorder(PLNumberOfFiltersDidChange, &document);
    // The sets are compared as archived bytes, so a filter that came back under the right name but
    // with another option or title would still be noticed.
    const auto before = archivedFilters();
    project.updateFiltersWithFiltersInArray(filtersWithCustom());
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectFilters")));
    const auto after = archivedFilters();
    EXPECT_EQ(after.size(), before.size() + 1);

    undo()->undo();
    EXPECT_EQ(archivedFilters(), before);
    undo()->redo();
    EXPECT_EQ(archivedFilters(), after);
    // One notification each for the exchange, the undo and the redo.
    EXPECT_EQ(recorder.count(), 3);
}

TEST_F(ProjectFilters, FilterOfTheSameNameKeepsItsObject)
{
    const auto completed = project.taskFilters().value(QStringLiteral("PLTaskFilterCompleted"));
    // The copy is a separate object with the same name; only its option differs, 1 instead of 0.
    auto edited = completed->copy();
    edited->setFilterOption(1);
    QList<PLFilterDescriptionPtr> wanted = project.taskFilters().values() + project.resourceFilters().values();
    // indexOf compares the shared pointers, so it finds the original object and not merely a
    // filter that looks the same.
    wanted.replace(wanted.indexOf(completed), edited);
    project.updateFiltersWithFiltersInArray(wanted);
    // The project must still hold the original object, now with the copy's values. Whoever keeps a
    // pointer to a filter thus sees the edit, and after the undo the old option 0.
    EXPECT_EQ(project.taskFilters().value(QStringLiteral("PLTaskFilterCompleted")), completed);
    EXPECT_EQ(completed->filterOption(), 1);
    undo()->undo();
    EXPECT_EQ(project.taskFilters().value(QStringLiteral("PLTaskFilterCompleted")), completed);
    EXPECT_EQ(completed->filterOption(), 0);
}

TEST_F(ProjectFilters, RemovingTheAppliedFilterClearsTheViewsFilter)
{
    const QList<PLFilterDescriptionPtr> wanted = filtersWithCustom();
    const QString name = wanted.last()->name();
    project.updateFiltersWithFiltersInArray(wanted);
    // Named silently, so that the exchange remains the only step on the stack and the undo below
    // removes the filter while it is applied.
    setFilterNameSilently(name);
    ASSERT_NE(project.currentFilter(), nullptr);

    // Not tied to one notification: two kinds are counted separately below.
    NotificationRecorder recorder(QString(), &document);
    undo()->undo();
    EXPECT_FALSE(project.taskFilters().contains(name));
    EXPECT_TRUE(gantt().currentFilterName().isEmpty());
    EXPECT_EQ(recorder.count(PLNumberOfFiltersDidChange), 1);
    EXPECT_EQ(recorder.count(PLCurrentFilterDidChange), 1);
    // The clearing itself is no step of its own.
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ProjectFilters, FiltersDidChangeClearsAStaleFilterName)
{
    NotificationRecorder recorder(QString(), &document);
    // No filter has this name, which leaves the view as it would be after its filter was deleted.
    setFilterNameSilently(QStringLiteral("Deleted in the editor"));
    project.filtersDidChange();
    EXPECT_TRUE(gantt().currentFilterName().isEmpty());
    EXPECT_EQ(recorder.count(PLNumberOfFiltersDidChange), 1);
    EXPECT_EQ(recorder.count(PLCurrentFilterDidChange), 1);

    // Without a filter name nothing is cleared and the current filter is not announced.
    recorder.clear();
    project.filtersDidChange();
    EXPECT_EQ(recorder.count(PLNumberOfFiltersDidChange), 1);
    EXPECT_EQ(recorder.count(PLCurrentFilterDidChange), 0);
}

TEST_F(ProjectFilters, ResourceRowsFollowTheResourceFilter)
{
    const auto work = appendResource(project, QStringLiteral("W"), PLResourceType::Work);
    const auto material = appendResource(project, QStringLiteral("M"), PLResourceType::Material);
    project.setCurrentViewName(QStringLiteral("PLResourceSheet"));
    ASSERT_EQ(project.visibleResources().size(), 2);
    project.currentConfig()->setRegisterUndo(false);
    project.currentConfig()->setNotify(false);
    project.currentConfig()->setCurrentFilterName(QStringLiteral("PLResourceFilterMaterial"));
    // Called by hand, because the name was set with notification off and nothing else would bring
    // the rows up to date.
    project.currentFilterDidChange();
    EXPECT_EQ(material->resourceId(), 1);
    // The resource's fields come from field access; without it every resource is compared as empty.
    const auto filter = project.currentFilter();
    ASSERT_NE(filter, nullptr);
    QList<std::shared_ptr<PLResource>> expected;
    // The expected rows are worked out with the filter itself, in the order in which the resources
    // were added. The test thus checks that rows and filter agree, in order too, and not which
    // resources pass.
    for (const auto& resource : { work, material }) {
        if (filter->isPassedByEntry(*resource))
            expected.append(resource);
    }
    EXPECT_EQ(project.visibleResources(), expected);
}

TEST_F(ProjectFilters, NamingAFilterInAResourceViewRebuildsTheResourceRows)
{
    appendResource(project, QStringLiteral("W"), PLResourceType::Work);
    appendResource(project, QStringLiteral("M"), PLResourceType::Material);
    project.setCurrentViewName(QStringLiteral("PLResourceSheet"));
    ASSERT_EQ(project.visibleResources().size(), 2);
    // A filter that needs one of no rules lets no resource pass.
    auto none = std::make_shared<PLFilterDescription>();
    none->setName(QStringLiteral("None"));
    none->setFilterType(PLResourceFilterType);
    none->setFilterOption(1);
    // Put straight into the map, past the filter exchange, since only the effect of naming the
    // filter matters here.
    project.resourceFilters().insert(none->name(), none);
    // Clears the steps of the preparation, so that the undo below takes back the filter name and
    // nothing else.
    undo()->removeAllActions();

    // Undo and notification stay on here, and currentFilterDidChange is not called: naming the
    // filter must rebuild the rows by itself, and so must undoing it.
    project.currentConfig()->setCurrentFilterName(none->name());
    EXPECT_TRUE(project.visibleResources().isEmpty());
    undo()->undo();
    EXPECT_EQ(project.visibleResources().size(), 2);
}
