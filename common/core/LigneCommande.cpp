/*
 * Parses and checks a program's command line, and writes its result. LigneCommande splits "--name
 * value" or "--name=value" into a map, and records every name in order in m_ordre. verifier then
 * checks names, repeats, values and the PDF path in that order. The typed accessors (nombre,
 * choix, nombres) read values and produce French refusals, with horsBornes and PremiereFaute
 * reporting range faults alone. TerminerLigneCommande writes either JSON or text on standard
 * output, sends errors to standard error, may write the PDF, and returns the exit code. The
 * remaining functions translate system, file and Qt messages into French.
 */
#include "LigneCommande.h"

#include "Formatage.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavo {

LigneCommande::LigneCommande(const QStringList &arguments, const QStringList &sansValeur)
{
    // These flags never take a value, so a word after them is never consumed as one.
    static const QStringList seuls
        = {QStringLiteral("help"), QStringLiteral("h"), QStringLiteral("calcul"), QStringLiteral("json")};
    m_sansValeur = seuls + sansValeur;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString a = arguments[i];
        QString nom;
        if (a.startsWith(QStringLiteral("--")))
            nom = a.mid(2);
        else if (a == QStringLiteral("-h"))
            nom = QStringLiteral("h");
        else {
            // Anything not starting with "--" and other than "-h" is an error; only the first such
            // argument is kept, and parsing carries on.
            if (m_erreur.isEmpty())
                m_erreur = QStringLiteral("Argument inattendu : « %1 ».").arg(Abreger(a));
            continue;
        }
        QString val;
        const int egal = nom.indexOf('=');
        // "--largeur=3" splits at the first '=', so "--a=b=c" gives the value "b=c".
        if (egal >= 0) {
            val = nom.mid(egal + 1);
            nom = nom.left(egal);
        } else if (!seuls.contains(nom) && !sansValeur.contains(nom) && i + 1 < arguments.size()
                   && !(arguments[i + 1].startsWith(QStringLiteral("--")) && arguments[i + 1].size() > 2
                        && !arguments[i + 1][2].isDigit())) {
            val = arguments[++i];
        }
        // A repeated name overwrites the earlier value, but m_ordre keeps every occurrence so that
        // verifier can refuse the repeat.
        m_valeurs.insert(nom, val);
        m_ordre << nom;
    }
}

bool LigneCommande::present(const QString &nom) const
{
    return m_valeurs.contains(nom);
}

// An option given with no value yields an empty string, which differs from nullopt for an absent
// one.
std::optional<QString> LigneCommande::valeur(const QString &nom) const
{
    if (!m_valeurs.contains(nom))
        return std::nullopt;
    return m_valeurs.value(nom);
}

