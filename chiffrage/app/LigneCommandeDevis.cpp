/*
 * Runs the program's command line for quotes. It checks the options, reads a JSON quote document,
 * and enters it into an EtudeDevis field by field as a user would in the window. It then prices
 * the quote, and stores it with its PDF pages in one transaction, or all of it fails. It also
 * writes a stored quote (--devis), copies one under a new number (--dupliquer), and prices one
 * again with today's tariff (--actualiser). Lecteur instances share one error string, so the first
 * fault anywhere is the one reported. Every exit goes through ecrireRefus, ecrireResultat or
 * ecrireActualisation, with SortieEntree for refused input and SortieBase for catalogue faults.
 */
#include "LigneCommandeDevis.h"

#include "BaseDevis.h"
#include "ContourTravee.h"
#include "EtudeDevis.h"
#include "EtudeSurface.h"
#include "PrixDevis.h"

#include "Catalogue.h"
#include "Formatage.h"
#include "LectureStricte.h"
#include "LigneCommande.h"
#include "Messages.h"

#include <QFile>
#include <QLocale>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <initializer_list>
#include <optional>

using namespace tavo;
using namespace tavo::chiffrage;

namespace {

// Written unchanged by ExecuterLigneCommande for --help. It describes the document that
// lireDocument and saisir accept, so a change to an accepted field, a mode or an exit code must be
// carried into this text as well.
const QString Usage = QStringLiteral(
    "Etude de prix d'un plancher poutrelles hourdis.\n"
    "\n"
    "  Chiffrage --calcul FICHIER.json [--enregistrer] [--json]\n"
    "      chiffre le devis décrit dans le fichier (« - » : l'entrée standard) comme s'il était\n"
    "      saisi dans la fenêtre ; avec --enregistrer il est aussi enregistré comme nouveau devis\n"
    "      et son numéro figure dans la sortie\n"
    "  Chiffrage --devis NUMERO [--json]\n"
    "      écrit un devis enregistré\n"
    "  Chiffrage --dupliquer NUMERO [--json]\n"
    "      enregistre une copie du devis sous un nouveau numéro (mêmes lignes, mêmes prix)\n"
    "      et l'écrit comme --calcul\n"
    "  Chiffrage --actualiser NUMERO [--enregistrer] [--json]\n"
    "      chiffre de nouveau le devis avec la base de prix du jour et liste chaque ligne dont\n"
    "      le prix unitaire change (ancien et nouveau prix unitaire, ancien et nouveau total de\n"
    "      la ligne, ancien et nouveau total du devis) ; avec --enregistrer le devis est\n"
    "      enregistré aux nouveaux prix, sans lui rien n'est écrit\n"
    "  ... --pdf FICHIER.pdf [--negociant]\n"
    "      avec --calcul, --devis, --dupliquer ou --actualiser : écrit aussi l'exemplaire\n"
    "      client (ou négociant) du devis dans un fichier PDF, les mêmes pages que l'aperçu\n"
    "      de la fenêtre\n"
    "  Chiffrage --plan FICHIER.json [--json] [--pdf FICHIER.pdf] [--dxf FICHIER.dxf]\n"
    "      plan de pose et d'étaiement d'un plancher (Chiffrage --plan --help pour le détail)\n"
    "  Chiffrage --plan-devis NUMERO [--json] [--pdf FICHIER.pdf] [--dxf FICHIER.dxf]\n"
    "      les plans des travées du devis enregistré qui ont un contour\n"
    "\n"
    "Le document :\n"
    "  {\"chantier\": \"...\", \"lieu\": \"...\", \"entreprise\": \"...\",\n"
    "   \"travees\": [{\"nom\": \"...\", \"surface\": 20 | \"formes\": [{\"forme\": \"Rectangle\", \"L1\": 4, \"L2\": 5}],\n"
    "                \"poutrelle\": \"114\", \"jumelee\": false, \"famille\": \"beton\" | \"polystyrene\" | \"autre\",\n"
    "                \"entrevous\": \"...\", \"remise_poutrelle\": 10, \"remise_entrevous\": 0}],\n"
    "     ou, au lieu de surface ou formes, le contour du plancher (m) posé avec la poutrelle et\n"
    "     l'entrevous de la travée : \"contour\": [[0, 0], [4, 0], [4, 5.2], [0, 5.2]], \"appui\": 1,\n"
    "     \"tremies\": [{\"x\": 1, \"y\": 1.5, \"largeur\": 1.2, \"longueur\": 2.4}], \"acoustique\": false,\n"
    "     \"etaye\": true ; la surface de la travée est alors la surface à chiffrer du plan\n"
    "   \"poutres\": [{\"longueur\": 5, \"nombre\": 2, \"type\": \"...\", \"remise\": 5}],\n"
    "   \"prelinteaux\": [{\"longueur\": 1.2, \"nombre\": 4, \"type\": \"...\"}],\n"
    "   \"transport\": {\"mode\": \"aucun\"} | {\"mode\": \"forfait\", \"forfait\": \"...\", \"zone\": \"Zone 3\"}\n"
    "                | {\"mode\": \"tonne\", \"prix_tonne\": 12}}\n"
    "  Formes : Rectangle (L1, L2), Parallèlogramme (L1, L2), Trapèze (L1, L2, L3), Triangle (L2, L3),\n"
    "  Cercle (L3), Demi-Cercle (L3), En L (L1, L2, L3, L4), cotes en m. Une remise absente est celle\n"
    "  du produit. Chantier, lieu et entreprise sont enregistrés en majuscules.\n"
    "  Les valeurs suivent les règles de la fenêtre : surface de plus de 0 à 100 000 m², longueur et\n"
    "  cote de plus de 0 à 1 000 m, remise de 0 à 100 %, nombre entier de 1 à 10 000, prix à la tonne\n"
    "  de 0 à 1 000 000 €, produits, forfait et zone de la base de prix (« Aucune », « Aucun » refusés),\n"
    "  textes sans caractère nul et dans la largeur de leur colonne (chantier, lieu, entreprise 255,\n"
    "  nom de travée 50), au plus 10 000 lignes de chaque sorte. Un champ donné deux fois, un\n"
    "  document coupé ou qui n'est pas en UTF-8 valide, un document de plus de 16 Mio sont refusés.\n"
    "\n"
    "Sortie JSON : \"devis\" (les champs de l'en-tête, NumeroDevis null quand le devis n'est pas\n"
    "enregistré), \"travees\", \"poutres\", \"prelinteaux\" (les champs de chaque ligne, Jum compris),\n"
    "\"formes\" (NumLigne, NumForme, Forme, L1 à L4 tels que saisis, Surface), \"recapitulatif\"\n"
    "(planchers, poutres, prelinteaux : PRIXTOTAL, PRIXMOYEN, POIDSTOTAL, POIDSMOYEN, QTE) et\n"
    "\"messages\". Nombres en pleine précision. Avec --actualiser, le devis aux nouveaux prix et\n"
    "\"ecarts\" (table, NumeroLigne, produit, ancien_pu, nouveau_pu, ancien_total, nouveau_total),\n"
    "\"total_avant\", \"total_apres\" (TotalHT, TotalTTC) et \"enregistre\".\n"
    "\n"
    "Code de sortie : 0 quand le devis est chiffré, 2 quand le document ou le numéro est refusé\n"
    "(rien n'est enregistré), 3 pour une erreur du catalogue.");

// --------------------------------------------------------------- the document

struct FormeDoc {
    // Defaults to Rectangle. It is overwritten by FormeDeNom when the "forme" name is known.
    Forme forme = Forme::Rectangle;
    // Texts of L1 to L4. A dimension the shape uses holds texteCote of the number read, and an
    // unused one holds "0". saisir reads these texts back, and they are written unchanged in the
    // JSON "formes".
    QString cotes[4];
};

// One span as read. lireDocument accepts exactly one of surface, formes or contour, and saisir
// chooses its branch by testing them in that order.
struct TraveeDoc {
    QString nom;
    // Set only when "surface" was given; the study then receives it directly.
    std::optional<double> surface;
    // Non-empty when "formes" was given; an empty list is refused while reading.
    QList<FormeDoc> formes;
    std::optional<DocumentContour> contour; // the span laid on a plan: its surface is the plan's
    QString poutrelle;
    bool jumelee = false;
    // Set from the three words beton, polystyrene and autre. The default stays only when reading
    // has failed.
    Famille famille = Famille::Beton;
    QString entrevous;
    // Empty when absent. saisir then enters nothing, so the study keeps the discount it holds for
    // the product.
    std::optional<double> remisePoutrelle, remiseEntrevous;
};

// One beam or lintel line. A missing length or count is stored as 0, but the fault has already
// been recorded by then, so that 0 never reaches the study.
struct LineaireDoc {
    double longueur = 0;
    double nombre = 0;
    QString type;
    std::optional<double> remise;
};

// The whole document as read, not yet checked for values. Values are checked only when saisir
// enters them.
struct DocumentDevis {
    QString chantier, lieu, entreprise;
    QList<TraveeDoc> travees;
    // Indexed by int(Lineaire): the Poutre lines and the Prelinteau lines, read and entered in
    // that order.
    QList<LineaireDoc> lignes[2];
    // Stays TransportAucun when the document has no "transport" object.
    int transport = TransportAucun;
    // Filled only for mode "forfait".
    QString forfait, zone;
    // Filled only for mode "tonne".
    double prixTonne = 0;
};

// Reads the fields of one object of the document; the first fault is kept,
// naming the field as the document writes it ("travees[0].surface"). Only the
// form is checked here (a text, a number, a known word): the values are
// checked by the study as they enter it, as those typed in the window.
class Lecteur {
public:
    // The object is held by reference and must outlive the reader. The error string is shared with
    // every other reader and with LireContour and RefusNombre, so a fault set by any of them stops
    // all further reading.
    Lecteur(const QJsonObject &o, const QString &chemin, QString &erreur) : m_o(o), m_chemin(chemin), m_erreur(erreur)
    {}

