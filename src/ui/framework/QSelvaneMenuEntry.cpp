/*
 * Builds a top-level menu entry as a two-row grid. The first row holds an 80-pixel icon and a
 * right-aligned white title, and a separator spans both columns under it. Only the title reacts to
 * state changes.
 */
#include "QSelvaneMenuEntry.h"

#include "QSelvaneColours.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace {

constexpr int IconSize = 80;
constexpr int IconMargin = 5;
constexpr int TitlePixels = 32;

} // namespace

// `column` starts as the constructor's parent, so an entry built with its column as parent is
// already acceptable to that column's addEntry.
QSelvaneMenuEntry::QSelvaneMenuEntry(int id, QWidget* parent)
    : QSelvaneMenuBase(id, parent), column(parent)
{
    // The icon column keeps its fixed width and the title column takes all spare width, so the
    // title sits against the right edge.
    gridLayout->setColumnStretch(0, 0);
    gridLayout->setColumnStretch(1, 1);

    iconLabel = new QLabel(this);
    iconLabel->setMargin(IconMargin);
    iconLabel->setFixedSize(IconSize, IconSize);
    iconLabel->setScaledContents(true);
    gridLayout->addWidget(iconLabel, 0, 0);

    titleLabel = new QLabel(this);
    titleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleLabel->setTextFormat(Qt::PlainText);
    QFont font = titleLabel->font();
    font.setPixelSize(TitlePixels);
    titleLabel->setFont(font);
    QSelvaneColours::setTextColour(titleLabel, Qt::white);
    gridLayout->addWidget(titleLabel, 0, 1);

    auto* separator = new QFrame(this);
    separator->setFrameStyle(QFrame::HLine | QFrame::Plain);
    gridLayout->addWidget(separator, 1, 0, 1, 2);
}

QSelvaneMenuEntry::~QSelvaneMenuEntry() = default;

void QSelvaneMenuEntry::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    // Any state other than Current or Disabled, including numbers outside the enum, is shown
    // white.
    const QColor colour = state == Current    ? QSelvaneColours::accent()
                          : state == Disabled ? QSelvaneColours::disabled()
                                              : QColor(Qt::white);
    QSelvaneColours::setTextColour(titleLabel, colour);
}
