// The yardstick of the start: a minimal Qt 6 program that shows an empty main window.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow fenster;
    fenster.show();
    return app.exec();
}
