#pragma once

#include "QSelvaneConfirmAction.h"

class QTimer;

// The waiting popup of long device operations. Line 1 shows the time waited
// ("Waiting : 0:01", counting up each second) while the buttons are hidden;
// showDone() shows "Done" and closes the popup 3 seconds later (or at once on
// OK), showFailed() shows "Failed: Retry or reboot" and waits for OK.
//
//   auto* wait = new QSelvaneCountDownPopup(page);
//   wait->setMessage("Formating");
//   wait->setLine1("Please wait", "00:00");   // the count needs line 1
//   wait->setSeconds(1);
//   wait->setupUi();
//   ... hideButtons(), showCentredOver(page)
//   wait->start(expectedSeconds);            // any value above 0 counts
//   ... the synchronous request (the count goes on meanwhile)
//   ok ? wait->showDone() : wait->showFailed();
class QSelvaneCountDownPopup : public QSelvaneConfirmAction
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneCountDownPopup)

public:
    explicit QSelvaneCountDownPopup(QWidget* parent = nullptr);
    ~QSelvaneCountDownPopup() override;

    void hideButtons();
    void setSeconds(int seconds) { m_seconds = seconds; }
    void start(int seconds);
    void showDone();
    void showFailed();

    // "Waiting : " and the time of elapsed seconds as m:ss; minutes go on
    // past 59 ("60:00") rather than leaving the time out.
    static QString waitingText(int elapsed);

private slots:
    void updateCountdown();
    void updateCountdown_DoneClose();

private:
    void setLine1Text(const QString& text);
    void stopCount();

    int m_elapsed = 0;
    int m_seconds = 0;
    QTimer* m_timer = nullptr;
};
