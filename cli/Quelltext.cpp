#include "cli/Quelltext.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"

#include <cerrno>
#include <cstring>

Quelltext::Quelltext(QString pfad, int fd, std::string_view text)
    : m_pfad(std::move(pfad)), m_fd(fd), m_text(text), m_ende(text.size()), m_ganz(fd < 0)
{
}

Quelltext::Quelltext(Quelltext &&anderes) noexcept
    : m_pfad(std::move(anderes.m_pfad)), m_fd(anderes.m_fd), m_text(anderes.m_text),
      m_puffer(std::move(anderes.m_puffer)), m_anfang(anderes.m_anfang), m_ende(anderes.m_ende), m_ganz(anderes.m_ganz)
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
    return Quelltext(QString(), -1, text);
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
    q.m_puffer.resize(std::max<std::size_t>(stueck, 1));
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
}

void Quelltext::zumAnfang()
{
    m_anfang = 0;
    if (m_fd < 0)
        return;
    if (const long long rc = Dateisystem::aktuell().suchen(m_fd, 0); rc < 0)
        fehler(rc);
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
