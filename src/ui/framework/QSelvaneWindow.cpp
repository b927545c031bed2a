#include "QSelvaneWindow.h"

QSelvaneWindow::QSelvaneWindow(QWidget* parent) : QWidget(parent) {}

QSelvaneWindow::~QSelvaneWindow() = default;