namespace {

enum class Lecture { Nombre, Negatif, TropGrand, PasUnNombre };

// A number as the window reads it; also says when the text is a number the
// window cannot hold (a sign, or more digits than a number has), so that the
// refusal can give the accepted range rather than call it "not a number".
Lecture lireValeur(const QString &texte, double &v)
{
    if (LireNombre(texte, v))
        return Lecture::Nombre;
    QString t = texte.trimmed();
    const bool negatif = t.startsWith(QLatin1Char('-'));
    if (negatif)
        t = t.mid(1);
    if (negatif && LireNombre(t, v)) {
        v = -v;
        return Lecture::Negatif;
    }
    bool chiffre = false;
    int separateurs = 0;
    for (const QChar c : std::as_const(t)) {
        if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            ++separateurs;
        else if (c.unicode() >= '0' && c.unicode() <= '9')
            chiffre = true;
        else
            return Lecture::PasUnNombre;
    }
    if (!chiffre || separateurs > 1)
        return Lecture::PasUnNombre;
    v = negatif ? -HUGE_VAL : HUGE_VAL;
    return Lecture::TropGrand;
}

QString texteBorne(double x, const QString &unite)
{
    return unite.isEmpty() ? TexteCourt(x) : TexteCourt(x) + QLatin1Char(' ') + unite;
}

// "être comprise entre 0 et 100 m", "être supérieure à 0 m et au plus 100 m".
QString regle(const Bornes &b)
{
    // Bounds beyond ±1e299 count as absent, so an open side is simply left out of the sentence. In
    // the combined form the unit is written once, after the maximum.
    const bool bas = b.min > -1e299, haut = b.max < 1e299;
    if (bas && haut && b.minInclus && b.maxInclus)
        return QStringLiteral("être comprise entre %1 et %2").arg(TexteCourt(b.min), texteBorne(b.max, b.unite));
    QStringList parts;
    if (bas)
        parts << (b.minInclus ? QStringLiteral("au moins %1") : QStringLiteral("supérieure à %1"))
                     .arg(texteBorne(b.min, b.unite));
    if (haut)
        parts << (b.maxInclus ? QStringLiteral("au plus %1") : QStringLiteral("inférieure à %1"))
                     .arg(texteBorne(b.max, b.unite));
    return QStringLiteral("être ") + parts.join(QStringLiteral(" et "));
}

// NaN is never within bounds, whatever the bounds are.
bool dansBornes(double x, const Bornes &b)
{
    const bool dessous = b.minInclus ? x < b.min : x <= b.min;
    const bool dessus = b.maxInclus ? x > b.max : x >= b.max;
    return !std::isnan(x) && !dessous && !dessus;
}

} // namespace

// An empty value falls through to "n'est pas un nombre", since lireValeur finds no digit.
bool LigneCommande::nombre(const QString &nom, double &v, QString *erreur) const
{
    const auto t = valeur(nom);
    if (!t) {
        if (erreur)
            *erreur = QStringLiteral("La valeur de --%1 manque.").arg(nom);
        return false;
    }
    double x = 0;
    switch (lireValeur(*t, x)) {
    case Lecture::Nombre:
        v = x;
        return true;
    case Lecture::Negatif:
        if (erreur)
            *erreur = QStringLiteral("La valeur « %1 » de --%2 ne peut pas être négative.").arg(Abreger(*t), nom);
        return false;
    case Lecture::TropGrand:
        if (erreur)
            *erreur = QStringLiteral("La valeur « %1 » de --%2 est trop grande pour un nombre.").arg(Abreger(*t), nom);
        return false;
    case Lecture::PasUnNombre:
        break;
    }
    if (erreur)
        *erreur = QStringLiteral("La valeur « %1 » de --%2 n'est pas un nombre.").arg(Abreger(*t), nom);
    return false;
}

// An absent value or one that is not a number goes to the unbounded form for its message. A
// negative or oversized value is instead reported against the range: with a minimum of 0, "-3"
// gets "doit être au moins 0" rather than "négative".
bool LigneCommande::nombre(const QString &nom, double &v, QString *erreur, const Bornes &b) const
{
    const auto t = valeur(nom);
    double x = 0;
    const Lecture l = t ? lireValeur(*t, x) : Lecture::PasUnNombre;
    if (l == Lecture::PasUnNombre)
        return nombre(nom, v, erreur);
    if (l == Lecture::TropGrand || !dansBornes(x, b)) {
        if (erreur)
            *erreur = QStringLiteral("La valeur « %1 » de --%2 doit %3.").arg(Abreger(t->trimmed()), nom, regle(b));
        return false;
    }
    v = x;
    return true;
}

// The match is exact after trimming and case-sensitive; index is the position in valeurs.
bool LigneCommande::choix(const QString &nom, const QStringList &valeurs, int &index, QString *erreur) const
{
    const auto t = valeur(nom);
    const int i = t ? int(valeurs.indexOf(t->trimmed())) : -1;
    if (i < 0) {
        if (erreur)
            *erreur = QStringLiteral("La valeur « %1 » de --%2 n'est pas admise (valeurs possibles : %3).")
                          .arg(Abreger(t.value_or(QString())), nom, valeurs.join(QStringLiteral(", ")));
        return false;
    }
    index = i;
    return true;
}

