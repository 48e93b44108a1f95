#pragma once

#include "document/PLDocument.h"
#include "document/PLKeyedArchiver.h"
#include "document/PLKeyedUnarchiver.h"
#include "model/project/PLProject.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUserDefaults.h"

#include <gtest/gtest.h>

#include <memory>

/// Writes the object into a project archive and reads it back in the project, as documents do.
template <class T> std::shared_ptr<T> projectArchiveRoundTrip(const PLCodingPtr& object, PLProject& project)
{
    PLKeyedArchiver archiver;
    archiver.setProject(&project);
    archiver.setDocument(project.document());
    archiver.encodeRootObject(codingVariant(object));
    const QByteArray data = archiver.finishEncoding();
    PLKeyedUnarchiver unarchiver(data);
    unarchiver.setProject(&project);
    unarchiver.setDocument(project.document());
    auto result = codingObject<T>(unarchiver.decodeRootObject());
    unarchiver.finishDecoding();
    return unarchiver.isValid() ? result : nullptr;
}

/// Reads an archive written by `write` (a record of the given class) in the project.
template <class T> std::shared_ptr<T> projectArchiveRead(const PLCodingPtr& record, PLProject& project)
{
    return projectArchiveRoundTrip<T>(record, project);
}

/// A document with its project and undo manager; undo groups close at each undo() call.
class ProjectFixture : public ::testing::Test
{
protected:
    PLUndoManager& undoManager() { return *document.undoManager(); }
    void undo() { undoManager().undo(); }
    /// Runs the change as one user action (its own undo group), as one event of the user would.
    template <class F> void step(F change)
    {
        undoManager().beginUndoGrouping();
        change();
        undoManager().endUndoGrouping();
    }
    void redo() { undoManager().redo(); }

    PLDocument document;
    PLProject& project = *document.project();
};

/// Sets the default zoom level for the scope of a test.
class ZoomLevelDefault
{
public:
    explicit ZoomLevelDefault(int64_t level)
    {
        PLUserDefaults::standardUserDefaults().setInteger(level, QStringLiteral("PLDefaultsDefaultZoomLevel"));
    }
    ~ZoomLevelDefault()
    {
        PLUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("PLDefaultsDefaultZoomLevel"));
    }
};
