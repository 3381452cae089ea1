#pragma once
// What the report tests share: a context without a database (reports never
// touch it) whose root folder is a temporary folder, the sample documents,
// and small runners for the poppler and unzip tools.

#include "AppContext.h"
#include "ScriptedPrompter.h"
#include "TestScreens.h"
#include "TextReport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

struct ReportContext {
    QTemporaryDir dir;
    Settings settings{QString(), QDir(dir.path()).filePath(QStringLiteral("tressolas.ini"))};
    ScriptedPrompter prompter;
    TestScreens screens;
    Db db{QStringLiteral("reports-test-unused")};
    std::unique_ptr<AppContext> ctx;

    ReportContext()
    {
        settings.setValue(QStringLiteral("paths/root"), dir.path());
        ctx.reset(new AppContext{db, settings, prompter, screens, {}, {}, {}, {}});
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

// Output of a command line tool; fails the test when it does not run.
inline QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pdfPages(const QString& pdf)
{
    for (const QString& l : run(QStringLiteral("pdfinfo"), {pdf}).split(u'\n'))
        if (l.startsWith(QStringLiteral("Pages:")))
            return l.mid(6).trimmed().toInt();
    return -1;
}

inline QString pdfText(const QString& pdf, int page)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// A short order on 12 × 40 pages at 10 cpi: nine items over two pages,
// a header with "&page&", values through masks, the total in bold, and
// texts in other pitches.
void buildSmallOrder(TextReport& rep);
// An order as the sales printouts make it: 66 × 96 at 12 cpi, three pages.
void buildLargeOrder(TextReport& rep);
