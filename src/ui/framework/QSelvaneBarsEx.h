#pragma once

#include <QWidget>

class QSelvaneBars;

// The transmit and receive level meters of a codec, one above the other,
// with the scale (-50, -12, -3, 0) between them.
class QSelvaneBarsEx : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneBarsEx)

public:
    explicit QSelvaneBarsEx(QWidget* parent = nullptr);
    ~QSelvaneBarsEx() override;

    // An integer the owner keeps here (the streamer panel keeps its side).
    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }

    // 1 (stereo, joint stereo) and 2 (dual mono) show two channels per
    // meter, any other layout one.
    void setChannelMode(int channelLayout);
    int channelLayout() const { return m_channelLayout; }

    // The transmit levels go to the upper meter, the receive levels to the
    // lower one.
    void setLevels(int upperLeft, int upperRight, int lowerLeft, int lowerRight, bool force);

    QSelvaneBars* const upper;
    QSelvaneBars* const lower;

private:
    int m_index = 0;
    int m_channelLayout = 0;
};
