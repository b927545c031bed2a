#pragma once

#include <QWidget>

// The five-bar signal indicator of a mobile network, which shows "SIM" or
// "PIN" instead of the bars while the module waits for a SIM card or a PIN.
class QSelvaneSigQuality : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneSigQuality)

public:
    explicit QSelvaneSigQuality(QWidget* parent = nullptr);
    ~QSelvaneSigQuality() override;

    // States: 0 black bars, 4 "SIM", 5 and 6 "PIN", any other red bars.
    // bars is clamped to 0..5.
    void setState(int state, int bars);

    int signalState() const { return m_signalState; }
    int barCount() const { return m_barCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_signalState = -1;
    int m_barCount = 0;
};
