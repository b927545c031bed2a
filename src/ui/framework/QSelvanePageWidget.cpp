#include "QSelvanePageWidget.h"

#include <QFrame>
#include <QVBoxLayout>

QSelvanePageWidget::QSelvanePageWidget(QWidget* parent) : QWidget(parent)
{
    pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->setAlignment(Qt::AlignTop);
    contentFrame = new QFrame(this);
    contentFrame->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    pageLayout->addWidget(contentFrame, 1);
}

QSelvanePageWidget::~QSelvanePageWidget() = default;
