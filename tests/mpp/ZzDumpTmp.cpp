/*
 * Loads the project named by the DUMPFILE environment variable and prints custom column values of
 * its resources, tasks and assignments to standard output, one line per object. Only the load is
 * asserted; nothing that is printed is checked.
 */
#include "MppTestSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"
#include <QDir>
#include <QFile>
#include <cstdio>
TEST(ZzDump, Dump)
{
    const QString f = qEnvironmentVariable("DUMPFILE");
    PLProject p;
    PLError e;
    // The comparison is case-sensitive: plan.xml goes to the XML loader, while plan.XML takes the
    // other branch.
    if (f.endsWith(".xml")) {
        QFile file(f);
        file.open(QIODevice::ReadOnly);
        ASSERT_TRUE(loadXMLFile(p, file.readAll(), &e));
    } else {
        ASSERT_TRUE(loadMPPFile(p, f, &e));
    }
    for (const auto& r : p.resources()) {
        fprintf(stdout, "R %lld %s:", (long long)r->uid(), qPrintable(r->name()));
        // A false boolean is left out, so a flag shows up only when it is set. A number 0 is still
        // printed, since the filter tests the stored type first.
        for (auto it = r->customColumnValues().cbegin(); it != r->customColumnValues().cend(); ++it)
            if (!(it.value().typeId() == QMetaType::Bool && !it.value().toBool()))
                fprintf(stdout, " %s=%s", qPrintable(it.key()), qPrintable(it.value().toString()));
        fprintf(stdout, "\n");
    }
    for (const auto& t : p.tasks()) {
        fprintf(stdout, "T %lld:", (long long)t->uid());
        // Tasks are filtered by key, not by value, so a false boolean under a Duration key would
        // be printed.
        for (auto it = t->customColumnValues().cbegin(); it != t->customColumnValues().cend(); ++it)
            if (it.key().contains("Duration"))
                fprintf(stdout, " %s=%s", qPrintable(it.key()), qPrintable(it.value().toString()));
        fprintf(stdout, "\n");
    }
    for (const auto& a : p.assignments()) {
        fprintf(stdout, "A %lld:", (long long)a->uid());
        for (auto it = a->customColumnValues().cbegin(); it != a->customColumnValues().cend(); ++it)
            if (!(it.value().typeId() == QMetaType::Bool && !it.value().toBool()))
                fprintf(stdout, " %s=%s", qPrintable(it.key()), qPrintable(it.value().toString()));
        fprintf(stdout, "\n");
    }
}
