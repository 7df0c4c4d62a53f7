/*
 * Turns a source file into checked values for a catalogue table. LireFichierSource reads the bytes
 * within the size limit and hands them to DecoderSource, which refuses UTF-16 and binary files,
 * then decodes the bytes as UTF-8 or as Windows-1252 and records where each line lies with
 * couperLignes. DecouperLigne splits one line into views of its semicolon-separated values.
 * DecrireChamp and then BornerChamp describe each destination field. ConvertirValeur checks a
 * value against its field and yields a typed ValeurChamp; NettoyerChamp and LireNombreSansBlancs
 * give a refused value a second, cleaned reading.
 */
#include "LectureSource.h"

#include "Formatage.h"
#include "LigneCommande.h"
#include "LimitesSaisie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>

namespace tavo::outils {

namespace {

// Windows-1252 from 0x80 to 0x9F; the five undefined bytes read as the
// unreadable mark. The other bytes are the same as Latin-1.
constexpr char16_t Cp1252Haut[32]
    = {u'\u20AC', CaractereIllisible, u'\u201A',          u'\u0192', u'\u201E', u'\u2026', u'\u2020',
       u'\u2021', u'\u02C6',          u'\u2030',          u'\u0160', u'\u2039', u'\u0152', CaractereIllisible,
       u'\u017D', CaractereIllisible, CaractereIllisible, u'\u2018', u'\u2019', u'\u201C', u'\u201D',
       u'\u2022', u'\u2013',          u'\u2014',          u'\u02DC', u'\u2122', u'\u0161', u'\u203A',
       u'\u0153', CaractereIllisible, u'\u017E',          u'\u0178'};

// Each byte becomes exactly one UTF-16 unit, so the string keeps the byte count. Bytes 0x80–0x9F
// go through the table; every other byte keeps its own value as its code point, so byte 0xE9 gives
// U+00E9.
QString depuisWindows1252(const char *octets, qsizetype n)
{
    // Left unfilled on purpose, because the loop writes every unit before the string is returned.
    QString s(n, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(s.data());
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(octets[i]);
        d[i] = (c >= 0x80 && c < 0xA0) ? Cp1252Haut[c - 0x80] : char16_t(c);
    }
    return s;
}

// Each offset stays -1 when nothing of that kind was met, and both are relative to the bytes given
// to analyserUtf8.
struct AnalyseUtf8 {
    qsizetype premierInvalide = -1;   // offset of the first byte that is not UTF-8
    qsizetype premierMultiOctet = -1; // offset of the first valid multi-byte character
};

// Walks the bytes once: where the first invalid sequence is, and where the
// first valid accented (multi-byte) character is.
AnalyseUtf8 analyserUtf8(const unsigned char *p, qsizetype n)
{
    AnalyseUtf8 a;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Lead bytes 0xC2–0xDF start two-byte sequences, 0xE0–0xEF three-byte ones and 0xF0–0xF4
        // four-byte ones; 0x80–0xC1 and 0xF5–0xFF are never valid leads. `min` is the smallest
        // code point each length may carry, so an overlong form is refused. Example: C3 A9 gives
        // cp = (0x03 << 6) | 0x29 = 0xE9, which is at least 0x80, so it is a valid accented
        // letter.
        int suite = 0;
        unsigned int min = 0;
        unsigned int cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            suite = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            suite = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            suite = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else {
            if (a.premierInvalide < 0)
                a.premierInvalide = i;
            ++i;
            continue;
        }
        // The last continuation byte sits at i + suite, so a sequence cut off by the end of the
        // bytes is invalid.
        bool ok = i + suite < n;
        for (int k = 1; ok && k <= suite; ++k) {
            const unsigned char s = p[i + k];
            if ((s & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s & 0x3F);
        }
        // Refuses overlong forms such as E0 80 80 (cp 0, below 0x800), values beyond U+10FFFF and
        // UTF-16 surrogate halves.
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        // An invalid lead moves on by one byte only, so the bytes after it are examined on their
        // own; only the first invalid offset is kept.
        if (!ok) {
            if (a.premierInvalide < 0)
                a.premierInvalide = i;
            ++i;
            continue;
        }
        if (a.premierMultiOctet < 0)
            a.premierMultiOctet = i;
        i += suite + 1;
    }
    return a;
}

// Counts the '\n' bytes before the offset, plus one, giving a line number counted from 1. Callers
// pass offsets in the whole array, including any byte-order mark.
int numeroLigne(const QByteArray &octets, qsizetype position)
{
    return int(std::count(octets.constBegin(), octets.constBegin() + position, '\n')) + 1;
}

// Where each line lies: "\n" ends a line, a "\r" before it belongs to the line
// end; a final line end closes the last line and does not open an empty one.
void couperLignes(TexteSource &source)
{
    const QString &t = source.texte;
    const char16_t *d = reinterpret_cast<const char16_t *>(t.constData());
    const qsizetype n = t.size();
    source.plages.clear();
    source.plages.reserve(qsizetype(std::count(d, d + n, u'\n')) + 1);
    qsizetype debut = 0;
    auto ajouter = [&](qsizetype fin) {
        // Only a '\r' just before the line end is dropped. "a\r\nb" gives ranges {0,1} and {3,4};
        // "a\n" gives only {0,1}; a lone "\n" gives one empty line {0,0}; empty text gives no
        // line.
        if (fin > debut && d[fin - 1] == u'\r')
            --fin;
        source.plages.append({debut, fin});
    };
    for (const char16_t *p = std::find(d, d + n, u'\n'); p != d + n; p = std::find(p + 1, d + n, u'\n')) {
        ajouter(p - d);
        debut = p - d + 1;
    }
    if (debut < n)
        ajouter(n);
}

QString messageUtf16(const QString &fichier)
{
    return QStringLiteral("Le fichier « %1 » est en texte Unicode (UTF-16) : enregistrez-le au format CSV, "
                          "séparateur point-virgule, en UTF-8 ou en Windows-1252, puis recommencez.")
        .arg(fichier);
}

// Plain space, no-break space, narrow no-break space and thin space. Tab is not among them;
// estBlanc adds it.
bool estEspace(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

} // namespace

// An out-of-range enum value gives an empty name.
QString NomCodage(Codage codage)
{
    switch (codage) {
    case Codage::Utf8:
        return QStringLiteral("UTF-8");
    case Codage::Utf8AvecBom:
        return QStringLiteral("UTF-8 avec BOM");
    case Codage::Windows1252:
        return QStringLiteral("Windows-1252");
    }
    return QString();
}

// Checks run in a fixed order: a UTF-16 mark, then the UTF-8 mark, then zero bytes, then UTF-8
// validity. `source` is reset first, so after any refusal it holds no text and no line ranges.
bool DecoderSource(const QByteArray &octets, const QString &fichier, TexteSource &source, QString *erreur)
{
    source = TexteSource();
    auto refuser = [&](const QString &m) {
        if (erreur)
            *erreur = m;
        return false;
    };
    const auto *p = reinterpret_cast<const unsigned char *>(octets.constData());
    const qsizetype n = octets.size();

    // Both UTF-16 byte orders are refused before anything else is decoded.
    if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF)))
        return refuser(messageUtf16(fichier));

    qsizetype debut = 0;
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        source.codage = Codage::Utf8AvecBom;
        debut = 3;
    }

    // The search starts after the UTF-8 mark, and the zero bytes are counted from the first one to
    // the end of the file.
    const qsizetype nul = octets.indexOf('\0', debut);
    // A few stray zero bytes in a text file are kept: the value holding one is
    // refused by its field, named (ConvertirValeur).
    const auto nuls = nul < 0 ? 0 : std::count(octets.constBegin() + nul, octets.constEnd(), '\0');
    // Refused past 16 zero bytes, or past one per 64 bytes of text. Example: 10 zero bytes in 1000
    // bytes pass (10 ≤ 16 and 640 ≤ 1000); 10 zero bytes in 500 bytes are refused because 640 >
    // 500.
    if (nul >= 0 && (nuls > 16 || nuls * 64 > n - debut)) {
        // Text saved as UTF-16 without its mark has a zero byte beside every
        // letter; any other zero byte means a spreadsheet or another binary file.
        qsizetype zeros[2] = {0, 0};
        const qsizetype echantillon = std::min<qsizetype>(n - debut, 4096);
        for (qsizetype i = 0; i < echantillon; ++i)
            zeros[i % 2] += p[debut + i] == 0;
        const qsizetype moitie = std::max<qsizetype>(echantillon / 2, 1);
        auto beaucoup = [&](qsizetype z) { return z * 10 >= moitie * 4; };
        auto peu = [&](qsizetype z) { return z * 10 <= moitie; };
        if ((beaucoup(zeros[1]) && peu(zeros[0])) || (beaucoup(zeros[0]) && peu(zeros[1])))
            return refuser(messageUtf16(fichier));
        // Any other pattern of zero bytes is treated as a binary file, and the message names the
        // line of the first one.
        return refuser(
            QStringLiteral("Le fichier « %1 » n'est pas un fichier texte (octet nul à la ligne %2) : "
                           "enregistrez la feuille au format CSV, séparateur point-virgule, puis recommencez.")
                .arg(fichier)
                .arg(numeroLigne(octets, nul)));
    }

    const AnalyseUtf8 a = analyserUtf8(p + debut, n - debut);
    if (a.premierInvalide >= 0) {
        const int ligneInvalide = numeroLigne(octets, debut + a.premierInvalide);
        // A file carrying the UTF-8 mark is never read as Windows-1252; one invalid byte refuses
        // it.
        if (source.codage == Codage::Utf8AvecBom)
            return refuser(QStringLiteral("Le fichier « %1 » s'annonce en UTF-8 mais sa ligne %2 est écrite dans un "
                                          "autre codage : enregistrez-le de nouveau en UTF-8, puis recommencez.")
                               .arg(fichier)
                               .arg(ligneInvalide));
        // Valid multi-byte characters beside invalid bytes mean two encodings in one file, so both
        // lines are named rather than one guessed.
        if (a.premierMultiOctet >= 0)
            return refuser(QStringLiteral("Le fichier « %1 » mélange deux codages : la ligne %2 est en UTF-8 et la "
                                          "ligne %3 en Windows-1252. Enregistrez-le de nouveau dans un seul codage, "
                                          "puis recommencez.")
                               .arg(fichier)
                               .arg(numeroLigne(octets, debut + a.premierMultiOctet))
                               .arg(ligneInvalide));
        // Invalid bytes and no valid multi-byte character: the whole file is read as Windows-1252.
        // A file of ASCII only, and any valid UTF-8, take the UTF-8 path below.
        source.codage = Codage::Windows1252;
        source.texte = depuisWindows1252(octets.constData() + debut, n - debut);
        couperLignes(source);
        return true;
    }
    source.texte = QString::fromUtf8(octets.constData() + debut, n - debut);
    couperLignes(source);
    return true;
}

