/*
 * Turns device values into display text: a key-to-text table read from a resource file, and fixed
 * names for network codes, codec algorithms, channel modes and whole codings. instance() loads the
 * shared table once. text() and causeText() look keys up in that table and fall back to the key,
 * while the static name functions use only tr() and built-in tables. codingText() puts
 * codecName(), channelModeName() and extraText() together into one line.
 */
#include "QSelvaneLocalize.h"

#include "CodecDescriptor.h"
#include "RpcVocabulary.h"
#include "TComDevice.h"
#include "TComRpcHelper.h"

#include <QCoreApplication>
#include <QFile>

#include <array>

namespace {

constexpr const char* kContext = "QSelvaneLocalize";

// Every name translated here uses the context "QSelvaneLocalize", with no disambiguation and no
// plural count, so translation files must list them under that context.
QString tr(const char* text)
{
    return QCoreApplication::translate(kContext, text, nullptr, -1);
}

// Display names by CodecAlgorithm. Most are product names and stay as they
// are in every language; the two descriptive ones go through tr().
struct AlgorithmName
{
    const char* text;
    bool translated;
};

// Indexed by the algorithm value, so the rows must stay in the order their trailing comments name.
constexpr std::array<AlgorithmName, CodecAlgorithmCount> kAlgorithmNames = {{
    {"G.711 A-Law", false},   // CodecPCMA
    {"G.711 u-Law", false},   // CodecPCMU
    {"G.711", false},         // CodecG711
    {"G.722", false},         // CodecG722
    {"G.722 SRT", false},     // CodecG722SRT
    {"G.722 H.242", false},   // CodecG722H242
    {"G.722 H.221", false},   // CodecG722H221
    {"4SB ADPCM", false},     // Codec4SB
    {"MPEG L2 J.52", false},  // CodecMPA2
    {"MPEG L2", false},       // CodecMPA2P
    {"TDAC", false},          // CodecTDAC
    {"TDAC G.722", false},    // CodecTDACG722
    {"G.722 TDAC", false},    // CodecG722TDAC
    {"Celp", false},          // CodecCELP
    {"AAC LC", false},        // CodecAACLbr
    {"AAC HE", false},        // CodecAACHe
    {"AAC HEv2", false},      // CodecAACHev2
    {"Mobile voice", true},   // CodecGSM
    {"Phone", true},          // CodecPhone
    {"Opus", false},          // CodecOPUS
    {"L16", false},           // CodecL16
    {"L20", false},           // CodecL20
    {"L24", false},           // CodecL24
    {"AAC LC LOAS", false},   // CodecAACLbrLoas
    {"AAC HE LOAS", false},   // CodecAACHeLoas
    {"AAC HEv2 LOAS", false}, // CodecAACHev2Loas
    {"MPEG L3", false},       // CodecMPA3
    {"AAC LD", false},        // CodecAACLd
    {"AAC ELD", false},       // CodecAACEld
}};

// Only MPEG L2 J.52, MPEG L2 and Celp get a FEC suffix: CodecMPA2 with extra 1 gives " FEC:1",
// CodecMPA2P with extra -1 gives nothing, and CodecCELP with extra 2 gives " FEC:P2".
QString extraText(const CodecDescriptor& codec)
{
    switch (codec.alg) {
    case CodecMPA2:
        return QStringLiteral(" FEC:%1").arg(codec.extra);
    case CodecMPA2P:
        return codec.extra >= 0 ? QStringLiteral(" FEC:%1").arg(codec.extra) : QString();
    case CodecCELP:
        return QStringLiteral(" FEC:P%1").arg(codec.extra);
    default:
        return QString();
    }
}

} // namespace

QSelvaneLocalize& QSelvaneLocalize::instance()
{
    // A function-local static, built on the first call and shared by every later one.
    static QSelvaneLocalize table{QString::fromLatin1(DefaultTablePath)};
    return table;
}

QSelvaneLocalize::QSelvaneLocalize(const QString& tablePath)
{
    load(tablePath);
}

