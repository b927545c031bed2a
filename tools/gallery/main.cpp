// gallery <folder> [name-filter]: renders the screens whose names contain the
// filter (all without one) into <folder>/<name>.png. Exit status 1 when a
// screen fails to render or cannot be written. With QT_SCALE_FACTOR set the
// pictures are in screen pixels (Qt 5.15 clips widgets at factors below 1).
#include "Gallery.h"

#include "CCom.h"
#include "DemoDevice.h"
#include "FakeDevice.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <map>
#include <string>

namespace {

std::map<std::string, GalleryFactory>& screens()
{
    static std::map<std::string, GalleryFactory> all;
    return all;
}

// The widget and every visible popup over it, painted where they stand.
QPixmap compose(QWidget* widget)
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    QRect bounds(QPoint(0, 0), widget->size());
    QList<QWidget*> popups;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == widget || !top->isVisible() || top->isAncestorOf(widget))
            continue;
        popups.append(top);
        bounds |= QRect(top->mapToGlobal(QPoint(0, 0)) - origin, top->size());
    }
    // In the screen's own pixels: under QT_SCALE_FACTOR the picture shows the
    // UI as the scaled window does, not scaled back up.
    const qreal ratio = widget->devicePixelRatioF();
    QPixmap canvas(bounds.size() * ratio);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::darkGray);
    QPainter painter(&canvas);
    painter.drawPixmap(-bounds.topLeft(), widget->grab());
    for (QWidget* popup : popups)
        painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - origin - bounds.topLeft(),
                           popup->grab());
    return canvas;
}

void closePopups(QWidget* keep)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != keep && top->isVisible())
            top->close();
}

} // namespace

GalleryRegistrar::GalleryRegistrar(const char* name, GalleryFactory factory)
{
    screens()[name] = std::move(factory);
}

void gallerySettle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (clock.elapsed() < ms);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args[1].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: gallery <folder> [name-filter]\n");
        return 2;
    }
    const QString folder = args[1];
    const QString filter = args.size() > 2 ? args[2] : QString();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "gallery: cannot create %s\n", qPrintable(folder));
        return 1;
    }

    int failures = 0;
    {
        FakeDevice device;
        loadDemoDevice(device);
        zel::CCom& com = *zel::CCom::instance();
        com.setIdentity("ui", "brindlemor_ui");
        if (!device.start() || !device.connectClient(com)) {
            std::fprintf(stderr, "gallery: the demo device does not answer: %s\n",
                         qPrintable(device.errorString()));
            return 1;
        }
        GalleryContext context{device, com};
        for (const auto& screen : screens()) {
            const QString name = QString::fromStdString(screen.first);
            if (!filter.isEmpty() && !name.contains(filter))
                continue;
            // A screen before may have closed the link (as the window does
            // when it goes): every screen starts connected.
            if (com.connectionState() != RpcConnection::ConnectedState)
                device.connectClient(com);
            QPointer<QWidget> widget = screen.second(context);
            if (!widget) {
                std::fprintf(stderr, "gallery: %s: not built\n", qPrintable(name));
                ++failures;
                continue;
            }
            if (!widget->isVisible())
                widget->show();
            gallerySettle();
            const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
            const QPixmap picture = compose(widget);
            if (picture.isNull() || !picture.save(path)) {
                std::fprintf(stderr, "gallery: %s: cannot write %s\n", qPrintable(name),
                             qPrintable(path));
                ++failures;
            } else {
                std::printf("%s\n", qPrintable(path));
            }
            closePopups(widget);
            delete widget.data();
            gallerySettle(10);
        }
        com.close();
    }
    return failures == 0 ? 0 : 1;
}
