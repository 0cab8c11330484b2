// Collects the lines logged while it lives (through the logger's callback 2).
#pragma once

#include "NanoLogger.h"

#include <QList>
#include <QString>
#include <QStringList>

class TestLogCapture {
public:
    TestLogCapture()
    {
        NanoLogger::Instance().SetCallback(
            [this](const char* text, NanoLogger::LogLevel level, bool, const NanoLogger::Colour&) {
                lines << QString::fromUtf8(text);
                levels << level;
            },
            NanoLogger::ToCallback2);
    }
    ~TestLogCapture() { NanoLogger::Instance().SetCallback(NanoLogger::Callback(), NanoLogger::ToCallback2); }
    TestLogCapture(const TestLogCapture&) = delete;
    TestLogCapture& operator=(const TestLogCapture&) = delete;

    void Clear()
    {
        lines.clear();
        levels.clear();
    }

    // The position of the first line from start on that begins with prefix; -1 when none.
    int Find(const QString& prefix, int start = 0) const
    {
        for (int i = start; i < lines.size(); ++i) {
            if (lines[i].startsWith(prefix)) {
                return i;
            }
        }
        return -1;
    }

    // True when lines beginning with the prefixes appear in this order.
    bool InOrder(const QStringList& prefixes) const
    {
        int position = 0;
        for (const QString& prefix : prefixes) {
            position = Find(prefix, position);
            if (position < 0) {
                return false;
            }
            ++position;
        }
        return true;
    }

    QStringList lines;
    QList<NanoLogger::LogLevel> levels; // paired with lines
};
