/*
 * Turns a quote's lines in progress into one compact JSON file per quote and back, names each file
 * from the percent-encoded quote number, and lists the quotes that have such a file.
 * EcrireBrouillon builds the document from every line, keyed by its genre, and replaces the file
 * through QSaveFile. LireBrouillon reverses this: it skips lines of an unknown genre and refuses a
 * file whose stored quote number differs from the one asked for. MemesValeurs reuses the same
 * field mapping, so two lines compare equal exactly when every serialized field matches, which
 * leaves NumeroDevis out.
 */
#include "BrouillonDevis.h"

#include "DossierConfig.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUrl>

namespace tavo::chiffrage {

namespace {

// The file name is Prefixe, the encoded number, then Suffixe; DevisAvecBrouillon strips both by
// their lengths, so changing either changes which existing files are found.
const QString Prefixe = QStringLiteral("devis-");
const QString Suffixe = QStringLiteral(".json");

// A quote number may hold any character: the file name carries it encoded.
QString fichierBrouillon(const QString &numero)
{
    // Percent-encoding turns a number such as "A/12" into "A%2F12", so a separator in the number
    // never reaches a subfolder; the encoded bytes are plain ASCII, hence fromLatin1.
    return DossierBrouillons() + QLatin1Char('/') + Prefixe + QString::fromLatin1(QUrl::toPercentEncoding(numero))
        + Suffixe;
}

// Keys match the stored field names, and FamilleEntrevous is written as its int value. A field of
// LigneTravee left out here is neither kept in a draft nor compared by MemesValeurs.
QJsonObject enJson(const LigneTravee &l)
{
    return QJsonObject{
        {QStringLiteral("NumeroLigne"), l.NumeroLigne},
        {QStringLiteral("NomTravee"), l.NomTravee},
        {QStringLiteral("Surface"), l.Surface},
        {QStringLiteral("TypePoutrelle"), l.TypePoutrelle},
        {QStringLiteral("PuPoutrelle"), l.PuPoutrelle},
        {QStringLiteral("RemisePoutrelle"), l.RemisePoutrelle},
        {QStringLiteral("TypeEntrevous"), l.TypeEntrevous},
        {QStringLiteral("PuEntrevous"), l.PuEntrevous},
        {QStringLiteral("RemiseEntrevous"), l.RemiseEntrevous},
        {QStringLiteral("Jumelee"), l.Jumelee},
        {QStringLiteral("EntrevousBeton"), l.EntrevousBeton},
        {QStringLiteral("PrixUnitaire"), l.PrixUnitaire},
        {QStringLiteral("PrixHT"), l.PrixHT},
        {QStringLiteral("PoidsM2"), l.PoidsM2},
        {QStringLiteral("PoidsTravee"), l.PoidsTravee},
        {QStringLiteral("PrixEntrevous"), l.PrixEntrevous},
        {QStringLiteral("FamilleEntrevous"), int(l.FamilleEntrevous)},
    };
}

QJsonObject enJson(const LigneLineaireDevis &l)
{
    return QJsonObject{
        {QStringLiteral("NumeroLigne"), l.NumeroLigne},
        {QStringLiteral("Longueur"), l.Longueur},
        {QStringLiteral("Nombre"), l.Nombre},
        {QStringLiteral("LongueurTotale"), l.LongueurTotale},
        {QStringLiteral("Type"), l.Type},
        {QStringLiteral("Pu"), l.Pu},
        {QStringLiteral("Remise"), l.Remise},
        {QStringLiteral("PuHT"), l.PuHT},
        {QStringLiteral("PrixHT"), l.PrixHT},
        {QStringLiteral("PoidsUnitaire"), l.PoidsUnitaire},
        {QStringLiteral("Poids"), l.Poids},
    };
}

// Any other stored value falls back to Beton, including a missing field read as 0 or an
// out-of-range number such as 7.
Famille familleDe(int f)
{
    return f == int(Famille::Polystyrene) ? Famille::Polystyrene
        : f == int(Famille::Autre)        ? Famille::Autre
                                          : Famille::Beton;
}

// A missing or mistyped field reads as 0 or an empty string, except EntrevousBeton, which defaults
// to 1 as the struct does; NumeroDevis is not stored and is set by the caller.
LigneTravee traveeDe(const QJsonObject &o)
{
    LigneTravee l;
    l.NumeroLigne = o.value(QStringLiteral("NumeroLigne")).toInt();
    l.NomTravee = o.value(QStringLiteral("NomTravee")).toString();
    l.Surface = o.value(QStringLiteral("Surface")).toDouble();
    l.TypePoutrelle = o.value(QStringLiteral("TypePoutrelle")).toString();
    l.PuPoutrelle = o.value(QStringLiteral("PuPoutrelle")).toDouble();
    l.RemisePoutrelle = o.value(QStringLiteral("RemisePoutrelle")).toDouble();
    l.TypeEntrevous = o.value(QStringLiteral("TypeEntrevous")).toString();
    l.PuEntrevous = o.value(QStringLiteral("PuEntrevous")).toDouble();
    l.RemiseEntrevous = o.value(QStringLiteral("RemiseEntrevous")).toDouble();
    l.Jumelee = o.value(QStringLiteral("Jumelee")).toInt();
    l.EntrevousBeton = o.value(QStringLiteral("EntrevousBeton")).toInt(1);
    l.PrixUnitaire = o.value(QStringLiteral("PrixUnitaire")).toDouble();
    l.PrixHT = o.value(QStringLiteral("PrixHT")).toDouble();
    l.PoidsM2 = o.value(QStringLiteral("PoidsM2")).toDouble();
    l.PoidsTravee = o.value(QStringLiteral("PoidsTravee")).toDouble();
    l.PrixEntrevous = o.value(QStringLiteral("PrixEntrevous")).toDouble();
    l.FamilleEntrevous = familleDe(o.value(QStringLiteral("FamilleEntrevous")).toInt());
    return l;
}

// Same tolerant reading for beam and lintel lines; LireBrouillon sets NumeroDevis afterwards.
LigneLineaireDevis ligneDe(const QJsonObject &o)
{
    LigneLineaireDevis l;
    l.NumeroLigne = o.value(QStringLiteral("NumeroLigne")).toInt();
    l.Longueur = o.value(QStringLiteral("Longueur")).toDouble();
    l.Nombre = o.value(QStringLiteral("Nombre")).toInt();
    l.LongueurTotale = o.value(QStringLiteral("LongueurTotale")).toDouble();
    l.Type = o.value(QStringLiteral("Type")).toString();
    l.Pu = o.value(QStringLiteral("Pu")).toDouble();
    l.Remise = o.value(QStringLiteral("Remise")).toDouble();
    l.PuHT = o.value(QStringLiteral("PuHT")).toDouble();
    l.PrixHT = o.value(QStringLiteral("PrixHT")).toDouble();
    l.PoidsUnitaire = o.value(QStringLiteral("PoidsUnitaire")).toDouble();
    l.Poids = o.value(QStringLiteral("Poids")).toDouble();
    return l;
}

} // namespace

QString DossierBrouillons()
{
    return DossierConfiguration() + QStringLiteral("/brouillons-chiffrage");
}

// Builds the whole document in memory before touching the disk. On any failure it returns false,
// with a French message in erreur when a pointer is given.
bool EcrireBrouillon(const BrouillonDevis &b, QString *erreur)
{
    QJsonArray lignes;
    for (const LigneEnCours &l : b.lignes) {
        // The "avant" copy is written only for a line taken from its table (ancienNumero > 0); a
        // new line has no stored line to compare against.
        QJsonObject o{{QStringLiteral("genre"), int(l.genre)}, {QStringLiteral("ancienNumero"), l.ancienNumero}};
        if (l.genre == LigneEnCours::Travee) {
            o.insert(QStringLiteral("ligne"), enJson(l.travee));
            if (l.ancienNumero > 0)
                o.insert(QStringLiteral("avant"), enJson(l.traveeAvant));
            // These two fields keep the window's state for a span, apart from the line's own
            // FamilleEntrevous and TypeEntrevous.
            o.insert(QStringLiteral("famille"), int(l.famille));
            o.insert(QStringLiteral("entrevousAffiche"), l.entrevousAffiche);
        } else {
            o.insert(QStringLiteral("ligne"), enJson(l.ligne));
            if (l.ancienNumero > 0)
                o.insert(QStringLiteral("avant"), enJson(l.ligneAvant));
        }
        lignes.append(o);
    }
    const QByteArray texte
        = QJsonDocument(QJsonObject{{QStringLiteral("NumeroDevis"), b.numeroDevis}, {QStringLiteral("lignes"), lignes}})
              .toJson(QJsonDocument::Compact);
    const QString fichier = fichierBrouillon(b.numeroDevis);
    // mkpath also succeeds when the folder already exists, so this fails only when it cannot be
    // created.
    if (!QDir().mkpath(DossierBrouillons())) {
        if (erreur)
            *erreur = QStringLiteral("le dossier « %1 » ne peut pas être créé")
                          .arg(QDir::toNativeSeparators(DossierBrouillons()));
        return false;
    }
    // QSaveFile writes beside the old file, puts it on disk, then renames it
    // over the old one: a stop at any moment leaves the old draft or the new.
    QSaveFile f(fichier);
    // A short write counts as a failure before commit; an uncommitted QSaveFile discards its
    // temporary file, leaving the previous draft in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(texte) != texte.size() || !f.commit()) {
        if (erreur)
            *erreur = QStringLiteral("« %1 » ne peut pas être écrit (%2)")
                          .arg(QDir::toNativeSeparators(fichier), f.errorString());
        return false;
    }
    return true;
}

