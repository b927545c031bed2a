#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The call tile of an AoIP codec: a rounded tile coloured by the call state,
// with the coding text above the remote number and a phone pictogram while a
// number is ready or a call runs. It keeps one remote number per network
// family (TComDevice::NetworkFamily 0 IP, 1 ISDN, 2 voice) and reports a
// touch; the tile knows nothing of calls, its page sets its state.
class QSelvaneAoIPCallPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneAoIPCallPanel)

public:
    explicit QSelvaneAoIPCallPanel(QWidget* parent = nullptr);
    ~QSelvaneAoIPCallPanel() override;

    void setCodingText(const QString& text);
    // An ISelvaneStatusPanel::CallIndication; any other value shows grey.
    void setCallState(int state);
    // The number of family 0, 1 or 2; any other family has none.
    const QString& remoteNumber(int family) const;
    // Stores the number for family 0, 1 or 2 and shows it whatever the family
    // (the number of a running call comes with family -1).
    void setRemoteNumber(const QString& text, int family);
    void clearNumbers();

    int outlineWidth = 1;
    float cornerRadius = 30.0f;
    int callState = 0;
    QLabel* codingLabel = nullptr;
    QLabel* numberLabel = nullptr;
    QString ipNumber;
    QString isdnNumber;
    QString voiceNumber;

signals:
    void callPanelClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUi();
};

// Draws the outline and fill of a call tile from its palette's Window brush
// (a brush without pattern draws the outline only).
void paintCallTile(QWidget* tile, int outlineWidth, float cornerRadius);
