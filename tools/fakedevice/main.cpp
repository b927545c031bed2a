// fakedevice: the fake device of sim/ as a program, listening so that the
// application can be tried against it.
//
//   fakedevice [--demo] [--port 7001] [--bind 0.0.0.0] [--params FILE] [--levels UDPPORT]
//              [--hang-after SECONDS] [--flood-after SECONDS] [--flood-for SECONDS]
//              [--flood-rate N] [--flood-size BYTES] [--flood-calls]
//
// --demo serves a complete, consistent demo device (see DemoDevice.h); --params
// is read after it and can change any of its values.
// FILE holds one parameter a line, "target network key value" ("-" for no
// network, the value runs to the end of the line; '#' starts a comment line).
// --levels sends audio levels to 127.0.0.1:UDPPORT every 150 ms.
// The misbehaviours count from the first client's connection: --hang-after stops
// answering and sending anything without closing; --flood-after sends "reinit"
// events and padded INFO notifications in turn, --flood-rate a second (400) of
// --flood-size bytes (32768), for --flood-for seconds (0: until the end);
// with --flood-calls the flood is call and data-link events instead, each
// under an id never used before and never released.
#include "DemoDevice.h"
#include "FakeDevice.h"
#include "QuitOnSignals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

// Lines are trimmed and blank or '#' lines are skipped. The rest are split on spaces with empty
// parts dropped. Words from the fourth onward are joined with single spaces, so "audio - gain 3
// dB" sets target audio, no network, key gain and value "3 dB". A line of exactly three words sets
// an empty value.
bool loadParams(FakeDevice& dev, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "fakedevice: cannot read %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    QTextStream in(&file);
    // Counted for every line read, skipped ones included, so the error names the line as it stands
    // in the file.
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Stops at the first bad line and returns false; values set by earlier lines remain on the
        // device.
        if (words.size() < 3) {
            std::fprintf(stderr, "fakedevice: %s:%d: expected \"target network key value\"\n",
                         qPrintable(path), lineNumber);
            return false;
        }
        const QString network = words[1] == QLatin1String("-") ? QString() : words[1];
        const QString value = words.mid(3).join(QLatin1Char(' '));
        dev.setParam(words[0].toStdString(), network.toStdString(), words[2].toStdString(),
                     value.toStdString());
    }
    return true;
}

// Builds "#id verb", then each key=value pair, then GET:name and LIST:name entries, in that order,
// for example "#5 set a=1 GET:b".
QString describe(const FakeDevice::Request& request)
{
    QString text =
        QStringLiteral("#%1 %2").arg(request.id).arg(QString::fromStdString(request.verb));
    for (const auto& pair : request.params.values)
        text += QStringLiteral(" %1=%2").arg(QString::fromStdString(pair.first),
                                             QString::fromStdString(pair.second));
    for (const std::string& name : request.params.gets)
        text += QStringLiteral(" GET:%1").arg(QString::fromStdString(name));
    for (const std::string& name : request.params.lists)
        text += QStringLiteral(" LIST:%1").arg(QString::fromStdString(name));
    return text;
}

// A negative time means the misbehaviour is never scheduled, and floodForMs 0 lets a flood run
// until exit. The rate and size match the options' defaults, and valid is false once any option
// was rejected.
struct Misbehaviour
{
    bool valid = true;
    int hangAfterMs = -1;
    int floodAfterMs = -1;
    int floodForMs = 0;
    int floodRate = 400;
    int floodSize = 32768;
    bool floodCalls = false;
};

// A number of seconds (fractions allowed) as milliseconds; -1 when absent.
bool readSeconds(const QCommandLineParser& parser, const char* name, int& ms)
{
    const QString option = QString::fromLatin1(name);
    // An absent option leaves ms at its default and counts as success.
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const double seconds = parser.value(option).toDouble(&ok);
    // Accepts 0 to 86400 seconds, and the fraction is truncated to whole milliseconds: "1.5" gives
    // 1500, and 86400 gives 86400000, which fits in an int.
    if (!ok || seconds < 0 || seconds > 86400) {
        std::fprintf(stderr, "fakedevice: --%s takes seconds from 0 to 86400\n", name);
        return false;
    }
    ms = int(seconds * 1000);
    return true;
}