// Parts are split on ',', so decimals must use '.': "1.5,2" with combien 2 gives [1.5, 2], while
// "1,5,2" has three parts and is refused. v is emptied on any failure.
bool LigneCommande::nombres(const QString &nom, int combien, QList<double> &v, QString *erreur) const
{
    const auto t = valeur(nom);
    v.clear();
    const QStringList parts = t ? t->split(QChar(',')) : QStringList();
    bool ok = t && parts.size() == combien;
    for (int i = 0; ok && i < parts.size(); ++i) {
        double x = 0;
        ok = LireNombre(parts[i], x);
        v << x;
    }
    if (!ok) {
        if (erreur)
            *erreur = QStringLiteral("La valeur « %1 » de --%2 doit être formée de %3 nombres séparés par des virgules "
                                     "(décimales avec un point).")
                          .arg(Abreger(t.value_or(QString())), nom)
                          .arg(combien);
        v.clear();
        return false;
    }
    return true;
}

// Faults are reported in command-line order, and for each option in this order: unknown name,
// repeat, unexpected or missing value, unreadable characters, unwritable PDF path. A stray
// argument recorded by the constructor wins over all of them.
QString LigneCommande::verifier(const QStringList &connus) const
{
    if (!m_erreur.isEmpty())
        return m_erreur;
    static const QStringList communs = {QStringLiteral("help"), QStringLiteral("h"), QStringLiteral("calcul"),
                                        QStringLiteral("json"), QStringLiteral("pdf")};
    for (const QString &n : m_ordre) {
        if (!communs.contains(n) && !connus.contains(n))
            return QStringLiteral("Option inconnue : --%1 (--help pour l'aide).").arg(Abreger(n));
        // Counts occurrences in m_ordre, since the map kept only the last value.
        if (m_ordre.count(n) > 1)
            return QStringLiteral("L'option --%1 est donnée plusieurs fois : donnez-la une seule fois.").arg(n);
        const QString v = m_valeurs.value(n);
        if (m_sansValeur.contains(n)) {
            if (!v.isEmpty())
                return QStringLiteral("L'option --%1 ne prend pas de valeur (« %2 »).").arg(n, Abreger(v));
            continue;
        }
        if (v.trimmed().isEmpty())
            return QStringLiteral("La valeur de --%1 manque.").arg(n);
        // The terminal's bytes that do not form UTF-8 arrive as replacement
        // characters: a file would be written under another name.
        if (v.contains(QChar::ReplacementCharacter))
            return QStringLiteral(
                       "La valeur de --%1 contient des caractères illisibles (le texte n'est pas en UTF-8) : "
                       "écrivez-la en UTF-8.")
                .arg(n);
        if (n == QLatin1String("pdf")) {
            const QString cause = CauseCheminFichier(v);
            if (!cause.isEmpty())
                return QStringLiteral("Le fichier PDF « %1 » ne peut pas être écrit : %2")
                    .arg(QDir::toNativeSeparators(v), cause);
        }
    }
    return QString();
}

// Checks run from the most basic to the most specific, and the first cause found is returned. An
// empty result means no cause was found, not that writing will succeed.
QString CauseCheminFichier(const QString &fichier)
{
    const QFileInfo info(fichier);
    if (fichier.trimmed().isEmpty())
        return QStringLiteral("aucun nom de fichier n'est donné. Indiquez le fichier PDF à écrire.");
    if (info.isDir())
        return QStringLiteral("c'est un dossier. Donnez un nom de fichier dans ce dossier, par exemple « %1 ».")
            .arg(QDir::toNativeSeparators(info.absoluteFilePath() + QStringLiteral("/etude.pdf")));
    // A device, a pipe or a socket: writing the page beside it and renaming
    // it over would put a plain file in the place of the system's own.
    if (info.exists() && !info.isFile())
        return QStringLiteral("ce n'est pas un fichier ordinaire (un périphérique, un tube ou une prise réseau). "
                              "Donnez le nom d'un fichier PDF.");
    if (!QFileInfo(info.absolutePath()).isDir())
        return QStringLiteral("le dossier « %1 » n'existe pas. Créez-le ou choisissez un autre dossier.")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    if (info.exists() && !info.isWritable())
        return QStringLiteral("le fichier existe déjà et il est protégé en écriture. Choisissez un autre nom ou "
                              "retirez cette protection.");
    if (!QFileInfo(info.absolutePath()).isWritable())
        return QStringLiteral("vous n'avez pas le droit d'écrire dans le dossier « %1 ». Choisissez un autre dossier.")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    return QString();
}

