#include "handbuch/Vervollstaendigung.h"

#include "cli/Befehlstabelle.h"

#include <QStringList>

namespace {

// The pattern of compgen -X for the files of a kind, in any case ("K.TMD" is a catalogue too);
// empty for any file.
QString muster(Dateiart art)
{
    switch (art) {
    case Dateiart::Katalog: return QStringLiteral("*.[tT][mM][dD]");
    case Dateiart::Csv: return QStringLiteral("*.[cC][sS][vV]");
    case Dateiart::Beliebig:
    case Dateiart::Keine: break;
    }
    return QString();
}

// A word of bash in single quotes.
QString zitiert(const QString &wort)
{
    return QLatin1Char('\'') + QString(wort).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

QString optionen(const QList<Optionsangabe> &liste, bool nurMitWert)
{
    QStringList namen;
    for (const Optionsangabe &o : liste)
        if (!nurMitWert || !o.wertname.isEmpty())
            namen << QStringLiteral("--") + o.name;
    return namen.join(QLatin1Char(' '));
}

// The tables the function reads, one line each: per command its options (with --help) and
// those that take a value; per option value and per operand position what to offer.
QString tabellen()
{
    QStringList befehle;
    QString optionsliste
        = QStringLiteral("    optionen[-]=%1\n").arg(zitiert(optionen(Befehlstabelle::allgemeineOptionen(), false)));
    QString mitWert;
    QString werte;
    QString dateien;
    const QString hilfe = QStringLiteral(" --") + Befehlstabelle::hilfe().name;
    for (const Befehlsangabe &b : Befehlstabelle::befehle()) {
        befehle << b.name;
        optionsliste
            += QStringLiteral("    optionen[%1]=%2\n").arg(b.name, zitiert(optionen(b.optionen, false) + hilfe));
        mitWert += QStringLiteral("    mitWert[%1]=%2\n")
                       .arg(b.name, zitiert(QLatin1Char(' ') + optionen(b.optionen, true) + QLatin1Char(' ')));
        for (const Optionsangabe &o : b.optionen) {
            const QString schluessel = zitiert(b.name + QStringLiteral(" --") + o.name);
            if (!o.werte.isEmpty())
                werte += QStringLiteral("    werte[%1]=%2\n").arg(schluessel, zitiert(o.werte.join(QLatin1Char(' '))));
            else if (o.art != Dateiart::Keine)
                dateien += QStringLiteral("    dateien[%1]=%2\n").arg(schluessel, zitiert(muster(o.art)));
        }
        for (qsizetype i = 0; i < b.operanden.size(); ++i)
            if (b.operanden[i].art != Dateiart::Keine)
                dateien += QStringLiteral("    dateien[%1]=%2\n")
                               .arg(zitiert(b.name + QLatin1Char(' ') + QString::number(i)),
                                    zitiert(muster(b.operanden[i].art)));
    }
    return QStringLiteral("    local befehle=%1\n").arg(zitiert(befehle.join(QLatin1Char(' '))))
           + QStringLiteral("    local -A optionen mitWert werte dateien\n") + optionsliste + mitWert + werte + dateien;
}

} // namespace

QString Vervollstaendigung::skript()
{
    return QStringLiteral("# bash completion for tlm-katalog. Made by tlm-handbuch from the program's own table of\n"
                          "# commands and options; do not edit.\n"
                          "\n"
                          "# Offers the files matching the pattern $1 (all files if it is empty) and folders.\n"
                          "_tlm_katalog_dateien()\n"
                          "{\n"
                          "    compopt -o filenames 2>/dev/null\n"
                          "    if [[ -n $1 ]]; then\n"
                          "        mapfile -t COMPREPLY < <(compgen -f -X \"!$1\" -- \"$2\"; compgen -d -- \"$2\")\n"
                          "    else\n"
                          "        mapfile -t COMPREPLY < <(compgen -f -- \"$2\")\n"
                          "    fi\n"
                          "}\n"
                          "\n"
                          "_tlm_katalog()\n"
                          "{\n")
           + tabellen()
           + QStringLiteral(
               "    local cur=${COMP_WORDS[COMP_CWORD]} befehl= wert= ende= i w\n"
               "    local -i angabe=0\n"
               "    COMPREPLY=()\n"
               "    # The words before the cursor: the command, the options (and the value of one that\n"
               "    # takes it, also after \"=\", which bash makes a word of its own), and the operands.\n"
               "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
               "        w=${COMP_WORDS[i]}\n"
               "        if [[ -n $wert ]]; then\n"
               "            [[ $w == = ]] || wert=\n"
               "            continue\n"
               "        fi\n"
               "        if [[ -z $ende && $w == -- ]]; then\n"
               "            ende=1\n"
               "        elif [[ -z $ende && $w == -?* ]]; then\n"
               "            [[ -n $befehl && ${mitWert[$befehl]} == *\" $w \"* ]] && wert=$w\n"
               "        elif [[ -z $befehl ]]; then\n"
               "            befehl=$w\n"
               "            ende=\n"
               "        else\n"
               "            angabe+=1\n"
               "        fi\n"
               "    done\n"
               "    [[ $cur == = ]] && cur=\n"
               "    if [[ -n $wert ]]; then\n"
               "        if [[ -n ${werte[\"$befehl $wert\"]+x} ]]; then\n"
               "            mapfile -t COMPREPLY < <(compgen -W \"${werte[\"$befehl $wert\"]}\" -- \"$cur\")\n"
               "        elif [[ -n ${dateien[\"$befehl $wert\"]+x} ]]; then\n"
               "            _tlm_katalog_dateien \"${dateien[\"$befehl $wert\"]}\" \"$cur\"\n"
               "        fi\n"
               "        return 0\n"
               "    fi\n"
               "    if [[ -z $ende && $cur == -* ]]; then\n"
               "        mapfile -t COMPREPLY < <(compgen -W \"${optionen[${befehl:--}]}\" -- \"$cur\")\n"
               "    elif [[ -z $befehl ]]; then\n"
               "        mapfile -t COMPREPLY < <(compgen -W \"$befehle\" -- \"$cur\")\n"
               "    elif [[ -n ${dateien[\"$befehl $angabe\"]+x} ]]; then\n"
               "        _tlm_katalog_dateien \"${dateien[\"$befehl $angabe\"]}\" \"$cur\"\n"
               "    fi\n"
               "    return 0\n"
               "}\n"
               "complete -F _tlm_katalog tlm-katalog\n");
}
