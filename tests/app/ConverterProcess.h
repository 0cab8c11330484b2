// Runs the command-line converter in a folder of its own and reads back what
// it logged there: as the built program in a process of its own, or as the
// program's converter mode (what main runs) in the test's own process, which
// costs no process start and no second binding of the sanitizer runtime.
#pragma once

#include "CommandLineConverter.h"
#include "NanoLogger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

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

// Runs the converter mode with arguments in this process, with folder as the
// working directory; its console output is collected instead of shown. The
// logger is left as a test finds it: no file, no console, no time stamps.
inline ConverterResult RunConverterHere(const QStringList& arguments, const QString& folder)
{
    std::vector<std::string> given;
    for (const QString& argument : arguments) {
        given.push_back(argument.toUtf8().toStdString());
    }
    QTemporaryFile console;
    ConverterResult result;
    if (!console.open()) {
        return result;
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    std::fflush(stdout);
    const int savedStdout = dup(STDOUT_FILENO);
    dup2(console.handle(), STDOUT_FILENO);

    result.exitCode = RunConverterProgram(given);
    result.finished = true;

    std::fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
    NanoLogger& logger = NanoLogger::Instance();
    logger.CloseLogFile();
    logger.SetConsoleOutput(false);
    logger.SetTimestamps(false);
    QDir::setCurrent(previous);

    console.seek(0);
    result.console = QString::fromUtf8(console.readAll());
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
