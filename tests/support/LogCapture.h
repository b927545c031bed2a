#pragma once

// LogCapture: every message logged while it lives, in order, as the program's
// handler would see it (informational messages, which the program's log
// drops, left out). A test that must see everything the code says, whatever
// the log keeps (no password in any message), captures every level.
//
//   LogCapture log;                          // or log(LogCapture::EveryLevel)
//   ... the code under test logs ...
//   QVERIFY(LogCapture::find(QStringLiteral("timed out")) >= 0);

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    enum Levels
    {
        LoggedLevels, // what the program's log writes
        EveryLevel    // informational messages too
    };

    explicit LogCapture(Levels levels = LoggedLevels)
    {
        s_lines.clear();
        s_levels = levels;
        m_previous = qInstallMessageHandler(&LogCapture::take);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static const QStringList& lines() { return s_lines; }

    // The index of the first line from `from` on that matches, or -1.
    static int find(const QString& pattern, int from = 0)
    {
        const QRegularExpression re(pattern);
        for (int i = from; i < s_lines.size(); ++i) {
            if (re.match(s_lines.at(i)).hasMatch())
                return i;
        }
        return -1;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtInfoMsg || s_levels == EveryLevel)
            s_lines << message;
    }

    static inline QStringList s_lines;
    static inline Levels s_levels = LoggedLevels;
    QtMessageHandler m_previous = nullptr;
};