    // Reports false as soon as anything has written the shared string, even another reader.
    bool ok() const { return m_erreur.isEmpty(); }

    // Builds the path shown in messages. With path "travees[0]" and field "surface" it gives
    // "travees[0].surface"; the root reader has an empty path and gives "chantier" unchanged.
    QString chemin(const QString &champ) const
    {
        return m_chemin.isEmpty() ? champ : m_chemin + QLatin1Char('.') + champ;
    }

    // Only the first fault is kept; later calls leave the message as it is.
    void refuser(const QString &champ, const QString &quoi)
    {
        if (m_erreur.isEmpty())
            m_erreur = QStringLiteral("« %1 » : %2").arg(chemin(champ), quoi);
    }

    // Fields not in the list are refused (a misspelt field would otherwise be ignored).
    void seulement(const QStringList &champs)
    {
        // Every key not in the list is passed to refuser, but only the first one reported
        // survives. A misspelt field is therefore refused instead of being silently dropped.
        for (auto it = m_o.begin(); it != m_o.end(); ++it)
            if (!champs.contains(it.key()))
                refuser(it.key(), QStringLiteral("ce champ est inconnu."));
    }

    // Tests presence only, not the type. The typed readers below do the type check.
    bool present(const QString &champ) const { return m_o.contains(champ); }

    // The field is mandatory. Absent or non-text records a fault and returns an empty text, and
    // once any fault exists it returns empty without looking.
    QString texte(const QString &champ)
    {
        if (!ok())
            return {};
        if (!m_o.contains(champ)) {
            refuser(champ, QStringLiteral("il manque."));
            return {};
        }
        if (!m_o.value(champ).isString()) {
            refuser(champ, QStringLiteral("un texte est attendu."));
            return {};
        }
        return m_o.value(champ).toString();
    }

    // An absent optional number gives nullopt without a fault. A present value that is not a JSON
    // number is refused whether it is mandatory or not.
    std::optional<double> nombre(const QString &champ, bool obligatoire)
    {
        if (!ok())
            return std::nullopt;
        if (!m_o.contains(champ)) {
            if (obligatoire)
                refuser(champ, QStringLiteral("il manque."));
            return std::nullopt;
        }
        const QJsonValue v = m_o.value(champ);
        if (!v.isDouble()) {
            refuser(champ, QStringLiteral("un nombre est attendu."));
            return std::nullopt;
        }
        return v.toDouble();
    }

    // Mandatory; only JSON true or false is accepted, not 0/1 or text.
    bool booleen(const QString &champ)
    {
        if (!ok())
            return false;
        if (!m_o.contains(champ)) {
            refuser(champ, QStringLiteral("il manque."));
            return false;
        }
        if (!m_o.value(champ).isBool()) {
            refuser(champ, QStringLiteral("true ou false est attendu."));
            return false;
        }
        return m_o.value(champ).toBool();
    }

    // An absent list is not a fault and gives an empty array. Callers that need the list check
    // present() themselves, as "formes" is at its use.
    QJsonArray tableau(const QString &champ)
    {
        if (!ok() || !m_o.contains(champ))
            return {};
        if (!m_o.value(champ).isArray()) {
            refuser(champ, QStringLiteral("une liste est attendue."));
            return {};
        }
        return m_o.value(champ).toArray();
    }

