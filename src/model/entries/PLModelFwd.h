#pragma once

// The names of the model for code that only passes its objects around (views, inspectors, exchange): the
// classes declared, and the pointer types under which the project and the notifications hand them out.
// Including this instead of the class headers keeps a view's rebuild independent of the model's insides.

#include <QList>

#include <cstdint>
#include <memory>

class PLAssignment;
class PLBaseline;
class PLCalendar;
class PLDocumentInterface;
class PLDocumentWindowControllerInterface;
enum class PLStatusKind : int32_t;
class PLEntry;
class PLKanbanColumn;
class PLLink;
class PLProject;
class PLProjectStateEntry;
class PLRecurringTaskData;
class PLResource;
class PLTask;
class PLTaskSection;
class PLTimephasedData;
class PLWBSMask;
class PLEditBatch;
struct PLAssignmentsUndoRecord;
struct PLProjectLinksUndoRecord;
struct PLTaskUndoDictionary;
struct PLTaskUndoObject;

using PLEntryPtr = std::shared_ptr<PLEntry>;
using PLTaskPtr = std::shared_ptr<PLTask>;
using PLResourcePtr = std::shared_ptr<PLResource>;
using PLAssignmentPtr = std::shared_ptr<PLAssignment>;
using PLLinkPtr = std::shared_ptr<PLLink>;
using PLKanbanColumnPtr = std::shared_ptr<PLKanbanColumn>;

using PLEntryPtrList = QList<std::shared_ptr<PLEntry>>;
using PLTaskPtrList = QList<std::shared_ptr<PLTask>>;
using PLResourcePtrList = QList<std::shared_ptr<PLResource>>;
using PLAssignmentPtrList = QList<std::shared_ptr<PLAssignment>>;
using PLLinkPtrList = QList<std::shared_ptr<PLLink>>;
