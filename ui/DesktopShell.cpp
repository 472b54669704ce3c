#include "DesktopShell.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QWidget>

DesktopShell::DesktopShell(QString oeffner) : m_oeffner(std::move(oeffner)) {}

DesktopShell::~DesktopShell()
{
    // An opener still running when the program ends reports to no one. It is stopped; a
    // viewer it has started already runs on, since it shares no pipe with this process.
    for (QProcess *lauf : m_laeufe.findChildren<QProcess *>(Qt::FindDirectChildrenOnly))
        lauf->disconnect();
}

int DesktopShell::laufende() const
{
    int anzahl = 0;
    for (const QProcess *lauf : m_laeufe.findChildren<QProcess *>(Qt::FindDirectChildrenOnly))
        anzahl += lauf->state() != QProcess::NotRunning;
    return anzahl;
}

int DesktopShell::ausfuehren(QWidget *besitzer, const QString &aktion, const QString &dokument,
                             const QString & /*parameter*/, const QString &verzeichnis, int /*anzeige*/,
                             const Rueckmeldung &spaeterGescheitert)
{
    if (!aktion.isEmpty() && aktion.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return KeineZuordnung;

    // A bare name is looked up where the process stands right now (or in the given folder).
    const QDir basis = verzeichnis.isEmpty() ? QDir::current() : QDir(verzeichnis);
    const QFileInfo datei(basis, dokument);
    if (dokument.isEmpty() || !datei.exists())
        return DateiNichtGefunden;

    auto *lauf = new QProcess(&m_laeufe);
    lauf->setProgram(m_oeffner);
    lauf->setArguments({datei.absoluteFilePath()});
    lauf->setStandardInputFile(QProcess::nullDevice());
    lauf->setProcessChannelMode(QProcess::ForwardedChannels);

    // The report goes to the window only while it exists.
    const QPointer<QWidget> fenster(besitzer);
    const bool mitFenster = besitzer != nullptr;
    auto melden = [fenster, mitFenster, spaeterGescheitert] {
        if (spaeterGescheitert && (!mitFenster || fenster))
            spaeterGescheitert();
    };
    QObject::connect(lauf, &QProcess::errorOccurred, lauf, [lauf, melden](QProcess::ProcessError fehler) {
        if (fehler != QProcess::FailedToStart)
            return; // a crash is reported by finished()
        lauf->deleteLater();
        melden();
    });
    QObject::connect(lauf, &QProcess::finished, lauf, [lauf, melden](int code, QProcess::ExitStatus status) {
        lauf->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            melden();
    });
    lauf->start();
    return Erfolg;
}
