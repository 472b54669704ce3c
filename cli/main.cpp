#include "cli/Katalogbefehle.h"

#include <QCoreApplication>
#include <QDate>

#include <iostream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList argumente = QCoreApplication::arguments();
    argumente.removeFirst();
    return Katalogbefehle(std::cerr, QDate::currentDate()).ausfuehren(argumente);
}
