// The editor page on the demo device: a recording handed over by the folder
// page (file view), the demo's edit project "001" with its tracks, marks and
// a selection (project view, and the question before the selection goes),
// and the project selector that opens when nothing was handed over.
#include "Gallery.h"
#include "GallerySupport.h"

#include "FakeDevice.h"
#include "QSelvaneButton.h"
#include "QSelvaneEditorPage.h"
#include "QSelvaneKnobMinimal.h"
#include "QSelvaneProjectSelector.h"
#include "QSelvaneSwitch.h"
#include "TRecordSession.h"
#include "waveform/DrawBarGraph.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

namespace {

const char* const kTraffic = "20240313_060958_005_Traffic.wav";

// The page as the device window holds it: black, 1280 x 720. The folder
// page has listed the takes of the project before (the demo device takes a
// recording's length from that list).
QSelvaneEditorPage* editorPage(GalleryContext& context, const char* handedOver)
{
    TRecordSession lister;
    lister.loadConfig();
    lister.listRecords();
    context.device.setParam("db", "", "editor_next_wav", handedOver);
    auto* page = new QSelvaneEditorPage;
    page->setFont(galleryDeviceFont());
    page->resize(1280, 720);
    QPalette pal = page->palette();
    pal.setBrush(QPalette::Window, Qt::black);
    page->setPalette(pal);
    page->setAutoFillBackground(true);
    page->show();
    return page;
}

void click(QSelvaneEditorPage* page, const char* button)
{
    QTest::mouseClick(page->findChild<QSelvaneButton*>(QLatin1String(button)), Qt::LeftButton);
}

void closePopups()
{
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// The demo's project "001": the selector's second row.
QSelvaneEditorPage* projectPage(GalleryContext& context)
{
    QSelvaneEditorPage* page = editorPage(context, "");
    auto* selector = qobject_cast<QSelvaneProjectSelector*>(QApplication::activePopupWidget());
    if (!selector) {
        delete page;
        return nullptr;
    }
    selector->findChildren<QSelvaneSwitch*>().value(1)->click();
    selector->close();
    closePopups();
    // The project view, its cursor past the first mark, in the selection
    // that ends at the second.
    QTest::mouseClick(page->findChild<DrawBarGraph*>(QStringLiteral("projectView")),
                      Qt::LeftButton);
    click(page, "btn_Next");
    QTest::keyClick(page->findChild<QSelvaneKnobMinimal*>(), Qt::Key_Plus);
    return page;
}

} // namespace

GALLERY_SCREEN(editorFileView, "editor-file-view")
{
    QSelvaneEditorPage* page = editorPage(context, kTraffic);
    closePopups();
    // A separator at the cursor, and the cursor moved on past it.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(page->findChild<QSelvaneKnobMinimal*>(), Qt::Key_Plus);
    click(page, "btn_AddMark");
    QTest::keyClick(page->findChild<QSelvaneKnobMinimal*>(), Qt::Key_Plus);
    return page;
}

GALLERY_SCREEN(editorProjectView, "editor-project-view")
{
    return projectPage(context);
}

GALLERY_SCREEN(editorDeleteSelection, "editor-project-view-delete-selection")
{
    QSelvaneEditorPage* page = projectPage(context);
    if (page)
        click(page, "btn_DelMark");
    return page;
}

GALLERY_SCREEN(editorSelector, "editor-selector")
{
    return editorPage(context, "");
}