    // An element of a list that must be an object.
    std::optional<QJsonObject> objet(const QJsonArray &a, int i, const QString &champ)
    {
        // i must be in range; callers loop below a.size(). The path is relative to this reader, so
        // in the reader for "travees[0]" element 1 of "formes" is reported as
        // "travees[0].formes[1]".
        if (!ok())
            return std::nullopt;
        if (!a[i].isObject()) {
            refuser(QStringLiteral("%1[%2]").arg(champ).arg(i), QStringLiteral("un objet est attendu."));
            return std::nullopt;
        }
        return a[i].toObject();
    }

private:
    // A reference, not a copy; see the constructor.
    const QJsonObject &m_o;
    QString m_chemin;
    // Shared with the caller; ok() depends only on whether it is empty.
    QString &m_erreur;
};

// Writes the number with '.' as the decimal separator. The result is kept as the dimension's text,
// which saisir reads back to compute the surface.
QString texteCote(double v)
{
    return TexteCourt(v, QLatin1Char('.'));
}

// The largest document read: far above a quote of ten thousand lines.
constexpr qint64 TailleDocumentMax = 16 * 1024 * 1024;

// Reads the document in order and stops at the first fault, leaving doc partly filled. erreur must
// come in empty, because every reader treats a non-empty string as an earlier fault and reads
// nothing. It returns true only when no fault was recorded.
bool lireDocument(const QByteArray &octets, DocumentDevis &doc, QString &erreur)
{
    QJsonValue jd;
    // A parse fault is left in erreur by LireJsonStrict and returned as it is.
    if (!LireJsonStrict(octets, jd, erreur))
        return false;
    if (!jd.isObject()) {
        erreur = QStringLiteral("Le document doit être un objet JSON.");
        return false;
    }
    const QJsonObject racine = jd.toObject();
    Lecteur r(racine, QString(), erreur);
    // Unknown root fields are refused before any value is read, so a misspelt field is reported
    // first.
    r.seulement({QStringLiteral("chantier"), QStringLiteral("lieu"), QStringLiteral("entreprise"),
                 QStringLiteral("travees"), QStringLiteral("poutres"), QStringLiteral("prelinteaux"),
                 QStringLiteral("transport")});
    // The three header texts are mandatory; casing is left to the study.
    doc.chantier = r.texte(QStringLiteral("chantier"));
    doc.lieu = r.texte(QStringLiteral("lieu"));
    doc.entreprise = r.texte(QStringLiteral("entreprise"));

    // An absent "travees" gives a quote with no spans.
    const QJsonArray travees = r.tableau(QStringLiteral("travees"));
    doc.travees.reserve(travees.size());
    // Each span gets its own reader with path "travees[i]", sharing erreur. The loop ends at the
    // first fault in any span.
    for (int i = 0; r.ok() && i < travees.size(); ++i) {
        const auto o = r.objet(travees, i, QStringLiteral("travees"));
        if (!o)
            break;
        const QString lieu = QStringLiteral("travees[%1]").arg(i);
        Lecteur t(*o, lieu, erreur);
        t.seulement({QStringLiteral("nom"), QStringLiteral("surface"), QStringLiteral("formes"),
                     QStringLiteral("poutrelle"), QStringLiteral("jumelee"), QStringLiteral("famille"),
                     QStringLiteral("entrevous"), QStringLiteral("remise_poutrelle"),
                     QStringLiteral("remise_entrevous"), QStringLiteral("contour"), QStringLiteral("appui"),
                     QStringLiteral("tremies"), QStringLiteral("acoustique"), QStringLiteral("etaye")});
        TraveeDoc d;
        d.nom = t.texte(QStringLiteral("nom"));
        // Counts how many of the three surface sources are given; exactly one is allowed.
        const int donnees = int(t.present(QStringLiteral("surface"))) + int(t.present(QStringLiteral("formes")))
            + int(t.present(QStringLiteral("contour")));
        // Chooses the field named in the refusal. When none is given, or "surface" is among
        // several, "surface" is named; for "formes" with "contour", "formes" is named.
        if (t.ok() && donnees != 1)
            t.refuser(donnees == 0 || t.present(QStringLiteral("surface")) ? QStringLiteral("surface")
                                                                           : QStringLiteral("formes"),
                      QStringLiteral("donnez soit « surface », soit « formes », soit « contour »."));
        // The plan-only fields are refused on a span without "contour", instead of being ignored.
        if (t.ok() && !t.present(QStringLiteral("contour")))
            for (const char *c : {"appui", "tremies", "acoustique", "etaye"})
                if (t.present(QLatin1String(c)))
                    t.refuser(QLatin1String(c), QStringLiteral("ce champ ne s'emploie qu'avec « contour »."));
        // LireContour reads the outline fields from the same object, under the span's path, and
        // reports through the shared erreur. d.contour is set only when it succeeds.
        if (t.ok() && t.present(QStringLiteral("contour"))) {
            DocumentContour c;
            if (LireContour(*o, lieu, c, erreur))
                d.contour = c;
        }
        // Read only when present. The mandatory read would otherwise record "il manque" for spans
        // that use formes or contour.
        if (t.present(QStringLiteral("surface")))
            d.surface = t.nombre(QStringLiteral("surface"), true);
        const QJsonArray formes = t.tableau(QStringLiteral("formes"));
        // A "formes" list given empty is refused, since it would give the span no surface.
        if (t.ok() && t.present(QStringLiteral("formes")) && formes.isEmpty())
            t.refuser(QStringLiteral("formes"), QStringLiteral("au moins une forme est attendue."));
        // Each shape gets a reader with path "travees[i].formes[j]".
        for (int j = 0; t.ok() && j < formes.size(); ++j) {
            const auto of = t.objet(formes, j, QStringLiteral("formes"));
            if (!of)
                break;
            Lecteur f(*of, QStringLiteral("%1.formes[%2]").arg(lieu).arg(j), erreur);
            f.seulement({QStringLiteral("forme"), QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"),
                         QStringLiteral("L4")});
            FormeDoc fd;
            const QString nom = f.texte(QStringLiteral("forme"));
            // An unknown shape name is refused with the list of every shape name, built from
            // NomForme over 0 to NombreFormes-1. If "forme" itself was missing, this check and the
            // dimension loop are skipped because f is no longer ok.
            if (f.ok() && !FormeDeNom(nom, fd.forme)) {
                QStringList noms;
                for (int k = 0; k < NombreFormes; ++k)
                    noms << NomForme(Forme(k));
                f.refuser(QStringLiteral("forme"),
                          QStringLiteral("« %1 » n'est pas une forme (formes : %2).")
                              .arg(nom, noms.join(QStringLiteral(", "))));
            }
            // For each of L1 to L4, a dimension the shape uses is mandatory, and one it does not
            // use must be absent.
            for (int k = 1; f.ok() && k <= 4; ++k) {
                const QString champ = QStringLiteral("L%1").arg(k);
                if (CoteUtilisee(fd.forme, k)) {
                    const auto v = f.nombre(champ, true);
                    // A dimension is a length: the calculator takes it as typed.
                    fd.cotes[k - 1] = v ? texteCote(*v) : QString();
                    // The calculator keeps it as text, in a column of 20 characters.
                    QString refus = v ? RefusNombre(GenreNombre::Longueur, *v, f.chemin(champ)) : QString();
                    // The length range is checked first, then the text's width. Only one of them
                    // is kept, the first that refuses.
                    if (refus.isEmpty() && v)
                        refus = RefusTexte(fd.cotes[k - 1], 20, f.chemin(champ));
                    // These refusals are written straight into the shared string, only when it is
                    // still empty, so they behave like refuser. f.ok() then ends the loop.
                    if (!refus.isEmpty() && erreur.isEmpty())
                        erreur = refus;
                } else {
                    // A dimension given for a shape that has no such dimension is refused, quoting
                    // the shape name as written.
                    if (f.present(champ))
                        f.refuser(champ, QStringLiteral("la forme « %1 » n'a pas cette cote.").arg(nom));
                    // Unused dimensions become "0", the text stored with the shape and read back
                    // as 0 in saisir.
                    fd.cotes[k - 1] = QStringLiteral("0");
                }
            }
            d.formes << fd;
        }
        // The products are read as text; whether they exist in the price base is left to the
        // study.
        d.poutrelle = t.texte(QStringLiteral("poutrelle"));
        d.jumelee = t.booleen(QStringLiteral("jumelee"));
        const QString famille = t.texte(QStringLiteral("famille"));
        // Only the three exact lower-case words are accepted.
        if (t.ok()) {
            if (famille == QStringLiteral("beton"))
                d.famille = Famille::Beton;
            else if (famille == QStringLiteral("polystyrene"))
                d.famille = Famille::Polystyrene;
            else if (famille == QStringLiteral("autre"))
                d.famille = Famille::Autre;
            else
                t.refuser(QStringLiteral("famille"),
                          QStringLiteral("« %1 » n'est pas une famille (beton, polystyrene ou autre).").arg(famille));
        }
        d.entrevous = t.texte(QStringLiteral("entrevous"));
        // Both discounts are optional. Absent, they stay nullopt and are not entered.
        d.remisePoutrelle = t.nombre(QStringLiteral("remise_poutrelle"), false);
        d.remiseEntrevous = t.nombre(QStringLiteral("remise_entrevous"), false);
        doc.travees << std::move(d);
    }

    // Beams and lintels share the same reading, with the root reader r, so their paths read
    // "poutres[i]" and "prelinteaux[i]".
    for (Lineaire g : {Lineaire::Poutre, Lineaire::Prelinteau}) {
        const QString champ = g == Lineaire::Poutre ? QStringLiteral("poutres") : QStringLiteral("prelinteaux");
        const QJsonArray lignes = r.tableau(champ);
        doc.lignes[int(g)].reserve(lignes.size());
        for (int i = 0; r.ok() && i < lignes.size(); ++i) {
            const auto o = r.objet(lignes, i, champ);
            if (!o)
                break;
            Lecteur l(*o, QStringLiteral("%1[%2]").arg(champ).arg(i), erreur);
            l.seulement({QStringLiteral("longueur"), QStringLiteral("nombre"), QStringLiteral("type"),
                         QStringLiteral("remise")});
            LineaireDoc d;
            // value_or(0) only fills the field. When the number is missing the fault is already
            // recorded, and lireDocument returns false.
            d.longueur = l.nombre(QStringLiteral("longueur"), true).value_or(0);
            d.nombre = l.nombre(QStringLiteral("nombre"), true).value_or(0);
            d.type = l.texte(QStringLiteral("type"));
            d.remise = l.nombre(QStringLiteral("remise"), false);
            doc.lignes[int(g)] << d;
        }
    }

    // "transport" is optional. Being a single object and not a list element, it is type-checked
    // here by hand instead of through objet().
    if (r.ok() && racine.contains(QStringLiteral("transport"))) {
        if (!racine.value(QStringLiteral("transport")).isObject()) {
            r.refuser(QStringLiteral("transport"), QStringLiteral("un objet est attendu."));
        } else {
            const QJsonObject o = racine.value(QStringLiteral("transport")).toObject();
            Lecteur t(o, QStringLiteral("transport"), erreur);
            // The mode is read before the allowed fields are known, so an unknown mode is refused
            // before any other transport field is looked at.
            const QString mode = t.texte(QStringLiteral("mode"));
            if (t.ok()) {
                if (mode == QStringLiteral("aucun")) {
                    // Each mode allows only its own fields. For example, "prix_tonne" given with
                    // mode "forfait" is refused as unknown.
                    t.seulement({QStringLiteral("mode")});
                    doc.transport = TransportAucun;
                } else if (mode == QStringLiteral("forfait")) {
                    t.seulement({QStringLiteral("mode"), QStringLiteral("forfait"), QStringLiteral("zone")});
                    doc.transport = TransportForfait;
                    doc.forfait = t.texte(QStringLiteral("forfait"));
                    doc.zone = t.texte(QStringLiteral("zone"));
                } else if (mode == QStringLiteral("tonne")) {
                    t.seulement({QStringLiteral("mode"), QStringLiteral("prix_tonne")});
                    doc.transport = TransportTonne;
                    // The price per tonne is mandatory in mode "tonne"; its range is checked by
                    // the study.
                    doc.prixTonne = t.nombre(QStringLiteral("prix_tonne"), true).value_or(0);
                } else {
                    t.refuser(QStringLiteral("mode"),
                              QStringLiteral("« %1 » n'est pas un mode (aucun, forfait ou tonne).").arg(mode));
                }
            }
        }
    }
    // True only when no reader, and neither LireContour nor RefusNombre, recorded a fault.
    return erreur.isEmpty();
}

// An object holding these keys, each null.
QJsonObject modeleObjet(std::initializer_list<QString> cles)
{
    // Every key is present with a null value. A key not filled later therefore appears as null
    // instead of being absent.
    QJsonObject o;
    for (const QString &c : cles)
        o.insert(c, QJsonValue());
    return o;
}

QJsonValue texteOuNul(const QString &t, bool present)
{
    // Used for NumeroDevis: a quote not stored gets null instead of the number held in memory.
    return present ? QJsonValue(t) : QJsonValue(QJsonValue::Null);
}

QJsonObject recapEnJson(const Recapitulatif &r)
{
    // The five figures of one recap group, each through NombreJson.
    return {{QStringLiteral("PRIXTOTAL"), NombreJson(r.PRIXTOTAL)},
            {QStringLiteral("PRIXMOYEN"), NombreJson(r.PRIXMOYEN)},
            {QStringLiteral("POIDSTOTAL"), NombreJson(r.POIDSTOTAL)},
            {QStringLiteral("POIDSMOYEN"), NombreJson(r.POIDSMOYEN)},
            {QStringLiteral("QTE"), NombreJson(r.QTE)}};
}

// An empty Issue means the document was entered. saisir otherwise returns SortieEntree or
// SortieBase with the message to show.
struct Issue {
    int code = SortieOk;
    QString erreur;
};

// The quote refused or stopped: only the message, on the error output (and in
// the JSON's "messages", once when it repeats the last message with its place).
void ecrireRefus(const LigneCommande &lc, const QString &erreur, const QStringList &messages)
{
    // Builds the refusal output: the JSON keeps the six keys of a priced quote, each null, so a
    // reader of the JSON finds the same shape either way.
    FinLigneCommande fin;
    fin.issue = IssueCalcul::EntreeRefusee;
    fin.resultat = QJsonObject{{QStringLiteral("devis"), QJsonValue(QJsonValue::Null)},
                               {QStringLiteral("travees"), QJsonValue(QJsonValue::Null)},
                               {QStringLiteral("poutres"), QJsonValue(QJsonValue::Null)},
                               {QStringLiteral("prelinteaux"), QJsonValue(QJsonValue::Null)},
                               {QStringLiteral("formes"), QJsonValue(QJsonValue::Null)},
                               {QStringLiteral("recapitulatif"), QJsonValue(QJsonValue::Null)}};
    fin.messages = messages;
    // The error is appended unless it ends with the last message. For example, after the message
    // X, the error "« travees[0].surface » : X" is not added a second time; with no messages it is
    // always added.
    if (fin.messages.isEmpty() || !erreur.endsWith(fin.messages.last()))
        fin.messages << erreur;
    fin.messagesTexte = QStringList();
    fin.erreurs = QStringList{erreur};
    // TerminerLigneCommande's result is not used here; every caller returns its own exit code.
    TerminerLigneCommande(lc, fin);
}

// The quote's totals; without --json only they are written. The pages were
// written inside the quote's save.
int ecrireResultat(const LigneCommande &lc, const QJsonObject &sortie, const QStringList &messages)
{
    FinLigneCommande fin;
    fin.messages = messages;
    fin.resultat = sortie;
    fin.messagesTexte = QStringList();
    // The text lines are drawn from the JSON header, so the text output and the JSON give the same
    // figures.
    const QJsonObject d = sortie.value(QStringLiteral("devis")).toObject();
    // Formats an amount with digit grouping and two decimals, trimmed of padding. A field absent
    // from the header reads as 0.
    auto montant = [&](const char *champ) {
        return FormatFloat(QStringLiteral("### ### ### ##0.00"), d.value(QLatin1String(champ)).toDouble()).trimmed();
    };
    const QJsonValue num = d.value(QStringLiteral("NumeroDevis"));
    // NumeroDevis is null exactly when DevisEnJson was called with stocke false, shown as "(non
    // enregistré)".
    fin.lignes << QStringLiteral("Devis : %1").arg(num.isNull() ? QStringLiteral("(non enregistré)") : num.toString())
               << QStringLiteral("Chantier : %1").arg(d.value(QStringLiteral("Chantier")).toString())
               << QStringLiteral("Poids en tonne : %1").arg(montant("TonnageReel"))
               << QStringLiteral("Transport : %1").arg(montant("TotalTransp"))
               << QStringLiteral("Total HT : %1").arg(montant("TotalHT"))
               << QStringLiteral("TPF : %1").arg(montant("MontantTPF"))
               << QStringLiteral("TVA : %1").arg(montant("MontantTVA"))
               << QStringLiteral("Total TTC : %1").arg(montant("TotalTTC"));
    // The exit code is the one TerminerLigneCommande returns.
    return TerminerLigneCommande(lc, fin);
}

// Enters the document in the study as a user would in the window.
Issue saisir(EtudeDevis &etude, const DocumentDevis &doc, const Tarif &tarif, QList<FormeTravee> &formes,
             QList<ContourDeTravee> &contours)
{
    // A refusal of the study names its field already; the others get their place.
    auto echec = [&](const QString &lieu, const QString &message) {
        // Builds the failure for a place. A base error gives SortieBase and is prefixed with the
        // place. Otherwise the study's own refusal is used alone, because it already names its
        // field. The generic missing-parameters text, or no refusal at all, gets the place: for
        // example "travees[1] : " followed by that text or by message.
        Issue i;
        const QString base = etude.erreurBase();
        i.code = base.isEmpty() ? SortieEntree : SortieBase;
        const QString refus = etude.refus();
        if (base.isEmpty() && !refus.isEmpty() && refus != TexteParametresManquants())
            i.erreur = refus;
        else
            i.erreur = lieu + QStringLiteral(" : ") + (!base.isEmpty() ? base : !refus.isEmpty() ? refus : message);
        return i;
    };
    // Each value enters the study under its name in the document; the study
    // refuses what the window would refuse.
    bool refuse = false;
    // The study is given the field's document path while the action runs, then the name is
    // cleared. After the first refusal, every later entry is skipped, so the first refusal is the
    // one reported.
    auto entrer = [&](const QString &chemin, const auto &action) {
        if (refuse)
            return;
        etude.nommerChamp(chemin);
        action();
        etude.nommerChamp(QString());
        refuse = !etude.refus().isEmpty();
    };
    // The quote must be created before any field is entered.
    if (!etude.nouveauDevis())
        return echec(QStringLiteral("Devis"), QStringLiteral("le devis ne peut pas être créé."));
    entrer(QStringLiteral("chantier"), [&] { etude.saisirChantier(doc.chantier); });
    entrer(QStringLiteral("lieu"), [&] { etude.saisirLieu(doc.lieu); });
    entrer(QStringLiteral("entreprise"), [&] { etude.saisirEntreprise(doc.entreprise); });
    // A header refusal is already worded by the study, so echec gets no message of its own.
    if (refuse)
        return echec(QStringLiteral("Devis"), QString());

    for (int i = 0; i < doc.travees.size(); ++i) {
        const TraveeDoc &d = doc.travees[i];
        const QString lieu = QStringLiteral("travees[%1]").arg(i);
        auto champ = [&](const char *nom) { return lieu + QLatin1Char('.') + QLatin1String(nom); };
        // Each span is opened before its fields are entered and saved after them, as in the
        // window.
        if (!etude.nouvelleTravee())
            return echec(lieu, QStringLiteral("la travée ne peut pas être ajoutée."));
        entrer(champ("nom"), [&] { etude.saisirNomTravee(d.nom); });
        // The contour case is left until after the joist and block are chosen below, because the
        // plan's surface depends on them.
        if (d.surface) {
            entrer(champ("surface"), [&] { etude.saisirSurface(*d.surface); });
        } else if (d.contour) {
            // Laid once the products are chosen, below.
        } else if (!refuse) {
            // The calculator's shapes of the span, their surfaces added in
            // shape order; the span takes the total as the calculator shows it.
            double total = 0;
            // Each dimension text is read back with LireNombre, so the surface is computed from
            // exactly the text stored with the shape.
            for (int j = 0; j < d.formes.size(); ++j) {
                const FormeDoc &fd = d.formes[j];
                double L[4] = {0, 0, 0, 0};
                for (int k = 0; k < 4; ++k)
                    LireNombre(fd.cotes[k], L[k]);
                // An L shape must pass ControlerEnL. Its refusal is shown through MessageErreur
                // and returned as SortieEntree with the shape's path, without going through echec.
                if (fd.forme == Forme::EnL) {
                    const ControleEnL c = ControlerEnL(L[0], L[1], L[2], L[3]);
                    if (!c.admise()) {
                        MessageErreur(TexteRefusEnL(c));
                        Issue e;
                        e.code = SortieEntree;
                        e.erreur = QStringLiteral("« %1.formes[%2] » : %3").arg(lieu).arg(j).arg(TexteRefusEnL(c));
                        return e;
                    }
                }
                FormeTravee f;
                // The shape is tied to the span being entered through that span's line number, and
                // is numbered from 1.
                f.NumLigne = etude.travee().NumeroLigne;
                f.NumForme = j + 1;
                f.Forme = NomForme(fd.forme);
                for (int k = 0; k < 4; ++k)
                    f.L[k] = fd.cotes[k];
                f.Surface = SurfaceForme(fd.forme, L[0], L[1], L[2], L[3]);
                total += f.Surface;
                formes << f;
            }
            // The total goes through TexteCourt and is read back with the C locale, so the span
            // receives the surface as the calculator shows it, not the full-precision sum.
            const double surface = QLocale::c().toDouble(TexteCourt(total, QLatin1Char('.')));
            entrer(champ("formes"), [&] { etude.saisirSurface(surface); });
        }
        // Products are chosen in the window's order: joist, paired, family, then block.
        entrer(champ("poutrelle"), [&] { etude.choisirPoutrelle(d.poutrelle); });
        entrer(champ("jumelee"), [&] { etude.choisirJumelee(d.jumelee); });
        entrer(champ("famille"), [&] { etude.choisirFamille(d.famille); });
        entrer(champ("entrevous"), [&] { etude.choisirEntrevous(d.entrevous); });
        // Discounts are entered only when given, after the products they apply to are chosen.
        if (d.remisePoutrelle)
            entrer(champ("remise_poutrelle"), [&] { etude.saisirRemisePoutrelle(*d.remisePoutrelle); });
        if (d.remiseEntrevous)
            entrer(champ("remise_entrevous"), [&] { etude.saisirRemiseEntrevous(*d.remiseEntrevous); });
        if (d.contour && !refuse) {
            // The span's surface is the plan's surface to price, laid with its
            // own joist and block; the outline is kept with the quote.
            const auto entrevous = tarif.entrevousDe(d.famille, d.entrevous);
            double surface = 0;
            QString raison;
            if (!entrevous)
                raison = QStringLiteral("« %1 » : %2").arg(champ("entrevous"), TexteParametresManquants());
            else
                SurfaceAChiffrerContour(*d.contour, d.poutrelle, d.jumelee, *entrevous, surface, raison, lieu);
            if (!raison.isEmpty()) {
                MessageErreur(raison);
                Issue e;
                e.code = SortieEntree;
                e.erreur = raison;
                return e;
            }
            // The plan's surface enters the study under the "contour" path, so a refusal of its
            // value names that field.
            entrer(champ("contour"), [&] { etude.saisirSurface(surface); });
            // The outline is kept as text, tied to the span by its line number, to be stored with
            // the quote.
            contours << ContourDeTravee{QString(), etude.travee().NumeroLigne, TexteContour(*d.contour)};
        }
        // The span is saved under its own path. It counts as entered only if nothing was refused
        // and the span table is back in the Parcours state.
        entrer(lieu, [&] { etude.enregistrerTravee(); });
        if (refuse || etude.etatTravees() != EtatTable::Parcours)
            return echec(lieu, TexteParametresManquants());
    }

    for (Lineaire g : {Lineaire::Poutre, Lineaire::Prelinteau}) {
        const QList<LineaireDoc> &lignes = doc.lignes[int(g)];
        for (int i = 0; i < lignes.size(); ++i) {
            const LineaireDoc &d = lignes[i];
            const QString lieu
                = QStringLiteral("%1[%2]")
                      .arg(g == Lineaire::Poutre ? QStringLiteral("poutres") : QStringLiteral("prelinteaux"))
                      .arg(i);
            auto champ = [&](const char *nom) { return lieu + QLatin1Char('.') + QLatin1String(nom); };
            // Each beam or lintel line follows the same open, fill and save sequence as a span,
            // with its own path.
            if (!etude.nouvelleLigne(g))
                return echec(lieu, QStringLiteral("la ligne ne peut pas être ajoutée."));
            entrer(champ("longueur"), [&] { etude.saisirLongueur(g, d.longueur); });
            entrer(champ("nombre"), [&] { etude.saisirNombre(g, d.nombre); });
            entrer(champ("type"), [&] { etude.choisirType(g, d.type); });
            if (d.remise)
                entrer(champ("remise"), [&] { etude.saisirRemise(g, *d.remise); });
            entrer(lieu, [&] { etude.enregistrerLigne(g); });
            // A line not saved, or a table left outside Parcours, stops the entry at that line.
            if (refuse || etude.etatLignes(g) != EtatTable::Parcours)
                return echec(lieu, QStringLiteral("la ligne n'est pas enregistrée."));
        }
    }

    // The mode is set outside entrer, under no field name. Any refusal it raises is caught by the
    // refus() test before the header is saved.
    etude.choisirModeTransport(doc.transport);
    if (doc.transport == TransportForfait) {
        entrer(QStringLiteral("transport.forfait"), [&] { etude.choisirForfait(doc.forfait); });
        entrer(QStringLiteral("transport.zone"), [&] { etude.choisirZone(doc.zone); });
    } else if (doc.transport == TransportTonne) {
        entrer(QStringLiteral("transport.prix_tonne"), [&] { etude.saisirPrixTonne(doc.prixTonne); });
        // Leaving the price-per-tonne field is done only once the price has been accepted.
        if (!refuse)
            etude.quitterPrixTonne();
    }
    // The header is saved last. Any refusal still pending, or a failed save, gives this place and
    // message.
    if (refuse || !etude.enregistrerEntete() || !etude.refus().isEmpty())
        return echec(QStringLiteral("Devis"), QStringLiteral("l'en-tête n'est pas enregistré."));
    // A base error found after a successful save still fails the entry, as SortieBase.
    if (!etude.erreurBase().isEmpty())
        return echec(QStringLiteral("Devis"), QString());
    // A default Issue: SortieOk with no message.
    return {};
}

// "--calcul FILE": the shared parser reads --calcul as a flag alone; the file
// that follows it is taken out here.
QStringList separerFichier(const QStringList &arguments, QString &fichier, bool &fichierDonne)
{
    // Takes the file out of the arguments. For example, ["--calcul", "a.json", "--json"] gives
    // ["--calcul", "--json"], sets fichier to "a.json" and fichierDonne to true. In ["--calcul",
    // "--json"] nothing is taken, and the caller asks the parser for the value instead.
    QStringList reste;
    fichierDonne = false;
    for (int i = 0; i < arguments.size(); ++i) {
        reste << arguments[i];
        if (arguments[i] == QStringLiteral("--calcul") && i + 1 < arguments.size()
            && (arguments[i + 1] == QStringLiteral("-") || !arguments[i + 1].startsWith(QStringLiteral("--")))) {
            fichier = arguments[++i];
            fichierDonne = true;
        }
    }
    return reste;
}

} // namespace

