#pragma once

// The device UI's images (":/images/<name>.png") are compiled into the static
// library brindlemor_ui. A linker keeps an object file of a static library
// only when something refers to it, so the images stay out of a program until
// this function is called: every program that shows the device UI (the
// application, the gallery, the UI tests) calls it once at start-up, before
// the first image is loaded. Later calls do nothing.

namespace QSelvane {

void initResources();

} // namespace QSelvane
