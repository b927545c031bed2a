#include "DeviceFields.h"

#include "RecentDevice.h"

#include "DialogFont.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("DeviceFields", text);
}

// Whatever was pasted into a field, the message box stays a readable size.
QString quoted(const QString& text)
{
    constexpr int kMaxShown = 40;
    QString shown = text.left(kMaxShown);
    if (text.size() > kMaxShown)
        shown += QChar(0x2026);
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

} // namespace

namespace DeviceFields {

QGridLayout* addForm(QDialog* dialog)
{
    auto* grid = new QGridLayout(dialog);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    grid->setAlignment(Qt::AlignTop);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 0);
    return grid;
}

void addSectionHeader(QGridLayout* grid, int row, const QString& text, QWidget* parent)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setLineWidth(2);
    layout->addWidget(new QLabel(text, parent), 0);
    layout->addWidget(line, 1);
    // The grid sets the alignment of what it holds: given here, not on the box.
    grid->addLayout(layout, row, 0, 1, 2, Qt::AlignVCenter);
}

// The forms' fixed sizes hold their rows only with desktop controls of the
// classic sizes: 20-pixel fields and buttons of 75 pixels at the least. The
// style's own hints (22-pixel fields, 80-pixel buttons) would overfill them
// and squeeze every row.
void addField(QGridLayout* grid, int row, const QString& label, QWidget* field, QWidget* parent)
{
    field->setFixedHeight(20);
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(field, row, 1);
}

void addButtonRow(QGridLayout* grid, int row, int topMargin, QPushButton* ok, QPushButton* cancel)
{
    for (QPushButton* button : {ok, cancel}) {
        button->setMinimumWidth(75);
        button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
    }
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, topMargin, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    grid->addLayout(layout, row, 1, Qt::AlignHCenter);
}

QString addressRefusal(const QString& label, const QString& text)
{
    if (!RecentDevice::dottedQuad(text).isNull())
        return QString();
    const QString rule =
        tr("Enter four numbers from 0 to 255 separated by dots, for example 192.168.1.10.");
    if (text.isEmpty())
        return tr("%1 is empty.").arg(label) + QLatin1Char('\n') + rule;
    return tr("%1 %2 is not an IPv4 address.").arg(label, quoted(text)) + QLatin1Char('\n') + rule;
}

QString portRefusal(const QString& label, const QString& text, qint64 value, const QString& hint)
{
    if (RecentDevice::isValidPort(value))
        return QString();
    QString message = text.isEmpty() ? tr("%1 is empty.").arg(label)
                                     : tr("%1 %2 is not a port number.").arg(label, quoted(text));
    message += QLatin1Char('\n') + tr("Enter a number from 1 to 65535.");
    if (!hint.isEmpty())
        message += QLatin1Char('\n') + hint;
    return message;
}

void refuse(QDialog* dialog, QWidget* field, const QString& message)
{
    auto* box = new QMessageBox(QMessageBox::Warning, dialog->windowTitle(), message,
                                QMessageBox::Ok, dialog);
    // The message repeats what was typed; it must not be read as markup.
    box->setFont(dialogFont());
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> target(field);
    QObject::connect(box, &QDialog::finished, dialog, [target] {
        if (!target)
            return;
        target->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(target.data()))
            edit->selectAll();
    });
    box->open();
}

bool passes(QDialog* dialog, QWidget* field, const QString& refusal)
{
    if (refusal.isEmpty())
        return true;
    refuse(dialog, field, refusal);
    return false;
}

} // namespace DeviceFields
