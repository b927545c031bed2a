/*
 * A popup that lets the user choose a project from the '|'-separated projectList, with a first row
 * for the default project. setupUi reads title and projectList, so both must be set before it
 * runs. Rows are switches that act as a radio group: the chosen row sets m_selectedIndex and
 * m_selectedName from fileNames. "New Project" selects a file name that nextProjectFile derives
 * from the listed names, and both New and Select close the popup.
 */
#include "QSelvaneProjectSelector.h"

#include "Conversions.h"
#include "QSelvaneButton.h"
#include "QSelvaneSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <climits>
#include <set>

namespace {

// The suffix that shownName strips for display.
const QString kPrjt = QStringLiteral(".prjt");
const QColor kPanel(50, 50, 50);

// Popup and widget geometry (x, y, width, height).
constexpr int kWidth = 600;
constexpr int kHeight = 480;
const QRect kTitle(25, 25, 500, 44);
const QRect kList(10, 10, kWidth - 20, 250);
const QRect kDelete(25, 325, 250, 55);
const QRect kNew(325, 325, 250, 55);
const QRect kSelect(25, 385, 550, 60);
const QSize kSwitch(72, 35);
// Pixel sizes of the title, row and button fonts.
constexpr int kTitlePixels = 32;
constexpr int kRowPixels = 34;
constexpr int kButtonPixels = 28;

// The number a project's shown name starts with, read as atoi would (blanks,
// one sign, digits); 0 when it starts with none, and a number beyond the int
// range is no number at all.
int leadingNumber(const QString& name)
{
    qint64 value = 0;
    // The lower bound is -INT_MAX, so INT_MIN itself also gives 0. For example, "12 Song" gives 12
    // and "Song" gives 0.
    if (!readLeadingDecimal(name.toStdString(), value) || value < -qint64(INT_MAX) ||
        value > INT_MAX)
        return 0;
    return int(value);
}

// The name a row shows for a part: without a final ".prjt".
QString shownName(const QString& part)
{
    // The size test keeps a part that is only ".prjt" unchanged. For example, "3.prjt" is shown as
    // "3".
    if (part.size() > kPrjt.size() && part.endsWith(kPrjt))
        return part.left(part.size() - kPrjt.size());
    return part;
}

bool isProjectPart(const QString& part)
{
    // Skips the empty parts that "a||b" or a trailing '|' produce, and the default project's file.
    return !part.isEmpty() &&
           part != QString::fromStdString(QSelvaneProjectSelector::DefaultProjectFile);
}

} // namespace

QSelvaneProjectSelector::QSelvaneProjectSelector(QWidget* parent) : QSelvanePopup(parent) {}

QSelvaneProjectSelector::~QSelvaneProjectSelector() = default;

// Takes the highest leading number of the listed names plus one, then steps on while
// formatProjectFileName of that number is already listed. For example, "1.prjt|3.prjt" starts at
// 4. highest starts at 0, so negative numbers never lower the start. After INT_MAX the number goes
// back to 1.
std::string QSelvaneProjectSelector::nextProjectFile(const QString& list)
{
    std::set<std::string> listed;
    int highest = 0;
    for (const QString& part :
         list.split(QLatin1Char('|'), Qt::KeepEmptyParts, Qt::CaseSensitive)) {
        if (!isProjectPart(part))
            continue;
        // Whole parts are stored, so only an exact formatted name counts as taken.
        listed.insert(part.toStdString());
        highest = qMax(highest, leadingNumber(shownName(part)));
    }
    // The loop ends: there are fewer listed names than numbers.
    int number = highest < INT_MAX ? highest + 1 : 1;
    while (listed.count(formatProjectFileName(number)) != 0)
        number = number < INT_MAX ? number + 1 : 1;
    return formatProjectFileName(number);
}

