/*
 * Builds the files that tests open, either copied from the test data or saved from a plan made in
 * memory. Each result is a bool that turns false as soon as one step fails.
 */
#include "Fixtures.h"

#include "GeneratedPlan.h"
#include "TestImages.h"
#include "document/PLDocument.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"

#include <QFile>
#include <QSaveFile>

QByteArray testDataContents(const QString& relativePath)
{
    // An unreadable file and an empty one both give an empty array, so copyTestData refuses
    // either.
    QFile file(testDataPath(relativePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFixtureFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only in commit(), so a short write leaves an existing file as
    // it was.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

bool writeGeneratedNativeFile(const QString& path, int64_t taskCount, const QString& title, bool asTemplate)
{
    PLDocument document;
    PLProject& project = *document.project();
    project.setTitle(title);
    if (taskCount > 0)
        fillGeneratedPlan(project, taskCount);
    const QByteArray data = project.exportPLPFileAsTemplate(asTemplate);
    return !data.isEmpty() && writeFixtureFile(path, data);
}

bool writeNativePlanFile(const QString& path, const QString& title, const QString& password)
{
    PLDocument document;
    document.project()->setTitle(title);
    // The project is given the password's digest, not its text.
    if (!password.isEmpty())
        document.project()->setPassword(sha256Digest(password));
    return document.writeToFile(path, nullptr);
}

bool copyTestData(const QString& relativePath, const QString& path)
{
    const QByteArray data = testDataContents(relativePath);
    return !data.isEmpty() && writeFixtureFile(path, data);
}
