#pragma once

#include <QByteArray>
#include <QString>

class PLMppStorage;
class PLProject;

/// The one entry of the MPP import: opens the compound document, reads CompObj and the summary
/// information, chooses the version reader, runs it with the project in its loading state, then finishes
/// the project. A failure of any kind ends as lastError(); no exception leaves the parser.
class PLMPPParser
{
public:
    explicit PLMPPParser(PLProject& project);

    bool parseFile(const QString& path);
    bool parseData(const QByteArray& data);
    bool parseStorage(const PLMppStorage& file);

    /// Fills the application name, format and program identifier from CompObj; false when it is missing.
    bool extractCompObj(const PLMppStorage& file);
    /// Copies the summary and document summary information into the project.
    void extractSummaries(const PLMppStorage& file);

    const QString& lastError() const { return m_lastError; }
    void setLastError(const QString& error) { m_lastError = error; }
    const QString& applicationName() const { return m_applicationName; }
    const QString& applicationID() const { return m_applicationID; }
    const QString& fileFormat() const { return m_fileFormat; }

private:
    bool readWithReader(const PLMppStorage& file);
    void finishProject();

    PLProject& m_project;
    QString m_lastError;
    QString m_applicationName;
    QString m_applicationID;
    QString m_fileFormat;
};
