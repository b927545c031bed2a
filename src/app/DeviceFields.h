#pragma once

#include <QString>

class QDialog;
class QGridLayout;
class QPushButton;
class QWidget;

// What the connect and device-information dialogs share: their section
// headers and the checks of a typed device address and port. The link opens
// IPv4 addresses only and sockets take 16-bit ports, so anything else is
// refused while the operator can still correct it, never stored or opened.
namespace DeviceFields {

// The dialog's form: two columns that keep their natural widths, rows packed
// at the top.
QGridLayout* addForm(QDialog* dialog);
// Row `row` of the form, across both columns: a label followed by a sunken
// line that fills the rest of the row.
void addSectionHeader(QGridLayout* grid, int row, const QString& text, QWidget* parent);
// Row `row` of the form: the label in column 0, the field in column 1.
void addField(QGridLayout* grid, int row, const QString& label, QWidget* field, QWidget* parent);
// OK and Cancel side by side, centred in column 1 of row `row`.
void addButtonRow(QGridLayout* grid, int row, int topMargin, QPushButton* ok, QPushButton* cancel);

// The message that refuses the text of the field labelled `label`, or an
// empty text when the field holds a dotted-quad IPv4 address.
QString addressRefusal(const QString& label, const QString& text);
// The same for a port field whose text reads as `value`: 1..65535 passes.
// `hint` (may be empty) follows the message on a line of its own.
QString portRefusal(const QString& label, const QString& text, qint64 value,
                    const QString& hint = QString());

// Shows the refusal over the dialog, window-modal, without leaving the
// dialog's own loop, and hands the focus back to `field` once it is read.
void refuse(QDialog* dialog, QWidget* field, const QString& message);
// True for an empty refusal; otherwise refuses as above and returns false.
bool passes(QDialog* dialog, QWidget* field, const QString& refusal);

} // namespace DeviceFields
