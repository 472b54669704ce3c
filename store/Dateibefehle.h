#pragma once

#include "store/Dateistand.h"
#include "store/Schreibfolge.h"
#include "store/TSatz.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

// Whole commands on the catalogue at a path, as the window and the command-line tool give them:
// each opens the file (a KatalogDatei), locks it, acts and closes it, also when it fails; and
// what can be told of a path without opening it. Every failure throws DateiFehler.
class Dateibefehle {
public:
    // Creates a new, empty catalogue: a regular file with the permission bits a new file gets;
    // through a symbolic link, the file the link points to. False when a file stood there
    // meanwhile: nothing was created. The catalogue appears in one step, or not at all; nothing
    // is ever removed at the path.
    [[nodiscard]] static bool erzeugen(const QString &pfad);
    // Record `index`, when the path still leads to the file `kennung` names and that file
    // holds such a record; otherwise the catalogue was changed behind the view: nullopt.
    static std::optional<TSatz> satzLesen(const QString &pfad, std::uint64_t index, const Dateistand &kennung);
    // Overwrites record `index` with `neu`, when the path still leads to the file `kennung`
    // names, that file holds record `index`, and the record still holds exactly the bytes
    // `erwartet` (what was read before the user changed it). False: nothing was written.
    [[nodiscard]] static bool satzSchreiben(const QString &pfad, std::uint64_t index, const TSatz &erwartet,
                                            const TSatz &neu, const Dateistand &kennung);
    // Appends the record after the last whole record of the file as it is now, over a trailing
    // fragment; its index.
    static std::uint64_t anhaengen(const QString &pfad, const TSatz &satz);
    // The same two commands, telling besides whether the file stood exactly at `ansicht` before
    // the write and how it stands after it (see Schreibfolge). Only a catalogue is written (see
    // Katalogerkennung): `geprueft` is a stand at which the whole file was seen to be one, by the
    // view's rebuild; when the file stands exactly so under the lock, it is not read again,
    // otherwise it is checked in full first.
    //
    // The append goes where the original design puts it, right after the last whole record,
    // over a trailing fragment; but only over the fragment the user was shown: `gezeigtesFragment`
    // (the bytes the view read after its last whole record) in the same file after as many whole
    // records. Any other fragment (one that came after the view was read) stays untouched: nothing
    // is written and nullopt returned, so that the view is rebuilt and the user told.
    [[nodiscard]] static bool satzSchreiben(const QString &pfad, std::uint64_t index, const TSatz &erwartet,
                                            const TSatz &neu, const Dateistand &ansicht, const Dateistand &geprueft,
                                            Schreibfolge &folge);
    [[nodiscard]] static std::optional<std::uint64_t> anhaengen(const QString &pfad, const TSatz &satz,
                                                                const Dateistand &ansicht, const Dateistand &geprueft,
                                                                std::string_view gezeigtesFragment,
                                                                Schreibfolge &folge);
    // Whether a file stands at `pfad` (through links). A path that cannot be looked at fails.
    static bool existiert(const QString &pfad);
    // How the file at `pfad` (through links) stands now, without opening it; nothing when no
    // file is there. A path that cannot be looked at fails.
    static std::optional<Dateistand> standVon(const QString &pfad);
};