// Empty when the option is absent or not a number: only range faults are reported here, the rest
// being left to other checks.
QString LigneCommande::horsBornes(const QString &nom, const Bornes &bornes) const
{
    double v = 0;
    const auto t = valeur(nom);
    if (!t || lireValeur(*t, v) == Lecture::PasUnNombre)
        return QString();
    QString erreur;
    return nombre(nom, v, &erreur, bornes) ? QString() : erreur;
}

// `partie` indexes the comma-separated parts. With "--x 1,500", partie 1 and a maximum of 100, the
// message names the part's libelle; a part index out of range gives no fault.
QString LigneCommande::horsBornes(const QString &nom, int partie, const QString &libelle, const Bornes &bornes) const
{
    const auto t = valeur(nom);
    if (!t)
        return QString();
    const QStringList parts = t->split(QLatin1Char(','));
    if (partie < 0 || partie >= parts.size())
        return QString();
    double v = 0;
    const Lecture l = lireValeur(parts.at(partie), v);
    if (l == Lecture::PasUnNombre || (l != Lecture::TropGrand && dansBornes(v, bornes)))
        return QString();
    return QStringLiteral("La valeur « %1 » de --%2 (%3) doit %4.")
        .arg(Abreger(parts.at(partie).trimmed()), nom, libelle, regle(bornes));
}

// An earlier error wins. Otherwise the part at position i in `parties` is checked against the
// bounds at position i, and the first fault is returned.
QString PremiereFaute(const QString &erreur, const LigneCommande &lc, const QString &nom,
                      const QList<QPair<QString, Bornes>> &parties)
{
    if (!erreur.isEmpty())
        return erreur;
    for (int i = 0; i < parties.size(); ++i) {
        const QString faute = lc.horsBornes(nom, i, parties.at(i).first, parties.at(i).second);
        if (!faute.isEmpty())
            return faute;
    }
    return QString();
}

// With a, b and c given, this gives "Les options --a, --b et --c s'excluent"; with fewer than two
// given it gives no fault.
QString LigneCommande::exclusives(const QStringList &noms) const
{
    QStringList donnes;
    for (const QString &n : noms)
        if (present(n))
            donnes << QStringLiteral("--") + n;
    if (donnes.size() < 2)
        return QString();
    const QString derniere = donnes.takeLast();
    return QStringLiteral("Les options %1 et %2 s'excluent : n'en donnez qu'une.")
        .arg(donnes.join(QStringLiteral(", ")), derniere);
}

// Each listed key is set to null, so the JSON result keeps its usual fields even when the input is
// refused.
int RefuserLigneCommande(const LigneCommande &lc, const QString &message, const QStringList &clesNulles,
                         const QStringList &messagesAvant)
{
    QJsonObject vide;
    for (const QString &c : clesNulles)
        vide.insert(c, QJsonValue(QJsonValue::Null));
    return RefuserLigneCommande(lc, message, vide, messagesAvant);
}