namespace tavo::chiffrage {

// Builds the JSON of a priced quote: header, spans, beam and lintel lines, shapes and recap. With
// stocke false, every NumeroDevis is null.
QJsonObject DevisEnJson(const DevisChiffre &chiffre, bool stocke)
{
    const EnteteDevis &e = chiffre.devis.entete;
    const QList<LigneTravee> &travees = chiffre.devis.travees;
    const QList<LigneLineaireDevis> *lignes = chiffre.devis.lignes;
    const QList<FormeTravee> &formes = chiffre.devis.formes;
    // A three-entry recap array, read through RecapPlanchers, RecapPoutres and RecapPrelinteaux.
    const Recapitulatif *recap = chiffre.sommes.recap;

    const QJsonObject devis{{QStringLiteral("NumeroDevis"), texteOuNul(e.NumeroDevis, stocke)},
                            {QStringLiteral("Chantier"), e.Chantier},
                            {QStringLiteral("Lieu"), e.Lieu},
                            {QStringLiteral("Entreprise"), e.Entreprise},
                            {QStringLiteral("TonnageReel"), NombreJson(e.TonnageReel)},
                            {QStringLiteral("TranspForfait"), e.TranspForfait},
                            {QStringLiteral("Forfait"), e.Forfait},
                            {QStringLiteral("Zone"), e.Zone},
                            {QStringLiteral("PrixTonneTransp"), NombreJson(e.PrixTonneTransp)},
                            {QStringLiteral("TotalTransp"), NombreJson(e.TotalTransp)},
                            {QStringLiteral("MontantTPF"), NombreJson(e.MontantTPF)},
                            {QStringLiteral("TotalHT"), NombreJson(e.TotalHT)},
                            {QStringLiteral("MontantTVA"), NombreJson(e.MontantTVA)},
                            {QStringLiteral("TotalTTC"), NombreJson(e.TotalTTC)}};
    // Each line's object is a copy of one holding its keys, filled in: a
    // key inserted into an object costs a search and a copy of its text, a
    // copy of the whole object one allocation. The text written is the same.
    static const QJsonObject modeleTravee
        = modeleObjet({QStringLiteral("NumeroDevis"), QStringLiteral("NumeroLigne"), QStringLiteral("NomTravee"),
                       QStringLiteral("Surface"), QStringLiteral("TypePoutrelle"), QStringLiteral("PuPoutrelle"),
                       QStringLiteral("RemisePoutrelle"), QStringLiteral("TypeEntrevous"),
                       QStringLiteral("PuEntrevous"), QStringLiteral("RemiseEntrevous"), QStringLiteral("Jumelee"),
                       QStringLiteral("EntrevousBeton"), QStringLiteral("PrixUnitaire"), QStringLiteral("PrixHT"),
                       QStringLiteral("PoidsM2"), QStringLiteral("PoidsTravee"), QStringLiteral("PrixEntrevous"),
                       QStringLiteral("FamilleEntrevous"), QStringLiteral("Jum")});
    QJsonArray jt;
    for (const LigneTravee &l : travees) {
        QJsonObject o = modeleTravee;
        o[QStringLiteral("NumeroDevis")] = texteOuNul(l.NumeroDevis, stocke);
        o[QStringLiteral("NumeroLigne")] = l.NumeroLigne;
        o[QStringLiteral("NomTravee")] = l.NomTravee;
        o[QStringLiteral("Surface")] = NombreJson(l.Surface);
        o[QStringLiteral("TypePoutrelle")] = l.TypePoutrelle;
        o[QStringLiteral("PuPoutrelle")] = NombreJson(l.PuPoutrelle);
        o[QStringLiteral("RemisePoutrelle")] = NombreJson(l.RemisePoutrelle);
        o[QStringLiteral("TypeEntrevous")] = l.TypeEntrevous;
        o[QStringLiteral("PuEntrevous")] = NombreJson(l.PuEntrevous);
        o[QStringLiteral("RemiseEntrevous")] = NombreJson(l.RemiseEntrevous);
        o[QStringLiteral("Jumelee")] = l.Jumelee;
        o[QStringLiteral("EntrevousBeton")] = l.EntrevousBeton;
        o[QStringLiteral("PrixUnitaire")] = NombreJson(l.PrixUnitaire);
        o[QStringLiteral("PrixHT")] = NombreJson(l.PrixHT);
        o[QStringLiteral("PoidsM2")] = NombreJson(l.PoidsM2);
        o[QStringLiteral("PoidsTravee")] = NombreJson(l.PoidsTravee);
        o[QStringLiteral("PrixEntrevous")] = NombreJson(l.PrixEntrevous);
        // The family is written as its integer value, not as a word.
        o[QStringLiteral("FamilleEntrevous")] = int(l.FamilleEntrevous);
        // Jum is computed by the line itself, not read from a stored field.
        o[QStringLiteral("Jum")] = l.Jum();
        jt.append(o);
    }
    QJsonArray jl[2];
    // Index 0 is written as "poutres" and 1 as "prelinteaux". The column names come from each
    // kind's Description, so the two lists carry different keys; the template is therefore built
    // per kind and is not static.
    for (int g = 0; g < 2; ++g) {
        const DescriptionLineaire &d = Description(Lineaire(g));
        const QJsonObject modele
            = modeleObjet({QStringLiteral("NumeroDevis"), QStringLiteral("NumeroLigne"), d.longueur, d.nombre,
                           d.longueurTotale, d.type, d.pu, d.remise, d.puHT, d.prixHT, d.poidsUnitaire, d.poids});
        for (const LigneLineaireDevis &l : lignes[g]) {
            QJsonObject o = modele;
            o[QStringLiteral("NumeroDevis")] = texteOuNul(l.NumeroDevis, stocke);
            o[QStringLiteral("NumeroLigne")] = l.NumeroLigne;
            o[d.longueur] = NombreJson(l.Longueur);
            // The count is written as it is held, not through NombreJson.
            o[d.nombre] = l.Nombre;
            o[d.longueurTotale] = NombreJson(l.LongueurTotale);
            o[d.type] = l.Type;
            o[d.pu] = NombreJson(l.Pu);
            o[d.remise] = NombreJson(l.Remise);
            o[d.puHT] = NombreJson(l.PuHT);
            o[d.prixHT] = NombreJson(l.PrixHT);
            o[d.poidsUnitaire] = NombreJson(l.PoidsUnitaire);
            o[d.poids] = NombreJson(l.Poids);
            jl[g].append(o);
        }
    }
    // The dimensions are the texts as stored, and unused ones read "0". Only the surface is a
    // number.
    QJsonArray jf;
    for (const FormeTravee &f : formes)
        jf.append(QJsonObject{{QStringLiteral("NumLigne"), f.NumLigne},
                              {QStringLiteral("NumForme"), f.NumForme},
                              {QStringLiteral("Forme"), f.Forme},
                              {QStringLiteral("L1"), f.L[0]},
                              {QStringLiteral("L2"), f.L[1]},
                              {QStringLiteral("L3"), f.L[2]},
                              {QStringLiteral("L4"), f.L[3]},
                              {QStringLiteral("Surface"), NombreJson(f.Surface)}});
    return QJsonObject{{QStringLiteral("devis"), devis},
                       {QStringLiteral("travees"), jt},
                       {QStringLiteral("poutres"), jl[0]},
                       {QStringLiteral("prelinteaux"), jl[1]},
                       {QStringLiteral("formes"), jf},
                       {QStringLiteral("recapitulatif"),
                        QJsonObject{{QStringLiteral("planchers"), recapEnJson(recap[RecapPlanchers])},
                                    {QStringLiteral("poutres"), recapEnJson(recap[RecapPoutres])},
                                    {QStringLiteral("prelinteaux"), recapEnJson(recap[RecapPrelinteaux])}}}};
}

} // namespace tavo::chiffrage

