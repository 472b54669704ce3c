/*
 * Builds a page by appending roff lines to one string, so the order of calls is the order on the
 * page. The constructor writes the title line and the NAME section, and the caller adds the rest
 * after it. Plain text is escaped on its way in by text() or kopf(), whereas zeilen() takes lines
 * that are already roff.
 */
#include "handbuch/Handbuchseite.h"

Handbuchseite::Handbuchseite(const QString &programm, const QString &version, const QString &kurz)
{
    zeile(QStringLiteral(".\\\" Made by tlm-handbuch from the program's own declaration of its command line."));
    zeile(QStringLiteral(".TH %1 1 \"\" \"%2\" \"Talmiro\"").arg(text(programm.toUpper()), text(version)));
    // German words broken by English hyphenation patterns read badly: no hyphenation.
    zeile(QStringLiteral(".nh"));
    abschnitt(QStringLiteral("NAME"));
    zeile(text(programm) + QStringLiteral(" \\- ") + text(kurz));
}

void Handbuchseite::zeile(const QString &roff)
{
    // absatz() relies on the closing newline: it leaves an empty last field, so the last full line
    // is field -2, as ".SH NAME" in ".SH NAME\n".
    m_inhalt += roff + QLatin1Char('\n');
}

void Handbuchseite::abschnitt(const QString &titel)
{
    zeile(QStringLiteral(".SH ") + text(titel));
}

void Handbuchseite::unterabschnitt(const QString &kopf)
{
    zeile(QStringLiteral(".SS ") + text(kopf));
}

void Handbuchseite::absatz(const QString &klar)
{
    // A heading begins a paragraph of its own; a .PP right after it would be an empty one.
    const QString letzte = m_inhalt.section(QLatin1Char('\n'), -2, -2);
    if (!letzte.startsWith(QLatin1String(".SH ")) && !letzte.startsWith(QLatin1String(".SS ")))
        zeile(QStringLiteral(".PP"));
    zeile(text(klar));
}

void Handbuchseite::eintrag(const QString &kopfText, const QString &klar)
{
    zeile(QStringLiteral(".TP"));
    zeile(kopf(kopfText));
    zeile(text(klar));
}

void Handbuchseite::zeilen(const QStringList &roff)
{
    for (const QString &z : roff)
        zeile(z);
}

QString Handbuchseite::text(const QString &klar)
{
    // Going by code points gives a character beyond U+FFFF one escape, not two for its surrogates.
    // "Ü" becomes \[u00DC], padded to four digits.
    QString roff;
    for (const uint c : klar.toUcs4()) {
        if (c == u'\\')
            roff += QStringLiteral("\\e");
        else if (c == u'-')
            roff += QStringLiteral("\\-");
        else if (c < 0x20 || c > 0x7E)
            roff += QStringLiteral("\\[u%1]").arg(QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        else
            roff += QChar(static_cast<char16_t>(c));
    }
    // At the start of a line either character would make groff read a request; \& prints nothing
    // and takes that place.
    if (roff.startsWith(QLatin1Char('.')) || roff.startsWith(QLatin1Char('\'')))
        roff.prepend(QStringLiteral("\\&"));
    return roff;
}

// "--format csv|json" becomes \fB\-\-format\fR \fIcsv\fR|\fIjson\fR: the first word and those with
// a leading dash are bold, and the bars stay upright.
QString Handbuchseite::kopf(const QString &klar)
{
    QStringList teile;
    const QStringList woerter = klar.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < woerter.size(); ++i) {
        QString wort = woerter[i];
        // The comma is taken off before styling and put back after it, so "-h," is bold only in
        // "-h".
        const bool komma = wort.endsWith(QLatin1Char(','));
        if (komma)
            wort.chop(1);
        QString roff;
        if (i == 0 || wort.startsWith(QLatin1Char('-'))) {
            roff = fett(wort);
        } else {
            QStringList werte;
            for (const QString &w : wort.split(QLatin1Char('|')))
                werte << kursiv(w);
            roff = werte.join(QLatin1Char('|'));
        }
        teile << roff + (komma ? QStringLiteral(",") : QString());
    }
    return teile.join(QLatin1Char(' '));
}