void QSelvaneProjectSelector::setupUi()
{
    setFixedSize(kWidth, kHeight);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Plain);
    setLineWidth(4);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPanel);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* titleLabel = new QLabel(this);
    titleLabel->setGeometry(kTitle);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = font();
    titleFont.setPixelSize(kTitlePixels);
    titleLabel->setFont(titleFont);
    titleLabel->setText(title);

    auto* list = new QScrollArea(this);
    list->setGeometry(kList);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setWidgetResizable(true);
    auto* content = new QWidget(list);
    new QVBoxLayout(content);

    // Row 0 is the default project, which needs no entry in projectList.
    addRow(content, 0, tr("Default Project"));
    fileNames[0] = DefaultProjectFile;
    const QStringList parts =
        projectList.split(QLatin1Char('|'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    int row = 0;
    // The index i counts skipped parts too, and projects take rows 1 to MaxRows - 1, so at most
    // MaxRows - 1 projects are shown, fewer if parts were skipped.
    for (int i = 0; i < parts.size() && i < MaxRows; ++i) {
        const QString& part = parts.at(i);
        if (!isProjectPart(part))
            continue;
        ++row;
        if (row >= MaxRows)
            break;
        // The file name of each row is stored by row number, for slot_switchClicked to look up.
        fileNames[row] = part.toUtf8().toStdString();
        addRow(content, row, tr("Project: ") + shownName(part));
    }
    list->setWidget(content);
    // Derived from the whole list, including parts that have no row.
    m_newName = nextProjectFile(projectList);

    // Created disabled, with no click connection.
    btn_Delete = makeButton(tr("Delete"), kDelete, false);
    btn_New = makeButton(tr("New Project"), kNew, true);
    btn_Sel = makeButton(tr("Select"), kSelect, true);
    connect(btn_New, &QAbstractButton::clicked, this,
            &QSelvaneProjectSelector::slot_onClicked_btn_New);
    connect(btn_Sel, &QAbstractButton::clicked, this,
            &QSelvaneProjectSelector::slot_onClicked_btn_Sel);

    // The default row starts chosen, and so do the index and name that match it.
    switches[0]->setChecked(true);
    m_selectedIndex = 0;
    m_selectedName = DefaultProjectFile;
}

void QSelvaneProjectSelector::addRow(QWidget* content, int row, const QString& text)
{
    auto* line = new QHBoxLayout;
    auto* choice = new QSelvaneSwitch(content);
    choice->setFixedSize(kSwitch);
    choice->setCheckable(true);
    choice->setDisabledLook(true);
    choice->setChecked(false);
    choice->setEnabled(true);
    connect(choice, &QAbstractButton::clicked, this, &QSelvaneProjectSelector::slot_switchClicked);
    // slot_switchClicked walks this array by row to uncheck the others.
    switches[std::size_t(row)] = choice;

    auto* label = new QLabel(content);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    QFont rowFont = font();
    rowFont.setPixelSize(kRowPixels);
    label->setFont(rowFont);
    label->setText(text);

    line->addWidget(choice);
    line->addWidget(label);
    // The cast relies on setupUi having given content a QVBoxLayout.
    static_cast<QVBoxLayout*>(content->layout())->addLayout(line);
}

QSelvaneButton* QSelvaneProjectSelector::makeButton(const QString& text, const QRect& geometry,
                                                    bool enabled)
{
    auto* button = new QSelvaneButton(this);
    button->setGeometry(geometry);
    button->borderWidth = 1;
    button->cornerRadius = 5.0f;
    QFont buttonFont = font();
    buttonFont.setPixelSize(kButtonPixels);
    button->setFont(buttonFont);
    button->setText(text);
    QPalette pal = palette();
    if (enabled) {
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, Qt::black);
    } else {
        // The same colours in every group: a disabled button is drawn with
        // the Disabled ones.
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(group, QPalette::Window, kPanel);
            pal.setColor(group, QPalette::WindowText, Qt::gray);
        }
    }
    button->setPalette(pal);
    button->setEnabled(enabled);
    return button;
}

void QSelvaneProjectSelector::slot_switchClicked(bool)
{
    // Radio behaviour: only the sender ends up checked. Clicking the checked switch again leaves
    // it checked, because setChecked(true) undoes the toggle.
    for (int row = 0; row < MaxRows; ++row) {
        QSelvaneSwitch* choice = switches[std::size_t(row)];
        // Rows that were never added have no switch.
        if (!choice)
            continue;
        const bool chosen = choice == sender();
        choice->setChecked(chosen);
        if (chosen) {
            m_selectedIndex = row;
            const auto found = fileNames.find(row);
            // A row without a file name gives an empty name.
            m_selectedName = found != fileNames.end() ? found->second : std::string();
        }
    }
}

void QSelvaneProjectSelector::slot_onClicked_btn_New()
{
    // Index -1 marks a new project; its name was computed when the list was built.
    m_selectedIndex = -1;
    m_selectedName = m_newName;
    close();
}

void QSelvaneProjectSelector::slot_onClicked_btn_Sel()
{
    // The selection already made by the switches stands.
    close();
}