namespace {
// One PDF writer for the program. It stays empty until InstallerEcrivainPdfDevis sets it, and
// while empty --pdf is refused.
EcrivainPdfDevis &ecrivainPdf()
{
    static EcrivainPdfDevis e;
    return e;
}
} // namespace

void InstallerEcrivainPdfDevis(EcrivainPdfDevis ecrivain)
{
    // Must run before ExecuterLigneCommande for --pdf to be accepted. A later call replaces the
    // writer.
    ecrivainPdf() = std::move(ecrivain);
}

// Tells whether the command line is to be handled here. With any argument at all, the last test
// alone makes the answer true.
bool LigneCommandeDemandee(const QStringList &arguments)
{
    QString fichier;
    bool donne = false;
    const LigneCommande lc(separerFichier(arguments, fichier, donne),
                           {QStringLiteral("enregistrer"), QStringLiteral("negociant")});
    return lc.aide() || lc.calcul() || lc.present(QStringLiteral("devis")) || !arguments.isEmpty();
}

namespace {

QString nomTable(TableDevis t)
{
    // Table names as used in the "ecarts" output.
    switch (t) {
    case TableDevis::Travees:
        return QStringLiteral("travees");
    case TableDevis::Poutres:
        return QStringLiteral("poutres");
    case TableDevis::Prelinteaux:
        return QStringLiteral("prelinteaux");
    case TableDevis::Entete:
        break;
    }
    // The header, and any value outside the listed cases, is named "devis".
    return QStringLiteral("devis");
}

QString montantTexte(double v)
{
    // Same amount format as ecrireResultat uses.
    return FormatFloat(QStringLiteral("### ### ### ##0.00"), v).trimmed();
}

// A stored quote priced again: its lines whose unit price changed, then the
// quote at today's prices.
int ecrireActualisation(const LigneCommande &lc, const Actualisation &a, bool enregistre, const QStringList &messages)
{
    // Writes the repricing. The JSON is the quote at new prices, always with its number since it
    // is a stored quote, plus the price differences, both totals and whether it was stored.
    FinLigneCommande fin;
    fin.messages = messages;
    fin.messagesTexte = QStringList();
    QJsonObject sortie = DevisEnJson(a.apres, true);
    QJsonArray ecarts;
    const EnteteDevis &avant = a.avant.devis.entete;
    const EnteteDevis &apres = a.apres.devis.entete;
    fin.lignes << QStringLiteral("Devis : %1").arg(apres.NumeroDevis)
               << QStringLiteral("Chantier : %1").arg(apres.Chantier);
    // With no changed unit price, the text says so, and the "ecarts" list stays empty.
    if (a.ecarts.isEmpty())
        fin.lignes << QStringLiteral("Aucun prix unitaire n'a changé.");
    for (const EcartPrix &e : a.ecarts) {
        ecarts.append(QJsonObject{{QStringLiteral("table"), nomTable(e.table)},
                                  {QStringLiteral("NumeroLigne"), e.numeroLigne},
                                  {QStringLiteral("produit"), e.produit},
                                  {QStringLiteral("ancien_pu"), NombreJson(e.ancienPu)},
                                  {QStringLiteral("nouveau_pu"), NombreJson(e.nouveauPu)},
                                  {QStringLiteral("ancien_total"), NombreJson(e.ancienTotal)},
                                  {QStringLiteral("nouveau_total"), NombreJson(e.nouveauTotal)}});
        // One text line per changed unit price, worded by TexteEcartPrix.
        fin.lignes << TexteEcartPrix(e);
    }
    // Totals are shown before → after, both always written, even when nothing changed.
    fin.lignes << QStringLiteral("Total HT : %1 → %2").arg(montantTexte(avant.TotalHT), montantTexte(apres.TotalHT))
               << QStringLiteral("Total TTC : %1 → %2").arg(montantTexte(avant.TotalTTC), montantTexte(apres.TotalTTC))
               << (enregistre ? QStringLiteral("Le devis est enregistré aux nouveaux prix.")
                              : QStringLiteral("Rien n'est enregistré (--enregistrer pour garder les nouveaux prix)."));
    sortie.insert(QStringLiteral("ecarts"), ecarts);
    sortie.insert(QStringLiteral("total_avant"),
                  QJsonObject{{QStringLiteral("TotalHT"), NombreJson(avant.TotalHT)},
                              {QStringLiteral("TotalTTC"), NombreJson(avant.TotalTTC)}});
    sortie.insert(QStringLiteral("total_apres"),
                  QJsonObject{{QStringLiteral("TotalHT"), NombreJson(apres.TotalHT)},
                              {QStringLiteral("TotalTTC"), NombreJson(apres.TotalTTC)}});
    sortie.insert(QStringLiteral("enregistre"), enregistre);
    fin.resultat = sortie;
    return TerminerLigneCommande(lc, fin);
}

} // namespace

