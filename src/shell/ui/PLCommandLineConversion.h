#pragma once

#include "shell/PLCommandLine.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class PLDocument;
class PLDocumentController;
class PLProject;
class QTextStream;

/// The conversions of `plenko --convert-to`: each file is opened as the Open command opens it (a text,
/// OPML or iCalendar file is imported into a new project, as File ▸ Import does), in a window that is never
/// shown, and written as the export commands write it (PDF as printed, with the view's page setup); the
/// document then closes unchanged. One line for each file: on `out` where it went, on `err` why it was not
/// converted. Files are taken one after the other; a refused file never stops the others.
/// With `plenko --thumbnail` it writes the one file's thumbnail instead: a native file's own preview
/// picture, else the first printed page of its Gantt chart; a protected project gets none.
class PLCommandLineConversion : public QObject
{
public:
    PLCommandLineConversion(
        const PLCommandLine& line, PLDocumentController& controller, QTextStream& out, QTextStream& err);
    ~PLCommandLineConversion() override;

    /// Starts with the first file and returns; `finished` receives the exit status (0 every file was
    /// converted, 1 one was not) after the last.
    void start(std::function<void(int status)> finished);

    /// The identifier of the view that the name (its title in the View menu, case aside, or its identifier)
    /// names in the project; empty when none does, and `names` then lists the titles.
    static QString viewIdentifierForName(const PLProject& project, const QString& name, QStringList* names);

private:
    void next();
    void openProjectFile(const QString& path);
    void importIntoNewProject(const QString& path);
    void viewChosen(PLDocument* document, const QString& path);
    void convert(PLDocument* document, const QString& path);
    bool write(PLDocument& document, const QString& target, QString* reason, QString* note);
    bool writeThumbnail(PLDocument& document, const QString& target, QString* reason);
    /// A native file's own preview picture as the thumbnail; false when it has none to give.
    bool writeEmbeddedPreview(const QString& path, const QString& target, QString* reason);
    bool isThumbnail() const { return m_line.mode == PLCommandLine::Mode::Thumbnail; }
    void done(PLDocument* document, const QString& path, const QString& target, const QString& reason,
        const QString& note = {});
    bool passwordAccepted(PLDocument* document);

    PLCommandLine m_line;
    PLDocumentController& m_controller;
    QTextStream& m_out;
    QTextStream& m_err;
    QStringList m_pending;
    QString m_outputFolder;
    QString m_password;
    bool m_passwordRead = false;
    QString m_passwordRefusal;
    bool m_failed = false;
    std::function<void(int)> m_finished;
};
