/*
 * Implements a dependency between two tasks: building it, reading it from typed text, writing it
 * back as text, and expanding links at summary tasks for scheduling. Typed text passes through
 * parseLinkText, which needs no task, and then parseLinkString, which looks the task up in the
 * project. The texts written by description follow the same grammar and can be read again. A link
 * points at its tasks without owning them, and the code here does not enter it in their lists.
 * Whether a lag is elapsed is not stored separately but follows from the lag format.
 */
#include "model/tasks/PLLink.h"

#include "foundation/PLCalendarFormat.h"
#include "foundation/PLComparisons.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLException.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskOutlineWalk.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScanner.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

QString localizableString(const QString& key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), key);
}

QString errorString(const QString& key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), key);
}

// Always returns false, so that a parser can set the reason and leave in one statement. Callers
// that need no reason pass null.
bool failParse(QString* errorDescription, const QString& key)
{
    if (errorDescription)
        *errorDescription = errorString(key);
    return false;
}

constexpr PLLinkType AllLinkTypes[]
    = { PLLinkType::FinishToFinish, PLLinkType::FinishToStart, PLLinkType::StartToFinish, PLLinkType::StartToStart };

} // namespace

PLLink::PLLink()
    : m_guid(newUUIDString())
{ }

PLLink::PLLink(PLProject* project, PLTask* predecessor, PLTask* successor, PLLinkType type)
    : m_guid(newUUIDString())
    , m_predecessor(predecessor)
    , m_successor(successor)
    , m_type(type)
    , m_project(project)
{
    // Reads the predecessor and the type, which the initializer list has already set.
    updatePredecessorHasAlsoIncomingLink();
}

PLLink::PLLink(PLProject* project, PLTask* predecessor, PLTask* successor, PLLinkType type, int64_t lag)
    : m_guid(newUUIDString())
    , m_predecessor(predecessor)
    , m_successor(successor)
    , m_type(type)
    , m_lag(lag)
    , m_project(project)
{ }

PLLink::~PLLink() = default;

std::shared_ptr<PLLink> PLLink::linkWithProject(
    PLProject* project, PLTask* predecessor, PLTask* successor, PLLinkType type)
{
    return std::make_shared<PLLink>(project, predecessor, successor, type);
}

std::shared_ptr<PLLink> PLLink::linkWithProject(
    PLProject* project, PLTask* predecessor, PLTask* successor, PLLinkType type, int64_t lag)
{
    return std::make_shared<PLLink>(project, predecessor, successor, type, lag);
}

std::shared_ptr<PLLink> PLLink::linkWithProject(
    PLProject* project, PLTask* fromTask, PLTask* toTask, const QString& linkString, QString* errorDescription)
{
    PLLinkParseResult result;
    if (!parseLinkString(linkString, project, &result, errorDescription))
        return nullptr;
    // The task named in the text fills whichever end is null: "12SS+2d" with a given successor
    // makes task 12 the predecessor. The text must name an existing task even when both ends are
    // given.
    auto link = linkWithProject(project, fromTask ? fromTask : result.task, toTask ? toTask : result.task, result.type);
    link->setLag(result.lag);
    link->setLagFormat(result.lagFormat);
    link->setLagEnumerated(result.lagElapsed);
    return link;
}

bool PLLink::parseLinkString(
    const QString& linkString, PLProject* project, PLLinkParseResult* resultValues, QString* errorDescription)
{
    PLLinkParseResult result;
    // The parts go into a local result first, so the caller's result is untouched when the text or
    // the task lookup fails.
    if (!parseLinkText(linkString, project, &result, errorDescription))
        return false;
    result.task = project ? project->taskWithID(int64_t(result.taskId)).get() : nullptr;
    if (!result.task)
        return failParse(errorDescription, QStringLiteral("PLLinkTaskNotFound"));
    if (resultValues)
        *resultValues = result;
    return true;
}

QStringList PLLink::listItems(const QString& text)
{
    // With a decimal comma, "3FS+1,5d;4" must give the two items "3FS+1,5d" and "4", so the comma
    // cannot separate. Empty items are kept in both branches: "1;;2" gives three.
    if (QLocale().decimalPoint() == QLatin1String(","))
        return text.split(QLatin1Char(';'));
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    return text.split(separators);
}