int ExecuterLigneCommande(const QStringList &arguments)
{
    QString fichier;
    bool fichierDonne = false;
    // The same split and flag list as LigneCommandeDemandee, so both read the command line the
    // same way.
    const LigneCommande lc(separerFichier(arguments, fichier, fichierDonne),
                           {QStringLiteral("enregistrer"), QStringLiteral("negociant")});
    // --help is answered before any other check, whatever else is given.
    if (lc.aide()) {
        EcrireSortie(Usage);
        return SortieOk;
    }
    EnregistreurMessages messages;
    // Each check below runs only while no error is set, so the first failed check is the one
    // reported.
    QString erreur = lc.verifier({QStringLiteral("enregistrer"), QStringLiteral("devis"), QStringLiteral("negociant"),
                                  QStringLiteral("dupliquer"), QStringLiteral("actualiser")});
    const bool pdf = lc.present(QStringLiteral("pdf"));
    const bool negociant = lc.present(QStringLiteral("negociant"));
    const bool dupliquer = lc.present(QStringLiteral("dupliquer"));
    const bool actualiser = lc.present(QStringLiteral("actualiser"));
    const bool devis = lc.present(QStringLiteral("devis"));
    if (erreur.isEmpty() && pdf && lc.pdf().isEmpty())
        erreur = QStringLiteral("Le nom du fichier PDF manque après --pdf.");
    // --pdf needs a writer installed through InstallerEcrivainPdfDevis.
    if (erreur.isEmpty() && pdf && !ecrivainPdf())
        erreur = QStringLiteral("L'option --pdf n'est pas disponible dans ce programme.");
    if (erreur.isEmpty() && negociant && !pdf)
        erreur = QStringLiteral("--negociant ne s'emploie qu'avec --pdf.");
    // Exactly one action is allowed. The longer message is used when --dupliquer or --actualiser
    // was involved.
    if (erreur.isEmpty() && int(lc.calcul()) + int(devis) + int(dupliquer) + int(actualiser) != 1)
        erreur = dupliquer || actualiser
            ? QStringLiteral("Donnez une seule de ces options : --calcul, --devis, --dupliquer, --actualiser "
                             "(--help pour l'aide).")
            : QStringLiteral("Donnez soit --calcul FICHIER.json, soit --devis NUMERO (--help pour l'aide).");
    // When separerFichier found no file after --calcul, the parser's own value for it is used; an
    // empty value is refused.
    if (erreur.isEmpty() && lc.calcul() && !fichierDonne) {
        fichier = lc.valeur(QStringLiteral("calcul")).value_or(QString());
        if (fichier.isEmpty())
            erreur = QStringLiteral("Le fichier du devis manque après --calcul (« - » pour l'entrée standard).");
    }
    if (erreur.isEmpty() && lc.present(QStringLiteral("enregistrer")) && !lc.calcul() && !actualiser)
        erreur = QStringLiteral("--enregistrer ne s'emploie qu'avec --calcul ou --actualiser.");
    // With --calcul, option falls to "actualiser" and numero is not used, since the number check
    // below applies only without --calcul.
    const QString option = devis ? QStringLiteral("devis")
        : dupliquer              ? QStringLiteral("dupliquer")
                                 : QStringLiteral("actualiser");
    const QString numero = lc.valeur(option).value_or(QString()).trimmed();
    if (erreur.isEmpty() && !lc.calcul() && numero.isEmpty())
        erreur = QStringLiteral("Le numéro du devis manque après --%1.").arg(option);

    DocumentDevis doc;
    // The file, or standard input for "-", is read up to TailleDocumentMax bytes. The document is
    // parsed only when that read succeeds.
    if (erreur.isEmpty() && lc.calcul()) {
        QByteArray octets;
        if (LireFichierBorne(fichier, TailleDocumentMax, octets, erreur))
            lireDocument(octets, doc, erreur);
    }
    // Refused input ends here with SortieEntree, before the catalogue is opened, so nothing is
    // read or stored.
    if (!erreur.isEmpty()) {
        ecrireRefus(lc, erreur, messages.textes());
        return SortieEntree;
    }

    // A connection failure gives SortieBase, with the catalogue's last error as the message.
    if (!Catalogue::ConnecterCatalogue()) {
        ecrireRefus(lc, Catalogue::derniereErreur(), messages.textes());
        return SortieBase;
    }
    const bool enregistrer = lc.present(QStringLiteral("enregistrer"));
    auto echecBase = [&](const QString &texte) {
        ecrireRefus(lc, texte, messages.textes());
        return int(SortieBase);
    };

    // Everything below reads the catalogue; it is written only to store a
    // quote (--enregistrer, --dupliquer), in one save.
    Tarif tarif;
    // The tariff is read once and serves every path below, including the PDF writer.
    if (!LireTarif(tarif, &erreur))
        return echecBase(erreur);

    DevisChiffre chiffre;
    if (!lc.calcul()) {
        Devis stocke;
        bool trouve = false;
        // A false return is a base fault. A quote that is not found is refused input instead.
        if (!ChargerDevis(numero, stocke, trouve, &erreur))
            return echecBase(erreur);
        if (!trouve) {
            ecrireRefus(lc, QStringLiteral("Le devis « %1 » n'existe pas.").arg(numero), messages.textes());
            return SortieEntree;
        }
        // --devis: the stored figures are summed but not priced again. The PDF is written as a
        // stored quote.
        if (devis) {
            // As stored: its figures are not priced again.
            chiffre.devis = stocke;
            chiffre.sommes = Sommer(stocke.travees, stocke.poutres(), stocke.prelinteaux());
            if (pdf && !ecrivainPdf()(chiffre, tarif, negociant, true, lc.pdf(), &erreur))
                return echecBase(erreur);
            return ecrireResultat(lc, DevisEnJson(chiffre, true), messages.textes());
        }
        if (actualiser) {
            // The stored quote is priced with today's tariff; a.avant and a.apres hold the two
            // versions.
            const Actualisation a = Actualiser(stocke, tarif);
            // Without --enregistrer the transaction is never opened. When storing, the
            // replacement, the PDF and the commit follow in that order, and any failure returns
            // before valider.
            if (enregistrer || pdf) {
                TransactionDevis t;
                if (enregistrer && (!t.ouverte(&erreur) || !RemplacerDevis(a.apres.devis, &erreur)))
                    return echecBase(erreur);
                if (pdf && !ecrivainPdf()(a.apres, tarif, negociant, enregistrer, lc.pdf(), &erreur))
                    return echecBase(erreur);
                if (enregistrer && !t.valider(&erreur))
                    return echecBase(erreur);
            }
            return ecrireActualisation(lc, a, enregistrer, messages.textes());
        }
        // A copy: the same lines at the same prices, under a new number.
        chiffre.devis = stocke;
        // --dupliquer takes the next free number and then falls through to the single save below
        // with the stored lines and prices.
        chiffre.devis.entete.NumeroDevis = NumeroDevisSuivant();
        chiffre.sommes = Sommer(stocke.travees, stocke.poutres(), stocke.prelinteaux());
    } else {
        // The study prices with this tariff through a pointer. tarif is declared earlier, so it
        // outlives etude.
        EtudeDevis etude;
        etude.saisirEnUneFois(true);
        etude.utiliserTarif(&tarif);
        if (!etude.ouvrir())
            return echecBase(etude.erreurBase());
        QList<FormeTravee> formes;
        QList<ContourDeTravee> contours;
        // saisir also collects the span shapes and plan outlines that the study does not hold. Its
        // Issue code is returned as the exit code.
        const Issue issue = saisir(etude, doc, tarif, formes, contours);
        if (issue.code != SortieOk) {
            ecrireRefus(lc, issue.erreur, messages.textes());
            return issue.code;
        }
        // The shapes and outlines are attached to the entered quote before numeroter runs with the
        // header's number, then Chiffrer prices the whole against the tariff.
        Devis saisi = etude.devisSaisi();
        saisi.formes = formes;
        saisi.contours = contours;
        saisi.numeroter(saisi.entete.NumeroDevis);
        chiffre = Chiffrer(saisi, tarif);
        // Without --enregistrer the quote is only written: the PDF as not stored, and the JSON
        // with null numbers.
        if (!enregistrer) {
            if (pdf && !ecrivainPdf()(chiffre, tarif, negociant, false, lc.pdf(), &erreur))
                return echecBase(erreur);
            return ecrireResultat(lc, DevisEnJson(chiffre, false), messages.textes());
        }
    }

    // Stored whole: the quote, its lines and shapes, and its pages written,
    // or nothing.
    TransactionDevis globale;
    // Reached by --calcul --enregistrer and by --dupliquer. The quote and its lines are saved
    // inside one transaction.
    if (!globale.ouverte(&erreur) || !EnregistrerNouveauDevis(chiffre.devis, &erreur))
        return echecBase(erreur);
    // A PDF failure cancels the transaction, so no quote is left stored without its pages.
    if (pdf && !ecrivainPdf()(chiffre, tarif, negociant, true, lc.pdf(), &erreur)) {
        globale.annuler();
        return echecBase(erreur);
    }
    if (!globale.valider(&erreur))
        return echecBase(erreur);
    // Only after the commit is the JSON written with the quote's number.
    return ecrireResultat(lc, DevisEnJson(chiffre, true), messages.textes());
}
