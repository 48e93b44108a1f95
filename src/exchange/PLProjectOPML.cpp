#include "exchange/PLProjectOPML.h"

#include "foundation/PLTextEscaping.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

#include <QList>
#include <QStringList>

namespace {

/// Appends the outline lines of the task's descendants, walking with an explicit stack so that a deep
/// outline cannot exhaust the call stack.
void appendChildOutlines(const PLTask& root, QString& body, QStringList& expansion)
{
    struct Level
    {
        const PLTask* task;
        qsizetype next;
        QString indent;
    };
    QList<Level> stack { { &root, 0, QStringLiteral("    ") } };
    while (!stack.isEmpty()) {
        Level& level = stack.last();
        const QList<std::shared_ptr<PLTask>>& children = level.task->childTasks();
        if (level.next >= children.size()) {
            // Taken before the level goes: the reference dies with it.
            const QString closing = level.indent.chopped(2) + QStringLiteral("</outline>\r\n");
            stack.removeLast();
            if (!stack.isEmpty())
                body += closing;
            continue;
        }
        const PLTask& child = *children[level.next++];
        const QString indent = level.indent;
        body += indent + QStringLiteral("<outline text=\"") + xmlEscapedString(child.name()) + u'"';
        if (!child.summary() || child.childTasks().isEmpty()) {
            body += QStringLiteral("/>\r\n");
            continue;
        }
        if (child.isExpanded())
            expansion.append(QString::number(int64_t(child.taskId()) - 1));
        body += QStringLiteral(">\r\n");
        stack.append({ &child, 0, indent + QStringLiteral("  ") });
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