// b is reset first, so a missing file or another quote's number leaves it empty.
bool LireBrouillon(const QString &numeroDevis, BrouillonDevis &b)
{
    b = BrouillonDevis();
    QFile f(fichierBrouillon(numeroDevis));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A file that is not a JSON object yields an empty object; with no lines it ends in false
    // either way.
    const QJsonObject racine = QJsonDocument::fromJson(f.readAll()).object();
    // Refuses a file whose name decodes to this number but whose content belongs to another quote.
    if (racine.value(QStringLiteral("NumeroDevis")).toString() != numeroDevis)
        return false;
    b.numeroDevis = numeroDevis;
    for (const QJsonValue &v : racine.value(QStringLiteral("lignes")).toArray()) {
        const QJsonObject o = v.toObject();
        // A missing genre reads as -1 and falls outside the range, so that entry, like one with
        // genre 5, is skipped while the rest of the draft is kept.
        const int genre = o.value(QStringLiteral("genre")).toInt(-1);
        if (genre < LigneEnCours::Travee || genre > LigneEnCours::Prelinteau)
            continue;
        LigneEnCours l;
        l.genre = LigneEnCours::Genre(genre);
        // A negative stored number is clamped to 0, which makes the line a new one.
        l.ancienNumero = qMax(0, o.value(QStringLiteral("ancienNumero")).toInt());
        const QJsonObject ligne = o.value(QStringLiteral("ligne")).toObject();
        const QJsonObject avant = o.value(QStringLiteral("avant")).toObject();
        if (l.genre == LigneEnCours::Travee) {
            l.travee = traveeDe(ligne);
            // When "avant" is absent, as for a new line, this gives a default LigneTravee.
            l.traveeAvant = traveeDe(avant);
            // The quote number comes from the argument because enJson does not store it; the
            // "avant" copies keep an empty NumeroDevis.
            l.travee.NumeroDevis = numeroDevis;
            l.famille = familleDe(o.value(QStringLiteral("famille")).toInt());
            l.entrevousAffiche = o.value(QStringLiteral("entrevousAffiche")).toString();
        } else {
            l.ligne = ligneDe(ligne);
            l.ligne.NumeroDevis = numeroDevis;
            l.ligneAvant = ligneDe(avant);
        }
        b.lignes << l;
    }
    // A file without a single usable line counts as no draft.
    return !b.lignes.isEmpty();
}

void SupprimerBrouillon(const QString &numeroDevis)
{
    // The result of remove is ignored, so an absent draft is no failure.
    QFile::remove(fichierBrouillon(numeroDevis));
}

// Compares through the JSON form, so NumeroDevis is ignored and every other field must match
// exactly.
bool MemesValeurs(const LigneTravee &a, const LigneTravee &b)
{
    return enJson(a) == enJson(b);
}

bool MemesValeurs(const LigneLineaireDevis &a, const LigneLineaireDevis &b)
{
    return enJson(a) == enJson(b);
}

// Lists files matching the prefix and suffix in name order and decodes the middle part back into a
// quote number. For example, "devis-A%2F12.json" gives "A/12". The order follows the encoded
// names.
QStringList DevisAvecBrouillon()
{
    QStringList numeros;
    const QStringList fichiers
        = QDir(DossierBrouillons()).entryList({Prefixe + QLatin1Char('*') + Suffixe}, QDir::Files, QDir::Name);
    for (const QString &f : fichiers)
        numeros << QUrl::fromPercentEncoding(
            f.mid(Prefixe.size(), f.size() - Prefixe.size() - Suffixe.size()).toLatin1());
    return numeros;
}

} // namespace tavo::chiffrage
