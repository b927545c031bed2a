#include "QSelvanePageWidget.h"

#include "TAudioSettings.h"
#include "TMatrixSettings.h"

#include <QFrame>
#include <QVBoxLayout>

namespace {

// One thread makes the pages.
bool deferring = false;

} // namespace

QSelvanePageWidget::DeferContents::DeferContents() : m_previous(deferring)
{
    deferring = true;
}

QSelvanePageWidget::DeferContents::~DeferContents()
{
    deferring = m_previous;
}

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

void QSelvanePageWidget::initContents()
{
    if (deferring) {
        waiting = true;
        return;
    }
    buildContents();
}

void QSelvanePageWidget::buildContents() {}

void QSelvanePageWidget::ensureContents() const
{
    if (!waiting)
        return;
    auto* self = const_cast<QSelvanePageWidget*>(this);
    // A page reached from its own build finds its contents there.
    self->waiting = false;
    // The device window makes its pages before they may hear from the routing
    // and audio models; contents built later are made the same way.
    TMatrixSettings* matrix = TMatrixSettings::instance();
    TAudioSettings* audio = TAudioSettings::instance();
    const bool matrixBlocked = matrix->blockSignals(true);
    const bool audioBlocked = audio->blockSignals(true);
    self->buildContents();
    audio->blockSignals(audioBlocked);
    matrix->blockSignals(matrixBlocked);
}

void QSelvanePageWidget::setVisible(bool visible)
{
    // Built while still hidden: the children show with the page.
    if (visible)
        ensureContents();
    QWidget::setVisible(visible);
}
