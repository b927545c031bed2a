#pragma once

#include <QFrame>

class QLabel;
class QSelvaneButton;

// One SIP account row of the AoIP call page: the caption ("Primary" for
// account 1, "Secondary" otherwise), the account text (SIP user and
// registrar), a settings button that opens the account's settings page and a
// "SIP" button coloured by the registration state. The row must be a direct
// child of its QSelvaneAoIPCallPage for the settings button to work.
class QSelvaneSipAccountPanel : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneSipAccountPanel)

public:
    QSelvaneSipAccountPanel(int account, QWidget* parent = nullptr);
    ~QSelvaneSipAccountPanel() override;

    void setAccountText(const QString& text);
    // An ISelvaneStatusPanel::SipAccountIndication; any other value shows grey.
    void setAccountState(int state);

    const int accountIndex;
    int accountState = 0;
    QLabel* accountLabel = nullptr;
    QSelvaneButton* stateButton = nullptr;
    QSelvaneButton* settingsButton = nullptr;

private slots:
    void accountSettingsClicked();

private:
    void setupUi();
};
