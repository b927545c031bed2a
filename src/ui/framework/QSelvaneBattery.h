#pragma once

#include <QWidget>

// The battery symbol of the status bar: a charge level, a charging bolt, or
// a body filled completely when the battery is full.
class QSelvaneBattery : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneBattery)

public:
    explicit QSelvaneBattery(QWidget* parent = nullptr);
    ~QSelvaneBattery() override;

    // Percent, clamped to 0..100.
    void setLevel(int level);
    // 0 not detected (empty outline), 1 discharging (the charge level),
    // 2 charging (level and bolt), 3 fully charged (filled body); other
    // non-zero states draw like 1.
    void setBatteryState(int state);

    int level() const { return m_level; }
    int batteryState() const { return m_batteryState; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_level = 0;
    int m_batteryState = 0;
};
