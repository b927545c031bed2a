/*
 * Builds one module's tile of three centred labels (module title, state, own number) and keeps it
 * in step with the module's controller. openModule opens the controller on "mobile.N", where N is
 * the module index minus one. handleInfo passes device notifications to the controller. Both ask
 * for the operator and number once the state is ready, then call showState, which sets the tile's
 * outline and text colours and fills the labels from the controller's fields. The outline is drawn
 * by paintCallTile with outlineWidth and cornerRadius, and a mouse release anywhere on the tile
 * emits callPanelClicked with the module index.
 */
#include "QSelvaneVoiceCallPanel.h"

#include "CCom.h"
#include "QSelvaneAoIPCallPanel.h"
#include "TComRpcHelper.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int kFontPixels = 32;
constexpr int kMargin = 10;
// Used in place of an empty string wherever a label has nothing to show.
const QString kBlank = QStringLiteral(" ");

QLabel* makeLabel(QWidget* parent, const QFont& font, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setFont(font);
    // Operator names and numbers come from the device.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// The window brush keeps the outline colour but has no fill pattern, so the colour is carried
// without filling the background; WindowText sets the label text colour.
QPalette tilePalette(QPalette colours, const QColor& outline, const QColor& text)
{
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(outline, Qt::NoBrush));
    colours.setBrush(QPalette::All, QPalette::WindowText, QBrush(text));
    return colours;
}

} // namespace

QSelvaneVoiceCallPanel::QSelvaneVoiceCallPanel(int module, QWidget* parent)
    : QWidget(parent), moduleIndex(module), controller(zel::CCom::instance())
{
    setupUi();
}

QSelvaneVoiceCallPanel::~QSelvaneVoiceCallPanel() = default;

void QSelvaneVoiceCallPanel::setupUi()
{
    QFont big = font();
    big.setPixelSize(kFontPixels);
    setFont(big);
    setPalette(tilePalette(palette(), QColor(127, 127, 127), Qt::white));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(0);
    layout->addWidget(makeLabel(this, big, tr("Module %1").arg(moduleIndex)));
    stateLabel = makeLabel(this, big, kBlank);
    stateLabel->setObjectName(QStringLiteral("stateLabel"));
    simLabel = makeLabel(this, big, kBlank);
    simLabel->setObjectName(QStringLiteral("simLabel"));
    layout->addWidget(stateLabel);
    layout->addWidget(simLabel);
}

void QSelvaneVoiceCallPanel::showState(int state)
{
    QPalette colours;
    // Ready gives a green outline with white text. Otherwise the controller's own state, not the
    // argument, decides: not registered gives a green outline with red text, and anything else
    // gives grey with red.
    if (state == TComMobileController::MobileReady)
        colours = tilePalette(palette(), Qt::green, Qt::white);
    else if (controller.state() == TComMobileController::MobileNotRegistered)
        colours = tilePalette(palette(), Qt::green, Qt::red);
    else
        colours = tilePalette(palette(), QColor(127, 127, 127), Qt::red);
    setPalette(colours);
    stateLabel->setPalette(colours);

    // The number line reads "SIM " plus the MSISDN, or a blank when the controller has none. Only
    // the ready, not-registered and not-allowed states show it.
    const QString simText =
        controller.msisdn.empty() ? kBlank : QStringLiteral("SIM ") + toQString(controller.msisdn);
    switch (state) {
    case TComMobileController::MobileReady:
        stateLabel->setText(toQString(controller.operatorLong));
        simLabel->setText(simText);
        break;
    case TComMobileController::MobileNotRegistered:
        stateLabel->setText(tr("NOT REGISTERED"));
        simLabel->setText(simText);
        break;
    case TComMobileController::MobileNotAllowed:
        stateLabel->setText(tr("NOT ALLOWED"));
        simLabel->setText(simText);
        break;
    case TComMobileController::MobileSimMissing:
        stateLabel->setText(tr("SIM MISSING"));
        simLabel->setText(kBlank);
        break;
    case TComMobileController::MobileSimLocked:
        stateLabel->setText(tr("SIM LOCKED"));
        simLabel->setText(kBlank);
        break;
    case TComMobileController::MobilePinRequired:
        stateLabel->setText(tr("PIN REQUIRED"));
        simLabel->setText(kBlank);
        break;
    default:
        stateLabel->setText(kBlank);
        simLabel->setText(kBlank);
        break;
    }
    update();
}

void QSelvaneVoiceCallPanel::readOperator()
{
    // Asks the controller to read the operator's long and short names and the MSISDN, which
    // showState later reads from the controller's fields.
    controller.readParams({TComMobileController::keyOperatorLong,
                           TComMobileController::keyOperatorShort,
                           TComMobileController::keyMsisdn});
}

void QSelvaneVoiceCallPanel::openModule()
{
    // Only modules 1 and 2 have a network; any other index returns and leaves the tile as it is.
    if (moduleIndex != 1 && moduleIndex != 2)
        return;
    // For example, module 2 opens "mobile.1".
    const std::string name = "mobile." + std::to_string(moduleIndex - 1);
    // When the open fails, showState is not reached, so the tile keeps its previous colours and
    // text.
    if (!controller.open(name, 0, false))
        return;
    if (controller.state() == TComMobileController::MobileReady)
        readOperator();
    showState(controller.state());
}

void QSelvaneVoiceCallPanel::resetModule()
{
    controller.reset();
    showState(controller.state());
}

bool QSelvaneVoiceCallPanel::handleInfo(const RpcParams& message)
{
    // The state is taken before the controller sees the message, so the operator is read only on
    // the change into ready, not on every notification while ready.
    const int before = controller.state();
    if (!controller.handleInfo(message))
        return false;
    if (before != TComMobileController::MobileReady &&
        controller.state() == TComMobileController::MobileReady)
        readOperator();
    showState(controller.state());
    return true;
}

int QSelvaneVoiceCallPanel::enterPin(const QString& pin, int timeoutMs)
{
    if (controller.state() != TComMobileController::MobilePinRequired)
        return -1;
    const int result = controller.enterPin(toStdString(pin), timeoutMs);
    // After a PIN is accepted, the tile shows not registered directly instead of asking the
    // controller for its state.
    if (result == 0)
        showState(TComMobileController::MobileNotRegistered);
    return result;
}

void QSelvaneVoiceCallPanel::setOutlineWidth(int width)
{
    // Setting the same width again causes no repaint.
    if (width == outlineWidth)
        return;
    outlineWidth = width;
    update();
}

void QSelvaneVoiceCallPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // The release is accepted so that it does not propagate to the parent widget.
    event->accept();
    emit callPanelClicked(moduleIndex);
}

void QSelvaneVoiceCallPanel::paintEvent(QPaintEvent* event)
{
    // The outline tile is painted first, then the base widget paint runs.
    paintCallTile(this, outlineWidth, cornerRadius);
    QWidget::paintEvent(event);
}