// An empty messagesTexte prints nothing on standard output in text mode, and the message goes to
// standard error only.
int RefuserLigneCommande(const LigneCommande &lc, const QString &message, const QJsonObject &resultatVide,
                         const QStringList &messagesAvant)
{
    FinLigneCommande fin;
    fin.issue = IssueCalcul::EntreeRefusee;
    fin.messages = messagesAvant + QStringList{message};
    fin.resultat = resultatVide;
    fin.messagesTexte = QStringList();
    fin.erreurs = QStringList{message};
    return TerminerLigneCommande(lc, fin);
}

// JSON mode writes the result with its messages as one object. Text mode writes the messages and
// then the lines. When the run stops and no text messages were given, the last message is dropped
// from standard output because it goes to standard error instead.
int TerminerLigneCommande(const LigneCommande &lc, const FinLigneCommande &fin)
{
    const bool arret = fin.issue != IssueCalcul::Faite;
    if (lc.json()) {
        QJsonObject o = fin.resultat;
        o.insert(QStringLiteral("messages"), QJsonArray::fromStringList(fin.messages));
        EcrireJson(o);
    } else {
        QStringList textes = fin.messagesTexte.value_or(fin.messages);
        if (!fin.messagesTexte && arret && !textes.isEmpty())
            textes.removeLast();
        for (const QString &t : std::as_const(textes))
            EcrireSortie(t);
        for (const QString &l : fin.lignes)
            EcrireSortie(l);
    }

    if (arret) {
        const QStringList erreurs
            = fin.erreurs.value_or(QStringList{fin.messages.isEmpty() ? QString() : fin.messages.constLast()});
        for (const QString &e : erreurs)
            EcrireErreur(e);
        return fin.issue == IssueCalcul::ErreurBase ? SortieBase : SortieEntree;
    }

    const QString pdf = lc.pdf();
    // A PDF is written only when one was asked for and a writer was given. If the result cannot be
    // printed, the user is told so on standard error, but the exit code stays SortieOk.
    if (!pdf.isEmpty() && fin.ecrirePdf) {
        if (!fin.imprimable) {
            EcrireErreur(fin.sansPdf);
        } else {
            QString raison;
            if (!fin.ecrirePdf(pdf, &raison)) {
                EcrireErreur(raison);
                return SortieEntree;
            }
        }
    }
    return SortieOk;
}

QString TexteErreurSysteme(int numero)
{
    switch (numero) {
    case ENOENT:
        return QStringLiteral("fichier ou dossier introuvable");
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé (droits insuffisants)");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case ENOTDIR:
        return QStringLiteral("une partie du chemin n'est pas un dossier");
    case ENOSPC:
#ifdef EDQUOT // no disk quotas in the Windows C library
    case EDQUOT:
#endif
        return QStringLiteral("disque plein");
    case EROFS:
        return QStringLiteral("support en lecture seule");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("trop de fichiers ouverts");
    case ENAMETOOLONG:
        return QStringLiteral("nom de fichier trop long");
    case ELOOP:
        return QStringLiteral("trop de liens symboliques dans le chemin");
    case EIO:
        return QStringLiteral("erreur d'entrée-sortie du support");
    case EFBIG:
        return QStringLiteral("fichier trop grand");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("fichier occupé par un autre programme");
    default:
        // Unlisted codes keep their number so that they can still be looked up.
        return QStringLiteral("erreur du système n° %1").arg(numero);
    }
}

QString CauseNomIllisible(const QString &chemin)
{
    if (!chemin.contains(QChar::ReplacementCharacter))
        return QString();
    return QStringLiteral("son nom contient des caractères illisibles (il n'est pas en UTF-8), renommez-le");
}

