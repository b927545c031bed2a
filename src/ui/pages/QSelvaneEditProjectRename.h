#pragma once

#include "QSelvanePopup.h"

class QSelvaneButton;

// "RENAME PROJECT": the project's name line with Cancel and a hidden Ok.
// Nothing in the popup shows Ok, so as built it can only be cancelled; no
// page opens it yet. It sends nothing.
class QSelvaneEditProjectRename : public QSelvanePopup
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneEditProjectRename)

public:
    explicit QSelvaneEditProjectRename(QWidget* parent = nullptr);
    ~QSelvaneEditProjectRename() override;

    // Both before setupUi; the name line shows the prefix, then the name.
    void setProjectName(const QString& name) { m_projectName = name; }
    void setNamePrefix(const QString& prefix) { m_namePrefix = prefix; }
    void setupUi();
    // 0 when Ok closed the popup, else 1.
    int result() const { return QSelvanePopup::result; }

private slots:
    void slot_onClicked_btn_Ok();
    void slot_onClicked_btn_Cancel();

private:
    QString m_projectName;
    QString m_namePrefix;
    QSelvaneButton* m_okButton = nullptr;
    QSelvaneButton* m_cancelButton = nullptr;
};
