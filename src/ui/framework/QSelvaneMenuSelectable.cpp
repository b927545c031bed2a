#include "QSelvaneMenuSelectable.h"

#include "QSelvaneColours.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneWrapLabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace {

constexpr int SwitchWidth = 72;
constexpr int SwitchHeight = 50;
constexpr int LabelMinimumHeight = 60;
constexpr int Spacing = 15;

} // namespace

QSelvaneMenuSelectable::QSelvaneMenuSelectable(int id, QWidget* parent) : QWidget(parent), id(id)
{
    gridLayout = new QGridLayout;
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setHorizontalSpacing(Spacing);
    gridLayout->setColumnStretch(0, 0);
    gridLayout->setColumnStretch(1, 1);

    switchButton = new QSelvaneSwitch;
    switchButton->setFixedSize(SwitchWidth, SwitchHeight);
    switchButton->setCheckable(true);
    // The current row's switch is disabled and must still look "on".
    switchButton->setDisabledLook(false);
    connect(switchButton, &QAbstractButton::clicked, this, &QSelvaneMenuSelectable::switchClicked);
    gridLayout->addWidget(switchButton, 0, 0);

    // Choices are often the device's own texts (plain text), and some, such
    // as a dialled address, have no space to wrap at.
    label = new QSelvaneWrapLabel;
    label->setMinimumHeight(LabelMinimumHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QSelvaneColours::setTextColour(label, Qt::white);
    gridLayout->addWidget(label, 0, 1);

    auto* separator = new QFrame;
    separator->setFrameStyle(QFrame::HLine | QFrame::Plain);
    gridLayout->addWidget(separator, 1, 0, 1, 2);

    setLayout(gridLayout);
}

QSelvaneMenuSelectable::~QSelvaneMenuSelectable() = default;

void QSelvaneMenuSelectable::switchClicked()
{
    if (owner)
        owner->setCurrent(this);
}
