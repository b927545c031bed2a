#pragma once

#include "QSelvane.h"
#include "QSelvaneKnobRange.h"

#include <QAbstractButton>
#include <QList>

// The round value knob of the audio and mixer pages. A click takes it into
// editing (checked, drawn in the editing colour); while editing, '+' and '-'
// (or the mouse wheel) step the value within its range and a knob built with
// panning cycles its left/right routing on Enter (or a right click). Keys it
// does not use go on to the device window; losing the focus ends editing.
//
// The value is shown as the minimum or maximum text at the ends of the range
// (when set), else as the text added for that value, else as a number.
class QSelvaneKnob : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneKnob)

public:
    struct ValueText
    {
        int value;
        QString text;
    };

    explicit QSelvaneKnob(bool panning, QWidget* parent = nullptr);
    ~QSelvaneKnob() override;

    // Set the lower or upper end of the range and the text shown there; the
    // value is moved into the range without valueChanged.
    void setMinimumText(int minimum, const QString& text);
    void setMaximumText(int maximum, const QString& text);
    void setStep(int step);
    // Clamped into the range; emits valueChanged when the value changes.
    void setValue(int value);
    // Only on a knob with panning; emits panningChanged when it changes.
    void setPanning(QSelvane::PanCtrl pan);

    void addValue(int value, const QString& text);
    int indexOfValue(int value) const;
    int indexOfText(const QString& text) const;
    // -1 for an index outside the list.
    int valueAt(int index) const;
    // Empty for an index outside the list.
    QString textAt(int index) const;
    void clearValues();

    bool panning() const { return m_panning; }
    QSelvane::PanCtrl pan() const { return m_pan; }
    int value() const { return m_range.value; }
    int step() const { return m_step; }
    int minimum() const { return m_range.minimum; }
    int maximum() const { return m_range.maximum; }
    QString minimumText() const { return m_minimumText; }
    QString maximumText() const { return m_maximumText; }
    const QList<ValueText>& values() const { return m_values; }
    // The text the knob shows for its current value.
    QString valueText() const;

signals:
    void valueChanged(int value);
    void panningChanged(QSelvane::PanCtrl value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Steps the value by delta unless that would leave the range.
    void stepValue(qint64 delta);
    void cyclePanning();
    void paintRouting(QPainter& painter, const QRect& frame, const QColor& penColour) const;

    const bool m_panning;
    QSelvane::PanCtrl m_pan = QSelvane::PanNone;
    QSelvaneKnobRange m_range;
    int m_step = 1;
    QString m_minimumText;
    QString m_maximumText;
    QList<ValueText> m_values;
};
