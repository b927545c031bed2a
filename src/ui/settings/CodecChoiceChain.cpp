/*
 * Fills the channel mode, sampling rate and bit rate rows in that order, and each device query
 * uses the codec values the row before it just fitted: the mode feeds the rate query, and the rate
 * feeds the bit-rate query. offer filters and dedups each list, moves the edited value to the
 * first one offered when it is missing, and locks short lists. Rows the page does not hold are
 * skipped, and their codec values stay as they were.
 */
#include "CodecChoiceChain.h"

#include "QSelvaneLocalize.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "TComDevice.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace {

constexpr int FixedSampleRate = 48000;
constexpr int FixedBitRate = 64000;

// The texts belong to the settings page, whose menus show them.
QString pageText(const char* text)
{
    return QCoreApplication::translate("QSelvaneSettingsPage", text);
}

bool contains(const std::vector<int>& values, int value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

bool CodecChoiceChain::hasFixedRate(int alg) const
{
    return alg >= CodecPCMA && alg <= m_lastFixedRateAlg;
}

QString CodecChoiceChain::rateText(int hertz)
{
    // Integer division truncates, so 44100 shows as 44 kHz.
    return pageText("%1 kHz").arg(hertz / 1000);
}

QString CodecChoiceChain::bitRateText(int bitsPerSecond)
{
    return pageText("%1 kbit/s").arg(bitsPerSecond / 1000);
}

void CodecChoiceChain::offer(QSelvaneMenuItem* row, const std::vector<int>& offered, int minimum,
                             qint32& edited, const std::function<QString(int)>& text)
{
    row->clearChoices();
    std::vector<int> usable;
    for (int value : offered) {
        // Keeps the first-seen order: {0, 48000, 48000, 32000} with minimum 1 gives {48000,
        // 32000}.
        if (value >= minimum && !contains(usable, value))
            usable.push_back(value);
    }
    for (int value : usable)
        row->addChoice(value, text(value));
    // A value no longer offered becomes the first offered; edited 44100 against {48000, 32000}
    // becomes 48000.
    if (!usable.empty() && !contains(usable, edited))
        edited = usable.front();
    // An empty list shows the kept value as plain text, or nothing when it is below minimum (0
    // with minimum 1).
    if (usable.empty())
        row->setValue(edited >= minimum ? text(edited) : QString());
    else
        row->setCurrentChoice(edited, true, false);
    // Locks with zero or one value, since there is nothing to choose.
    row->setDisabled(usable.size() < 2);
}

bool CodecChoiceChain::refill(QSelvaneMenuItems* items, CodecDescriptor& codec, int codecMode,
                              int networkType) const
{
    // Each list is a request of its own; the page may go meanwhile.
    QPointer<QSelvaneMenuItems> page(items);
    if (!page)
        return false;
    TComDevice* device = TComDevice::instance();
    std::vector<int> offered;

    if (QSelvaneMenuItem* row = page->findItem(m_rows.mode)) {
        device->queryModes(codecMode, codec.alg, offered, networkType);
        // The QPointer turns null if the page is destroyed during the request, so each request is
        // followed by this check before any row is touched.
        if (!page)
            return false;
        offer(row, offered, 0, codec.mode, &QSelvaneLocalize::channelModeName);
    }
    if (QSelvaneMenuItem* row = page->findItem(m_rows.sampleRate)) {
        if (hasFixedRate(codec.alg)) {
            // Shown at the rate the line runs at, kept at the device's 48 kHz.
            codec.samplerate = FixedSampleRate;
            codec.bitrate = FixedBitRate;
            // Algorithms up to CodecG711 show 8 kHz and the rest up to m_lastFixedRateAlg show 16
            // kHz, while the stored values stay 48000 and 64000.
            const int lineKhz = codec.alg <= CodecG711 ? 8 : 16;
            row->clearChoices();
            row->addChoice(FixedSampleRate, pageText("%1 kHz").arg(lineKhz));
            row->setCurrentChoice(FixedSampleRate, true, false);
            row->setDisabled(true);
        } else {
            // Passes the mode that offer fitted above, so the rates offered follow the chosen
            // mode.
            device->querySampleRates(codecMode, codec.alg, codec.mode, offered, networkType);
            if (!page)
                return false;
            offer(row, offered, 1, codec.samplerate, &CodecChoiceChain::rateText);
        }
    }
    if (QSelvaneMenuItem* row = page->findItem(m_rows.bitRate)) {
        // Uses the sample rate fitted above, which is the fixed 48000 for fixed-rate algorithms.
        device->queryBitrates(codecMode, codec.alg, codec.mode, codec.samplerate, offered,
                              networkType);
        if (!page)
            return false;
        offer(row, offered, 1, codec.bitrate, &CodecChoiceChain::bitRateText);
    }
    return true;
}
