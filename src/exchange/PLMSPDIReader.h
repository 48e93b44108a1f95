#pragma once

#include "model/exchange/PLMSPDIValues.h"
#include "platform/PLXMLDocumentReader.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class PLAssignment;
class PLCalendar;
class PLProject;
class PLResource;
class PLTask;
class PLWBSMaskItem;
class PLXMLEventParser;

/// One ExtendedAttribute definition of a document's header.
struct PLCustomFieldDef
{
    QString fieldId;
    QString secondaryFieldId;
    QString fieldName;
    QString alias;
    QString identifier;
};

/// Reads a Microsoft Project XML document into a project in one pass. The project-level elements are read
/// here; each Calendar, Task, Resource and Assignment element goes to the reader of a new model object,
/// which this reader adds to the project at the element's end. Unknown elements are passed over.
class PLMSPDIReader : public PLXMLDocumentReader
{
public:
    /// Binds the reader to the project; new tasks of the project are scheduled automatically unless the
    /// document says otherwise.
    explicit PLMSPDIReader(PLProject* project);
    ~PLMSPDIReader() override;

    /// Reads the document; on success the project is linked up, checked for cycles and recalculated.
    bool parseData(const QByteArray& data, bool import, PLError* error);

    /// The calendars of the document that are not base calendars, by UID.
    const QHash<int64_t, std::shared_ptr<PLCalendar>>& resourceCalendar() const { return m_context.resourceCalendars; }
    /// What was passed over or mended while reading (links to unknown tasks, repeated UIDs ...).
    const QStringList& messages() const { return m_messages; }

    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes& attributes) override;
    void foundCharacters(const QString& string) override;
    void didEndElement(PLXMLDocumentReader& reader, const QString& name) override;

private:
    void readLeaf(const QString& name, const QString& text);
    void readProjectField(const QString& name, const QString& text);
    void calendarDidEnd();
    void calendarsDidEnd();
    void taskDidEnd();
    void tasksDidEnd();
    /// Places a task of the document in the outline; false, with the parse aborted, where it would lie too deep.
    bool addLoadedTask(const std::shared_ptr<PLTask>& task);
    void linkUpTasks();
    void resourceDidEnd();
    void assignmentDidEnd();
    void extendedAttributeDidEnd();
    void afterParsing();
    PLError failureError() const;

    PLProject* m_project;
    PLXMLEventParser* m_parser = nullptr;
    PLMSPDIReadContext m_context;
    uint64_t m_calendarUID = 0;
    QString m_currentStringValue;
    std::shared_ptr<PLTask> m_currentTask;
    std::shared_ptr<PLResource> m_currentResource;
    std::shared_ptr<PLAssignment> m_currentAssignment;
    std::shared_ptr<PLCalendar> m_currentCalendar;
    std::shared_ptr<PLWBSMaskItem> m_currentWbsMaskItem;
    std::optional<PLCustomFieldDef> m_currentCustomFieldDef;
    QList<std::shared_ptr<PLTask>> m_loadedTasks;
    QHash<int64_t, PLTask*> m_loadedTaskUIDs;
    QSet<const PLTask*> m_loadedTaskSet;
    QHash<QString, PLTask*> m_outlineNumbers;
    /// The last task of each outline level added, for the tasks without an outline number.
    QHash<int64_t, PLTask*> m_lastTaskAtLevel;
    QList<std::shared_ptr<PLCalendar>> m_calendars;
    bool m_hadCalendars = false;
    QStringList m_messages;
    bool m_inWBSMask = false;
    bool m_inWBSMaskItem = false;
    bool m_hadSeparator = false;
    bool m_hadExternals = false;
    /// A task of the document lies deeper in the outline than a project may hold.
    bool m_outlineTooDeep = false;
    bool m_import = false;
    uint64_t m_nextCalendarUID = 0;
    uint64_t m_nextTaskUID = 0;
    uint64_t m_nextResourceUID = 0;
    uint64_t m_nextAssignmentUID = 0;
};
