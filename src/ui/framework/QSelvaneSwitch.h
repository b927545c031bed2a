#pragma once

#include <QAbstractButton>

// An on/off switch of the device UI, drawn from four images at their natural
// size (smaller when the widget is smaller). Owners make it checkable where it
// is to toggle; a switch that is not checkable always shows "off". While
// disabled it shows the disabled images, unless its owner turned that look off.
class QSelvaneSwitch : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneSwitch)

public:
    explicit QSelvaneSwitch(QWidget* parent = nullptr);
    ~QSelvaneSwitch() override;

    // Repaints only when the value changes.
    void setDisabledLook(bool on);
    bool disabledLook() const { return m_disabledLook; }

    // The image the switch shows in its current state.
    QString imagePath() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_disabledLook = true;
};
