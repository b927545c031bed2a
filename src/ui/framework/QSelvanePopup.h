#pragma once

#include <QFrame>

#include <string>

// The base of every popup of the device UI. A popup deletes itself once
// closed, announces every close with popupClosed() (result 0 confirmed, any
// other value cancelled) and hands the keys typed in it to the device window.
// cancel() closes it as cancelled from outside, whatever was chosen in it.
// A popup belongs to the link it was built on: once that link has ended, it
// never opens (see setVisible).
//
// Callers create it with new and the calling widget as parent, connect
// popupClosed() and open it with showCentredOver(); the slot reads result and
// context from sender().
class QSelvanePopup : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvanePopup)

public:
    explicit QSelvanePopup(QWidget* parent = nullptr);
    ~QSelvanePopup() override;

    // Moves the popup so that its centre lies over the centre of widget.
    void centreOver(const QWidget* widget);
    // Opens the popup application-modal, centred over widget: the way every
    // popup of the device UI appears.
    void showCentredOver(const QWidget* widget);
    // Closes an open popup as its Cancel would: result 1 and cancelled()
    // true when popupClosed() runs. The device window cancels its popups so
    // when the link drops; a popup already closed stays as it closed.
    void cancel();
    // Closed by cancel(): nothing chosen in the popup counts, also where a
    // popup's every other close is a choice.
    bool cancelled() const { return m_cancelled; }
    // Showing a popup whose link has ended since it was built cancels it
    // instead: pages fill popups from synchronous reads, in which the link may
    // drop after the device window has cancelled the popups it could see.
    void setVisible(bool visible) override;

    int result = 1;
    void* context = nullptr;

signals:
    void popupClosed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Set by the first close. The popup is on its way to deletion then; a
    // stray second close (a late time-out, a second click before the deferred
    // delete) must not make the caller handle its outcome twice.
    bool m_closed = false;
    bool m_cancelled = false;
    // The facade's count of ended links when the popup was built.
    const quint32 m_linksEnded;
};

// Draws a frame as the device UI's popup panel: a plain 4-pixel border, a
// dark grey ground and white text.
void setPopupPanelLook(QFrame* frame);
// The colours of a popup's buttons: black on white, else as the popup.
QPalette popupButtonColours(const QWidget* popup);

// The file name of project number: at least three digits, then ".prjt".
std::string formatProjectFileName(int number);
