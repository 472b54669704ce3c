#include "ui/DesktopShell.h"
#include "ui/QtDialoge.h"
#include "ui/TInfoForm.h"
#include "ui/TTLM_Formular.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Talmiro (TLM)"));
    app.setWindowIcon(QIcon(QStringLiteral(":/bilder/programm.png")));

    QtDialoge dialoge(nullptr);
    DesktopShell shell;
    TTLM_Formular TLM_Formular(dialoge, shell);
    dialoge.setzeEltern(&TLM_Formular);
    TInfoForm InfoForm(&TLM_Formular);
    TLM_Formular.setzeInfoForm(&InfoForm);

    TLM_Formular.show();
    return app.exec();
}
