/*
 * Reads user-supplied input strictly, in two stages. LireFichierBorne loads at most limite + 1
 * bytes from a file or from standard input. LireJsonStrict first checks that the bytes are valid
 * UTF-8, then hands them to Analyseur, a recursive-descent parser that walks a byte cursor and
 * keeps only its first failure with its byte position. The parser also builds a field path such as
 * "travees[0].x" for messages, and turns that position into a line and a character column.
 * RefusTexteColonne checks a decoded string against a column width, counting code points.
 */
#include "LectureStricte.h"
#include "LigneCommande.h"

#include <cerrno>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace tavo {

bool LireFichierBorne(const QString &chemin, qint64 limite, QByteArray &octets, QString &erreur)
{
    octets.clear();
    QFile f;
    // TexteErreurFichier reports errno when it is set, so errno is cleared first; otherwise a
    // value left by an earlier call would be blamed on this open.
    errno = 0;
    // The name "-" selects standard input, which is wrapped rather than opened by name.
    const bool entree = chemin == QStringLiteral("-");
    const bool ouvert
        = entree ? f.open(stdin, QIODevice::ReadOnly) : (f.setFileName(chemin), f.open(QIODevice::ReadOnly));
    const QString nom = entree ? QStringLiteral("L'entrée standard") : QStringLiteral("Le fichier « %1 »").arg(chemin);
    if (!ouvert) {
        erreur = QStringLiteral("%1 ne peut pas être lu : %2.").arg(nom, TexteErreurFichier(f));
        return false;
    }
    // Read by blocks up to one byte past the bound: enough to know it is
    // passed, never more.
    while (octets.size() <= limite) {
        // Each read asks for whatever is left up to one byte past the bound, capped at 1 MiB. With
        // limite = 3 MiB the reads ask for 1 MiB, 1 MiB, 1 MiB and then 1 byte; that last byte is
        // what proves the bound is passed.
        const qint64 bloc = std::min<qint64>(limite + 1 - octets.size(), 1 << 20);
        const QByteArray lu = f.read(bloc);
        if (lu.isEmpty()) {
            // An empty read means the end of the input unless the device reports an error while
            // not at its end.
            if (f.error() != QFileDevice::NoError && !f.atEnd()) {
                erreur = QStringLiteral("%1 ne peut pas être lu jusqu'au bout.").arg(nom);
                return false;
            }
            break;
        }
        octets += lu;
    }
    if (octets.size() > limite) {
        octets.clear();
        // The bound is shown in whole MiB by integer division: a limit of 1.5 MiB reads as 1.
        erreur = QStringLiteral("%1 dépasse la taille admise de %2 Mio.").arg(nom).arg(limite / (1024 * 1024));
        return false;
    }
    return true;
}

