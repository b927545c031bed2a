#pragma once

#include "QSelvane.h"

#include <QWidget>

class QLabel;
class QSelvaneBars;
class QSelvaneKnob;

// One audio channel's control on the audio and mixer pages: a title, a gain
// knob and a vertical level meter beside it. Pages work through the
// forwarding operations and tell controls apart by id and the tags; they read
// knob and bars directly for the knob's limits and the meter's channels.
class QSelvaneAudioKnob : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneAudioKnob)

public:
    explicit QSelvaneAudioKnob(bool panning, QWidget* parent = nullptr);
    ~QSelvaneAudioKnob() override;

    // 0 enabled; 1 knob disabled; 2 knob disabled and title grey.
    void setState(int state);
    // Two channels at x 0, or one narrower channel at x 13.
    void setStereo(bool stereo);
    // A one-channel meter takes left only.
    void setLevels(int left, int right, bool force);
    void setText(const QString& text);

    // Forwarded to the knob.
    void setPanning(QSelvane::PanCtrl pan);
    void setMinimum(int minimum, const QString& text);
    void setMaximum(int maximum, const QString& text);
    void setValue(int value);
    void addValue(int value, const QString& text);
    int indexOfValue(int value) const;
    int indexOfText(const QString& text) const;
    int valueAt(int index) const;
    QString textAt(int index) const;
    void clearValues();

    bool panning() const { return m_panning; }
    int state() const { return m_state; }

    // For the owning page: which control this is, and what it stands for
    // (for example its matrix input).
    int id = 0;
    int tag1 = -1;
    int tag2 = -1;
    int tag3 = -1;

    QLabel* const label;
    QSelvaneKnob* const knob;
    QSelvaneBars* const bars;

signals:
    void knobGainChanged(int value);
    void knobPanningChanged(QSelvane::PanCtrl value);

private slots:
    void gainChanged(int value);
    void panningChanged(QSelvane::PanCtrl value);

private:
    const bool m_panning;
    int m_state = 0;
};
