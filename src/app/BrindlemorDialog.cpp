/*
 * Builds the about box entirely in the constructor. A fixed-size window stacks the logo, a rule,
 * the title with version, the product line and one or two folder links, all read from
 * ConfigurationFolders once at construction. boldCentred makes each text label, and folderLink
 * adds the clickable, elided path on top of it.
 */
#include "BrindlemorDialog.h"

#include "ConfigurationFolders.h"
#include "DialogFont.h"
#include "QSelvaneImages.h"

#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char* const kCompanyLine =
    QT_TRANSLATE_NOOP("BrindlemorDialog", "Remote control for Brindlemor audio codecs");
// Used as the layout margin on every side and, twice, in folderLink's elide width.
const int kMargin = 20;
const int kWidth = 350;

QLabel* boldCentred(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The folder as a link that opens it in the file manager. A long path is cut
// in the middle to the dialog's width; the whole path is in the tool tip.
QLabel* folderLink(const QString& folder, QWidget* parent)
{
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(folder));
    QLabel* link = boldCentred(QString(), parent);
    const QString shown =
        QFontMetrics(link->font()).elidedText(path, Qt::ElideMiddle, kWidth - 2 * kMargin);
    link->setTextFormat(Qt::RichText);
    // The href holds a fully encoded file URL and the link text the elided native path. Both are
    // HTML-escaped so that a quote, '<' or '&' in a folder name cannot break the markup.
    link->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                      .arg(QUrl::fromLocalFile(QDir::cleanPath(folder))
                               .toString(QUrl::FullyEncoded)
                               .toHtmlEscaped(),
                           shown.toHtmlEscaped()));
    link->setToolTip(path);
    link->setOpenExternalLinks(true);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return link;
}

} // namespace

BrindlemorDialog::BrindlemorDialog(const ConfigurationFolders& folders, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    const QString title = QString::fromLatin1(kProgramTitle);
    setWindowTitle(tr("About %1").arg(title));
    setFont(dialogFont());
    setFixedSize(kWidth, 272);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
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
    // Plain text, so a translation that holds '<' is not read as markup.
    company->setTextFormat(Qt::PlainText);
    layout->addWidget(company);
    layout->addWidget(folderLink(folders.configurationDirectory(), this));
    // A second link appears only when the logs live in a folder of their own.
    if (!folders.logsBesideConfiguration())
        layout->addWidget(folderLink(folders.logDirectory, this));
}

BrindlemorDialog::~BrindlemorDialog() = default;
