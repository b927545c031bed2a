#pragma once

#include <QAbstractButton>

// The padlock toggle beside some channel controls: drawn open while checked,
// closed otherwise.
class QSelvaneAudioPadlock : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneAudioPadlock)

public:
    explicit QSelvaneAudioPadlock(QWidget* parent = nullptr);
    ~QSelvaneAudioPadlock() override;

    // For the owning page; the padlock never reads them.
    int index = 0;
    int input = -1;
    int output = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
};
