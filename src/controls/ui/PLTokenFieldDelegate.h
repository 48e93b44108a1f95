#pragma once

#include <QList>
#include <QPointF>

#include <set>

class PLTokenField;
class PLTokenItemRepresentedObject;
class QMenu;
class QMimeData;
class QMouseEvent;
class QContextMenuEvent;

/// What a token field asks and tells its owner, which keeps the list and sets it again when it changes. Every
/// operation is optional: the default bodies answer as a delegate that does not implement it.
class PLTokenFieldDelegate
{
public:
    virtual ~PLTokenFieldDelegate() = default;

    /// Whether the token of an object shows a menu chevron; asked when the value is set.
    virtual bool tokenFieldHasMenuForRepresentedObject(PLTokenField*, PLTokenItemRepresentedObject*) { return false; }
    /// The menu of a token's chevron (the field pops it up and deletes it when it closes); none by default.
    virtual QMenu* tokenFieldMenuForRepresentedObject(PLTokenField*, PLTokenItemRepresentedObject*) { return nullptr; }
    /// The context menu; none by default.
    virtual QMenu* tokenFieldMenuForEvent(PLTokenField*, QContextMenuEvent*) { return nullptr; }
    /// A delete key was pressed with these objects selected.
    virtual void tokenFieldDeleteRepresentedObjects(PLTokenField*, const QList<PLTokenItemRepresentedObject*>&) { }
    /// Return, Enter, line feed or the down arrow: the owner may add a token.
    virtual void tokenFieldAddNewToken(PLTokenField*) { }
    /// The selection changed by a click.
    virtual void tokenFieldSelectionDidChange(PLTokenField*) { }
    /// A token was double-clicked; answers whether the delegate handled it (otherwise the click goes on as a
    /// single click).
    virtual bool tokenFieldDidDblClickItem(PLTokenField*, PLTokenItemRepresentedObject*) { return false; }
    /// The pointer moved more than 5 points with the button held on a token: the delegate starts the drag
    /// itself (with the field's drag image) and answers true; false ends the click as at a release.
    virtual bool tokenFieldBeginDragWithEvent(PLTokenField*, QMouseEvent*, QPointF) { return false; }
    /// A drag that carries the accepted type entered; false refuses it.
    virtual bool tokenFieldAcceptDragOperation(PLTokenField*, const QMimeData*) { return true; }
    /// 0.1 s after a drop was taken; the dropped data is the field's `draggedData`.
    virtual void tokenFieldDidPerformDragOperation(PLTokenField*, const QMimeData*) { }
};
