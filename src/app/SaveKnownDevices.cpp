/*
 * Tries writeConfiguration and, only when it fails, opens a non-blocking warning that names the
 * file with native separators, then returns false.
 */
#include "SaveKnownDevices.h"

#include "Configuration.h"

#include "DialogFont.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QWidget>

bool saveKnownDevices(Configuration& configuration, QWidget* parent)
{
    if (configuration.writeConfiguration())
        return true;
    const QString text = QCoreApplication::translate(
                             "SaveKnownDevices", "The known devices could not be saved to\n%1\n"
                                                 "The change is shown here but it is not stored.")
                             .arg(QDir::toNativeSeparators(configuration.filePath));
    // The parent must not be null: its title is read here, and it owns the box until closing
    // deletes it.
    auto* box =
        new QMessageBox(QMessageBox::Warning, parent->windowTitle(), text, QMessageBox::Ok, parent);
    box->setFont(dialogFont());
    // Plain text, so a path containing markup characters shows literally.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return false;
}