// Checks run from the cheapest up: empty path, missing path, folder, then a known size over the
// limit, then opening and reading. Messages show the path with native separators.
bool LireFichierSource(const QString &chemin, TexteSource &source, QString *erreur)
{
    source = TexteSource();
    const QString nom = QDir::toNativeSeparators(chemin);
    auto refuser = [&](const QString &m) {
        if (erreur)
            *erreur = m;
        return false;
    };
    if (chemin.trimmed().isEmpty())
        return refuser(QStringLiteral("Indiquez le fichier à importer (Source)."));
    const QFileInfo fi(chemin);
    if (!fi.exists())
        return refuser(
            CauseNomIllisible(chemin).isEmpty()
                ? QStringLiteral("Le fichier « %1 » est introuvable.").arg(nom)
                : QStringLiteral("Le fichier « %1 » est introuvable : %2.").arg(nom, CauseNomIllisible(chemin)));
    if (fi.isDir())
        return refuser(QStringLiteral("« %1 » est un dossier, pas un fichier à importer.").arg(nom));
    const QString tropGrand
        = QStringLiteral("Le fichier « %1 » dépasse %2 Mo : ce n'est pas une table exportée d'un tableur. "
                         "Vérifiez le fichier choisi, ou importez la table en plusieurs fichiers.")
              .arg(nom)
              .arg(TailleSourceMaxi / (1024 * 1024));
    // Only a regular file reports a size here; other devices are caught after reading.
    if (fi.isFile() && fi.size() > TailleSourceMaxi)
        return refuser(tropGrand);
    QFile f(chemin);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly))
        return refuser(
            QStringLiteral("Le fichier « %1 » ne peut pas être ouvert : %2.").arg(nom, TexteErreurFichier(f)));
    // A device or a pipe tells no size: never more than the limit is read.
    const QByteArray octets = f.read(TailleSourceMaxi + 1);
    if (f.error() != QFileDevice::NoError)
        return refuser(QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2.").arg(nom, TexteErreurFichier(f)));
    if (octets.size() > TailleSourceMaxi)
        return refuser(tropGrand);
    return DecoderSource(octets, nom, source, erreur);
}