// One "key:text" pair a line, blanks simplified; empty lines, lines starting
// with '#' and lines without ':' are skipped. The first definition of a key
// wins, so a later line cannot silently change a text.
void QSelvaneLocalize::load(const QString& tablePath)
{
    QFile file(tablePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!file.atEnd()) {
        // simplified() trims the ends and squeezes inner blanks to one, so "  vol :  Volume "
        // splits into key "vol " (the blank before ':' stays part of the key) and text " Volume".
        const QByteArray line = file.readLine().simplified();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        m_table.emplace(line.left(colon).toStdString(), line.mid(colon + 1).toStdString());
    }
}

QString QSelvaneLocalize::text(const std::string& key) const
{
    const auto found = m_table.find(key);
    // A missing key is shown as itself, run through the same device-text decoding.
    return fromDeviceText(found == m_table.end() ? key : found->second);
}

QString QSelvaneLocalize::causeText(int cause) const
{
    // A negative number becomes a huge unsigned one: "200-unknown error".
    return text(deviceErrorString(static_cast<unsigned int>(cause)));
}

QString QSelvaneLocalize::networkName(int networkCode)
{
    // Interface numbers are offset differently for each type: Ethernet 2 reads "Ethernet (ext 1)",
    // Mobile 0 and 1 read "Mobile (int 1)" and "Mobile (int 2)", Mobile 2 reads "Mobile (ext 1)",
    // and Wi-Fi 1 reads "Wi-Fi (ext 1)".
    const int index = TComDevice::networkIndexOfCode(networkCode);
    switch (TComDevice::networkType(networkCode)) {
    case TComDevice::NetworkEthernet:
        if (index == 0)
            return tr("Ethernet");
        if (index == 1)
            return tr("Ethernet (aux)");
        return tr("Ethernet (ext %1)").arg(index - 1);
    case TComDevice::NetworkIsdn:
        return tr("ISDN");
    case TComDevice::NetworkMobile:
        if (index <= 1)
            return tr("Mobile (int %1)").arg(index + 1);
        return tr("Mobile (ext %1)").arg(index - 1);
    case TComDevice::NetworkWifi:
        if (index == 0)
            return tr("Wi-Fi");
        return tr("Wi-Fi (ext %1)").arg(index);
    default:
        return tr("Invalid");
    }
}

QString QSelvaneLocalize::codecName(int algorithm)
{
    // Checked before indexing, since std::array's operator[] does no bounds check.
    if (algorithm < 0 || algorithm >= CodecAlgorithmCount)
        return tr("Invalid");
    const AlgorithmName& name = kAlgorithmNames[static_cast<std::size_t>(algorithm)];
    return name.translated ? tr(name.text) : QString::fromLatin1(name.text);
}

QString QSelvaneLocalize::channelModeName(int mode)
{
    switch (mode) {
    case MonoMode:
        return tr("Mono");
    case DualMonoMode:
        return tr("Dual Mono");
    case StereoMode:
        return tr("Stereo");
    case JointStereoMode:
        return tr("J-Stereo");
    default:
        return tr("Invalid");
    }
}

QString QSelvaneLocalize::codingText(const CodecDescriptor& codec)
{
    QString result = codecName(codec.alg);
    // Without details, the line is the algorithm name alone.
    if (!codecHasDetails(codec))
        return result;
    // Integer division: 44100 Hz shows as "44kHz". A bitrate of 64000 shows as "64kbit/s", and
    // 12500 shows as "12500bit/s".
    if (codec.samplerate > 0)
        result += QStringLiteral(" %1kHz").arg(codec.samplerate / 1000);
    result += QLatin1Char(' ') + channelModeName(codec.mode);
    if (codec.bitrate > 0) {
        if (codec.bitrate % 1000 == 0)
            result += QStringLiteral(" %1kbit/s").arg(codec.bitrate / 1000);
        else
            result += QStringLiteral(" %1bit/s").arg(codec.bitrate);
    }
    return result + extraText(codec);
}

std::string formatMegabytes(int megabytes)
{
    return std::to_string(megabytes) + " MB";
}