bool PLLink::parseLinkText(
    const QString& linkString, const PLProject* project, PLLinkParseResult* resultValues, QString* errorDescription)
{
    PLLinkParseResult result;
    QString text = linkString;
    // Grouping signs are dropped so that "1,370" reads as 1370 where the comma groups digits. A
    // list therefore has to be split by listItems before its items arrive here.
    const QString grouping = QLocale().groupSeparator();
    if (!grouping.isEmpty())
        text.remove(grouping);
    PLScanner scanner = PLScanner::localizedScannerWithString(text);

    int64_t taskId = 0;
    if (!scanner.scanLongLong(&taskId))
        return failParse(errorDescription, QStringLiteral("PLLinkNoTaskId"));
    result.taskId = uint64_t(taskId);

    bool typeFound = false;
    // The localized codes are tried in array order and the first match wins, so a code that began
    // with another one would have to come before it.
    for (const PLLinkType type : AllLinkTypes) {
        if (scanner.scanString(shortLinkTypeString(type), nullptr)) {
            result.type = type;
            typeFound = true;
            break;
        }
    }
    // An ID alone is complete and keeps the default finish-to-start type without lag. Anything
    // after the ID must begin with a type code: "12+2d" is refused, "12FS+2d" is read.
    if (!typeFound && !scanner.isAtEnd())
        return failParse(errorDescription, QStringLiteral("PLLinkTypeUnknown"));

    if (!scanner.isAtEnd()) {
        // The scan position counts in the text without grouping signs, so the rest must be cut
        // from that text and not from linkString.
        const QString rest = text.mid(scanner.scanLocation());
        PLScanner lagScanner = PLScanner::localizedScannerWithString(rest);
        // Only a test that the lag begins with a number; the value is dropped, and
        // durationFromStringValue reads the same rest again together with its unit.
        if (!lagScanner.scanDouble(nullptr))
            return failParse(errorDescription, QStringLiteral("PLLinkLagNotValid"));
        PLDurationFormat format = PLDurationFormat::Days;
        result.lag = PLTask::durationFromStringValue(rest, &format, project);
        result.lagFormat = format;
        result.lagElapsed = isElapsed(format);
    }
    if (resultValues)
        *resultValues = result;
    return true;
}

std::shared_ptr<PLLink> PLLink::copy() const
{
    // The constructor with a lag does not compute the incoming-link flag; updateValues then copies
    // it along with the lag format and layout.
    auto link = linkWithProject(m_project, m_predecessor, m_successor, m_type, m_lag);
    link->updateValues(*this);
    return link;
}

void PLLink::updateValues(const PLLink& other)
{
    // The GUID stays, so a link keeps its identity when it takes over another's values. The
    // predecessor UID and the task snapshots stay too. The flag is copied rather than computed,
    // which is why the members are set directly and not through the setters.
    m_project = other.m_project;
    m_type = other.m_type;
    m_lag = other.m_lag;
    m_lagFormat = other.m_lagFormat;
    m_layoutType = other.m_layoutType;
    m_predecessor = other.m_predecessor;
    m_successor = other.m_successor;
    m_predecessorHasAlsoIncomingLink = other.m_predecessorHasAlsoIncomingLink;
}

bool PLLink::isEqualToLink(const PLLink& other) const
{
    // The format counts as well: two lags of equal minutes shown in different units make the links
    // unequal.
    return m_type == other.m_type && m_lag == other.m_lag && m_lagFormat == other.m_lagFormat
        && m_predecessor == other.m_predecessor && m_successor == other.m_successor;
}

void PLLink::setPredecessor(PLTask* task)
{
    m_predecessor = task;
    // The flag depends on the predecessor and the type, so this setter and setType recompute it,
    // while changes of successor or lag need not.
    updatePredecessorHasAlsoIncomingLink();
}

void PLLink::setType(PLLinkType type)
{
    m_type = type;
    updatePredecessorHasAlsoIncomingLink();
}

bool PLLink::lagEnumerated() const
{
    return isElapsed(m_lagFormat);
}

void PLLink::setLagEnumerated(bool enumerated)
{
    // Leaves a format that already has the wanted form alone; otherwise the format is converted
    // and the number of minutes in the lag stays as it was.
    if (enumerated == lagEnumerated())
        return;
    m_lagFormat = withElapsed(m_lagFormat, enumerated);
}