QStringList TexteSource::lignes() const
{
    QStringList l;
    for (int i = 0; i < nombreLignes(); ++i)
        l << ligne(i).toString();
    return l;
}

// First pass: each '"' flips the quoted state, and ';' separates only outside quotes. `a;"b;c";d`
// gives `a`, `"b;c"`, `d`, then the quotes are removed, giving `b;c`. A doubled quote flips twice,
// so it changes nothing, and both of its quotes are removed too. An empty line gives one empty
// value, and a final ';' gives a final empty value.
void DecouperLigne(QStringView ligne, ValeursLigne &r)
{
    // Views left in r from a previous line point to storage cleared here and must not be used any
    // more.
    r.valeurs.clear();
    r.sansGuillemets.clear();
    bool entreGuillemets = false;
    bool guillemets = false;
    qsizetype debut = 0;
    const qsizetype n = ligne.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = ligne[i].unicode();
        if (c == u'"') {
            entreGuillemets = !entreGuillemets;
            guillemets = true;
        } else if (c == u';' && !entreGuillemets) {
            r.valeurs.append(ligne.sliced(debut, i - debut));
            debut = i + 1;
        }
    }
    // With no quote at all, every value is a view into `ligne`, so the line's text must outlive
    // r.valeurs.
    if (!guillemets) {
        r.valeurs.append(ligne.sliced(debut));
        return;
    }
    // Odd quote count: `a;"b;c` is split again at every ';' into `a`, `"b`, `c`, and the quote is
    // then removed from `b`.
    if (entreGuillemets) {
        // A quote left open: the quotes are not pairs, every ";" separates.
        r.valeurs.clear();
        for (qsizetype i = 0, d = 0; i <= n; ++i)
            if (i == n || ligne[i] == u';') {
                r.valeurs.append(ligne.sliced(d, i - d));
                d = i + 1;
            }
    } else {
        r.valeurs.append(ligne.sliced(debut));
    }
    // A value that held quotes is copied into r.sansGuillemets and its view is pointed at the
    // copy, so those views live only as long as r.
    r.sansGuillemets.reserve(r.valeurs.size());
    for (QStringView &v : r.valeurs)
        if (v.contains(u'"')) {
            QString sans = v.toString();
            sans.remove(QLatin1Char('"'));
            r.sansGuillemets.append(sans);
            v = r.sansGuillemets.last();
        }
}

