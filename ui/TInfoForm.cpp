#include "TInfoForm.h"
#include "ui_TInfoForm.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPalette>

// The pictures live in a static library, whose resources must be registered by hand
// (outside any namespace).
static void bilderLaden()
{
    Q_INIT_RESOURCE(info);
}

TInfoForm::TInfoForm(QWidget *parent)
    : QDialog(parent), ui(new Ui::TInfoForm)
{
    bilderLaden();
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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());

    QFont schrift = font();
    schrift.setStyleHint(QFont::SansSerif); // when "MS Sans Serif" is missing
    setFont(schrift);

    QPalette farben = palette();
    farben.setColor(QPalette::Window, farben.color(QPalette::Button));
    setPalette(farben);
    setAutoFillBackground(true);
}

void TInfoForm::logoZeigen()
{
    // The icon holds 48 and 32 pixel images; the box shows the standard icon size unstretched.
    const QIcon logo(QStringLiteral(":/info/logo.ico"));
    ui->ImageLogo->setPixmap(logo.pixmap(QSize(32, 32), 1.0));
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
