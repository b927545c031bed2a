#pragma once

#include <QWidget>

class QPainter;

// A level meter with one or two channels, horizontal or vertical, on a fixed
// scale of 50 steps with green, yellow and red zones and a peak marker that
// holds for ten quieter updates and then falls back by two steps per update.
//
// Levels are distances below full scale: 0 is the loudest, 50 the quietest
// shown; larger values (99 stands for no value) show an empty channel,
// negative ones a full channel. Level notifications arrive several times a
// second, so an update that changes neither level nor peak paints nothing.
class QSelvaneBars : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneBars)

public:
    explicit QSelvaneBars(QWidget* parent = nullptr);
    ~QSelvaneBars() override;

    void setVertical(bool vertical);
    void setStereo(bool stereo);
    // Channel 1 by the peak rule; force moves the peak to the level at once.
    void setLevel(int level, bool force);
    // Both channels by the peak rule; at most one repaint.
    void setLevels(int left, int right, bool force);

    bool vertical() const { return m_vertical; }
    int range() const { return m_range; }
    bool stereo() const { return m_stereo; }
    int level1() const { return m_level1; }
    int peak1() const { return m_peak1; }
    int hold1() const { return m_hold1; }
    int level2() const { return m_level2; }
    int peak2() const { return m_peak2; }
    int hold2() const { return m_hold2; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Applies one update to a channel; true when what it shows changed.
    bool applyLevel(int value, bool force, int& level, int& peak, int& hold) const;
    void paintStrip(QPainter& painter, int length, int cross1, int cross2, int level,
                    int peak) const;

    bool m_vertical = false;
    const int m_range = 50;
    bool m_stereo = false;
    int m_level1 = 0;
    int m_peak1 = 50;
    int m_hold1 = 0;
    int m_level2 = 0;
    int m_peak2 = 50;
    int m_hold2 = 0;
};
