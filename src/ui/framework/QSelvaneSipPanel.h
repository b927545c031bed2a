#pragma once

#include <QWidget>

class QSelvaneButton;
class QSelvaneNetQuality;

// One SIP account of a stream on the home page's status panel: a "SIP"
// button coloured by the account's registration and the transmit and
// receive quality of the stream, enabled while a call uses the account.
class QSelvaneSipPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneSipPanel)

public:
    explicit QSelvaneSipPanel(QWidget* parent = nullptr);
    ~QSelvaneSipPanel() override;

    void setAccountEnabled(bool enabled);
    // Each clamped to -1 (no report) .. 100.
    void setQuality(int tx, int rx);
    // An ISelvaneStatusPanel::SipAccountIndication; other values show grey.
    void setAccountState(int state);

    bool accountEnabled() const { return m_accountEnabled; }
    int accountState() const { return m_accountState; }
    QSelvaneButton* sipButton() const { return m_sipButton; }
    QSelvaneNetQuality* txQuality() const { return m_txQuality; }
    QSelvaneNetQuality* rxQuality() const { return m_rxQuality; }

private:
    void applyAccountColour();

    bool m_accountEnabled = false;
    int m_accountState = 0;
    QSelvaneButton* m_sipButton = nullptr;
    QSelvaneNetQuality* m_txQuality = nullptr;
    QSelvaneNetQuality* m_rxQuality = nullptr;
};
