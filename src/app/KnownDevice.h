#pragma once

#include <QHostAddress>
#include <QString>
#include <QtGlobal>

// A device the operator manages by hand (or added from discovery).
struct KnownDevice
{
    QHostAddress address;
    qint32 port = 7001;
    QString name;
    bool audioLevelsTcp = false;
};