namespace {

// Bounds the recursion of valeur, objet and tableau: a container opened at depth 64 is refused, so
// a deeply nested document cannot exhaust the stack.
constexpr int ProfondeurMax = 64;

// Upper-case and zero-padded to `chiffres` digits: (0xE9, 2) gives "E9", (0xD800, 4) gives "D800".
QString hexadecimal(uint v, int chiffres)
{
    return QStringLiteral("%1").arg(v, chiffres, 16, QLatin1Char('0')).toUpper();
}

// The first byte that is not part of a valid UTF-8 sequence (no overlong
// forms, no encoded surrogates, nothing above U+10FFFF), or -1.
qsizetype premierOctetInvalide(const QByteArray &t)
{
    const auto *u = reinterpret_cast<const unsigned char *>(t.constData());
    const qsizetype n = t.size();
    qsizetype i = 0;
    // The lead byte fixes how many continuation bytes follow and the lowest code point that length
    // may encode.
    while (i < n) {
        const unsigned char c = u[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int suite;
        char32_t cp, mini;
        // With C3 A9, cp starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9, which is at least
        // 0x80 and so accepted. C0 80 decodes to 0, which is below 0x80 and so refused as
        // overlong.
        if ((c & 0xE0) == 0xC0) {
            suite = 1, cp = c & 0x1F, mini = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            suite = 2, cp = c & 0x0F, mini = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            suite = 3, cp = c & 0x07, mini = 0x10000;
        } else {
            // A continuation byte in lead position, or a byte from F8 upward, starts no valid
            // sequence.
            return i;
        }
        for (int k = 1; k <= suite; ++k) {
            // A sequence cut by the end of the text, or broken by a byte that is not a
            // continuation, is reported at its lead byte.
            if (i + k >= n || (u[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (u[i + k] & 0x3F);
        }
        if (cp < mini || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += suite + 1;
    }
    return -1;
}

// Parses the bytes with a cursor m_p that only moves forward. Each method returns false on
// failure, and echec records the message and position of the first one. It keeps a reference to
// the text, which must outlive it, and it assumes the bytes were already checked as UTF-8.
class Analyseur {
public:
    explicit Analyseur(const QByteArray &t) : m_t(t), m_d(t.constData()), m_n(t.size()) {}

    // Exactly one value, with blanks around it, must fill the whole text.
    bool document(QJsonValue &v)
    {
        // A byte order mark at the start is not part of the text.
        if (m_n >= 3 && m_t.startsWith("\xEF\xBB\xBF"))
            m_p = 3;
        blancs();
        if (!valeur(v, QString(), 0))
            return false;
        blancs();
        if (m_p < m_n)
            return echec(QStringLiteral("du texte suit la fin du document."));
        return true;
    }

    // "ligne L, colonne C : quoi", the column counted in characters.
    QString erreur() const
    {
        const qsizetype p = std::min(m_pErreur, m_n);
        int ligne = 1;
        qsizetype debut = 0;
        for (qsizetype i = 0; i < p; ++i)
            if (m_d[i] == '\n') {
                ++ligne;
                debut = i + 1;
            }
        qsizetype colonne = 1;
        for (qsizetype i = debut; i < p; ++i)
            if ((static_cast<unsigned char>(m_d[i]) & 0xC0) != 0x80)
                ++colonne;
        return QStringLiteral("ligne %1, colonne %2 : %3").arg(ligne).arg(colonne).arg(m_erreur);
    }
    bool doublon() const { return m_doublon; }

private:
    // Only the first failure is kept, so a later call cannot overwrite the innermost, most precise
    // message. Without `ou` the position is the cursor.
    bool echec(const QString &quoi, qsizetype ou = -1)
    {
        if (m_erreur.isEmpty()) {
            m_erreur = quoi;
            m_pErreur = ou < 0 ? m_p : ou;
        }
        return false;
    }
    bool finInattendue() { return echec(QStringLiteral("le document s'arrête avant sa fin (document coupé ?).")); }

    void blancs()
    {
        while (m_p < m_n && (m_d[m_p] == ' ' || m_d[m_p] == '\t' || m_d[m_p] == '\n' || m_d[m_p] == '\r'))
            ++m_p;
    }

    // The whole UTF-8 character under the cursor, for quoting in a message; it relies on the text
    // being valid UTF-8.
    QString caractereIci() const
    {
        qsizetype f = m_p + 1;
        while (f < m_n && (static_cast<unsigned char>(m_d[f]) & 0xC0) == 0x80)
            ++f;
        return QString::fromUtf8(m_d + m_p, f - m_p);
    }

    // Dispatches on the first byte of the value. profondeur counts the containers already entered,
    // and the check comes before descending.
    bool valeur(QJsonValue &v, const QString &chemin, int profondeur)
    {
        if (m_p >= m_n)
            return finInattendue();
        const char c = m_d[m_p];
        if (c == '{' || c == '[') {
            if (profondeur >= ProfondeurMax)
                return echec(QStringLiteral("le document est imbriqué sur plus de %1 niveaux.").arg(ProfondeurMax));
            return c == '{' ? objet(v, chemin, profondeur + 1) : tableau(v, chemin, profondeur + 1);
        }
        if (c == '"') {
            QString s;
            if (!chaine(s))
                return false;
            v = s;
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return nombre(v);
        // A full match consumes the word. A prefix cut by the end of the text, such as "tru",
        // reports a truncated document rather than an unexpected value. "trueX" matches true, and
        // the X is refused by the caller.
        const std::pair<const char *, QJsonValue> mots[]
            = {{"true", QJsonValue(true)}, {"false", QJsonValue(false)}, {"null", QJsonValue(QJsonValue::Null)}};
        for (const auto &[mot, val] : mots) {
            const qsizetype l = qsizetype(std::strlen(mot));
            if (m_n - m_p >= l && std::memcmp(m_d + m_p, mot, size_t(l)) == 0) {
                m_p += l;
                v = val;
                return true;
            }
            if (m_n - m_p < l && std::memcmp(m_d + m_p, mot, size_t(m_n - m_p)) == 0)
                return finInattendue();
        }
        return echec(QStringLiteral("une valeur est attendue, « %1 » est trouvé.").arg(caractereIci()));
    }

    // Each key is checked against the ones already inserted, so the first occurrence wins and any
    // repeat fails. After a ',' the loop demands a quoted key, so a trailing comma is refused.
    bool objet(QJsonValue &v, const QString &chemin, int profondeur)
    {
        QJsonObject o;
        ++m_p; // {
        blancs();
        if (m_p < m_n && m_d[m_p] == '}') {
            ++m_p;
            v = o;
            return true;
        }
        for (;;) {
            blancs();
            if (m_p >= m_n)
                return finInattendue();
            if (m_d[m_p] != '"')
                return echec(QStringLiteral("un nom de champ entre guillemets est attendu, « %1 » est trouvé.")
                                 .arg(caractereIci()));
            const qsizetype debutCle = m_p;
            QString cle;
            if (!chaine(cle))
                return false;
            // Sets m_doublon so that LireJsonStrict uses the "refusé" wording, and points at the
            // opening quote of the repeated key rather than at its end.
            if (o.contains(cle)) {
                m_doublon = true;
                return echec(QStringLiteral("le champ « %1 » est donné deux fois%2.")
                                 .arg(cle, chemin.isEmpty() ? QString() : QStringLiteral(" dans ") + chemin),
                             debutCle);
            }
            blancs();
            if (m_p >= m_n)
                return finInattendue();
            if (m_d[m_p] != ':')
                return echec(QStringLiteral("« : » est attendu après le nom de champ « %1 ».").arg(cle));
            ++m_p;
            blancs();
            QJsonValue x;
            // Extends the path with the key: "" and "a" give "a", and "a" and "b" give "a.b".
            if (!valeur(x, chemin.isEmpty() ? cle : chemin + QLatin1Char('.') + cle, profondeur))
                return false;
            o.insert(cle, x);
            blancs();
            if (m_p >= m_n)
                return finInattendue();
            if (m_d[m_p] == ',') {
                ++m_p;
                continue;
            }
            if (m_d[m_p] == '}') {
                ++m_p;
                v = o;
                return true;
            }
            return echec(QStringLiteral("« , » ou « } » est attendu, « %1 » est trouvé.").arg(caractereIci()));
        }
    }

    // After a ',' the next valeur meets ']' and fails, so a trailing comma in an array is refused.
    bool tableau(QJsonValue &v, const QString &chemin, int profondeur)
    {
        QJsonArray a;
        ++m_p; // [
        blancs();
        if (m_p < m_n && m_d[m_p] == ']') {
            ++m_p;
            v = a;
            return true;
        }
        for (;;) {
            blancs();
            QJsonValue x;
            // Builds the element path from its index: the second element under "travees" is
            // "travees[1]". At the top level it is "[1]".
            if (!valeur(x, QStringLiteral("%1[%2]").arg(chemin).arg(a.size()), profondeur))
                return false;
            a.append(x);
            blancs();
            if (m_p >= m_n)
                return finInattendue();
            if (m_d[m_p] == ',') {
                ++m_p;
                continue;
            }
            if (m_d[m_p] == ']') {
                ++m_p;
                v = a;
                return true;
            }
            return echec(QStringLiteral("« , » ou « ] » est attendu, « %1 » est trouvé.").arg(caractereIci()));
        }
    }

    static int hex(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Plain bytes are not copied one by one: each run from debut to an escape or the closing quote
    // is decoded in one piece, and debut restarts after every escape.
    bool chaine(QString &s)
    {
        ++m_p; // "
        s.clear();
        qsizetype debut = m_p;
        for (;;) {
            if (m_p >= m_n)
                return finInattendue();
            const unsigned char c = static_cast<unsigned char>(m_d[m_p]);
            if (c == '"') {
                s += QString::fromUtf8(m_d + debut, m_p - debut);
                ++m_p;
                return true;
            }
            // Raw bytes below 0x20 are refused inside text; they must be written as escapes.
            if (c < 0x20)
                return echec(
                    QStringLiteral("un caractère de contrôle (code %1) doit être écrit avec « \\ » dans un texte.")
                        .arg(int(c)));
            if (c != '\\') {
                ++m_p;
                continue;
            }
            s += QString::fromUtf8(m_d + debut, m_p - debut);
            const qsizetype echappement = m_p;
            ++m_p;
            if (m_p >= m_n)
                return finInattendue();
            switch (m_d[m_p]) {
            case '"':
                s += QLatin1Char('"');
                break;
            case '\\':
                s += QLatin1Char('\\');
                break;
            case '/':
                s += QLatin1Char('/');
                break;
            case 'b':
                s += QLatin1Char('\b');
                break;
            case 'f':
                s += QLatin1Char('\f');
                break;
            case 'n':
                s += QLatin1Char('\n');
                break;
            case 'r':
                s += QLatin1Char('\r');
                break;
            case 't':
                s += QLatin1Char('\t');
                break;
            case 'u': {
                // Five bytes are needed from the cursor: the 'u' and its four hex digits.
                if (m_n - m_p < 5)
                    return finInattendue();
                int u = 0;
                for (int k = 1; k <= 4; ++k) {
                    const int h = hex(m_d[m_p + k]);
                    if (h < 0)
                        return echec(QStringLiteral("« \\u » doit être suivi de quatre chiffres hexadécimaux."),
                                     echappement);
                    u = u * 16 + h;
                }
                // Kept as given, a lone half of a pair included: the field
                // that receives it says it cannot be stored.
                s += QChar(char16_t(u));
                // This leaves the cursor on the last hex digit; the shared ++m_p below steps past
                // it, as it does for one-letter escapes.
                m_p += 4;
                break;
            }
            default:
                return echec(
                    QStringLiteral("« \\%1 » n'est pas un échappement de texte JSON.").arg(QLatin1Char(m_d[m_p])),
                    echappement);
            }
            ++m_p;
            debut = m_p;
        }
    }

    // Checks the JSON number grammar before converting: an optional '-', then a single '0' or a
    // run of digits, then an optional fraction, then an optional exponent. "01" stops after the 0,
    // and the caller then refuses the 1. A bare "-" at the end of the text is reported as a
    // truncated document.
    bool nombre(QJsonValue &v)
    {
        const qsizetype debut = m_p;
        auto chiffres = [&] {
            const qsizetype d = m_p;
            while (m_p < m_n && m_d[m_p] >= '0' && m_d[m_p] <= '9')
                ++m_p;
            return m_p > d;
        };
        auto malEcrit = [&] {
            if (m_p >= m_n)
                return finInattendue();
            return echec(QStringLiteral("nombre mal écrit."), debut);
        };
        if (m_d[m_p] == '-')
            ++m_p;
        if (m_p < m_n && m_d[m_p] == '0')
            ++m_p;
        else if (!chiffres())
            return malEcrit();
        if (m_p < m_n && m_d[m_p] == '.') {
            ++m_p;
            if (!chiffres())
                return malEcrit();
        }
        if (m_p < m_n && (m_d[m_p] == 'e' || m_d[m_p] == 'E')) {
            ++m_p;
            if (m_p < m_n && (m_d[m_p] == '+' || m_d[m_p] == '-'))
                ++m_p;
            if (!chiffres())
                return malEcrit();
        }
        double x = 0;
        // from_chars ignores the locale, so '.' is always the decimal point.
        const auto r = std::from_chars(m_d + debut, m_d + m_p, x);
        // from_chars leaves x unset when out of range, so the result is rebuilt from the
        // exponent's sign: "1e400" gives infinity and "-1e-400" gives -0.0.
        if (r.ec == std::errc::result_out_of_range) {
            // Too large reads as an infinity, too small as 0.
            const QByteArray texte(m_d + debut, m_p - debut);
            const qsizetype e = texte.indexOf('e') >= 0 ? texte.indexOf('e') : texte.indexOf('E');
            const bool grand = e < 0 || !texte.mid(e + 1).startsWith('-');
            x = grand ? std::numeric_limits<double>::infinity() : 0.0;
            if (texte.startsWith('-'))
                x = -x;
        } else if (r.ec != std::errc() || r.ptr != m_d + m_p) {
            return echec(QStringLiteral("nombre mal écrit."), debut);
        }
        v = x;
        return true;
    }

    // A reference to the caller's bytes; m_d and m_n are taken from it once.
    const QByteArray &m_t;
    const char *m_d;
    qsizetype m_n;
    qsizetype m_p = 0;
    QString m_erreur;
    // Byte offset of the first failure; erreur() turns it into a line and a column.
    qsizetype m_pErreur = 0;
    bool m_doublon = false;
};

} // namespace

// The UTF-8 check runs first, so the parser and its column counting can assume whole characters.
// On any failure valeur is reset to undefined.
bool LireJsonStrict(const QByteArray &texte, QJsonValue &valeur, QString &erreur)
{
    valeur = QJsonValue();
    const qsizetype invalide = premierOctetInvalide(texte);
    if (invalide >= 0) {
        int ligne = 1;
        qsizetype debut = 0;
        for (qsizetype i = 0; i < invalide; ++i)
            if (texte[i] == '\n') {
                ++ligne;
                debut = i + 1;
            }
        qsizetype colonne = 1;
        for (qsizetype i = debut; i < invalide; ++i)
            if ((static_cast<unsigned char>(texte[i]) & 0xC0) != 0x80)
                ++colonne;
        // The position is computed the same way as Analyseur::erreur, and the offending byte is
        // quoted in hexadecimal.
        erreur = QStringLiteral("Le document n'est pas un texte UTF-8 valide, ligne %1, colonne %2 : l'octet 0x%3 "
                                "n'y est pas à sa place.")
                     .arg(ligne)
                     .arg(colonne)
                     .arg(hexadecimal(static_cast<unsigned char>(texte[invalide]), 2));
        return false;
    }
    Analyseur a(texte);
    if (!a.document(valeur)) {
        valeur = QJsonValue();
        erreur = (a.doublon() ? QStringLiteral("Le document est refusé, ")
                              : QStringLiteral("Le document n'est pas du JSON valide, "))
            + a.erreur();
        return false;
    }
    return true;
}

// Counts code points: a surrogate pair counts once, so "a😀" is 3 QChars but 2 characters.
QString RefusTexteColonne(const QString &texte, int largeur)
{
    qsizetype caracteres = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        if (c.unicode() == 0)
            return QStringLiteral("le texte contient un caractère nul, qui ne peut pas être enregistré.");
        if (c.isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            return QStringLiteral("le texte contient un demi-caractère (U+%1), qui ne peut pas être enregistré.")
                .arg(hexadecimal(c.unicode(), 4));
        }
        ++caracteres;
    }
    if (caracteres > largeur)
        return QStringLiteral("le texte a %1 caractères, %2 au plus peuvent être enregistrés.")
            .arg(caracteres)
            .arg(largeur);
    return {};
}

} // namespace tavo
