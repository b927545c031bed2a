/*
 * Draws the call tile of the AoIP page: a rounded panel whose fill colour and phone pictogram
 * follow the call indication, with the coding text on top and the remote number below. The panel
 * keeps one remote number for each of the families 0, 1 and 2 but shows only the last one set, and
 * it emits callPanelClicked on every mouse release. setCallState changes the palette and schedules
 * a repaint. paintEvent fills the tile through paintCallTile and draws the pictogram from lookOf
 * over it, while the child labels paint themselves. NumberLabel shortens a number that wraps to
 * more lines than the label can hold.
 */
#include "QSelvaneAoIPCallPanel.h"

#include "QSelvaneImages.h"
#include "QSelvaneWrapLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <vector>

namespace {

// Pixel size of the font for the whole panel and both labels.
constexpr int kFontPixels = 32;
constexpr int kMargin = 10;
// The pictogram's place in the top-left corner; its right and bottom edges set the coding label's
// side margins and minimum height in setupUi.
const QRect kIconRect(5, 5, 80, 80);

// state is the call indication value and window the tile's fill colour for it.
struct StateLook
{
    int state;
    QColor window;
    const char* icon; // null: none
};

// The look of each call indication; anything else is the grey of no state.
const StateLook kLooks[] = {
    {1, QColor(170, 255, 170), nullptr},
    {2, QColor(Qt::green), ":/images/phone-call.png"},
    {3, QColor(Qt::yellow), ":/images/phone-hangup.png"},
    {4, QColor(Qt::red), ":/images/phone-hangup.png"},
    {5, QColor(240, 101, 101), ":/images/phone-hangup.png"},
    {6, QColor(234, 177, 102), nullptr},
};
// Also returned for any value missing from kLooks, 0 included, so lookOf always has an answer: 7
// gives grey and no pictogram.
const StateLook kNoState = {0, QColor(127, 127, 127), nullptr};

const StateLook& lookOf(int state)
{
    for (const StateLook& look : kLooks) {
        if (look.state == state)
            return look;
    }
    return kNoState;
}

// A remote address has no space to wrap at: it breaks at any character.
// One too long even for all the lines the label has keeps its first lines and
// ends the last in an ellipsis, instead of losing its top and bottom lines.
class NumberLabel : public QSelvaneWrapLabel
{
public:
    using QSelvaneWrapLabel::QSelvaneWrapLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // heightForWidth is the height the wrapped text needs; the shortened path runs only when
        // that exceeds the label's height.
        if (heightForWidth(width()) <= height())
            QSelvaneWrapLabel::paintEvent(event);
        else
            paintShortened();
    }

private:
    void paintShortened()
    {
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        QTextOption option(Qt::AlignHCenter);
        // Lets an address without spaces break at any character.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QTextLayout layout(text(), font());
        layout.setTextOption(option);
        // The lines that fit, the last of them at least.
        std::vector<QTextLine> lines;
        qreal height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            // The first line is always kept, even if taller than the area, so something is drawn.
            // Later lines stop at the first that overflows: with a 100 px area and 38 px lines,
            // two fit (76) and the third would reach 114.
            if (!lines.empty() && height + line.height() > area.height())
                break;
            line.setPosition(QPointF(0, height));
            height += line.height();
            lines.push_back(line);
        }
        layout.endLayout();
        if (lines.empty())
            return;

        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        // Keeps drawing inside the margin area.
        painter.setClipRect(area);
        // Centres the kept lines vertically: 76 px of lines in 100 px start 12 px down.
        const QPointF origin(area.left(), area.top() + (area.height() - height) / 2);
        // All lines but the last are drawn as laid out; the last is replaced by all the remaining
        // text from its start, elided on the right to the area width.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            lines[i].draw(&painter, origin);
        const QTextLine& last = lines.back();
        const QString rest = text().mid(last.textStart());
        const QRectF lastRect(origin + last.position(), QSizeF(area.width(), last.height()));
        painter.drawText(lastRect, Qt::AlignHCenter | Qt::AlignTop,
                         fontMetrics().elidedText(rest, Qt::ElideRight, area.width()));
    }
};

// Centred, wrapping and in the panel's big font for both labels.
void setUpLabel(QLabel* label, const QFont& font)
{
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setFont(font);
    // The coding text and the number come from the device.
    label->setTextFormat(Qt::PlainText);
}

} // namespace

