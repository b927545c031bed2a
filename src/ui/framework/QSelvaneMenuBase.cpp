/*
 * Stores the caller's id and installs a grid without margins or spacing as this widget's layout.
 */
#include "QSelvaneMenuBase.h"

#include <QGridLayout>

QSelvaneMenuBase::QSelvaneMenuBase(int id, QWidget* parent)
    : QWidget(parent), id(id), gridLayout(new QGridLayout(this))
{
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
}

QSelvaneMenuBase::~QSelvaneMenuBase() = default;
