// Collects the lines logged while it lives (through the logger's callback 2).
#pragma once

#include "NanoLogger.h"

#include <QString>
#include <QStringList>

class TestLogCapture {
public:
    TestLogCapture()
    {
        NanoLogger::Instance().SetCallback(
            [this](const char* text, NanoLogger::LogLevel, bool, const NanoLogger::Colour&) {
                lines << QString::fromUtf8(text);
            },
            NanoLogger::ToCallback2);
    }
    ~TestLogCapture() { NanoLogger::Instance().SetCallback(NanoLogger::Callback(), NanoLogger::ToCallback2); }
    TestLogCapture(const TestLogCapture&) = delete;
    TestLogCapture& operator=(const TestLogCapture&) = delete;

    QStringList lines;
};
