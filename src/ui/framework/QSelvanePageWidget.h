#pragma once

#include <QWidget>

class QFrame;
class QVBoxLayout;

// The base of every page in the device window's page stack. A page builds its
// widgets inside contentFrame, by absolute geometry or a layout of its own.
class QSelvanePageWidget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvanePageWidget)

public:
    explicit QSelvanePageWidget(QWidget* parent = nullptr);
    ~QSelvanePageWidget() override;

    QVBoxLayout* pageLayout = nullptr;
    QFrame* contentFrame = nullptr;
};
