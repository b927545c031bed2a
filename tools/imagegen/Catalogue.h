#pragma once

// Every image of the bundle: its file name, size, ink and how it is made.

#include <QColor>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class Canvas;

struct ImageRecipe
{
    QString name;    // file name without ".png"
    QSize size;      // pixels
    QColor ink;      // the pictogram's colour (drawn images may add their own)
    QString inkName; // for the README
    std::function<void(Canvas&)> draw;
    QString shownOn; // where the device UI shows it, for the README
};

std::vector<ImageRecipe> imageCatalogue();
