/*
 * Builds the menu screen's layout and keeps its navigation state: the entry column, the header, a
 * stack of row pages and the breadcrumb of titles shown in the header. selectEntry empties the
 * stack and restarts the breadcrumb, itemActivated extends it for Submenu rows, and back drops one
 * page and one title, while pages themselves are only added by subclass overrides through
 * pushPage. openPath drives these same calls in order, looking up each row on whichever page is
 * shown after the previous step. Pages are recognised by their exact class name, so currentPage
 * and findPage ignore any other widget in the stack. The empty virtuals are the hooks that taps
 * and confirmed popups report into.
 */
#include "QSelvaneMenuWidget.h"

#include "QSelvaneImages.h"
#include "QSelvaneMenuEntries.h"
#include "QSelvaneMenuEntry.h"
#include "QSelvaneMenuHeader.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cstring>

namespace {

constexpr int EntryColumnWidth = 300;
constexpr int HeaderHeight = 80;
constexpr int HeaderSpacing = 10;
const char* const BreadcrumbSeparator = " > ";

// Compares the exact meta-object class name rather than casting, so a derived class with its own
// Q_OBJECT reports its own name and does not match; a null object gives false.
bool isMenuPage(const QObject* object)
{
    return object && std::strcmp(object->metaObject()->className(), "QSelvaneMenuItems") == 0;
}

} // namespace

QSelvaneMenuWidget::QSelvaneMenuWidget(QWidget* parent) : QSelvanePageWidget(parent)
{
    // Left to right: the fixed entry column, a vertical line, then the header-over-pages column,
    // which takes all the spare width through its stretch of 1.
    auto* outer = new QHBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setAlignment(Qt::AlignLeft);

    entries = new QSelvaneMenuEntries(this);
    entries->setFixedWidth(EntryColumnWidth);
    outer->addWidget(entries);

    auto* columnLine = new QFrame(this);
    columnLine->setFrameStyle(QFrame::VLine | QFrame::Plain);
    outer->addWidget(columnLine);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->setAlignment(Qt::AlignTop);

    header = new QSelvaneMenuHeader(this);
    header->setFixedHeight(HeaderHeight);
    header->headerLayout->setContentsMargins(0, 0, 0, 0);
    header->headerLayout->setSpacing(HeaderSpacing);
    header->backButton->setPixmap(QSelvaneImages::pixmap(QStringLiteral(":/images/navleft.png")));
    right->addWidget(header);

    auto* headerLine = new QFrame(this);
    headerLine->setFrameStyle(QFrame::HLine | QFrame::Plain);
    right->addWidget(headerLine);

    // StackOne shows only the current page; earlier pages stay in the stack, hidden, until back or
    // selectEntry removes them.
    pageStack = new QStackedLayout;
    pageStack->setStackingMode(QStackedLayout::StackOne);
    pageStack->setContentsMargins(0, 0, 0, 0);
    pageStack->setSpacing(0);
    right->addLayout(pageStack);

    outer->addLayout(right, 1);
    contentFrame->setLayout(outer);
}

QSelvaneMenuWidget::~QSelvaneMenuWidget()
{
    // The pages go while the menu is still whole: a window that closes with
    // a wheel being turned takes the focus from it, and the row it belongs to
    // reports to its menu.
    QList<QPointer<QSelvaneMenuItems>> pages;
    // findChildren searches recursively, so deleting one page can also delete a page nested in it;
    // the QPointer then reads null and deleting null does nothing.
    for (QSelvaneMenuItems* page : findChildren<QSelvaneMenuItems*>())
        pages << page;
    for (const QPointer<QSelvaneMenuItems>& page : pages)
        delete page.data();
}

void QSelvaneMenuWidget::addEntry(QSelvaneMenuEntry* entry)
{
    entries->addEntry(entry);
}

void QSelvaneMenuWidget::pushPage(QSelvaneMenuItems* page)
{
    if (!page)
        return;
    // addWidget appends at the top index, and setCurrentWidget makes it the shown page; a null
    // page changes nothing.
    pageStack->addWidget(page);
    pageStack->setCurrentWidget(page);
}

QSelvaneMenuItems* QSelvaneMenuWidget::currentPage() const
{
    QWidget* shown = pageStack->currentWidget();
    // An empty stack gives a null current widget, which isMenuPage rejects, so the result is null.
    return isMenuPage(shown) ? static_cast<QSelvaneMenuItems*>(shown) : nullptr;
}

QSelvaneMenuItems* QSelvaneMenuWidget::findPage(int menuId) const
{
    // Searched from index 0, the first page pushed, so with two pages of the same menu id the
    // lower one is returned.
    for (int i = 0; i < pageStack->count(); ++i) {
        QWidget* widget = pageStack->widget(i);
        if (isMenuPage(widget) && static_cast<QSelvaneMenuItems*>(widget)->menuId == menuId)
            return static_cast<QSelvaneMenuItems*>(widget);
    }
    return nullptr;
}

