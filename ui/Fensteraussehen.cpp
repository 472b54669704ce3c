#include "ui/Fensteraussehen.h"

#include "ui/Dateiwahl.h"
#include "ui/Statuspanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>

#include <utility>

namespace {

const QString Filter = QStringLiteral("TalmiroDatei TMD (*.tmd)");

// One of the program's own PNG pictures. Named as PNG, not guessed: a reader left to guess asks
// every image plugin installed whether it reads the file, and loads each to ask. A name ending
// in "@2x" gives the image twice the density, as any reader does.
QPixmap pngLesen(const QString &pfad)
{
    QImageReader leser(pfad, "png");
    leser.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(leser.read());
}

// The two images of a picture that holds them side by side.
std::pair<QPixmap, QPixmap> haelften(const QString &pfad)
{
    const QPixmap beide = pngLesen(pfad);
    const int breite = beide.width() / 2;
    return {beide.copy(0, 0, breite, beide.height()), beide.copy(breite, 0, breite, beide.height())};
}

} // namespace

QIcon Fensteraussehen::zweifach(const QString &pfad)
{
    QIcon bild;
    bild.addPixmap(pngLesen(pfad));
    bild.addPixmap(pngLesen(QString(pfad).replace(QLatin1String(".png"), QLatin1String("@2x.png"))));
    return bild;
}

void Fensteraussehen::statusZeileAnlegen(QStatusBar *leiste, Statuspanel *(&panels)[3])
{
    // The panels stand at fixed places, side by side with a small gap, the last one reaching
    // the right edge: the status bar's own item layout would push them into one another.
    const int breiten[3] = {220, 430, 0};
    const QString entwurf[3]
        = {QStringLiteral(" Status "), QStringLiteral(" Datei / [Anzahl Sätze, Anzahl Kategorien]"),
           QStringLiteral(" StartZeit")};
    constexpr int abstand = 2;
    const QRect zeile = leiste->rect();
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        panels[i] = new Statuspanel(entwurf[i], leiste);
        panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        const int breite = breiten[i] > 0 ? breiten[i] : zeile.width() - x;
        panels[i]->setGeometry(x, abstand, breite, zeile.height() - 2 * abstand);
        x += breite + abstand;
    }
}

void Fensteraussehen::farbenSetzen(const QWidget &fenster, const Flaechen &flaechen)
{
    auto grund = [](QWidget *w, QPalette::ColorRole rolle, const QColor &farbe) {
        QPalette p = w->palette();
        p.setColor(rolle, farbe);
        w->setPalette(p);
    };
    const QPalette &standard = fenster.palette();
    const QColor infoGrund = standard.color(QPalette::ToolTipBase);
    // Each ground goes with the text colour the desktop's scheme pairs with it, so that every
    // part stays readable in light and dark schemes alike.
    const QColor infoText = standard.color(QPalette::ToolTipText);
    const QColor knopfText = standard.color(QPalette::ButtonText);
    for (QWidget *w : {static_cast<QWidget *>(flaechen.Baum), static_cast<QWidget *>(flaechen.ListBoxProgrammName),
                       static_cast<QWidget *>(flaechen.ProgrammName)}) {
        grund(w, QPalette::Base, infoGrund);
        grund(w, QPalette::Text, infoText);
    }
    grund(flaechen.ComboBoxKategorie, QPalette::Base, standard.color(QPalette::Inactive, QPalette::Button));
    grund(flaechen.ComboBoxKategorie, QPalette::Text, knopfText);
    grund(flaechen.PanelOverKategorie, QPalette::Window, standard.color(QPalette::Midlight));
    grund(flaechen.PanelOverKategorie, QPalette::WindowText, knopfText);
    grund(flaechen.Kategorie, QPalette::Base, standard.color(QPalette::Midlight));
    grund(flaechen.Kategorie, QPalette::Text, knopfText);
    QFont normal = flaechen.PanelOverKategorie->font();
    normal.setBold(false);
    flaechen.PanelOverKategorie->setFont(normal);
}

void Fensteraussehen::bilderSetzen(QWidget &fenster, const Befehle &befehle)
{
    const struct {
        Befehl befehl;
        const char *bild;
    } paare[] = {
        {befehle.neu, ":/bilder/neu.png"},
        {befehle.oeffnen, ":/bilder/oeffnen.png"},
        {befehle.speichern, ":/bilder/speichern.png"},
        {befehle.speichernUnter, nullptr},
        {befehle.loeschen, ":/bilder/loeschen.png"},
        {befehle.hilfe, ":/bilder/hilfe.png"},
        {befehle.info, ":/bilder/info.png"},
        {befehle.beenden, ":/bilder/beenden.png"},
    };
    for (const auto &p : paare) {
        // A button that shows only a picture is named by its hint for assistive technology.
        p.befehl.knopf->setAccessibleName(p.befehl.knopf->toolTip());
        if (!p.bild)
            continue;
        const QIcon bild = zweifach(QString::fromLatin1(p.bild));
        p.befehl.knopf->setIcon(bild);
        p.befehl.eintrag->setIcon(bild);
    }
    // The diskette carries its normal and its disabled image side by side, at both sizes.
    QIcon knopf, eintrag;
    for (const QString &pfad :
         {QStringLiteral(":/bilder/speichernunter.png"), QStringLiteral(":/bilder/speichernunter@2x.png")}) {
        const auto [normal, gesperrt] = haelften(pfad);
        knopf.addPixmap(normal);
        knopf.addPixmap(gesperrt, QIcon::Disabled);
        eintrag.addPixmap(normal);
    }
    befehle.speichernUnter.knopf->setIcon(knopf);
    befehle.speichernUnter.eintrag->setIcon(eintrag);
    fenster.setWindowIcon(zweifach(QStringLiteral(":/bilder/programm.png")));
}

QFileDialog *Fensteraussehen::dateiDialog(QWidget *eltern, const QString &name, const QString &titel, bool speichern)
{
    auto *dialog = new QFileDialog(eltern, titel);
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(Filter);
    // A name typed without extension becomes "….tmd", as the filter shows it (the
    // dialog layer also finds an existing "….TMD" for it).
    dialog->setDefaultSuffix(Dateiwahl::Endung);
    dialog->setSizeGripEnabled(true);
    return dialog;
}

void Fensteraussehen::festeGroesse(QMainWindow &fenster)
{
    // A fixed window: no resizing, no maximising, centred when first shown.
    fenster.centralWidget()->setFixedSize(753, 532);
    fenster.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    fenster.setFixedSize(753, 532 + fenster.menuBar()->sizeHint().height());
    if (const QScreen *bildschirm = QGuiApplication::primaryScreen())
        fenster.move(bildschirm->availableGeometry().center() - fenster.rect().center());
}
