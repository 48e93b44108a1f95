#pragma once

/// Makes imageForFileType draw the desktop icon theme's icons (32 pixels). Pixmaps need the widget layer,
/// so the application installs this once its QApplication exists; the core never draws icons itself.
void installThemeFileTypeIcons();
