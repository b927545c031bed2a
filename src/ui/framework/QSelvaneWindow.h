#pragma once

#include "QSelvane.h"

#include <QWidget>

// The device window: the copy of the device's touch UI inside the main window.
class QSelvaneWindow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneWindow)

public:
    explicit QSelvaneWindow(QWidget* parent = nullptr);
    ~QSelvaneWindow() override;

public slots:
    void pageActivated(QSelvane::Page page);

signals:
    // After a successful login, with the device's name.
    void loginClicked(const QString& deviceName);
};