void QSelvaneMenuWidget::showBreadcrumb()
{
    // Breadcrumb {"Audio", "Ringer"} shows "Audio > Ringer".
    header->titleLabel->setText(breadcrumb.join(QLatin1String(BreadcrumbSeparator)));
}

void QSelvaneMenuWidget::clearHeaderState()
{
    header->setModified(false);
    if (header->refreshVisible())
        header->setRefreshVisible(false);
}

void QSelvaneMenuWidget::removeShownPage()
{
    QWidget* shown = pageStack->currentWidget();
    // removeWidget only detaches the page, and the caller must make sure the stack is not empty;
    // back checks for at least two pages and selectEntry loops only while the count is above zero.
    pageStack->removeWidget(shown);
    // Deleted later: the page may be the one whose tap or popup led here.
    shown->deleteLater();
}

void QSelvaneMenuWidget::back()
{
    clearHeaderState();
    // The bottom page is never removed here, so back from an entry's first page only clears the
    // header state.
    if (pageStack->count() <= 1)
        return;
    removeShownPage();
    // With three pages and breadcrumb {A, B, C}, back leaves {A, B} with the arrow still shown; a
    // second back leaves {A} and hides the arrow.
    if (breadcrumb.size() < 2)
        return;
    breadcrumb.removeLast();
    showBreadcrumb();
    if (breadcrumb.size() == 1)
        header->setBackVisible(false);
}

void QSelvaneMenuWidget::apply()
{
    header->setModified(false);
}

void QSelvaneMenuWidget::refresh() {}

void QSelvaneMenuWidget::openEntry(QSelvaneMenuEntry* entry)
{
    selectEntry(entry);
}

bool QSelvaneMenuWidget::selectEntry(QSelvaneMenuEntry* entry)
{
    // A null or disabled entry changes nothing, currentEntryId included.
    if (!entry || entry->state() == QSelvaneMenuEntry::Disabled)
        return false;
    currentEntryId = entry->id;
    entries->setCurrentEntry(entry);
    // Every page goes, also when the entry is already current, so selecting it again restarts it
    // from an empty stack.
    while (pageStack->count() > 0)
        removeShownPage();
    breadcrumb = QStringList{entry->titleLabel->text()};
    showBreadcrumb();
    header->setBackVisible(false);
    clearHeaderState();
    return true;
}

void QSelvaneMenuWidget::itemActivated(QSelvaneMenuItem* row)
{
    // Only Submenu rows move the navigation; any other kind leaves breadcrumb and header alone.
    if (!row || row->kind != QSelvaneMenuItem::Submenu)
        return;
    breadcrumb.append(row->titleLabel->text());
    showBreadcrumb();
    clearHeaderState();
    // The arrow appears at the first step below the entry, when the breadcrumb grows from one
    // title to two.
    if (breadcrumb.size() == 2)
        header->setBackVisible(true);
}

void QSelvaneMenuWidget::prepareKeyboard(QSelvaneMenuItem*, QSelvaneVirtual*) {}

void QSelvaneMenuWidget::prepareSelection(QSelvaneMenuItem*, QSelvaneMenuSelect*) {}

void QSelvaneMenuWidget::itemChanged(QSelvaneMenuItem*) {}

void QSelvaneMenuWidget::textEntered(QSelvaneMenuItem*, QSelvaneVirtual*) {}

void QSelvaneMenuWidget::choiceMade(QSelvaneMenuItem*, QSelvaneMenuSelect*) {}

bool QSelvaneMenuWidget::selectEntryById(int entryId, int target)
{
    QSelvaneMenuEntry* entry = entries->findEntry(entryId);
    if (!entry || entry->state() == QSelvaneMenuEntry::Disabled)
        return false;
    // Written before openEntry so an override of openEntry can read the target.
    openTarget = target;
    openEntry(entry);
    return true;
}

bool QSelvaneMenuWidget::openPath(QList<int> path)
{
    // Every failure is reported, the first step's included: a caller that
    // is told a menu opened switches to this page.
    if (path.isEmpty() || !selectEntryById(path.first(), -1))
        return false;
    // Each step looks at the page shown after the previous itemActivated, so it depends on an
    // override having pushed that page; with only these defaults the stack is empty after
    // selectEntry, and a path of two or more ids returns false at its second id.
    for (int i = 1; i < path.size(); ++i) {
        QSelvaneMenuItems* page = currentPage();
        if (!page)
            return false;
        QSelvaneMenuItem* row = page->findItem(path.at(i));
        if (!row)
            return false;
        itemActivated(row);
    }
    return true;
}