void PLLink::updatePredecessorHasAlsoIncomingLink()
{
    // The flag is stored, so it reflects the predecessor's incoming links at the time of this
    // call.
    m_predecessorHasAlsoIncomingLink = false;
    if (!m_predecessor)
        return;
    // A link leaving the predecessor's start meets links arriving at its start, and likewise for finishes.
    const bool leavesStart = m_type == PLLinkType::StartToFinish || m_type == PLLinkType::StartToStart;
    for (const auto& link : m_predecessor->predecessorLinks()) {
        const PLLinkType incoming = link->type();
        const bool arrivesAtStart = incoming == PLLinkType::StartToStart || incoming == PLLinkType::FinishToStart;
        // Equal values mean the same end of the predecessor. A finish-to-start link leaves the
        // finish, so an incoming finish-to-finish link sets the flag and an incoming
        // finish-to-start link does not.
        if (leavesStart == arrivesAtStart) {
            m_predecessorHasAlsoIncomingLink = true;
            return;
        }
    }
}

// Texts

QString PLLink::linkTypeString(PLLinkType type)
{
    switch (type) {
    case PLLinkType::FinishToFinish:
        return localizableString(QStringLiteral("PLFinishToFinish"));
    case PLLinkType::FinishToStart:
        return localizableString(QStringLiteral("PLFinishToStart"));
    case PLLinkType::StartToFinish:
        return localizableString(QStringLiteral("PLStartToFinish"));
    case PLLinkType::StartToStart:
        return localizableString(QStringLiteral("PLStartToStart"));
    }
    return QLatin1String("");
}

QString PLLink::shortLinkTypeString(PLLinkType type)
{
    switch (type) {
    case PLLinkType::FinishToFinish:
        return localizableString(QStringLiteral("PLShortFinishToFinish"));
    case PLLinkType::FinishToStart:
        return localizableString(QStringLiteral("PLShortFinishToStart"));
    case PLLinkType::StartToFinish:
        return localizableString(QStringLiteral("PLShortStartToFinish"));
    case PLLinkType::StartToStart:
        return localizableString(QStringLiteral("PLShortStartToStart"));
    }
    return QLatin1String("");
}

QString PLLink::lagStringValue() const
{
    if (m_lag == 0)
        return QLatin1String("");
    return PLTask::durationStringValue(m_lag, m_lagFormat, m_project);
}

void PLLink::setLagStringValue(const QString& text)
{
    // The present format goes in as the starting value and comes back as the one that was read;
    // lag and format have to be stored together, as the format decides how the minutes count.
    PLDurationFormat format = m_lagFormat;
    m_lag = PLTask::durationFromStringValue(text, &format, m_project);
    m_lagFormat = format;
}

QString PLLink::linkDescription() const
{
    QString text = shortLinkTypeString();
    if (m_lag != 0) {
        // Just the plus is added here; a negative lag relies on the duration text for its sign.
        if (m_lag > 0)
            text += QLatin1Char('+');
        text += lagStringValue();
    }
    return text;
}

namespace {

// An item of a list of links: the ID and the lag are written without grouping, which in a list reads as a
// separator ("1,370" lists the tasks 1 and 370).
QString describedLink(const PLLink& link, const PLTask* task)
{
    // A missing task is written as 0. For task 12, a finish-to-start link without lag gives "12",
    // a start-to-start link "12SS".
    QString text = QString::number(task ? task->taskId() : 0);
    if (link.lag() != 0) {
        // With a lag the code is written even for finish-to-start, because parseLinkText refuses a
        // lag that follows the ID directly.
        text += link.shortLinkTypeString();
        if (link.lag() > 0)
            text += QLatin1Char('+');
        text += link.lagStringValue().remove(QLocale().groupSeparator());
    } else if (link.type() != PLLinkType::FinishToStart) {
        text += link.shortLinkTypeString();
    }
    return text;
}

} // namespace

QString PLLink::description() const
{
    return describedLink(*this, m_predecessor);
}

QString PLLink::successorDescription() const
{
    return describedLink(*this, m_successor);
}

