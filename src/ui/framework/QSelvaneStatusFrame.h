#pragma once

class QWidget;

namespace QSelvane {

// The framed background of the status bar's indicators: an outline and fill
// in the widget's Window colour, rounded by cornerRadius pixels (square when
// 0), without antialiasing so that the frame stays crisp on the bar.
void paintStatusFrame(QWidget* widget, int borderWidth, float cornerRadius);

} // namespace QSelvane