// Copying form for callers that want owned strings rather than views.
QStringList DecouperLigne(const QString &ligne)
{
    ValeursLigne r;
    DecouperLigne(QStringView(ligne), r);
    QStringList l;
    for (QStringView v : r.valeurs)
        l << v.toString();
    return l;
}

// Removes the four space characters wherever they stand, so "1 234,5" becomes "1234,5"; tabs stay.
// For positions 4 and 5 only the first character is kept, so "ab c" becomes "a". An empty value
// stays empty.
QString NettoyerChamp(QStringView valeur, int position)
{
    QString v;
    v.reserve(valeur.size());
    for (QChar c : valeur)
        if (!estEspace(c))
            v += c;
    if (position == 4 || position == 5)
        v.truncate(1);
    return v;
}

// The type is matched upper-cased. The parameter is the first number inside the parentheses:
// "VARCHAR(30)" gives 30 and "NUMERIC(10,2)" gives 10. Without ')' the rest of the text is read,
// and a non-number gives 0.
ChampTable DecrireChamp(const QString &nom, const QString &typeDeclare)
{
    ChampTable c;
    c.nom = nom;
    c.typeDeclare = typeDeclare.trimmed();
    const QString t = c.typeDeclare.toUpper();
    int parametre = 0;
    const qsizetype ouvrante = t.indexOf(QLatin1Char('('));
    if (ouvrante >= 0) {
        const qsizetype fermante = t.indexOf(QLatin1Char(')'), ouvrante);
        const QString dedans = t.mid(ouvrante + 1, fermante < 0 ? -1 : fermante - ouvrante - 1);
        parametre = dedans.section(QLatin1Char(','), 0, 0).trimmed().toInt();
    }
    // Same order as the database's own reading of declared types.
    if (t.contains(QLatin1String("INT"))) {
        // The test looks for "INT" anywhere, so any type containing those letters, "POINT"
        // included, becomes a whole number. Only a type starting with SMALLINT gets 16-bit limits;
        // every other one gets the full 64-bit range.
        c.nature = NatureChamp::Entier;
        if (t.startsWith(QLatin1String("SMALLINT"))) {
            c.minimum = std::numeric_limits<qint16>::min();
            c.maximum = std::numeric_limits<qint16>::max();
        } else {
            c.minimum = std::numeric_limits<qint64>::min();
            c.maximum = std::numeric_limits<qint64>::max();
        }
    } else if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB"))
               || t.contains(QLatin1String("TEXT"))) {
        c.nature = NatureChamp::Texte;
        // Only CHAR types with a positive size get a length. TEXT, CLOB or CHAR without a size
        // keep 0, which ConvertirValeur treats as having no limit.
        c.longueur = t.contains(QLatin1String("CHAR")) && parametre > 0 ? parametre : 0;
    } else if (t.isEmpty() || t.contains(QLatin1String("BLOB"))) {
        c.nature = NatureChamp::Libre;
    } else if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA"))
               || t.contains(QLatin1String("DOUB")) || t.startsWith(QLatin1String("NUMERIC"))
               || t.startsWith(QLatin1String("DECIMAL")) || t.startsWith(QLatin1String("NUMBER"))
               || t.startsWith(QLatin1String("MONEY")) || t.startsWith(QLatin1String("CURRENCY"))) {
        // REAL, FLOA and DOUB count anywhere in the type, while the other names count only as its
        // start. No decimal limits are set here; BornerChamp sets them.
        c.nature = NatureChamp::Reel;
    } else {
        // Dates, logical values and other types: kept as written.
        c.nature = NatureChamp::Libre;
    }
    return c;
}

