/*
 * Builds the rename popup once in setupUi: a title, a name line made of the prefix and name set
 * beforehand, Cancel, and a hidden Ok. Each button stores its outcome in QSelvanePopup::result, 0
 * for Ok and 1 for Cancel, before closing.
 */
#include "QSelvaneEditProjectRename.h"

#include "QSelvaneButton.h"
#include "RecorderPopupParts.h"

#include <QLabel>

using namespace RecorderPopupParts;

namespace {

constexpr int Width = 570;
constexpr int Height = 375;
constexpr int TitlePixels = 32;
constexpr int NamePixels = 22;
constexpr int ButtonPixels = 28;

} // namespace

QSelvaneEditProjectRename::QSelvaneEditProjectRename(QWidget* parent) : QSelvanePopup(parent)
{
    // Closing the popup without a button reads as cancelled.
    QSelvanePopup::result = 1;
}

QSelvaneEditProjectRename::~QSelvaneEditProjectRename() = default;

void QSelvaneEditProjectRename::setupUi()
{
    // Repeated calls return here once the buttons exist.
    if (m_okButton)
        return;
    framePanel(this, Width, Height);
    label(this, {25, 25, 500, 44}, tr("RENAME PROJECT"), TitlePixels, Qt::AlignCenter)
        ->setObjectName(QStringLiteral("title"));
    // With prefix "A-" and name "Take", the line reads "Project name: A-Take".
    label(this, {25, 75, 500, 44}, QStringLiteral("Project name: ") + m_namePrefix + m_projectName,
          NamePixels, Qt::AlignLeft | Qt::AlignVCenter)
        ->setObjectName(QStringLiteral("nameLine"));
    m_cancelButton = textButton(this, {25, 120, 225, 60}, QStringLiteral("Cancel"), ButtonPixels);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_okButton = textButton(this, {285, 120, 250, 60}, QStringLiteral("Ok"), ButtonPixels);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->hide();
    connect(m_cancelButton, &QAbstractButton::clicked, this,
            &QSelvaneEditProjectRename::slot_onClicked_btn_Cancel);
    connect(m_okButton, &QAbstractButton::clicked, this,
            &QSelvaneEditProjectRename::slot_onClicked_btn_Ok);
}

void QSelvaneEditProjectRename::slot_onClicked_btn_Ok()
{
    QSelvanePopup::result = 0;
    close();
}

void QSelvaneEditProjectRename::slot_onClicked_btn_Cancel()
{
    QSelvanePopup::result = 1;
    close();
}
