#pragma once

// A screen of the gallery: a function that builds a widget (a page, a dialog,
// a popup's owner) ready to be grabbed. The gallery shows it, lets events
// settle, grabs it together with every popup open over it, writes
// <folder>/<name>.png and deletes it (and the popups). Returning null marks
// the screen as failed.
//
//   GALLERY_SCREEN(buttons, "base-buttons") { return new QWidget; }
//
// Screens run in the order of their names; each file of the gallery holds the
// screens of one area.

#include <QString>

#include <functional>

class FakeDevice;
class QWidget;
namespace zel {
class CCom;
}

struct GalleryContext
{
    // The demo device on loopback, and the process-wide facade connected to it
    // with the UI's identity set.
    FakeDevice& device;
    zel::CCom& com;
};

using GalleryFactory = std::function<QWidget*(GalleryContext&)>;

struct GalleryRegistrar
{
    GalleryRegistrar(const char* name, GalleryFactory factory);
};

// Runs the event loop for ms milliseconds (for timers and device replies).
void gallerySettle(int ms = 50);

#define GALLERY_SCREEN(id, name)                                                                   \
    static QWidget* gallery_##id(GalleryContext& context);                                         \
    static const GalleryRegistrar gallery_registrar_##id(name, &gallery_##id);                      \
    static QWidget* gallery_##id(GalleryContext& context)
