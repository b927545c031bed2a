#pragma once

#include <QWidget>

// A six-segment quality meter from 0 to 100 with an arrow under it (up for
// transmit, down for receive), or a question mark when the quality is unknown.
class QSelvaneNetQuality : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneNetQuality)

public:
    explicit QSelvaneNetQuality(QWidget* parent = nullptr);
    ~QSelvaneNetQuality() override;

    // Clamped to -1..100; -1 is unknown.
    void setQuality(int quality);
    // 0 the arrow points up, any other value down.
    void setArrowDown(int arrowDown);

    int quality() const { return m_quality; }
    int arrowDown() const { return m_arrowDown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_quality = 100;
    int m_arrowDown = 0;
};
