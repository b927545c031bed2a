#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("My Brindlemor (Local Edition)"));
    window.setWindowTitle(QStringLiteral("My Brindlemor (Local Edition)"));
    window.resize(480, 120);
    window.show();
    return app.exec();
}
