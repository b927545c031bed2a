#pragma once

#include <QString>

#include <map>
#include <string>

struct CodecDescriptor;

// The texts the device UI shows for device values: a key-to-text table for
// the device's message keys and cause texts, and fixed display names for
// network codes, coding algorithms, channel modes and whole codings. Pages of
// every area show these, so the names are a contract: change them only with
// every caller in mind.
//
// The table comes from ":/locale/English.locale". Our resources carry no such
// file, so the table is empty and every lookup hands its key back; a bundle
// that adds the file takes effect without code changes.
class QSelvaneLocalize
{
public:
    static constexpr const char* DefaultTablePath = ":/locale/English.locale";

    // The one table of the process, loaded from DefaultTablePath on first use.
    static QSelvaneLocalize& instance();

    // A table loaded from another file (an unreadable one leaves it empty).
    explicit QSelvaneLocalize(const QString& tablePath);

    // The text stored under key (exact bytes), else key itself; either way
    // decoded as device text.
    QString text(const std::string& key) const;
    // text() of the device's cause text numbered cause ("200-unknown error"
    // for a number the device does not define).
    QString causeText(int cause) const;
    int size() const { return static_cast<int>(m_table.size()); }

    // Network type in bits 8..11 and interface number in bits 0..7, as the
    // device model codes networks: "Ethernet", "Mobile (int 1)", ...
    static QString networkName(int networkCode);
    // Display name of a CodecAlgorithm; "Invalid" outside 0..28.
    static QString codecName(int algorithm);
    // Display name of a ChannelMode; "Invalid" outside 0..3.
    static QString channelModeName(int mode);
    // One line for a coding: "MPEG L2 J.52 48kHz Stereo 256kbit/s FEC:1".
    static QString codingText(const CodecDescriptor& codec);

private:
    void load(const QString& tablePath);

    std::map<std::string, std::string> m_table;
};

// "%d MB": the size texts of the folder page.
std::string formatMegabytes(int megabytes);
