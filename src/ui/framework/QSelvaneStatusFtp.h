#pragma once

#include <QWidget>

class QLabel;
class QTimer;
class RpcParams;

// The upload indicator of the status bar: green with the progress while the
// device uploads a file, red on a failure, and gone a few seconds after the
// upload ended. Any upload notification shows it; only its timer hides it.
class QSelvaneStatusFtp : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneStatusFtp)

public:
    explicit QSelvaneStatusFtp(QWidget* parent = nullptr);
    ~QSelvaneStatusFtp() override;

    // Frame pen width and corner radius in pixels.
    int borderWidth = 1;
    float cornerRadius = 15.0f;

    // An "upload_progress" info with a percentage shows it.
    void handleInfo(const RpcParams& params);
    // An "upload_state" event: started, finished, stopped or error.
    void handleEvent(const RpcParams& params);
    // (Re)starts the timer that hides the indicator after ms milliseconds.
    void startHideTimer(int ms);

    QLabel* label() const { return m_label; }
    // Null until the first upload ended.
    QTimer* hideTimer() const { return m_hideTimer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void timeout();

private:
    void setWindowColour(const QColor& colour);

    QLabel* m_label = nullptr;
    QTimer* m_hideTimer = nullptr;
};
