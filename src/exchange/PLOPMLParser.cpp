#include "exchange/PLOPMLParser.h"

#include "model/project/PLProject.h"
#include "model/tasks/PLOutlineDepth.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"

#include <QXmlStreamReader>

namespace {

QString opmlText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLOPMLStrings"), QLatin1String(key));
}

} // namespace

PLOPMLParser::PLOPMLParser(PLProject* project)
    : m_project(project)
{ }

bool PLOPMLParser::parseData(const QByteArray& data, QList<std::shared_ptr<PLTask>>& resultTasks, PLError* error)
{
    m_numberOfTasks = 0;
    QList<std::shared_ptr<PLTask>> tasks;
    // The outline elements open around the one being read; null for other elements inside them.
    QList<std::shared_ptr<PLTask>> open;
    int64_t openOutlines = 0;
    QXmlStreamReader reader(data);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Outlines need no entities of their own, and a short reference to a long one would make a small
        // document a huge outline.
        if (token == QXmlStreamReader::DTD && !reader.entityDeclarations().isEmpty()) {
            reader.raiseError(opmlText("PLOPMLEntityDeclarations"));
            break;
        }
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name().compare(QLatin1String("outline"), Qt::CaseInsensitive) != 0) {
                open.append(nullptr);
                continue;
            }
            // A deeper outline is refused whole before it costs anything: every task holds the numbers of
            // the levels above it.
            if (!outlineLevelFits(openOutlines + 1)) {
                setError(error, outlineTooDeepError());
                m_numberOfTasks = 0;
                return false;
            }
            auto task = PLTask::taskWithProject(m_project);
            const QString name = reader.attributes().value(QLatin1String("text")).toString();
            task->setName(name);
            task->setIsNull(name.isEmpty());
            PLTask* parent = nullptr;
            for (qsizetype i = open.size() - 1; i >= 0 && !parent; --i)
                parent = open[i].get();
            if (parent)
                parent->addChildTask(task);
            else
                task->setOutlineLevel(1);
            tasks.append(task);
            open.append(task);
            ++openOutlines;
            ++m_numberOfTasks;
        } else if (token == QXmlStreamReader::EndElement && !open.isEmpty()) {
            if (open.takeLast())
                --openOutlines;
        }
    }
    if (reader.hasError()) {
        const QString reason
            = opmlText("PLOPMLFailureAtLine").arg(reader.errorString(), QString::number(reader.lineNumber()));
        setError(error, PLError::damagedFile(reason));
        m_numberOfTasks = 0;
        return false;
    }
    resultTasks.append(tasks);
    return true;
}
