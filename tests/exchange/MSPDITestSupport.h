#pragma once

#include "exchange/PLProjectMSPDI.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

/// A hand-written document of tests/data/mspdi.
inline QByteArray mspdiFixture(const QString& name)
{
    QFile file(QStringLiteral(PLENKO_TEST_DATA_DIR "/mspdi/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A new project read from the document; null (with the error) when it was refused.
inline std::unique_ptr<PLProject> importMSPDI(const QByteArray& data, PLError* error = nullptr)
{
    auto project = std::make_unique<PLProject>();
    PLError refused;
    if (!loadXMLFile(*project, data, &refused)) {
        if (error)
            *error = refused;
        return nullptr;
    }
    return project;
}

inline QString exportMSPDI(PLProject& project)
{
    return QString::fromUtf8(exportXMLFileWithOptions(project));
}

/// The text of every element of that name, in document order.
inline QStringList mspdiValues(const QString& text, const QString& name)
{
    QStringList values;
    const QRegularExpression element(QStringLiteral("<%1>(.*?)</%1>").arg(QRegularExpression::escape(name)),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = element.globalMatch(text); it.hasNext();)
        values.append(it.next().captured(1));
    return values;
}

/// The first element of that name with everything inside, or an empty text.
inline QString mspdiBlock(const QString& text, const QString& name, qsizetype occurrence = 0)
{
    const QStringList blocks = mspdiValues(text, name);
    return blocks.value(occurrence);
}

/// A document with the namespace around the given project children.
inline QByteArray mspdiDocument(const QString& children)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Project "
                           "xmlns=\"http://schemas.microsoft.com/project\">\r\n")
        + children + QStringLiteral("</Project>\r\n"))
        .toUtf8();
}
