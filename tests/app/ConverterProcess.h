// Runs the built program as a command-line converter in a folder of its own
// and reads back what it logged there.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

struct ConverterResult {
    bool finished = false; // ended by itself, not by a signal or the time-out
    int exitCode = -1;
    QString log;           // the content of KVO.log
    QString console;       // standard output and error together
};

// Runs program with arguments in folder (the working directory), with the
// variables of settings ("NAME=value") set in its environment.
inline ConverterResult RunConverter(const QString& program, const QStringList& arguments, const QString& folder,
                                    const QStringList& settings = QStringList(), int timeoutMs = 120000)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // No display and no platform named: the converter must find its own way.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const QString& setting : settings) {
        const int equals = setting.indexOf(QLatin1Char('='));
        environment.insert(setting.left(equals), setting.mid(equals + 1));
    }
    process.setProcessEnvironment(environment);
    process.start();
    ConverterResult result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.console = QString::fromUtf8(process.readAll());
    QFile log(QDir(folder).filePath(QStringLiteral("KVO.log")));
    if (log.open(QIODevice::ReadOnly)) {
        result.log = QString::fromUtf8(log.readAll());
    }
    return result;
}

// True when the log holds an entry of that level tag whose text is exactly
// text (which may span lines).
inline bool HasLogEntry(const QString& log, const QString& tag, const QString& text)
{
    const QRegularExpression entry(QStringLiteral("(^|\\n)") + tag +
                                   QStringLiteral(" \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ") +
                                   QRegularExpression::escape(text) + QStringLiteral("(\\n[A-Z]{3} \\d{4}-|$)"));
    return entry.match(log).hasMatch();
}

// The texts of the log's entries that begin with a level tag and a time, in order.
inline QStringList LogTexts(const QString& log)
{
    QStringList texts;
    const QRegularExpression head(QStringLiteral("^[A-Z]{3} \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d (.*)$"));
    for (const QString& line : log.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = head.match(line);
        if (match.hasMatch()) {
            texts << match.captured(1);
        }
    }
    return texts;
}

// True when xmllint accepts the file (and true when xmllint is not installed).
inline bool PassesXmllint(const QString& path, QString* messages)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        return true;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(xmllint, {QStringLiteral("--noout"), path});
    process.waitForFinished(60000);
    if (messages != nullptr) {
        *messages = QString::fromUtf8(process.readAll());
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