// Fills the tile with its palette's Window brush and outlines it in the same colour, so the pen
// widens the shape instead of framing it. Width 3 gives h = 1 and o = 1: the frame starts at 1 and
// is 3 px narrower and lower than the tile. A radius of 0 draws a plain rectangle.
void paintCallTile(QWidget* tile, int outlineWidth, float cornerRadius)
{
    QPainter painter(tile);
    painter.setRenderHint(QPainter::Antialiasing);
    const QBrush& window = tile->palette().brush(QPalette::Window);
    QPen pen = painter.pen();
    pen.setWidth(outlineWidth);
    pen.setColor(window.color());
    painter.setPen(pen);
    painter.setBrush(window);
    const int h = outlineWidth / 2;
    const int o = outlineWidth % 2;
    const QRect frame(h, h, tile->width() - 2 * h - o, tile->height() - 2 * h - o);
    if (cornerRadius != 0.0f)
        painter.drawRoundedRect(frame, cornerRadius, cornerRadius, Qt::AbsoluteSize);
    else
        painter.drawRect(frame);
}

QSelvaneAoIPCallPanel::QSelvaneAoIPCallPanel(QWidget* parent) : QWidget(parent)
{
    setupUi();
}

QSelvaneAoIPCallPanel::~QSelvaneAoIPCallPanel() = default;

void QSelvaneAoIPCallPanel::setupUi()
{
    // Starts grey, the same colour as the no-state look.
    QPalette colours = palette();
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(127, 127, 127)));
    colours.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::black));
    setPalette(colours);

    QFont big = font();
    big.setPixelSize(kFontPixels);
    setFont(big);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(0);
    codingLabel = new QLabel(this);
    setUpLabel(codingLabel, big);
    codingLabel->setObjectName(QStringLiteral("codingLabel"));
    numberLabel = new NumberLabel(this);
    setUpLabel(numberLabel, big);
    numberLabel->setObjectName(QStringLiteral("numberLabel"));
    // A long coding text wraps clear of the phone pictogram in the corner,
    // on both sides so that it stays centred; a long number grows no higher
    // than the pictogram's foot.
    auto* codingRow = new QHBoxLayout;
    // kIconRect.right() is 84, so the clearance is 84 + 1 - 10 = 75 px on each side; the minimum
    // height is 75 px the same way.
    const int clearance = kIconRect.right() + 1 - kMargin;
    codingRow->setContentsMargins(clearance, 0, clearance, 0);
    codingLabel->setMinimumHeight(kIconRect.bottom() + 1 - kMargin);
    codingRow->addWidget(codingLabel);
    layout->addLayout(codingRow);
    layout->addWidget(numberLabel);
}

void QSelvaneAoIPCallPanel::setCodingText(const QString& text)
{
    codingLabel->setText(text);
}

void QSelvaneAoIPCallPanel::setCallState(int state)
{
    // An unchanged state skips the palette work and the repaint.
    if (state == callState)
        return;
    callState = state;
    QPalette colours = palette();
    // Text is set back to black with every state change.
    colours.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::black));
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(lookOf(state).window));
    setPalette(colours);
    update();
}

// Families 0, 1 and 2 as in setRemoteNumber; any other family gets a shared static empty string,
// so the returned reference stays valid.
const QString& QSelvaneAoIPCallPanel::remoteNumber(int family) const
{
    static const QString none;
    switch (family) {
    case 0:
        return ipNumber;
    case 1:
        return isdnNumber;
    case 2:
        return voiceNumber;
    default:
        return none;
    }
}

// The label shows the text even for an unknown family, which then stores it nowhere.
void QSelvaneAoIPCallPanel::setRemoteNumber(const QString& text, int family)
{
    if (family == 0)
        ipNumber = text;
    else if (family == 1)
        isdnNumber = text;
    else if (family == 2)
        voiceNumber = text;
    numberLabel->setText(text);
}

// Clears all three numbers and the label; the tile colour and the coding text stay as they are.
void QSelvaneAoIPCallPanel::clearNumbers()
{
    ipNumber.clear();
    isdnNumber.clear();
    voiceNumber.clear();
    numberLabel->setText(QString());
}

void QSelvaneAoIPCallPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Accepted so the release does not travel on to the parent. It fires for any mouse button.
    event->accept();
    emit callPanelClicked();
}

void QSelvaneAoIPCallPanel::paintEvent(QPaintEvent* event)
{
    // The tile is painted first and the pictogram last, so the pictogram sits on top of the fill.
    paintCallTile(this, outlineWidth, cornerRadius);
    QWidget::paintEvent(event);
    if (const char* icon = lookOf(callState).icon) {
        QPainter painter(this);
        painter.drawPixmap(kIconRect, QSelvaneImages::pixmap(QLatin1String(icon)));
    }
}
