// Gallery screens of the settings page's Book against the demo device: the
// Book menu, the preset list at the Operator and Expert levels, the call
// profile list, a preset's item menu, the call-profile editor of a stored
// profile and of a new one, and the question before a load.
#include "Gallery.h"
#include "GallerySupport.h"
#include "book/BookArea.h"

#include "QSelvane.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneWindow.h"

#include <initializer_list>

namespace {

// The window as the main window holds it, logged in at the level with the
// model loaded, showing the Book menu.
QSelvaneWindow* bookMenu(GalleryContext& context, int level)
{
    return gallerySettingsWindow(context, level, QSelvane::PageBook);
}

// Taps the rows of the shown pages in turn, as the operator does.
QWidget* openRows(QSelvaneWindow* window, std::initializer_list<int> rows)
{
    QSelvaneSettingsPage* settings = window->settingsPage;
    for (int id : rows) {
        QSelvaneMenuItem* row = galleryShownRow(window, id);
        if (!row)
            return nullptr;
        settings->itemActivated(row);
        gallerySettle();
    }
    return window->parentWidget();
}

} // namespace

GALLERY_SCREEN(settingsBookMenu, "settings-book-menu")
{
    return bookMenu(context, QSelvane::ExpertLevel)->parentWidget();
}

GALLERY_SCREEN(settingsBookPresetsOperator, "settings-book-presets-operator")
{
    return openRows(bookMenu(context, QSelvane::OperatorLevel), {BookArea::MenuPresets});
}

GALLERY_SCREEN(settingsBookPresetsExpert, "settings-book-presets-expert")
{
    return openRows(bookMenu(context, QSelvane::ExpertLevel), {BookArea::MenuPresets});
}

GALLERY_SCREEN(settingsBookPresetItem, "settings-book-preset-item")
{
    // Demo preset 1, "Morning show".
    return openRows(bookMenu(context, QSelvane::ExpertLevel),
                    {BookArea::MenuPresets, QSelvaneSettingsPage::FirstListRowId + 1});
}

GALLERY_SCREEN(settingsBookCallProfiles, "settings-book-call-profiles")
{
    return openRows(bookMenu(context, QSelvane::OperatorLevel),
                    {QSelvaneSettingsPage::MenuCallProfiles});
}

GALLERY_SCREEN(settingsBookEditor, "settings-book-editor")
{
    // Demo profile 2, "Outside broadcast", with two numbers.
    return openRows(
        bookMenu(context, QSelvane::ExpertLevel),
        {QSelvaneSettingsPage::MenuCallProfiles, QSelvaneSettingsPage::FirstListRowId + 2});
}

GALLERY_SCREEN(settingsBookEditorNew, "settings-book-editor-new")
{
    return openRows(bookMenu(context, QSelvane::ExpertLevel),
                    {QSelvaneSettingsPage::MenuCallProfiles, BookArea::RowNewBookItem});
}

GALLERY_SCREEN(settingsBookLoadQuestion, "settings-book-load-question")
{
    return openRows(bookMenu(context, QSelvane::ExpertLevel),
                    {BookArea::MenuSnapshots, QSelvaneSettingsPage::FirstListRowId + 1,
                     BookArea::RowBookItemLoad});
}
