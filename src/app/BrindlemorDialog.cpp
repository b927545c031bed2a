#include "BrindlemorDialog.h"

#include "DialogFont.h"
#include "QSelvaneImages.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// The maker's line and web link are the product owner's to supply; until
// then both name the product plainly, and the link label holds no anchor
// because there is no site to point to.
const char* const kCompanyLine =
    QT_TRANSLATE_NOOP("BrindlemorDialog", "My Brindlemor (Local Edition)");
const char* const kLinkText = QT_TRANSLATE_NOOP("BrindlemorDialog", "Version 1.01.04.0");

QLabel* boldCentred(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

BrindlemorDialog::BrindlemorDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    const QString title = QString::fromLatin1(kProgramTitle);
    setWindowTitle(tr("About %1").arg(title));
    setFont(dialogFont());
    setFixedSize(350, 272);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(3);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    logoLabel = new QLabel(this);
    logoLabel->setPixmap(QSelvaneImages::pixmap(QStringLiteral(":/images/MyBrindlemorLE.png")));
    logoLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(logoLabel, 0, Qt::AlignHCenter);

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Plain);
    layout->addWidget(line);

    layout->addWidget(
        boldCentred(tr("%1 - Version %2").arg(title, QString::fromLatin1(kProgramVersion)), this));
    QLabel* company = boldCentred(tr(kCompanyLine), this);
    company->setTextFormat(Qt::PlainText);
    layout->addWidget(company);
    QLabel* link = boldCentred(tr(kLinkText).toHtmlEscaped(), this);
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    layout->addWidget(link);
}

BrindlemorDialog::~BrindlemorDialog() = default;