QString PLLink::stringForToolTip() const
{
    auto taskLine = [](const QString& key, const PLTask* task) {
        // The three values are filled in by one arg call, so a task name that itself contains "%1"
        // is not replaced again.
        return QStringLiteral("%1: %2 (%3)")
            .arg(localizableString(key), task ? task->name() : QString(), QString::number(task ? task->taskId() : 0));
    };
    return localizableString(QStringLiteral("TaskLink"))
        + QStringLiteral(": %1 (%2)\n").arg(linkTypeString(), shortLinkTypeString())
        + localizableString(QStringLiteral("Lag")) + QStringLiteral(": %1\n").arg(lagStringValue())
        + taskLine(QStringLiteral("From"), m_predecessor) + QLatin1Char('\n')
        + taskLine(QStringLiteral("To"), m_successor);
}

// Orderings

int PLLink::comparePredecessorTaskId(const PLLink& other) const
{
    // Links without a predecessor cannot be ordered and compare as equal to any other.
    if (!m_predecessor || !other.m_predecessor)
        return 0;
    return m_predecessor->compareTaskId(*other.m_predecessor);
}

int PLLink::compareSuccessorTaskId(const PLLink& other) const
{
    if (!m_successor || !other.m_successor)
        return 0;
    return m_successor->compareTaskId(*other.m_successor);
}

// Scheduling helpers

PLDateTime PLLink::successorEarlyStartForSlacks() const
{
    if (!m_successor)
        return PLNoDate;
    const PLDateTime earlyStart = m_successor->earlyStart();
    if (m_lag == 0)
        return earlyStart;
    // An elapsed lag is taken off the calendar date first, and startForDate gets no further
    // offset. With 1440 minutes and an early start on Monday at 9:00 it receives Sunday at 9:00.
    if (lagEnumerated())
        return m_successor->startForDate(subtractMinutesFromDate(earlyStart, m_lag), 0);
    // A working-time lag is handed over with its sign reversed, so a lead of -60 becomes an offset
    // of +60.
    return m_successor->startForDate(earlyStart, -m_lag);
}

namespace {

/// The leaf tasks below a summary task in outline order: its non-summary children, and those of nested
/// summaries in their place. Damaged outlines with loops end at the visited set.
QList<PLTask*> leafDescendants(const PLTask& summary)
{
    // Plain pointers: the list is valid as long as the outline keeps its tasks.
    QList<PLTask*> leaves;
    walkOutlineBelow(summary, [&leaves](const std::shared_ptr<PLTask>& task) {
        if (!task->summary())
            leaves.append(task.get());
        return task->summary();
    });
    return leaves;
}

} // namespace

QList<std::shared_ptr<PLLink>> PLLink::predecessorLinksForSummaryChildren() const
{
    QList<std::shared_ptr<PLLink>> links;
    if (!m_predecessor || !m_predecessor->summary())
        return links;
    // A child hands its work out of the summary when it has no successor or one outside its summary task.
    // Children of nested summaries take part in their place, so that every expanded link starts at a leaf.
    for (PLTask* child : leafDescendants(*m_predecessor)) {
        const auto& successors = child->successorLinks();
        // Parents are compared directly, so a link from a nested summary to a task in the outer
        // one also counts as leaving. If the summary holds A and B with A linked to B alone and B
        // without successor, a link from the summary to X becomes the single link from B to X.
        const bool leavesSummary
            = successors.isEmpty() || std::any_of(successors.begin(), successors.end(), [child](const auto& link) {
                  return link->successor() && link->successor()->summaryTask() != child->summaryTask();
              });
        if (leavesSummary)
            links.append(linkWithProject(m_project, child, m_successor, m_type, m_lag));
    }
    return links;
}

QList<std::shared_ptr<PLLink>> PLLink::successorLinksForSummaryChildren() const
{
    QList<std::shared_ptr<PLLink>> links;
    if (!m_successor || !m_successor->summary())
        return links;
    for (PLTask* child : leafDescendants(*m_successor)) {
        const auto& predecessors = child->predecessorLinks();
        // With A linked to B inside the summary and no other links on them, a link from X into the
        // summary becomes the single link from X to A. B is left out because its predecessor has
        // the same parent.
        const bool entersSummary = predecessors.isEmpty()
            || std::any_of(predecessors.begin(), predecessors.end(), [child](const auto& link) {
                   return link->predecessor() && link->predecessor()->summaryTask() != child->summaryTask();
               });
        if (entersSummary)
            links.append(linkWithProject(m_project, m_predecessor, child, m_type, m_lag));
    }
    return links;
}
