#pragma once

#include <QString>

// Where the application's resources and the templates lie.

/// The folder of the application's resources; ":" (the compiled-in resources) unless set.
QString applicationResourcePath();
void setApplicationResourcePath(const QString& path);
/// The folder "Plenko6" of the application's own data (created by the document controller at start-up).
QString applicationSupportFolderPath();
/// The folder of the user's own templates, "UserTemplates" inside it (created at start-up as well).
QString userTemplatesFolderPath();
/// A standard template ("PLTemplate…") lies in the resources' Templates folder, any other one in the
/// user's templates folder; both with the extension "plt6".
QString templatePathForName(const QString& templateName);
