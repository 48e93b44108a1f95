#pragma once

#include <QByteArray>
#include <QVariantMap>

class PLProject;

/// The task outline as an OPML 1.0 document in UTF-8: the project's name as title, the expanded summary
/// tasks as expansion state, one nested outline element per task. The export options play no part.
QByteArray exportOPMLFileWithOptions(PLProject& project, const QVariantMap& options = {});
