#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// The files of the user's own templates: "<name>.plt6" in the templates folder, each with its preview
// picture cached beside it as "<name>.png". Names typed by the user never lead out of the folder.

/// The name reduced to a plain file name: no separators or control characters, trimmed, at most 200
/// characters, not empty, not "." or "..".
QString plainTemplateFileName(const QString& name);
/// The file "<plain name>.<suffix>" in the folder; empty when it would not lie directly in the folder.
QString templateFilePath(const QString& folder, const QString& name, const QString& suffix);
/// The first free file for the name: "N.plt6", then "N 1.plt6", "N 2.plt6" …, always built from the plain
/// name N; empty when there is none inside the folder.
QString uniqueTemplateFilePath(const QString& folder, const QString& name);
/// The names of the folder's templates (files ending exactly in ".plt6"), sorted by plain string comparison;
/// empty for a missing or unreadable folder.
QStringList userTemplateNames(const QString& folder);
/// Renames the template file; refused for an empty name, a name taken or a failed move. The cached picture
/// follows when it can (a failure there is ignored). The same name is accepted unchanged.
bool renameUserTemplate(const QString& folder, const QString& from, const QString& to);
/// Removes the template file and its cached picture, each when it exists.
void deleteUserTemplate(const QString& folder, const QString& name);

/// The picture of a card: the source scaled to the full 680 point width and anchored at the top of a white
/// 680 × 520 picture (a taller one is squeezed to 520), drawn over the white.
QImage chooserThumbnail(const QImage& image);
/// The picture of a template or file without a preview of its own.
QImage genericTemplatePreview();
/// The card picture made from the file's properties ("com_plenko_previewImage"); the generic picture for a
/// file without one or that is not a readable native file.
QImage previewOfFile(const QString& path);
/// The card picture of a user template: its cached PNG when there is one, else made from the file and then
/// written as the cache (atomically; a failed write is ignored). Read at `size` when given (the cache keeps
/// the full picture).
QImage userTemplatePreview(const QString& folder, const QString& name, const QSize& size = {});
