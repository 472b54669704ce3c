#include "TInfoForm.h"
#include "ui_TInfoForm.h"

#include "ui/Fensterschrift.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPalette>

TInfoForm::TInfoForm(QWidget *eltern) : QDialog(eltern), ui(new Ui::TInfoForm)
{
    ui->setupUi(this);
    fensterEinrichten();
    logoZeigen();
    connect(ui->BitBtnOK, &QPushButton::clicked, this, &TInfoForm::BitBtnOKClick);
}

TInfoForm::~TInfoForm()
{
    delete ui;
}

void TInfoForm::BitBtnOKClick()
{
    accept();
}

void TInfoForm::fensterEinrichten()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());

    setFont(fensterSchrift());

    QPalette farben = palette();
    farben.setColor(QPalette::Window, farben.color(QPalette::Button));
    setPalette(farben);
    setAutoFillBackground(true);
}

void TInfoForm::logoZeigen()
{
    // The icon holds 48 and 32 pixel images, and a 64 pixel one for screens at twice the
    // density; the box shows the standard icon size unstretched, sharp at either density.
    QIcon logo(QStringLiteral(":/info/logo.ico"));
    logo.addFile(QStringLiteral(":/info/logo@2x.png"));
    ui->ImageLogo->setPixmap(logo.pixmap(QSize(32, 32), devicePixelRatioF()));
    // Pictures have no text: name them for assistive technology.
    ui->ImageLogo->setAccessibleName(QStringLiteral("Logo TLM"));
    ui->Image->setAccessibleName(ui->Image->toolTip());
}

void TInfoForm::showEvent(QShowEvent *event)
{
    move(Platz);
    QDialog::showEvent(event);
}

void TInfoForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept(); // no cancel button: Escape does nothing
        return;
    }
    QDialog::keyPressEvent(event);
}
