#pragma once

// The routing grid that the two mixer output pages share: one row per
// source of a row table (caption and a node per output), scrolled up and
// down by dragging in steps of one row, under a caption and an arrow per
// output column. The pages decide which nodes are switchable, the lines they
// draw and what is enabled.

#include "QSelvaneAudioChannels.h"

#include <QRect>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class QFont;
class QSelvaneMatrixLabel;
class QSelvaneMatrixNode;
class QSelvaneMatrixScrollArea;
class QWidget;

namespace QSelvaneMixerOutputGrid {

constexpr int CellWidth = 104;
constexpr int CellHeight = 74;

struct Def
{
    QRect area;               // the scrolled area on the page's content frame
    std::vector<int> outputs; // a column each, left to right
    QStringList captions;     // one per column
    std::function<bool(int input, int output)> checkable;
    // Lines of the node in row r of rowCount, column c of the outputs.
    std::function<int(int row, int rowCount, int column)> lines;
};

struct Widgets
{
    QSelvaneMatrixScrollArea* area = nullptr;
    std::map<int, QSelvaneMatrixLabel*> rowLabels;         // by input
    std::vector<std::map<int, QSelvaneMatrixNode*>> nodes; // per column, by input
};

// Builds the grid on content; rows are the page's row table.
Widgets build(QWidget* content, const Def& def, const QSelvane::MatrixRowDef* rows, int rowCount,
              const QFont& font);

} // namespace QSelvaneMixerOutputGrid
