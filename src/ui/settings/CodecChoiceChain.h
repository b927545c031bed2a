#pragma once

// The codec chain that the codec menus (99, 100) and the call-profile editor
// (175) share below their algorithm rows: channel mode, sampling rate and bit
// rate, each filled with what the device lists for the choices above it, and
// the edited codec fitted to what is offered. A value no longer offered
// becomes the first one offered; an empty list (a failed request) keeps the
// value, shows it and locks the row; a single value locks it too. Each menu
// keeps its own algorithm row and its own rows' visibility, and says which
// algorithms run at the one fixed rate.

#include "CodecDescriptor.h"

#include <QString>

#include <functional>
#include <vector>

class QSelvaneMenuItem;
class QSelvaneMenuItems;

class CodecChoiceChain
{
public:
    // The ids of the channel mode, sampling rate and bit rate rows.
    struct Rows
    {
        int mode;
        int sampleRate;
        int bitRate;
    };

    // Algorithms 0 up to lastFixedRateAlg run at 48 kHz and 64 kbit/s, as
    // the device keeps them; their one rate is shown at the rate of the line
    // (8 kHz for the G.711 forms, 16 kHz for G.722 and its forms).
    constexpr CodecChoiceChain(const Rows& rows, int lastFixedRateAlg)
        : m_rows(rows), m_lastFixedRateAlg(lastFixedRateAlg)
    {
    }

    // Refills the rows the page holds for codec's algorithm, asking the
    // device (one synchronous request a list) for the codec mode and network
    // type. False when the page went during a request; codec then keeps
    // what was fitted before.
    bool refill(QSelvaneMenuItems* page, CodecDescriptor& codec, int codecMode,
                int networkType) const;

    // Fills a row with the values offered, in order (values below minimum,
    // the names and numbers we cannot send, and repeats are left out), fits
    // edited to them and selects it; locks the row below two values.
    static void offer(QSelvaneMenuItem* row, const std::vector<int>& offered, int minimum,
                      qint32& edited, const std::function<QString(int)>& text);

    // "48 kHz", "128 kbit/s": the thousands, cut rather than rounded.
    static QString rateText(int hertz);
    static QString bitRateText(int bitsPerSecond);

private:
    bool hasFixedRate(int alg) const;

    Rows m_rows;
    int m_lastFixedRateAlg;
};