// Must follow DecrireChamp, since it reads the nature. Names are compared without regard to case.
// A whole-number field not starting with "Num" has its minimum raised to 0, or to 1 for the four
// named fields: a SMALLINT "NbFils" accepts 1 to 32767. Every decimal field is bounded from 0 to
// 100 for Remise… and Taux, or to ValeurCatalogueMaxi otherwise. Text and free fields are left as
// they are.
void BornerChamp(ChampTable &c)
{
    auto est = [&c](std::initializer_list<const char *> noms) {
        for (const char *n : noms)
            if (c.nom.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (c.nature == NatureChamp::Entier) {
        // Order and line numbers only give an order: any whole number will do.
        if (!c.nom.startsWith(QLatin1String("Num"), Qt::CaseInsensitive))
            c.minimum
                = std::max<qint64>(c.minimum, est({"Nb_Poutrelle", "NbFils", "NbPoutre", "NbPrelinteaux"}) ? 1 : 0);
    } else if (c.nature == NatureChamp::Reel) {
        c.reelMinimum = 0.0;
        c.reelMaximum = c.nom.startsWith(QLatin1String("Remise"), Qt::CaseInsensitive) || est({"Taux"})
            ? 100.0
            : tavo::ValeurCatalogueMaxi;
    }
}

namespace {

// ASCII digits only; other Unicode digits are refused.
bool estChiffre(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Whole number: an optional sign then digits, nothing around them.
bool lireEntier(QStringView v, qint64 &n, bool &horsLimites)
{
    // Blanks, an empty value and a sign alone are all refused. `limite` lets a negative value
    // reach 2^63, so the smallest qint64 can be read.
    horsLimites = false;
    qsizetype i = 0;
    bool negatif = false;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) {
        negatif = v[i] == u'-';
        ++i;
    }
    if (i == v.size())
        return false;
    quint64 absolu = 0;
    const quint64 limite
        = negatif ? quint64(std::numeric_limits<qint64>::max()) + 1 : quint64(std::numeric_limits<qint64>::max());
    for (; i < v.size(); ++i) {
        const char16_t c = v[i].unicode();
        if (!estChiffre(c))
            return false;
        const unsigned chiffre = c - u'0';
        // Holds exactly when absolu * 10 + chiffre > limite, with no overflow. Example:
        // "9223372036854775808" reaches absolu = 922337203685477580 with digit 8, and (limite − 8)
        // / 10 = 922337203685477579, so it is out of limits; the same digits with '-' have a limit
        // one higher and are accepted.
        if (absolu > (limite - chiffre) / 10)
            horsLimites = true;
        else
            absolu = absolu * 10 + chiffre;
    }
    if (horsLimites)
        return false;
    // Negation is done on the unsigned value, so 2^63 turns into the smallest qint64.
    n = negatif ? qint64(0 - absolu) : qint64(absolu);
    return true;
}

bool estBlanc(QChar c)
{
    return estEspace(c) || c == QLatin1Char('\t');
}

// Decimal number: blanks around it allowed, comma or point, optional exponent.
// Read the same whatever the locale of the machine.
bool lireReel(QStringView texte, double &x, bool &horsLimites)
{
    horsLimites = false;
    qsizetype a = 0;
    qsizetype b = texte.size();
    while (a < b && estBlanc(texte[a]))
        ++a;
    while (b > a && estBlanc(texte[b - 1]))
        --b;
    const QStringView v = texte.sliced(a, b - a);
    char tampon[64];
    if (v.isEmpty() || v.size() >= qsizetype(sizeof tampon))
        return false;
    qsizetype i = 0;
    qsizetype k = 0;
    if (v[i] == u'-' || v[i] == u'+') {
        if (v[i] == u'-')
            tampon[k++] = '-';
        ++i;
    }
    bool chiffres = false;
    for (; i < v.size() && estChiffre(v[i].unicode()); ++i, chiffres = true)
        tampon[k++] = char(v[i].unicode());
    if (i < v.size() && (v[i] == u',' || v[i] == u'.')) {
        tampon[k++] = '.';
        for (++i; i < v.size() && estChiffre(v[i].unicode()); ++i, chiffres = true)
            tampon[k++] = char(v[i].unicode());
    }
    if (!chiffres)
        return false;
    if (i < v.size() && (v[i] == u'e' || v[i] == u'E')) {
        tampon[k++] = 'e';
        ++i;
        if (i < v.size() && (v[i] == u'-' || v[i] == u'+'))
            tampon[k++] = char(v[i++].unicode());
        const qsizetype d = i;
        for (; i < v.size() && estChiffre(v[i].unicode()); ++i)
            tampon[k++] = char(v[i].unicode());
        if (i == d)
            return false;
    }
    if (i != v.size())
        return false;
    const auto r = std::from_chars(tampon, tampon + k, x, std::chars_format::general);
    // A value too large for a double is reported as out of limits rather than as not a number.
    if (r.ec == std::errc::result_out_of_range || !std::isfinite(x)) {
        horsLimites = true;
        return false;
    }
    // Also requires that from_chars used the whole buffer.
    return r.ec == std::errc() && r.ptr == tampon + k;
}

bool refuser(QString *raison, const QString &texte)
{
    if (raison)
        *raison = texte;
    return false;
}

} // namespace

// An empty value gives a null QVariant. A whole number goes in as qlonglong, and text is copied to
// a QString, so the variant does not depend on the view's storage.
QVariant ValeurChamp::variant() const
{
    switch (sorte) {
    case Vide:
        return QVariant();
    case Entier:
        return QVariant::fromValue<qlonglong>(entier);
    case Reel:
        return reel;
    case Texte:
        return texte.toString();
    }
    return QVariant();
}

// Removes the four space characters anywhere and then reads a decimal. An empty result is refused,
// and being out of limits is not told apart from not being a number.
bool LireNombreSansBlancs(QStringView valeur, double &x)
{
    QString v;
    v.reserve(valeur.size());
    for (QChar c : valeur)
        if (!estEspace(c))
            v += c;
    bool horsLimites = false;
    return !v.isEmpty() && lireReel(v, x, horsLimites);
}

// `r` is reset first, so a refused value leaves it empty. An empty value is accepted as empty for
// every kind of field. Zero bytes and unreadable marks are refused before the field's kind is
// looked at. For text, r.texte is a view, valid only as long as the storage behind `valeur`.
bool ConvertirValeur(const ChampTable &champ, QStringView valeur, ValeurChamp &r, QString *raison)
{
    r = ValeurChamp();
    if (valeur.isEmpty())
        return true;
    if (valeur.contains(QChar(0)))
        return refuser(raison,
                       QStringLiteral("la valeur contient un caractère nul (octet 0) : le fichier a été "
                                      "abîmé ou n'est pas un export de tableur"));
    if (valeur.contains(QChar(CaractereIllisible)))
        return refuser(raison,
                       QStringLiteral("la valeur « %1 » contient un caractère illisible "
                                      "(octet sans signification en Windows-1252)")
                           .arg(tavo::Abreger(valeur.toString())));
    switch (champ.nature) {
    case NatureChamp::Entier: {
        qint64 n = 0;
        bool horsLimites = false;
        // Too many digits goes to the limits message, not to the not-a-whole-number one. Examples:
        // "3,5" is not a whole number, and "0" in NbFils (minimum 1) is out of limits.
        if (!lireEntier(valeur, n, horsLimites) && !horsLimites)
            return refuser(
                raison,
                QStringLiteral("la valeur « %1 » n'est pas un nombre entier").arg(tavo::Abreger(valeur.toString())));
        if (horsLimites || n < champ.minimum || n > champ.maximum)
            return refuser(raison,
                           QStringLiteral("la valeur « %1 » dépasse les limites du champ (de %2 à %3)")
                               .arg(tavo::Abreger(valeur.toString()))
                               .arg(champ.minimum)
                               .arg(champ.maximum));
        r.sorte = ValeurChamp::Entier;
        r.entier = n;
        return true;
    }
    case NatureChamp::Reel: {
        double x = 0;
        bool horsLimites = false;
        if (!lireReel(valeur, x, horsLimites))
            return refuser(
                raison,
                horsLimites
                    ? QStringLiteral("la valeur « %1 » dépasse les limites d'un nombre")
                          .arg(tavo::Abreger(valeur.toString()))
                    : QStringLiteral("la valeur « %1 » n'est pas un nombre").arg(tavo::Abreger(valeur.toString())));
        // x can never be NaN here, since lireReel refuses non-finite results.
        if (x < champ.reelMinimum || x > champ.reelMaximum)
            return refuser(raison,
                           QStringLiteral("la valeur « %1 » doit être comprise entre %2 et %3")
                               .arg(tavo::Abreger(valeur.toString()), tavo::TexteCourt(champ.reelMinimum),
                                    tavo::TexteCourt(champ.reelMaximum)));
        r.sorte = ValeurChamp::Reel;
        r.reel = x;
        return true;
    }
    case NatureChamp::Texte:
        // Length is counted in UTF-16 units.
        if (champ.longueur > 0 && valeur.size() > champ.longueur)
            return refuser(raison,
                           QStringLiteral("la valeur « %1 » dépasse les %2 caractères du champ")
                               .arg(tavo::Abreger(valeur.toString()))
                               .arg(champ.longueur));
        r.sorte = ValeurChamp::Texte;
        r.texte = valeur;
        return true;
    // Free fields keep the value as text, with no check beyond the zero-byte and unreadable-mark
    // tests above.
    case NatureChamp::Libre:
        r.sorte = ValeurChamp::Texte;
        r.texte = valeur;
        return true;
    }
    return true;
}

} // namespace tavo::outils
