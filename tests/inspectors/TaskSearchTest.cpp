/*
 * Checks how typed text finds the tasks a link can be attached to. The fixture sets up five named
 * tasks and a blank row, then resets the search with the first task as the link's own. filter
 * returns matching tasks for partial text, while indexOfItemWithStringValue looks for one exact
 * item in a list of candidates.
 */
#include "InspectorTestSupport.h"
#include "inspectors/PLTaskSearch.h"

namespace {

class TaskSearchTest : public InspectorFixture
{
public:
    void SetUp() override
    {
        // Prepares the document without tasks; the named ones go into the same list, so task(n)
        // still works.
        makeTasks(0);
        for (const char* name : { "Design", "Build walls", "Paint WALLS", "Inspect", "Review design" })
            tasks.append(appendTask(project, QString::fromLatin1(name)));
        for (const auto& each : tasks)
            each->setIsNull(false);
        // A blank row is never offered.
        auto blank = appendTask(project, QString());
        blank->setIsNull(true);
        rebuildProject(project);
        search.reset(&project, task(1));
    }
    QStringList names(const QList<PLTask*>& found) const
    {
        QStringList list;
        for (const PLTask* each : found)
            list.append(each->name());
        return list;
    }
    PLTaskSearch search;
};

} // namespace

TEST_F(TaskSearchTest, TextsFindTasksByIdDescriptionOrName)
{
    // The numbers typed in the cases rely on IDs that follow the order of creation.
    ASSERT_EQ(task(3)->taskId(), 3u);
    EXPECT_EQ(names(search.candidates()), QStringList({ "Build walls", "Paint WALLS", "Inspect", "Review design" }));
    // A number, even with blanks or an opening bracket, is matched as an ID. Other text is
    // searched for anywhere in "(3) Paint WALLS", ignoring case, so "2) build" matches too.
    const struct
    {
        const char* text;
        QStringList found;
    } cases[] = {
        { "3", { "Paint WALLS" } },
        { " 3  ", { "Paint WALLS" } },
        { "(3", { "Paint WALLS" } },
        // The task the link belongs to is found by its ID, though not offered.
        { "1", { "Design" } },
        // The project summary task and IDs that do not exist find nothing.
        { "0", {} },
        { "42", {} },
        { "(3) Pa", { "Paint WALLS" } },
        { "2) build", { "Build walls" } },
        { "walls", { "Build walls", "Paint WALLS" } },
        { "DESIGN", { "Review design" } },
        { "   ", { "Build walls", "Paint WALLS", "Inspect", "Review design" } },
        { "", { "Build walls", "Paint WALLS", "Inspect", "Review design" } },
        { "zzz", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(search.filter(QString::fromLatin1(c.text))), c.found) << c.text;
}

TEST_F(TaskSearchTest, TheItemOfATextIsFoundByIdDescriptionOrWholeName)
{
    const QList<PLTask*> items = search.candidates();
    // The candidates start with task 2, so ID 4 stands at index 2.
    EXPECT_EQ(search.indexOfItemWithStringValue(items, QStringLiteral("4")), 2);
    EXPECT_EQ(search.indexOfItemWithStringValue(items, QStringLiteral("(5) Review design")), 3);
    EXPECT_EQ(search.indexOfItemWithStringValue(items, QStringLiteral("inspect")), 2);
    // Part of a name is not enough here, and task 1 is missing from the items although filter
    // finds it by ID.
    EXPECT_EQ(search.indexOfItemWithStringValue(items, QStringLiteral("insp")), -1);
    EXPECT_EQ(search.indexOfItemWithStringValue(items, QStringLiteral("1")), -1);
}
