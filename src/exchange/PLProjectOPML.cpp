#include "exchange/PLProjectOPML.h"

#include "foundation/PLTextEscaping.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

// Levels below this one are indented like it: two blanks a level would make a deep outline's document grow
// with the square of its depth.
constexpr qsizetype MaxIndentedLevel = 32;

/// The indentation of the outline lines of a level (1 for the children of the project summary task).
QLatin1StringView indentOfLevel(qsizetype level)
{
    static const QByteArray blanks(2 + 2 * MaxIndentedLevel, ' ');
    return QLatin1StringView(blanks.constData(), 2 + 2 * std::min(level, MaxIndentedLevel));
}

/// Appends the outline lines of the task's descendants, walking with an explicit stack so that a deep
/// outline cannot exhaust the call stack.
void appendChildOutlines(const PLTask& root, QString& body, QStringList& expansion)
{
    struct Level
    {
        const PLTask* task;
        qsizetype next;
    };
    QList<Level> stack { { &root, 0 } };
    while (!stack.isEmpty()) {
        Level& level = stack.last();
        const QList<std::shared_ptr<PLTask>>& children = level.task->childTasks();
        if (level.next >= children.size()) {
            stack.removeLast();
            if (!stack.isEmpty())
                body += indentOfLevel(stack.size()) + QLatin1String("</outline>\r\n");
            continue;
        }
        const PLTask& child = *children[level.next++];
        body += indentOfLevel(stack.size()) + QLatin1String("<outline text=\"") + xmlEscapedString(child.name()) + u'"';
        if (!child.summary() || child.childTasks().isEmpty()) {
            body += QLatin1String("/>\r\n");
            continue;
        }
        if (child.isExpanded())
            expansion.append(QString::number(int64_t(child.taskId()) - 1));
        body += QLatin1String(">\r\n");
        stack.append({ &child, 0 });
    }
}

} // namespace

QByteArray exportOPMLFileWithOptions(PLProject& project, const QVariantMap& /*options*/)
{
    const std::shared_ptr<PLTask> projectTask = project.projectTask();
    QString document
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<opml version=\"1.0\">\r\n  <head>\r\n");
    document += QStringLiteral("    <title>") + xmlEscapedString(projectTask ? projectTask->name() : QString())
        + QStringLiteral("</title>\r\n");
    QString body = QStringLiteral("  <body");
    QStringList expansion;
    if (projectTask && !projectTask->childTasks().isEmpty()) {
        body += QStringLiteral(">\r\n");
        appendChildOutlines(*projectTask, body, expansion);
        body += QStringLiteral("  </body>\r\n");
    } else {
        body += QStringLiteral("/>\r\n");
    }
    document += expansion.isEmpty()
        ? QStringLiteral("    <expansionState/>\r\n")
        : QStringLiteral("    <expansionState>") + expansion.join(u',') + QStringLiteral("</expansionState>\r\n");
    document += QStringLiteral("  </head>\r\n") + body + QStringLiteral("</opml>");
    return document.toUtf8();
}
