/*
 * Builds one routing grid. A scroll area on the content widget holds a frame with a caption column
 * and one node per row and output. Above the area, each column gets an arrow and a caption, which
 * are parented to content, so they do not scroll with the rows. Def decides, for each cell at
 * build time, whether its node is checkable and which lines it draws. The returned maps are keyed
 * by input.
 */
#include "QSelvaneMixerOutputGrid.h"

#include "QSelvaneMatrixArrow.h"
#include "QSelvaneMatrixLabel.h"
#include "QSelvaneMatrixNode.h"
#include "QSelvaneMatrixScrollArea.h"

#include <QFrame>

namespace QSelvaneMixerOutputGrid {

namespace {

// The column captions and arrows stand above the area, lined up with the
// node columns (which begin after the row captions and the area's bar).
constexpr int ArrowDx = 152;
// The caption's centre, 113 + 104 / 2 = 165, lines up with the arrow's centre, 152 + 26 / 2 = 165;
// column 1 moves both by 104.
constexpr int CaptionDx = 113;
const QSize kArrow(26, 20);

} // namespace

Widgets build(QWidget* content, const Def& def, const QSelvane::MatrixRowDef* rows, int rowCount,
              const QFont& font)
{
    Widgets widgets;
    const int columns = int(def.outputs.size());
    // Sized first so that each column's map can be indexed by c in the row loop.
    widgets.nodes.resize(def.outputs.size());

    widgets.area = new QSelvaneMatrixScrollArea(true, content);
    widgets.area->setGeometry(def.area);
    widgets.area->dragStep = CellHeight;
    auto* frame = new QFrame;
    // One extra cell width holds the captions. For example, 4 columns and 6 rows give a frame of
    // 520 by 444.
    frame->resize((columns + 1) * CellWidth, rowCount * CellHeight);

    for (int r = 0; r < rowCount; ++r) {
        const QSelvane::MatrixRowDef& row = rows[r];
        const int y = r * CellHeight;
        auto* caption = new QSelvaneMatrixLabel(0.0f, frame);
        caption->setGeometry(0, y, CellWidth, CellHeight);
        caption->setFont(font);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        caption->setWordWrap(true);
        caption->setTextFormat(Qt::PlainText);
        caption->setText(row.label);
        caption->index = r;
        caption->input = row.input;
        // Keyed by input, so a duplicate input in rows replaces the earlier map entry, although
        // both widgets are still created.
        widgets.rowLabels[row.input] = caption;

        for (int c = 0; c < columns; ++c) {
            const int output = def.outputs[size_t(c)];
            // Checkability is fixed at construction from def.checkable for this row's input and
            // this column's output.
            auto* node = new QSelvaneMatrixNode(def.checkable(row.input, output), frame);
            // Column c starts one cell to the right, after the caption column.
            node->setGeometry(CellWidth + c * CellWidth, y, CellWidth, CellHeight);
            node->setState(def.lines(r, rowCount, c));
            node->index = r;
            node->input = row.input;
            node->output = output;
            widgets.nodes[size_t(c)][row.input] = node;
        }
    }
    widgets.area->setWidget(frame);

    // With an area at y 95, above is 75: the captions fill 0..75 and the 20-pixel arrows sit at
    // 75..95, just over the area.
    const int above = def.area.y() - kArrow.height();
    for (int c = 0; c < columns; ++c) {
        auto* arrow = new QSelvaneMatrixArrow(2, content);
        arrow->setGeometry(QRect(QPoint(def.area.x() + ArrowDx + c * CellWidth, above), kArrow));
        auto* caption = new QSelvaneMatrixLabel(0.0f, content);
        caption->setGeometry(def.area.x() + CaptionDx + c * CellWidth, 0, CellWidth, above);
        caption->setFont(font);
        caption->setAlignment(Qt::AlignCenter);
        caption->setWordWrap(true);
        caption->setTextFormat(Qt::PlainText);
        // QStringList::value gives an empty string when there are fewer captions than columns.
        caption->setText(def.captions.value(c));
        caption->index = c;
        caption->output = def.outputs[size_t(c)];
    }
    return widgets;
}

} // namespace QSelvaneMixerOutputGrid