bool readCount(const QCommandLineParser& parser, const char* name, int max, int& value)
{
    bool ok = false;
    // Both counted options have default values, so a value is read even when the option was not
    // given; text or a negative number fails toUInt.
    value = int(parser.value(QString::fromLatin1(name)).toUInt(&ok));
    if (!ok || value < 1 || value > max) {
        std::fprintf(stderr, "fakedevice: --%s must be 1..%d\n", name, max);
        return false;
    }
    return true;
}

Misbehaviour readMisbehaviour(const QCommandLineParser& parser)
{
    Misbehaviour m;
    // Because && short-circuits, the first bad option stops the reading and only its error is
    // printed.
    m.valid = readSeconds(parser, "hang-after", m.hangAfterMs) &&
              readSeconds(parser, "flood-after", m.floodAfterMs) &&
              readSeconds(parser, "flood-for", m.floodForMs) &&
              readCount(parser, "flood-rate", 100000, m.floodRate) &&
              readCount(parser, "flood-size", 16 * 1024 * 1024, m.floodSize);
    m.floodCalls = parser.isSet(QStringLiteral("flood-calls"));
    return m;
}

void announce(const char* text)
{
    std::printf("%s\n", text);
    // Flushing makes each line reach a pipe at once, so a watching script sees events as they
    // happen.
    std::fflush(stdout);
}

void scheduleMisbehaviour(FakeDevice& dev, const Misbehaviour& m)
{
    // The timers use dev as their context, so they are dropped if the device goes first. The hang
    // and the flood are independent and can both happen.
    if (m.hangAfterMs >= 0)
        QTimer::singleShot(m.hangAfterMs, &dev, [&dev] {
            dev.setHung(true);
            announce("hung: answering nothing from now on");
        });
    if (m.floodAfterMs < 0)
        return;
    // m is captured by value for the nested timer; the flood's duration timer starts only when the
    // flood starts, so --flood-for counts from then. The call flood takes only the rate, not the
    // size.
    QTimer::singleShot(m.floodAfterMs, &dev, [&dev, m] {
        if (m.floodCalls)
            dev.startCallFlood(m.floodRate);
        else
            dev.startFlood(m.floodRate, m.floodSize);
        announce("flood started");
        if (m.floodForMs > 0)
            QTimer::singleShot(m.floodForMs, &dev, [&dev] {
                dev.stopFlood();
                std::printf("flood ended: %lld sent, %lld skipped\n", (long long)dev.floodSent(),
                            (long long)dev.floodSkipped());
                std::fflush(stdout);
            });
    });
}

} // namespace

