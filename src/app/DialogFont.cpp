/*
 * Starts from the application font, so only family and size change.
 */
#include "DialogFont.h"

#include <QApplication>

QFont dialogFont()
{
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Arial"));
    font.setPixelSize(11);
    return font;
}
