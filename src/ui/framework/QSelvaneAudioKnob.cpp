/*
 * Builds one fixed 150 by 160 channel control: a title above, a gain knob below it and a vertical
 * level meter to the knob's left, each child at a fixed rectangle. The knob's value and panning
 * signals are re-emitted under this widget's names, so a page connects only to this widget.
 * Value-list calls go straight to the knob, while state, stereo and level calls change the title,
 * the knob's enabled state or the meter, and do nothing when unchanged.
 */
#include "QSelvaneAudioKnob.h"

#include "QSelvaneBars.h"
#include "QSelvaneColours.h"
#include "QSelvaneKnob.h"

#include <QLabel>

namespace {

// All rectangles are in this widget's coordinates: the title fills the top 60 pixels right of the
// meter column, and the knob and meter share rows 60 to 160.
const QRect labelGeometry(25, 0, 125, 60);
const QRect knobGeometry(38, 60, 100, 100);
const QRect stereoBarsGeometry(0, 60, 25, 100);
// Half the stereo width, shifted right so the mono meter still ends at x 25.
const QRect monoBarsGeometry(13, 60, 12, 100);
constexpr int TextPixels = 26;

} // namespace

QSelvaneAudioKnob::QSelvaneAudioKnob(bool panning, QWidget* parent)
    : QWidget(parent), label(new QLabel(this)), knob(new QSelvaneKnob(panning, this)),
      bars(new QSelvaneBars(this)), m_panning(panning)
{
    setFixedSize(150, 160);
    QFont textFont = font();
    textFont.setPixelSize(TextPixels);

    label->setGeometry(labelGeometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setFont(textFont);

    knob->setGeometry(knobGeometry);
    knob->setFont(textFont);
    connect(knob, &QSelvaneKnob::valueChanged, this, &QSelvaneAudioKnob::gainChanged);
    connect(knob, &QSelvaneKnob::panningChanged, this, &QSelvaneAudioKnob::panningChanged);

    // The meter starts stereo, so a first setStereo(true) changes nothing and setStereo(false)
    // moves it to the mono rectangle.
    bars->setGeometry(stereoBarsGeometry);
    bars->setVertical(true);
    bars->setStereo(true);
}

QSelvaneAudioKnob::~QSelvaneAudioKnob() = default;

void QSelvaneAudioKnob::setState(int state)
{
    // m_state starts at 0, so setState(0) on a new control does nothing.
    if (state == m_state)
        return;
    m_state = state;
    // State 1 leaves the title colour as it is; 2 greys it and 0 makes it white.
    if (state != 1)
        QSelvaneColours::setTextColour(label, state == 2 ? QSelvaneColours::disabled()
                                                         : QColor(Qt::white));
    knob->setEnabled(state == 0);
}

void QSelvaneAudioKnob::setStereo(bool stereo)
{
    if (stereo == bars->stereo())
        return;
    bars->setStereo(stereo);
    bars->setGeometry(stereo ? stereoBarsGeometry : monoBarsGeometry);
}

void QSelvaneAudioKnob::setLevels(int left, int right, bool force)
{
    if (bars->stereo())
        bars->setLevels(left, right, force);
    else
        bars->setLevel(left, force);
}

void QSelvaneAudioKnob::setText(const QString& text)
{
    label->setText(text);
}

void QSelvaneAudioKnob::setPanning(QSelvane::PanCtrl pan)
{
    knob->setPanning(pan);
}

void QSelvaneAudioKnob::setMinimum(int minimum, const QString& text)
{
    knob->setMinimumText(minimum, text);
}

void QSelvaneAudioKnob::setMaximum(int maximum, const QString& text)
{
    knob->setMaximumText(maximum, text);
}

void QSelvaneAudioKnob::setValue(int value)
{
    knob->setValue(value);
}

void QSelvaneAudioKnob::addValue(int value, const QString& text)
{
    knob->addValue(value, text);
}

int QSelvaneAudioKnob::indexOfValue(int value) const
{
    return knob->indexOfValue(value);
}

int QSelvaneAudioKnob::indexOfText(const QString& text) const
{
    return knob->indexOfText(text);
}

int QSelvaneAudioKnob::valueAt(int index) const
{
    return knob->valueAt(index);
}

QString QSelvaneAudioKnob::textAt(int index) const
{
    return knob->textAt(index);
}

void QSelvaneAudioKnob::clearValues()
{
    knob->clearValues();
}

// Relays the knob's signal, connected in the constructor, under this widget's name.
void QSelvaneAudioKnob::gainChanged(int value)
{
    emit knobGainChanged(value);
}

void QSelvaneAudioKnob::panningChanged(QSelvane::PanCtrl value)
{
    emit knobPanningChanged(value);
}
