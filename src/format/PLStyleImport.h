#pragma once

#include <memory>

class PLContentViewDisplayConfig;
class PLImportStylesTree;
class PLProject;

/// Takes the checked views and styles of the outline from the imported project into `project` as one
/// undo step named as a format change (named also when nothing is taken). A view takes over the values of
/// its namesake of the same kind; a custom view without such a namesake is added as an independent copy
/// (a namesake of another kind keeps its values and the copy gets a name of its own). Styles are taken by
/// key. When anything was taken the imported family becomes the project's, silently, and the style count,
/// filter and display notifications follow. Answers how many rows were taken.
int plApplyStyleImport(PLProject& project, const PLImportStylesTree& tree, const PLProject& importProject);

/// A copy of another project's view that shares nothing with it: written and read back as part of
/// `project`, its calendar and the resources of its graphs looked up by identifier there or dropped.
std::shared_ptr<PLContentViewDisplayConfig> plCopyDisplayConfigIntoProject(
    const PLContentViewDisplayConfig& config, PLProject& project);
