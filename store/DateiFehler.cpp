#include "store/DateiFehler.h"

#include "store/Dateisystem.h"

#include <QFileInfo>

#include <cerrno>

namespace {

// ENOENT means either a missing file or a missing folder on its way; the caller's text differs.
bool ordnerFehlt(const QString &pfad)
{
    return !Dateisystem::aktuell().istOrdner(QFileInfo(pfad).absolutePath());
}

} // namespace

DateiFehler::DateiFehler(int nummer, QString text) : Fehler(std::move(text)), m_nummer(nummer) {}

QString DateiFehler::textFuer(int nummer)
{
    switch (nummer) {
    case 2: return QStringLiteral("Datei nicht gefunden");
    case 3: return QStringLiteral("Ungültiger Dateiname");
    case 4: return QStringLiteral("Zu viele geöffnete Dateien");
    case 5: return QStringLiteral("Dateizugriff verweigert");
    case LesenHinterEnde: return QStringLiteral("Versuch hinter dem Dateiende zu lesen");
    case ZuWenigSpeicher: return QStringLiteral("Zu wenig Speicherplatz");
    case 106: return QStringLiteral("Ungültige numerische Eingabe");
    default: return QStringLiteral("E/A-Fehler %1").arg(nummer);
    }
}

DateiFehler DateiFehler::ausNummer(int nummer)
{
    return DateiFehler(nummer, textFuer(nummer));
}

DateiFehler DateiFehler::ausSystemfehler(int fehlercode, const QString &pfad)
{
    switch (fehlercode) {
    case ENOENT: return ausNummer(ordnerFehlt(pfad) ? 3 : 2);
    case ENOTDIR:
    case ENAMETOOLONG: return ausNummer(3);
    case EMFILE:
    case ENFILE: return ausNummer(4);
    case EACCES:
    case EISDIR:
    case EPERM:
    case EROFS: return ausNummer(5);
    case EAGAIN:
    case EBUSY:
    case ETXTBSY: return ausNummer(32);
    case ENOSPC:
    case EDQUOT: return ausNummer(112);
    default:
        // The system's own number, shown as it is; it bypasses the table so that, say, EIO (5)
        // is not mistaken for a refused access.
        return DateiFehler(fehlercode, QStringLiteral("E/A-Fehler %1").arg(fehlercode));
    }
}

DateiFehler DateiFehler::ausSchreibfehler(int rc, const QString &pfad)
{
    return rc == Dateisystem::KeinPlatz ? ausNummer(ZuWenigSpeicher) : ausSystemfehler(-rc, pfad);
}