// Usage errors (port, address, misbehaviour options) exit with 2, while an unreadable parameter
// file or a failed listen exits with 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    quitOnSignals(app);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A fake device to try the application against."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("TCP port (7001)."),
                      QStringLiteral("port"), QStringLiteral("7001")});
    parser.addOption({QStringLiteral("bind"), QStringLiteral("Address to listen on (0.0.0.0)."),
                      QStringLiteral("address"), QStringLiteral("0.0.0.0")});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Serve the demo device.")});
    parser.addOption(
        {QStringLiteral("params"), QStringLiteral("Parameter file."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("levels"),
                      QStringLiteral("Send audio levels to this local UDP port."),
                      QStringLiteral("udpport")});
    const auto secondsOption = [](const char* name, const char* text) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(text),
                                  QStringLiteral("seconds"));
    };
    parser.addOption(secondsOption("hang-after", "Stop answering and sending anything, without "
                                                 "closing, this long after the first client "
                                                 "connected."));
    parser.addOption(secondsOption("flood-after",
                                   "Flood every client with notifications (\"reinit\" "
                                   "events and padded INFOs in turn) this long "
                                   "after the first client connected."));
    parser.addOption(secondsOption("flood-for", "Stop the flood after this long (0: never)."));
    parser.addOption({QStringLiteral("flood-rate"),
                      QStringLiteral("Notifications a second in the flood (400)."),
                      QStringLiteral("count"), QStringLiteral("400")});
    parser.addOption({QStringLiteral("flood-size"),
                      QStringLiteral("Size of the padded notifications in bytes (32768)."),
                      QStringLiteral("bytes"), QStringLiteral("32768")});
    parser.addOption({QStringLiteral("flood-calls"),
                      QStringLiteral("Flood with call and data-link events under ids never "
                                     "used before, never released.")});
    // Handles --help and rejects unknown options, ending the program in both cases.
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        std::fprintf(stderr, "fakedevice: the port must be 1..65535\n");
        return 2;
    }
    // A bind string that does not parse as an address gives a null QHostAddress.
    const QHostAddress address(parser.value(QStringLiteral("bind")));
    if (address.isNull()) {
        std::fprintf(stderr, "fakedevice: not an address: %s\n",
                     qPrintable(parser.value(QStringLiteral("bind"))));
        return 2;
    }

    const Misbehaviour misbehaviour = readMisbehaviour(parser);
    if (!misbehaviour.valid)
        return 2;

    FakeDevice dev;
    // The demo is loaded first so that a parameter file can override any of its values.
    if (parser.isSet(QStringLiteral("demo")))
        loadDemoDevice(dev);
    if (parser.isSet(QStringLiteral("params")) &&
        !loadParams(dev, parser.value(QStringLiteral("params"))))
        return 1;
    if (!dev.start(quint16(port), address)) {
        std::fprintf(stderr, "fakedevice: %s\n", qPrintable(dev.errorString()));
        return 1;
    }
    std::printf("fakedevice: listening on %s:%u\n", qPrintable(address.toString()), port);
    std::fflush(stdout);

    // The flag lives until exec() returns, so it is captured by reference. Only the first client's
    // connection schedules the misbehaviours; later connections are just logged.
    bool firstClient = true;
    QObject::connect(&dev, &FakeDevice::clientConnected, &dev, [&] {
        std::printf("client connected\n");
        std::fflush(stdout);
        if (firstClient)
            scheduleMisbehaviour(dev, misbehaviour);
        firstClient = false;
    });
    QObject::connect(&dev, &FakeDevice::clientDisconnected, &dev, [] {
        std::printf("client disconnected\n");
        std::fflush(stdout);
    });
    QObject::connect(&dev, &FakeDevice::requestReceived, &dev, [&dev] {
        std::printf("%s\n", qPrintable(describe(dev.lastRequest())));
        std::fflush(stdout);
        // Clearing after each print keeps the stored requests from growing, and each signal then
        // prints the request just received.
        dev.clearRequests();
    });

    // Declared outside the if so that the timer outlives it and keeps running during exec().
    QTimer levels;
    if (parser.isSet(QStringLiteral("levels"))) {
        const uint levelPort = parser.value(QStringLiteral("levels")).toUInt(&ok);
        if (!ok || levelPort == 0 || levelPort > 65535) {
            std::fprintf(stderr, "fakedevice: the level port must be 1..65535\n");
            return 2;
        }
        int tick = 0;
        // tick is a copy owned by the mutable lambda and advances once per send. Each level is -60
        // + (tick + step) % 55, so it ranges from -60 to -6: at tick 0, in1 is -57 and ou1 is -55.
        // Each value climbs by 1 a tick and wraps after 55 ticks.
        QObject::connect(&levels, &QTimer::timeout, &dev, [&dev, levelPort, tick]() mutable {
            FakeDevice::Values values;
            for (int i = 1; i <= 24; ++i)
                values["in" + std::to_string(i)] = std::to_string(-60 + (tick + 3 * i) % 55);
            for (int i = 1; i <= 7; ++i)
                values["ou" + std::to_string(i)] = std::to_string(-60 + (tick + 5 * i) % 55);
            ++tick;
            dev.sendLevels(quint16(levelPort), values);
        });
        levels.start(150);
    }
    // Runs until quit, and the event loop's exit code becomes the program's.
    return app.exec();
}
