#include "cli/Quelltext.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

Quelltext::Quelltext(QString pfad, int fd, std::string_view text)
    : m_pfad(std::move(pfad)), m_fd(fd), m_text(text), m_ende(text.size()), m_ganz(fd < 0)
{
}

Quelltext::Quelltext(Quelltext &&anderes) noexcept
    : m_pfad(std::move(anderes.m_pfad)), m_fd(anderes.m_fd), m_text(anderes.m_text),
      m_puffer(std::move(anderes.m_puffer)), m_anfang(anderes.m_anfang), m_ende(anderes.m_ende), m_ganz(anderes.m_ganz),
      m_kodierung(anderes.m_kodierung), m_umkodierer(std::move(anderes.m_umkodierer)), m_roh(std::move(anderes.m_roh)),
      m_rohAnfang(anderes.m_rohAnfang), m_rohEnde(anderes.m_rohEnde)
{
    anderes.m_fd = -1;
}

Quelltext::~Quelltext()
{
    if (m_fd >= 0)
        Dateisystem::aktuell().schliessen(m_fd);
}

void Quelltext::fehler(long long rc) const
{
    throw Lesefehler(
        QStringLiteral("%1: %2").arg(m_pfad, DateiFehler::ausSystemfehler(static_cast<int>(-rc), m_pfad).text()));
}

Quelltext Quelltext::text(std::string_view text)
{
    Quelltext q(QString(), -1, text);
    q.kodierungErkennen();
    if (q.m_umkodierer) {
        // Whole in the window as any text at hand: UTF-8 takes at most 3 bytes for 2 of UTF-16.
        q.m_puffer.resize(text.size() / 2 * 3 + 8);
        q.m_ende = 0;
        q.m_ganz = false;
        q.fuellen();
    }
    return q;
}

void Quelltext::kodierungErkennen()
{
    char anfang[4];
    std::size_t n = 0;
    if (m_fd < 0) {
        n = std::min(m_text.size(), sizeof anfang);
        if (n > 0)
            std::memcpy(anfang, m_text.data(), n);
    } else {
        Dateisystem &fs = Dateisystem::aktuell();
        while (n < sizeof anfang) {
            const long long r = fs.lesen(m_fd, anfang + n, sizeof anfang - n);
            if (r < 0)
                fehler(r);
            if (r == 0)
                break;
            n += static_cast<std::size_t>(r);
        }
        if (const long long rc = fs.suchen(m_fd, 0); rc < 0)
            fehler(rc);
    }
    m_kodierung = Umkodierer::ausBom(std::string_view(anfang, n));
    if (m_kodierung)
        m_umkodierer.emplace(*m_kodierung);
}

Quelltext Quelltext::datei(const QString &pfad, std::size_t stueck)
{
    Dateisystem &fs = Dateisystem::aktuell();
    Quelltext q(pfad, fs.lesendOeffnen(pfad), {});
    if (q.m_fd < 0) {
        const int rc = q.m_fd;
        q.m_fd = -1;
        q.fehler(rc);
    }
    Dateisystem::Eigenschaften e;
    if (const int rc = fs.status(q.m_fd, e); rc < 0)
        q.fehler(rc);
    if (!e.normaleDatei())
        q.fehler(-EACCES);
    // Another user's link in a shared folder is not read through (see Dateisystem::endziel).
    Dateisystem::Eigenschaften amPfad;
    if (const int rc = fs.geschuetztFolgen(pfad, amPfad); rc < 0)
        q.fehler(rc);
    if (!amPfad.gleicheDatei(e))
        q.fehler(-EBUSY);
    q.kodierungErkennen();
    q.m_puffer.resize(std::max<std::size_t>(stueck, 1));
    if (q.m_umkodierer)
        q.m_roh.resize(q.m_puffer.size());
    q.fuellen();
    return q;
}

std::string_view Quelltext::fenster() const
{
    if (m_fd < 0 && m_puffer.empty())
        return m_text.substr(m_anfang);
    return {m_puffer.data() + m_anfang, m_ende - m_anfang};
}

// Reads until the buffer is full or the file ends.
void Quelltext::fuellen()
{
    if (m_umkodierer) {
        umkodiertFuellen();
        return;
    }
    Dateisystem &fs = Dateisystem::aktuell();
    while (m_ende < m_puffer.size()) {
        const long long n = fs.lesen(m_fd, m_puffer.data() + m_ende, m_puffer.size() - m_ende);
        if (n < 0)
            fehler(n);
        if (n == 0) {
            m_ganz = true;
            return;
        }
        m_ende += static_cast<std::size_t>(n);
    }
}

// Converts until the buffer is full, the raw text ends or a fault stops it.
void Quelltext::umkodiertFuellen()
{
    Dateisystem &fs = Dateisystem::aktuell();
    while (m_ende < m_puffer.size()) {
        std::string_view roh = m_fd >= 0 ? std::string_view(m_roh.data() + m_rohAnfang, m_rohEnde - m_rohAnfang)
                                         : m_text.substr(m_rohAnfang);
        const std::size_t vorher = roh.size();
        m_ende += m_umkodierer->umsetzen(roh, m_puffer.data() + m_ende, m_puffer.size() - m_ende);
        m_rohAnfang += vorher - roh.size();
        if (!m_umkodierer->fehler().isEmpty() || m_ende == m_puffer.size())
            return;
        // The raw bytes are used up.
        long long n = 0;
        if (m_fd >= 0) {
            n = fs.lesen(m_fd, m_roh.data(), m_roh.size());
            if (n < 0)
                fehler(n);
            m_rohAnfang = 0;
            m_rohEnde = static_cast<std::size_t>(n);
        }
        if (n == 0) {
            m_umkodierer->ende();
            m_ganz = m_umkodierer->fehler().isEmpty();
            return;
        }
    }
}

void Quelltext::weiterlesen(std::size_t verbraucht)
{
    m_anfang += verbraucht;
    if (m_ganz)
        return;
    const std::size_t behalten = m_ende - m_anfang;
    // A row longer than half the buffer: twice the room, so that a long row is read again only
    // a few times.
    if (behalten > m_puffer.size() / 2) {
        std::vector<char> groesser(m_puffer.size() * 2);
        std::memcpy(groesser.data(), m_puffer.data() + m_anfang, behalten);
        m_puffer.swap(groesser);
    } else {
        std::memmove(m_puffer.data(), m_puffer.data() + m_anfang, behalten);
    }
    m_anfang = 0;
    m_ende = behalten;
    fuellen();
    // Only a fault keeps a window that has room from growing before the text ends; it is
    // reported when the reader needs the bytes behind it, so that every row before it is read.
    if (m_ende == behalten && !m_ganz && m_umkodierer)
        throw Fehler(m_umkodierer->fehler());
}

void Quelltext::zumAnfang()
{
    m_anfang = 0;
    if (m_fd < 0 && !m_umkodierer)
        return;
    if (m_fd >= 0)
        if (const long long rc = Dateisystem::aktuell().suchen(m_fd, 0); rc < 0)
            fehler(rc);
    if (m_umkodierer) {
        m_umkodierer.emplace(*m_kodierung);
        m_rohAnfang = m_rohEnde = 0;
    }
    m_ende = 0;
    m_ganz = false;
    fuellen();
}

void Quelltext::schliessen()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1;
    if (const int rc = Dateisystem::aktuell().schliessen(fd); rc < 0)
        fehler(rc);
}
