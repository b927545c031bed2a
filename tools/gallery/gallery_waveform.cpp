// The two waveform views as the editor page places them: the upper one with
// a recording (cursor, start, end and its separators), the lower one with an
// edit project of three elements cut from it (separators between elements,
// marks around the cursor that bound the selection), each loaded from a peak
// file written to a temporary folder.
#include "Gallery.h"
#include "GallerySupport.h"
#include "PeakFileWriter.h"
#include "waveform/DrawBarGraph.h"

#include <QPalette>
#include <QTemporaryDir>
#include <QWidget>

namespace {

constexpr qint64 kSamplesPerMs = 48;

QWidget* waveformViews(bool projectSelected)
{
    QTemporaryDir dir;
    if (!dir.isValid() ||
        !writeSyntheticPeakFile(dir.path(), QStringLiteral("007_interview.dat"), 180000, 15))
        return nullptr;
    const std::string folder = dir.path().toStdString() + "/";

    auto* page = new QWidget;
    page->setFont(galleryDeviceFont());
    page->resize(1280, 470);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::black);
    page->setPalette(palette);
    page->setAutoFillBackground(true);

    auto* file = new DrawBarGraph(page);
    file->setGeometry(140, 50, 1000, 150);
    file->setFileMode();
    file->setViewId(1);
    file->setFolder(folder);
    file->setSource("007_interview.dat");
    file->setTrackName("/media/internal/Show/007_interview.wav");
    file->reload();
    for (const qint64 ms : {50000, 120000})
        file->addMark(std::to_string(ms * kSamplesPerMs));
    file->setCursorPosition(30000);

    auto* project = new DrawBarGraph(0, page);
    project->setGeometry(140, 270, 1000, 150);
    project->setProjectMode();
    project->setViewId(2);
    project->setFolder(folder);
    const qint64 cuts[][3] = {{10000, 40000, 0}, {60000, 95000, 1}, {130000, 170000, 0}};
    for (const auto& cut : cuts)
        project->addElement("007_interview.dat", cut[0] * kSamplesPerMs, cut[1] * kSamplesPerMs,
                            int(cut[2]));
    project->reload();
    for (const qint64 ms : {38000, 52000})
        project->addMark(std::to_string(ms * kSamplesPerMs));
    project->setCursorPosition(45000);
    project->setSelectedElement(1);

    if (projectSelected) {
        file->markUnselected();
        project->markSelected();
    } else {
        file->markSelected();
        project->markUnselected();
    }
    return page;
}

} // namespace

GALLERY_SCREEN(waveformFileSelected, "waveform-views")
{
    return waveformViews(false);
}

GALLERY_SCREEN(waveformProjectSelected, "waveform-views-project-selected")
{
    return waveformViews(true);
}