// The order matters: unreadable name, then folder, then errno, then Qt's own error code. errno is
// trusted only when the caller cleared it before the call, as LireFichierBorne does.
QString TexteErreurFichier(const QFileDevice &fichier)
{
    const QString nomIllisible = CauseNomIllisible(fichier.fileName());
    if (!nomIllisible.isEmpty())
        return nomIllisible;
    // Qt refuses to open a folder by itself, errno left as an earlier call set it.
    if (!fichier.fileName().isEmpty() && QFileInfo(fichier.fileName()).isDir())
        return QStringLiteral("c'est un dossier, pas un fichier");
    if (errno != 0)
        return TexteErreurSysteme(errno);
    switch (fichier.error()) {
    case QFileDevice::PermissionsError:
        return QStringLiteral("accès refusé (droits insuffisants)");
    case QFileDevice::ReadError:
        return QStringLiteral("lecture impossible");
    case QFileDevice::WriteError:
        return QStringLiteral("écriture impossible");
    case QFileDevice::ResourceError:
        return QStringLiteral("disque plein ou ressources du système épuisées");
    default:
        return QStringLiteral("ouverture impossible");
    }
}

namespace {

// Qt's warnings that a user may meet, said in French; the others keep their
// English only as a detail after a French sentence.
void avertissementFrancais(QtMsgType type, const QMessageLogContext &, const QString &texte)
{
    // Debug and information messages are dropped entirely.
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    // Qt's own text, on one line, so that it stays a detail of the French one.
    const QString detail = texte.simplified();
    if (type == QtFatalMsg) {
        // Qt stops the program here (a display plug-in that cannot start):
        // the user gets why, and a failure code rather than a crash.
        if (texte.contains(QLatin1String("platform plugin")))
            EcrireErreur(
                QStringLiteral("Le programme ne peut pas démarrer : l'affichage graphique demandé n'est pas "
                               "utilisable. Lancez-le dans une session graphique, ou utilisez --calcul pour un "
                               "calcul en ligne de commande. Détail : %1")
                    .arg(detail));
        else
            EcrireErreur(QStringLiteral("Le programme s'arrête sur une erreur de la bibliothèque d'affichage. "
                                        "Détail : %1")
                             .arg(detail));
        // _Exit runs no destructors or exit handlers and does not flush stdio, so every stream is
        // flushed first.
        std::fflush(nullptr);
        std::_Exit(1);
    }
    // The first pattern found in the text wins; a null French text silences that warning entirely.
    static const struct {
        const char *motif;
        const char *francais;
    } connus[] = {
        {"QPdfWriter", "Le fichier PDF n'a pas pu être écrit."},
        {"QPainter::begin", "La page n'a pas pu être dessinée (fichier de sortie impossible à ouvrir)."},
        {"QFont", "Une police de caractères manque : une police voisine est employée."},
        {"Cannot find font", "Une police de caractères manque : une police voisine est employée."},
        // Followed by the failure to start, said then.
        {"could not connect to display", nullptr},
        {"invalid style override", "Le style d'affichage demandé n'existe pas : le style ordinaire est employé."},
        {"propagateSizeHints", nullptr},
        {"This plugin does not support", nullptr},
    };
    for (const auto &c : connus)
        if (texte.contains(QLatin1String(c.motif))) {
            if (c.francais)
                EcrireErreur(QString::fromUtf8(c.francais));
            return;
        }
    EcrireErreur(QStringLiteral("Avertissement de la bibliothèque d'affichage. Détail : %1").arg(detail));
}

} // namespace

void InstallerAvertissementsFrancais()
{
    qInstallMessageHandler(avertissementFrancais);
}

// JSON has no infinity or NaN, so such values are written as null.
QJsonValue NombreJson(double v)
{
    if (!std::isfinite(v))
        return QJsonValue(QJsonValue::Null);
    return QJsonValue(v);
}

void EcrireJson(const QJsonObject &objet)
{
    // Flushing after each write keeps standard output in order with the messages on standard
    // error.
    const QByteArray b = QJsonDocument(objet).toJson(QJsonDocument::Indented);
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    std::fflush(stdout);
}

void EcrireSortie(const QString &texte)
{
    // One line per call, in UTF-8 whatever the console's encoding.
    const QByteArray b = texte.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    std::fflush(stdout);
}

void EcrireErreur(const QString &texte)
{
    const QByteArray b = texte.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
    std::fflush(stderr);
}

} // namespace tavo
