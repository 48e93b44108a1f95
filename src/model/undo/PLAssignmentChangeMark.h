#pragma once

class PLProject;

/// Marks the document's current change as an assignment change, so that registering its undo step keeps
/// the remembered last assignment change; nothing without a project or document.
void markAssignmentChange(PLProject* project);
