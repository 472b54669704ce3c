#pragma once

#include "editor/Editorfelder.h"
#include "store/TSatz.h"

#include <QDate>

#include <cstddef>
#include <optional>

// The record the editor shows, with the texts its fields showed for it. A field cannot always
// show its bytes exactly (a lone LF in a description is shown as any other line break), so a
// field the user leaves as it was shown is stored with exactly the bytes it was read with; only
// a field whose text the user changed is stored from its text. Without a shown record (the
// fields hold their placeholders) every field is stored from its text.
class GezeigterSatz {
public:
    GezeigterSatz() = default;
    // `gezeigt`: the texts as the fields hold them right after showing `gelesen`.
    GezeigterSatz(const TSatz &gelesen, const Editorfelder &gezeigt);

    // The record to store from the fields' texts `jetzt`, stamped with the date `heute`.
    TSatz satz(const Editorfelder &jetzt, const QDate &heute) const;
    // The bytes the description of that record takes, before it is cut to its field.
    std::size_t beschreibungLaenge(const Editorfelder &jetzt) const;

private:
    std::optional<TSatz> m_gelesen;
    Editorfelder m_gezeigt;
};
