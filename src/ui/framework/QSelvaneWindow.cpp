/*
 * Gives the device window its constructor, destructor and a pageActivated slot that ignores its
 * page.
 */
#include "QSelvaneWindow.h"

QSelvaneWindow::QSelvaneWindow(QWidget* parent) : QWidget(parent) {}

QSelvaneWindow::~QSelvaneWindow() = default;

void QSelvaneWindow::pageActivated(QSelvane::Page page)
{
    Q_UNUSED(page);
}
