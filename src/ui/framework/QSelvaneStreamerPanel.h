#pragma once

#include <QWidget>

class QLabel;
class QSelvaneBarsEx;
class QSelvaneSipPanel;

// One AoIP stream on the home page's status panel: its title, the transmit
// and receive level meters and its two SIP accounts. The left-side layout
// puts the SIP accounts at the left end; the right-side layout mirrors it so
// that two panels side by side meet with their meters.
class QSelvaneStreamerPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneStreamerPanel)

public:
    explicit QSelvaneStreamerPanel(QWidget* parent = nullptr);
    ~QSelvaneStreamerPanel() override;

    void setTitle(const QString& title);
    void setRightSide(bool rightSide);
    bool rightSide() const;
    void setChannelMode(int layout);
    void setLevels(int txLeft, int txRight, int rxLeft, int rxRight, bool force);
    // account 1 addresses the first SIP panel, any other value the second.
    void setSipEnabled(int account, bool enabled);
    void setSipQuality(int account, int tx, int rx);
    void setSipState(int account, int state);

    QLabel* titleLabel() const { return m_titleLabel; }
    QSelvaneSipPanel* sipPanel(int account) const;
    QSelvaneBarsEx* bars() const { return m_bars; }

private:
    void applyLayout(bool rightSide);

    QLabel* m_titleLabel = nullptr;
    QSelvaneSipPanel* m_sipPanel1 = nullptr;
    QSelvaneSipPanel* m_sipPanel2 = nullptr;
    QSelvaneBarsEx* m_bars = nullptr;
};
