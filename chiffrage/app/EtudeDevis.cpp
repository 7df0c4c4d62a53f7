#include "EtudeDevis.h"
#include "PrixDevis.h"

#include "BrouillonDevis.h"
#include "UCalculDevis.h"

#include "CalculSur.h"
#include "Catalogue.h"
#include "Messages.h"

#include "Formatage.h"

#include <QSet>
#include <QSqlRecord>

#include <cmath>
#include <optional>
#include <tuple>

namespace tavo::chiffrage {

// Refusal shown by enregistrerTravee when traveeComplete fails and no database error was recorded.
QString TexteParametresManquants()
{
    return QStringLiteral("Paramètres manquants, la poutrelle ou l'entrevous est manquant. ");
}

// Question asked by demanderEdition before a stored line turns editable.
QString TexteModifierLigne()
{
    return QStringLiteral("Voulez-vous modifier cette ligne ?");
}

// Information shown by retablirBrouillon once at least one draft line has been put back.
QString TexteLigneRetablie()
{
    return QStringLiteral("Une ligne en cours de saisie lors de la dernière fermeture anormale a été rétablie : "
                          "validez-la ou annulez-la.");
}

namespace {
// Editing a stored line and inserting a new one both mean a buffer holds something not yet saved,
// so every "is anything pending" test treats the two alike.
bool enEdition(EtatTable e)
{
    return e == EtatTable::Edition || e == EtatTable::Insertion;
}
} // namespace

EtudeDevis::EtudeDevis() = default;

// The text is kept in m_erreurBase as well as shown, so later steps such as echecEnregistrement
// and traveeComplete can tell that a database error already happened.
void EtudeDevis::erreur(const QString &texte)
{
    m_erreurBase = texte;
    MessageErreur(texte);
}

// ------------------------------------------------------------------ refusals

QString EtudeDevis::champ(const QString &legende)
{
    // Each field entry starts with no refusal, so m_refus afterwards tells only whether this entry
    // was refused; reporterPlan reads it right after saisirSurface.
    m_refus.clear();
    // A name set beforehand in m_nomChamp wins over the caption once, then is cleared, so the next
    // field goes back to its own caption.
    const QString nom = m_nomChamp.isEmpty() ? legende : m_nomChamp;
    m_nomChamp.clear();
    return nom;
}

bool EtudeDevis::refuser(const QString &message)
{
    // Always returns false so callers can write "return refuser(...)"; m_refus keeps the message
    // so that echecEnregistrement does not show a second error for the same save.
    m_refus = message;
    MessageErreur(message);
    return false;
}

// A product is chosen from its list: "Aucune" heads the list but is no
// product, and a designation the price base does not hold prices nothing.
bool EtudeDevis::produitChoisi(const QString &table, const QString &cle, const QString &valeur, int largeur,
                               const QString &nomChamp, const QString &unProduit)
{
    // The format check runs first, and only a value it accepts is looked up in the price base.
    const QString texte = RefusChoixProduit(valeur, largeur, nomChamp, unProduit);
    if (!texte.isEmpty())
        return refuser(texte);
    bool trouve = false;
    // With an in-memory price base, the table name picks which of its maps is searched; a table
    // name that matches none of the branches leaves trouve false, so the value is refused as
    // unknown.
    if (m_tarif) {
        // Names are compared in upper case, so a caller passing "PPoutrel" and one passing
        // "PPOUTREL" reach the same branch.
        const QString t = table.toUpper();
        if (t == QStringLiteral("PPOUTREL"))
            trouve = m_tarif->poutrelles.contains(valeur);
        else if (t == QStringLiteral("PTRANSP"))
            trouve = m_tarif->forfaits.contains(valeur);
        // Each entrevous family and each linear kind has its own table name, compared the same
        // way.
        for (Famille f : {Famille::Beton, Famille::Polystyrene, Famille::Autre})
            if (t == TableFamille(f).toUpper())
                trouve = m_tarif->entrevous[int(f)].contains(valeur);
        for (Lineaire g : {Lineaire::Poutre, Lineaire::Prelinteau})
            if (t == Description(g).tableProduits.toUpper())
                trouve = m_tarif->lineaires[int(g)].contains(valeur);
    } else {
        // Without an in-memory base one record is read by its key: a read error is shown as a
        // database error and returns false without a refusal, while an empty record means the
        // value is absent.
        QSqlRecord r;
        QString err;
        if (!m_produits.lire(table, cle, valeur, r, &err)) {
            erreur(err);
            return false;
        }
        trouve = !r.isEmpty();
    }
    if (!trouve)
        return refuser(TexteProduitInconnu(valeur, nomChamp));
    return true;
}

// Amounts follow from bounded inputs and the price base; a price base whose
// prices or weights are out of all measure could still make one infinite. A
// line's amounts are also bounded, far above any real floor, so that no sum of
// the lines of a quote can overflow (the server refuses such a sum).
bool EtudeDevis::montantsFinis(std::initializer_list<double> montants, const QString &quoi, bool ligne)
{
    // The first failing value stops the loop with one refusal naming quoi; NaN fails isfinite as
    // well as infinity. The MontantLigneMax cap applies only to line amounts, to both signs
    // through fabs, while header totals are checked for finiteness alone.
    for (double v : montants)
        if (!std::isfinite(v) || (ligne && std::fabs(v) > MontantLigneMax))
            return refuser(
                (ligne
                     ? QStringLiteral("« %1 » : un montant ou un poids calculé dépasse 10^15 ou n'est pas un nombre ; "
                                      "vérifiez les prix et les poids de la base de prix. Rien n'est enregistré.")
                     : QStringLiteral("« %1 » : un total calculé n'est pas un nombre fini ; vérifiez les prix de la "
                                      "base de prix. Rien n'est enregistré."))
                    .arg(quoi));
    return true;
}

// A save that failed: its refusal was already said, else the database's error.
void EtudeDevis::echecEnregistrement(const QString &err)
{
    // A set m_refus means the user already saw why the save stopped; otherwise the database error
    // kept in m_erreurBase is preferred over err, because nested steps such as
    // enregistrerEnteteDans report into m_erreurBase and leave the caller's err empty.
    if (m_refus.isEmpty())
        erreur(m_erreurBase.isEmpty() ? err : m_erreurBase);
}

void EtudeDevis::saisirEnUneFois(bool oui)
{
    // ouvrir and every save read this flag: with oui, opening skips the list of stored quotes and
    // saves write no line or header.
    m_enUneFois = oui;
}

// ------------------------------------------------------------------ opening

bool EtudeDevis::ouvrir()
{
    // Earlier errors, the forget calls on m_produits and m_requetes, and a blank price context
    // come first, so nothing from a previous session leaks into this one.
    m_erreurBase.clear();
    m_produits.oublier();
    m_requetes.oublier();
    m_ctx = ContextePrix();
    QString err;
    // Rates come from the in-memory price base when there is one; otherwise TVA is read, and TPF
    // only if TVA was read without error.
    if (m_tarif) {
        m_ctx.TVA = m_tarif->TVA;
        m_ctx.TPF = m_tarif->TPF;
    } else {
        m_ctx.TVA = LireTaux(QStringLiteral("TVA"), &err);
        if (err.isEmpty())
            m_ctx.TPF = LireTaux(QStringLiteral("TPF"), &err);
    }
    // These resets run even when reading a rate failed, so a failed opening leaves no draft number
    // or restored-line flag behind.
    m_sansQuestion = false;
    m_famille = Famille::Beton;
    m_entrevousAffiche.clear();
    m_numeroBrouillon.clear();
    m_brouillonEnDefaut = false;
    m_retablie = false;
    if (!err.isEmpty()) {
        erreur(err);
        return false;
    }
    QList<EnteteDevis> liste;
    // A quote entered whole starts from none of the stored ones.
    if (!m_enUneFois && !ListeDevis(liste, &err)) {
        erreur(err);
        return false;
    }
    if (m_brouillons) {
        // The line of a quote deleted meanwhile has nowhere to go back to.
        QSet<QString> existants;
        for (const EnteteDevis &e : liste)
            existants.insert(e.NumeroDevis);
        for (const QString &n : DevisAvecBrouillon())
            if (!existants.contains(n))
                SupprimerBrouillon(n);
    }
    // With no stored quote the study has no current quote and empty line tables; otherwise the
    // first quote of the list is loaded.
    m_etatEntete = EtatTable::Parcours;
    if (liste.isEmpty()) {
        m_aDevis = false;
        m_entete = EnteteDevis();
        viderLignes();
        return true;
    }
    return chargerDevis(liste.first().NumeroDevis);
}

bool EtudeDevis::fermer()
{
    // Lines are saved before the header because each line save rewrites the header totals; the
    // chain stops at the first failure, and only full success closes every table, so a failed
    // close leaves the states as they were.
    bool ok = EnregistrerEnAttente(TableDevis::Travees) && EnregistrerEnAttente(TableDevis::Poutres)
        && EnregistrerEnAttente(TableDevis::Prelinteaux) && EnregistrerEnAttente(TableDevis::Entete);
    if (ok) {
        m_etatEntete = EtatTable::Fermee;
        m_etatTravees = EtatTable::Fermee;
        m_lin[0].etat = m_lin[1].etat = EtatTable::Fermee;
    }
    return ok;
}

// Resets every line table to browsing with no current line and a blank buffer, blanks the three
// summaries, and ends with suivreTravee so family, shown block and price context follow the now
// empty span table.
void EtudeDevis::viderLignes()
{
    m_travees.clear();
    m_traveeCourante = -1;
    m_etatTravees = EtatTable::Parcours;
    m_tampon = LigneTravee();
    for (TableLignes &t : m_lin) {
        t.lignes.clear();
        t.courante = -1;
        t.etat = EtatTable::Parcours;
        t.tampon = LigneLineaireDevis();
    }
    for (Recapitulatif &r : m_recap)
        r = Recapitulatif();
    suivreTravee();
}

bool EtudeDevis::chargerDevis(const QString &numero)
{
    // The header and all three line lists are read into locals first, so on a read error or an
    // absent quote the study keeps what it showed; an absent quote returns false without any
    // message.
    QString err;
    bool trouve = false;
    EnteteDevis e;
    if (!ChargerEntete(numero, e, trouve, &err)) {
        erreur(err);
        return false;
    }
    if (!trouve)
        return false;
    QList<LigneTravee> travees;
    QList<LigneLineaireDevis> poutres, prelinteaux;
    if (!ChargerTravees(numero, travees, &err) || !ChargerLignes(Lineaire::Poutre, numero, poutres, &err)
        || !ChargerLignes(Lineaire::Prelinteau, numero, prelinteaux, &err)) {
        erreur(err);
        return false;
    }
    // Only after every read succeeded does the study switch: viderLignes clears the tables, then
    // each loaded list gets its first line as current when it has any.
    m_entete = e;
    m_aDevis = true;
    m_etatEntete = EtatTable::Parcours;
    viderLignes();
    m_travees = travees;
    m_lin[0].lignes = poutres;
    m_lin[1].lignes = prelinteaux;
    m_traveeCourante = m_travees.isEmpty() ? -1 : 0;
    m_lin[0].courante = poutres.isEmpty() ? -1 : 0;
    m_lin[1].courante = prelinteaux.isEmpty() ? -1 : 0;
    suivreTravee();
    // The product lookups run only for a table that has a first line.
    if (m_lin[0].courante >= 0)
        ChargerPoutre(m_lin[0].lignes[0].Type);
    if (m_lin[1].courante >= 0)
        ChargerPrelinteau(m_lin[1].lignes[0].Type);
    rafraichirRecapitulatifs();
    // The draft comes last, so a restored line lands on top of the freshly loaded lists and can
    // find the stored line it changed.
    if (m_brouillons)
        retablirBrouillon();
    return true;
}

// ------------------------------------------------------------------ line being typed

void EtudeDevis::quitterChamp(TableDevis table)
{
    // Leaving any line field stores the draft; leaving a header field does not, since a draft
    // holds lines only.
    if (table != TableDevis::Entete)
        noterBrouillon();
}

bool EtudeDevis::prendreLigneRetablie(TableDevis &table)
{
    // The flag is cleared on read, so the table of the restored line is reported once; later calls
    // return false until another draft is restored.
    if (!m_retablie)
        return false;
    m_retablie = false;
    table = m_tableRetablie;
    return true;
}

// The draft of the current quote follows its lines being edited: written
// while one is, removed once none is.
void EtudeDevis::noterBrouillon()
{
    if (!m_brouillons)
        return;
    // A study with no current quote has no number and so keeps no draft.
    const QString numero = m_aDevis ? m_entete.NumeroDevis : QString();
    // A new quote may have taken another number at its first save.
    if (!m_numeroBrouillon.isEmpty() && m_numeroBrouillon != numero)
        SupprimerBrouillon(m_numeroBrouillon);
    // m_numeroBrouillon is set again only after a draft is written (or restored), so a failed
    // write leaves no number that would later be deleted as stale.
    m_numeroBrouillon.clear();
    if (numero.isEmpty())
        return;
    const bool ligneEnCours = enEdition(m_etatTravees) || enEdition(m_lin[0].etat) || enEdition(m_lin[1].etat);
    // The recursive call runs after enregistrerEntete put the header back to browsing, so it
    // cannot take this branch again; if the header save fails, no draft is written.
    if (ligneEnCours && m_etatEntete == EtatTable::Insertion) {
        // A new quote is stored with the first field left of its first line,
        // as when its site is left, so that the line has a quote to come back to.
        if (!enregistrerEntete())
            return;
        noterBrouillon();
        return;
    }
    BrouillonDevis b;
    b.numeroDevis = numero;
    // Each table with a line being edited or inserted adds one entry, so a draft holds at most
    // three lines.
    if (enEdition(m_etatTravees)) {
        LigneEnCours l;
        l.genre = LigneEnCours::Travee;
        l.ancienNumero = m_ancienNumeroTravee;
        l.travee = m_tampon;
        // For a changed stored line, its stored values before the change go with it;
        // retablirBrouillon compares them with the stored line to detect a change made meanwhile.
        if (m_ancienNumeroTravee > 0 && m_traveeCourante >= 0 && m_traveeCourante < m_travees.size())
            l.traveeAvant = m_travees[m_traveeCourante];
        // Family and shown block are kept because they live outside the span buffer and
        // choisirFamille changes them without touching it.
        l.famille = m_famille;
        l.entrevousAffiche = m_entrevousAffiche;
        b.lignes << l;
    }
    for (Lineaire g : {Lineaire::Poutre, Lineaire::Prelinteau}) {
        const TableLignes &t = m_lin[int(g)];
        if (!enEdition(t.etat))
            continue;
        LigneEnCours l;
        l.genre = g == Lineaire::Poutre ? LigneEnCours::Poutre : LigneEnCours::Prelinteau;
        l.ancienNumero = t.ancienNumero;
        l.ligne = t.tampon;
        if (t.ancienNumero > 0 && t.courante >= 0 && t.courante < t.lignes.size())
            l.ligneAvant = t.lignes[t.courante];
        b.lignes << l;
    }
    // Nothing pending: the draft of this quote is deleted rather than left stale.
    if (b.lignes.isEmpty()) {
        SupprimerBrouillon(numero);
        return;
    }
    QString err;
    if (!EcrireBrouillon(b, &err)) {
        // Said once: the typing goes on, the line is stored at its validation.
        if (!m_brouillonEnDefaut) {
            m_brouillonEnDefaut = true;
            MessageAvertissement(QStringLiteral("La ligne en cours ne peut pas être mise de côté sur ce poste : %1. "
                                                "Validez-la pour l'enregistrer.")
                                     .arg(err));
        }
        return;
    }
    // Recording the number lets the next call delete this draft if the quote's number changes.
    m_numeroBrouillon = numero;
}

// The lines of the draft of the quote just loaded come back as they were
// being typed: a changed line on its stored line, a new line at the end (under
// the next free number), and a changed line whose stored line was deleted,
// renumbered or changed meanwhile by another workstation as a new line too,
// so that validating it overwrites nothing the dealer has not seen.
void EtudeDevis::retablirBrouillon()
{
    // Starting false means a quote with no draft leaves prendreLigneRetablie with nothing to
    // report.
    m_retablie = false;
    const QString numero = m_entete.NumeroDevis;
    BrouillonDevis b;
    if (!LireBrouillon(numero, b))
        return;
    for (const LigneEnCours &l : b.lignes) {
        TableDevis table = TableDevis::Travees;
        if (l.genre == LigneEnCours::Travee) {
            // A table already holding a line being typed keeps its own buffer, and the draft line
            // for it is skipped.
            if (enEdition(m_etatTravees))
                continue;
            int k = -1;
            // The stored line is the target only if its number matches and MemesValeurs finds it
            // unchanged against the values saved with the draft; with ancienNumero 0 the loop does
            // not run at all.
            for (int i = 0; l.ancienNumero > 0 && i < m_travees.size(); ++i)
                if (m_travees[i].NumeroLigne == l.ancienNumero && MemesValeurs(m_travees[i], l.traveeAvant))
                    k = i;
            m_tampon = l.travee;
            // The line takes the number of the quote it is restored into, so its save goes under
            // that quote.
            m_tampon.NumeroDevis = numero;
            if (k >= 0) {
                m_traveeCourante = k;
                m_ancienNumeroTravee = l.ancienNumero;
                m_etatTravees = EtatTable::Edition;
            } else {
                m_ancienNumeroTravee = 0;
                m_etatTravees = EtatTable::Insertion;
            }
            m_tampon.NumeroLigne = k >= 0 ? l.ancienNumero : int(m_travees.size()) + 1;
            // suivreTravee sets family and shown block from the buffer; the draft's own values
            // then override them, since the user may have changed family without choosing a block
            // yet.
            suivreTravee();
            m_famille = l.famille;
            m_entrevousAffiche = l.entrevousAffiche;
        } else {
            const Lineaire g = l.genre == LigneEnCours::Poutre ? Lineaire::Poutre : Lineaire::Prelinteau;
            table = g == Lineaire::Poutre ? TableDevis::Poutres : TableDevis::Prelinteaux;
            TableLignes &t = m_lin[int(g)];
            if (enEdition(t.etat))
                continue;
            int k = -1;
            for (int i = 0; l.ancienNumero > 0 && i < t.lignes.size(); ++i)
                if (t.lignes[i].NumeroLigne == l.ancienNumero && MemesValeurs(t.lignes[i], l.ligneAvant))
                    k = i;
            t.tampon = l.ligne;
            t.tampon.NumeroDevis = numero;
            if (k >= 0) {
                t.courante = k;
                t.ancienNumero = l.ancienNumero;
                t.etat = EtatTable::Edition;
            } else {
                t.ancienNumero = 0;
                t.etat = EtatTable::Insertion;
            }
            t.tampon.NumeroLigne = k >= 0 ? l.ancienNumero : int(t.lignes.size()) + 1;
            // The table's prix, remise and poids follow the restored type, as they would after
            // choisirType.
            chargerProduit(g, t.tampon.Type);
        }
        // Only the table of the first restored line is kept for prendreLigneRetablie.
        if (!m_retablie) {
            m_retablie = true;
            m_tableRetablie = table;
        }
    }
    // Setting m_numeroBrouillon makes the next noterBrouillon treat this draft as the session's
    // own.
    if (m_retablie) {
        m_numeroBrouillon = numero;
        MessageInformation(TexteLigneRetablie());
    }
}

// ------------------------------------------------------------------ header

bool EtudeDevis::nouveauDevis()
{
    // Refused while the header is being edited or inserted, or when the study is closed.
    if (enEdition(m_etatEntete) || m_etatEntete == EtatTable::Fermee)
        return false;
    m_erreurBase.clear();
    // Pending lines of the quote shown are saved before another one is started.
    if (!enregistrerTravee() || !enregistrerLigne(Lineaire::Poutre) || !enregistrerLigne(Lineaire::Prelinteau))
        return false;
    m_entete = EnteteDevis();
    // The proposed number may be taken by another workstation before the header is stored;
    // assurerEnteteStocke then follows the number InsererEntete gives back.
    m_entete.NumeroDevis = NumeroDevisSuivant();
    // The snapshot that annulerEntete restores in Edition starts as this blank header with its
    // number.
    m_enteteEnregistre = m_entete;
    m_aDevis = true;
    m_etatEntete = EtatTable::Insertion;
    viderLignes();
    return true;
}

bool EtudeDevis::allerAuDevis(const QString &numero)
{
    m_erreurBase.clear();
    if (m_etatEntete == EtatTable::Fermee)
        return false;
    // fermer saves every pending edit first, so if one is refused the current quote stays. It
    // leaves every table Fermee, so the header is set back to browsing here and chargerDevis
    // resets the line tables through viderLignes.
    if (!fermer())
        return false;
    m_etatEntete = EtatTable::Parcours;
    return chargerDevis(numero);
}

bool EtudeDevis::editerEntete()
{
    // A header already in Edition or Insertion stays as it is; only from browsing is the saved
    // snapshot taken, so annulerEntete returns to the values before the first change, not the last
    // one.
    if (!m_aDevis || m_etatEntete == EtatTable::Fermee)
        return false;
    if (m_etatEntete == EtatTable::Parcours) {
        m_enteteEnregistre = m_entete;
        m_etatEntete = EtatTable::Edition;
    }
    return true;
}

void EtudeDevis::saisirChantier(const QString &texte)
{
    const QString nom = champ(QStringLiteral("Chantier"));
    // The value is kept in upper case and RefusTexte receives both that form and the text as
    // typed; the header is only changed in memory and is written at its next save.
    const QString majuscules = texte.toUpper();
    const QString refus = RefusTexte(majuscules, LargeurChantier, nom, texte);
    if (!refus.isEmpty()) {
        refuser(refus);
        return;
    }
    if (editerEntete())
        m_entete.Chantier = majuscules;
}

void EtudeDevis::saisirLieu(const QString &texte)
{
    // Same steps as saisirChantier, under the same LargeurChantier width.
    const QString nom = champ(QStringLiteral("Lieu"));
    const QString majuscules = texte.toUpper();
    const QString refus = RefusTexte(majuscules, LargeurChantier, nom, texte);
    if (!refus.isEmpty()) {
        refuser(refus);
        return;
    }
    if (editerEntete())
        m_entete.Lieu = majuscules;
}

void EtudeDevis::saisirEntreprise(const QString &texte)
{
    // Same steps as saisirChantier; the company name also uses the LargeurChantier width.
    const QString nom = champ(QStringLiteral("Entreprise"));
    const QString majuscules = texte.toUpper();
    const QString refus = RefusTexte(majuscules, LargeurChantier, nom, texte);
    if (!refus.isEmpty()) {
        refuser(refus);
        return;
    }
    if (editerEntete())
        m_entete.Entreprise = majuscules;
}

bool EtudeDevis::assurerEnteteStocke()
{
    // Makes sure a new header exists before a line refers to it. Only Insertion acts; afterwards,
    // or straight away in one-go mode where nothing is written, the header is in Edition and later
    // calls return true at once.
    if (m_etatEntete != EtatTable::Insertion)
        return true;
    if (m_enUneFois) {
        m_etatEntete = EtatTable::Edition;
        return true;
    }
    QString err;
    const QString avant = m_entete.NumeroDevis;
    // On failure the state stays Insertion and the error goes to m_erreurBase, where
    // echecEnregistrement finds it.
    if (!InsererEntete(m_entete, &err)) {
        m_erreurBase = err;
        return false;
    }
    m_etatEntete = EtatTable::Edition;
    // Example: a new quote proposed under one number but stored under the next free one moves its
    // span and line buffers to the stored number.
    if (m_entete.NumeroDevis != avant) {
        // The number was taken meanwhile: the lines being entered follow the header.
        m_tampon.NumeroDevis = m_entete.NumeroDevis;
        for (TableLignes &t : m_lin)
            t.tampon.NumeroDevis = m_entete.NumeroDevis;
    }
    return true;
}

bool EtudeDevis::enregistrerEnteteDans()
{
    // The header part of a save, run inside a caller's transaction: totals are recomputed, checked
    // as finite numbers, the header is inserted if new, then updated.
    if (!enEdition(m_etatEntete))
        return true;
    CalculerTotaux();
    const EnteteDevis &e = m_entete;
    if (!montantsFinis(
            {e.TonnageReel, e.PrixTonneTransp, e.TotalTransp, e.MontantTPF, e.TotalHT, e.MontantTVA, e.TotalTTC},
            QStringLiteral("Devis"), false))
        return false;
    if (!assurerEnteteStocke())
        return false;
    QString err;
    if (!m_enUneFois && !MettreAJourEntete(m_entete, &err, &m_requetes)) {
        m_erreurBase = err;
        return false;
    }
    return true;
}

bool EtudeDevis::enregistrerEntete()
{
    if (!enEdition(m_etatEntete))
        return true;
    m_erreurBase.clear();
    m_refus.clear();
    // Header and state are snapshotted so a failure anywhere puts both back; the transaction
    // exists only outside one-go mode.
    const EnteteDevis avant = m_entete;
    const EtatTable etatAvant = m_etatEntete;
    std::optional<TransactionDevis> t;
    if (!m_enUneFois)
        t.emplace();
    QString err;
    // Evaluation stops at the first failure: a transaction that does not open skips the header
    // work, and a failed header step skips the commit.
    if ((t && !t->ouverte(&err)) || !enregistrerEnteteDans() || (t && !t->valider(&err))) {
        if (t)
            t->annuler();
        m_entete = avant;
        m_etatEntete = etatAvant;
        echecEnregistrement(err);
        return false;
    }
    // The saved header becomes the snapshot that a later annulerEntete returns to.
    m_enteteEnregistre = m_entete;
    m_etatEntete = EtatTable::Parcours;
    return true;
}

void EtudeDevis::annulerEntete()
{
    // In Edition the values go back in memory only; a header inserted by assurerEnteteStocke is
    // already in Edition, so cancelling it deletes nothing from the database.
    if (m_etatEntete == EtatTable::Edition) {
        m_entete = m_enteteEnregistre;
        m_etatEntete = EtatTable::Parcours;
    } else if (m_etatEntete == EtatTable::Insertion) {
        m_etatEntete = EtatTable::Parcours;
        // The lines typed on the dropped quote go with it.
        if (m_brouillons)
            SupprimerBrouillon(m_entete.NumeroDevis);
        m_numeroBrouillon.clear();
        // Back to the first stored quote, as a table does after a dropped append.
        QList<EnteteDevis> liste;
        QString err;
        if (ListeDevis(liste, &err) && !liste.isEmpty()) {
            chargerDevis(liste.first().NumeroDevis);
        } else {
            m_aDevis = false;
            m_entete = EnteteDevis();
            viderLignes();
        }
    }
}

bool EtudeDevis::supprimerDevis()
{
    // Only a browsing, existing quote can be deleted.
    if (!m_aDevis || enEdition(m_etatEntete) || m_etatEntete == EtatTable::Fermee)
        return false;
    m_erreurBase.clear();
    const QString numero = m_entete.NumeroDevis;
    QString err;
    {
        // Lines and header are deleted in one transaction; on failure the study keeps showing the
        // quote unchanged.
        TransactionDevis t;
        if (!t.ouverte(&err) || !SupprimerLignesDevis(numero, &err) || !SupprimerEntete(numero, &err)
            || !t.valider(&err)) {
            t.annuler();
            erreur(err);
            return false;
        }
    }
    // From now on demanderEdition stops asking before a line turns editable; ouvrir sets it back
    // to false.
    m_sansQuestion = true;
    if (m_brouillons)
        SupprimerBrouillon(numero);
    m_numeroBrouillon.clear();
    // The next quote in number order becomes current, else the previous one.
    QList<EnteteDevis> liste;
    if (!ListeDevis(liste, &err)) {
        erreur(err);
        return false;
    }
    QString suivant;
    // The loop keeps the last number seen and stops at the first one greater than the deleted one,
    // comparing numbers as text. Example: with 101, 103, 105 left, deleting 104 gives 105 and
    // deleting 106 gives 105 as the last.
    for (const EnteteDevis &e : liste) {
        suivant = e.NumeroDevis;
        if (e.NumeroDevis > numero)
            break;
    }
    if (suivant.isEmpty()) {
        m_aDevis = false;
        m_entete = EnteteDevis();
        viderLignes();
        return true;
    }
    return chargerDevis(suivant);
}

bool EtudeDevis::EnregistrerEnAttente(TableDevis table)
{
    // Values outside the four cases fall through to true, as if nothing were pending.
    switch (table) {
    case TableDevis::Entete:
        return enregistrerEntete();
    case TableDevis::Travees:
        return enregistrerTravee();
    case TableDevis::Poutres:
        return enregistrerLigne(Lineaire::Poutre);
    case TableDevis::Prelinteaux:
        return enregistrerLigne(Lineaire::Prelinteau);
    }
    return true;
}

// ------------------------------------------------------------------ totals

bool EtudeDevis::rafraichirRecapitulatifs()
{
    // The summary is that of the lines the study holds, as they were stored.
    const Sommes s = m_aDevis ? Sommer(m_travees, m_lin[0].lignes, m_lin[1].lignes) : Sommes();
    // Without a quote the three summaries come from a default Sommes. The result is always true.
    for (int i = 0; i < 3; ++i)
        m_recap[i] = s.recap[i];
    return true;
}

bool EtudeDevis::CalculerTotaux()
{
    // The summaries are refreshed from the stored lines whether or not the header can be edited;
    // the header totals only when editerEntete succeeds, which also switches a browsing header
    // into Edition, so callers must then save or cancel it.
    const Sommes s = Sommer(m_travees, m_lin[0].lignes, m_lin[1].lignes);
    for (int i = 0; i < 3; ++i)
        m_recap[i] = s.recap[i];
    if (!editerEntete())
        return false;
    EnteteDevis &e = m_entete;
    GardeCalcul garde;
    double forfait = 0;
    // A transport fee is looked up only in lump-sum mode with both a lump sum and a zone chosen;
    // otherwise forfait stays 0 for CalculerEntete.
    if (e.TranspForfait == TransportForfait && e.Forfait != TexteAucun() && e.Zone != TexteAucun()) {
        QString err;
        if (!TarifTransport(e.Forfait, e.Zone, forfait, &err)) {
            // The totals and taxes are written, the transport stays as it stood.
            const EnteteDevis avant = e;
            CalculerEntete(e, s, m_ctx.TVA, m_ctx.TPF, 0);
            e.Forfait = avant.Forfait;
            e.Zone = avant.Zone;
            e.PrixTonneTransp = avant.PrixTonneTransp;
            e.TotalTransp = avant.TotalTransp;
            // The lookup error is kept in m_erreurBase and not shown here.
            m_erreurBase = err;
            return false;
        }
    }
    CalculerEntete(e, s, m_ctx.TVA, m_ctx.TPF, forfait);
    // The result comes from garde.ok over six header amounts, after they are computed.
    return garde.ok({e.TonnageReel, e.TotalHT, e.MontantTPF, e.MontantTVA, e.TotalTTC, e.TotalTransp});
}

// ------------------------------------------------------------------ transport

void EtudeDevis::choisirModeTransport(int mode)
{
    const QString nom = champ(QStringLiteral("Transport"));
    // Example: mode 3 is refused with its number in the message and changes nothing.
    if (mode != TransportAucun && mode != TransportForfait && mode != TransportTonne) {
        refuser(QStringLiteral("« %1 » : le mode %2 n'existe pas (0 aucun, 1 forfaitaire, 2 à la tonne).")
                    .arg(nom)
                    .arg(mode));
        return;
    }
    if (!editerEntete())
        return;
    // Switching mode clears the per-tonne price and the transport total before recomputing, so no
    // amount from the previous mode carries over. The header is not saved here, unlike
    // choisirForfait and choisirZone.
    m_entete.TranspForfait = mode;
    m_entete.PrixTonneTransp = 0;
    m_entete.TotalTransp = 0;
    CalculerTotaux();
}

void EtudeDevis::choisirForfait(const QString &forfait)
{
    const QString nom = champ(QStringLiteral("Forfait"));
    // The lump sum is checked against the PTRANSP table as a product would be; the header is then
    // recomputed and saved at once.
    if (!produitChoisi(QStringLiteral("PTRANSP"), QStringLiteral("Designation"), forfait, LargeurDesignation, nom,
                       QStringLiteral("un forfait")))
        return;
    if (!editerEntete())
        return;
    m_entete.Forfait = forfait;
    CalculerTotaux();
    enregistrerEntete();
}

void EtudeDevis::choisirZone(const QString &zone)
{
    const QString nom = champ(QStringLiteral("Zone"));
    const QStringList zones = listeZones();
    // The message lists the zones from the second entry on.
    if (zone == TexteAucun() || !zones.contains(zone)) {
        refuser(QStringLiteral("« %1 » : « %2 » n'est pas une zone de la base de prix (zones : %3).")
                    .arg(nom, zone, zones.mid(1).join(QStringLiteral(", "))));
        return;
    }
    // A zone column of the price base may be named longer than the quote keeps.
    const QString refus = RefusTexte(zone, LargeurZone, nom);
    if (!refus.isEmpty()) {
        refuser(refus);
        return;
    }
    if (!editerEntete())
        return;
    m_entete.Zone = zone;
    CalculerTotaux();
    enregistrerEntete();
}

void EtudeDevis::saisirPrixTonne(double prix)
{
    // The price is only kept in the header; totals and the save wait for quitterPrixTonne when the
    // field is left.
    const QString refus = RefusNombre(GenreNombre::PrixTonne, prix, champ(QStringLiteral("Prix à la tonne")));
    if (!refus.isEmpty()) {
        refuser(refus);
        return;
    }
    if (editerEntete())
        m_entete.PrixTonneTransp = prix;
}

void EtudeDevis::quitterPrixTonne()
{
    // Without a quote there is no header to total or save.
    if (!m_aDevis)
        return;
    CalculerTotaux();
    enregistrerEntete();
}

// ------------------------------------------------------------------ lookups

std::optional<ProduitPoutrelle> EtudeDevis::lirePoutrelle(const QString &type)
{
    // With no in-memory base, a read error goes to m_erreurBase without a message, and an empty
    // record, read or not, gives nullopt, so callers tell an unknown type from a product.
    if (m_tarif)
        return m_tarif->poutrelle(type);
    QSqlRecord r;
    QString err;
    if (!m_produits.lire(QStringLiteral("PPOUTREL"), QStringLiteral("Type"), type, r, &err))
        m_erreurBase = err;
    if (r.isEmpty())
        return std::nullopt;
    return ProduitPoutrelle{NombreDe(r, QStringLiteral("Prix")), NombreDe(r, QStringLiteral("Remise")),
                            NombreDe(r, QStringLiteral("Poids"))};
}

std::optional<ProduitEntrevous> EtudeDevis::lireEntrevous(Famille famille, const QString &designation)
{
    // Same steps as lirePoutrelle, in the table of the family, with the block's DaN, width and
    // length also read.
    if (m_tarif)
        return m_tarif->entrevousDe(famille, designation);
    QSqlRecord r;
    QString err;
    if (!m_produits.lire(TableFamille(famille), QStringLiteral("Designation"), designation, r, &err))
        m_erreurBase = err;
    if (r.isEmpty())
        return std::nullopt;
    return ProduitEntrevous{NombreDe(r, QStringLiteral("Prix")), NombreDe(r, QStringLiteral("Remise")),
                            NombreDe(r, QStringLiteral("DaN")), NombreDe(r, QStringLiteral("Largeur")),
                            NombreDe(r, QStringLiteral("Coupe"))};
}

void EtudeDevis::ChargerPoutrelle(const QString &type)
{
    // An unknown type gives a default ProduitPoutrelle, so m_ctx takes its defaults; the joist
    // width bp comes from the type text alone through LargeurPoutrelle.
    const ProduitPoutrelle p = lirePoutrelle(type).value_or(ProduitPoutrelle());
    m_ctx.Pp = p.Prix;
    m_ctx.Rp = p.Remise;
    m_ctx.Wp = p.Poids;
    m_ctx.bp = LargeurPoutrelle(type.toStdString());
}

void EtudeDevis::ChargerEntrevous(Famille famille, const QString &designation)
{
    // An unknown block likewise gives a default ProduitEntrevous for price, discount, weight,
    // width and length.
    const ProduitEntrevous e = lireEntrevous(famille, designation).value_or(ProduitEntrevous());
    m_ctx.Pe = e.Prix;
    m_ctx.Re = e.Remise;
    m_ctx.We = e.DaN;
    m_ctx.Le = e.Largeur;
    m_ctx.Ce = e.Coupe;
}

void EtudeDevis::chargerProduit(Lineaire g, const QString &type)
{
    // Unlike lirePoutrelle, no nullopt is returned: the fields are taken from whatever record was
    // read. The values land in the table's prix, remise and poids, which choisirType copies into
    // the line buffer.
    TableLignes &t = m_lin[int(g)];
    ProduitLineaire p;
    if (m_tarif) {
        p = m_tarif->lineaire(g, type).value_or(ProduitLineaire());
    } else {
        QSqlRecord r;
        QString err;
        if (!m_produits.lire(Description(g).tableProduits, QStringLiteral("Type"), type, r, &err))
            m_erreurBase = err;
        p = {NombreDe(r, QStringLiteral("Prix")), NombreDe(r, QStringLiteral("Remise")),
             NombreDe(r, QStringLiteral("Poids"))};
    }
    t.prix = p.Prix;
    t.remise = p.Remise;
    t.poids = p.Poids;
}

void EtudeDevis::ChargerLigne()
{
    // The joist and block are looked up from the current line's types, then their prices and
    // discounts in m_ctx are overwritten by those stored on the line, so a stored line keeps the
    // prices it was quoted at while weights and widths come from the base.
    const LigneTravee l = travee();
    ChargerPoutrelle(l.TypePoutrelle);
    // The block is looked up in the family it was chosen from.
    ChargerEntrevous(m_famille, l.TypeEntrevous);
    m_ctx.Pp = l.PuPoutrelle;
    m_ctx.Pe = l.PuEntrevous;
    m_ctx.Rp = l.RemisePoutrelle;
    m_ctx.Re = l.RemiseEntrevous;
}

QStringList EtudeDevis::listePoutrelles()
{
    return RemplirListe(QStringLiteral("PPoutrel"), QStringLiteral("Type"));
}

QStringList EtudeDevis::listeEntrevous()
{
    // The block list follows the current family, so it changes after choisirFamille.
    return RemplirListe(TableFamille(m_famille), QStringLiteral("Designation"));
}

QStringList EtudeDevis::listeTypes(Lineaire g)
{
    return RemplirListe(Description(g).tableProduits, QStringLiteral("Type"));
}

QStringList EtudeDevis::listeForfaits()
{
    return RemplirListe(QStringLiteral("PTransp"), QStringLiteral("Designation"));
}

QStringList EtudeDevis::listeZones()
{
    return RemplirZones();
}

// ------------------------------------------------------------------ floor lines

LigneTravee EtudeDevis::travee() const
{
    // A line being edited or inserted is read from the buffer; else the current stored line; with
    // no current line, a blank one.
    if (enEdition(m_etatTravees))
        return m_tampon;
    if (m_traveeCourante >= 0 && m_traveeCourante < m_travees.size())
        return m_travees[m_traveeCourante];
    return LigneTravee();
}

bool EtudeDevis::demanderEdition()
{
    // m_sansQuestion, set after a delete, skips the question; otherwise Yes (the default) allows
    // the edit.
    if (m_sansQuestion)
        return true;
    Message m;
    m.type = TypeMessage::Information;
    m.texte = TexteModifierLigne();
    m.boutons = BoutonOui | BoutonNon;
    m.defaut = BoutonOui;
    return AfficherMessage(m) == BoutonOui;
}

bool EtudeDevis::editer(TableDevis table)
{
    // Values outside the four cases return false, so nothing turns editable.
    switch (table) {
    case TableDevis::Entete:
        return editerEntete();
    case TableDevis::Travees:
        return editerTravee();
    case TableDevis::Poutres:
        return editerLigne(Lineaire::Poutre);
    case TableDevis::Prelinteaux:
        return editerLigne(Lineaire::Prelinteau);
    }
    return false;
}

bool EtudeDevis::editerTravee()
{
    // Already editing: true with no question. Only a browsing table with a current line can start;
    // the buffer gets a copy of that line and m_ancienNumeroTravee its number, which the save
    // passes to EcrireTravee and checks for 0 to tell a replaced line from an appended one.
    if (enEdition(m_etatTravees))
        return true;
    if (m_etatTravees != EtatTable::Parcours || m_traveeCourante < 0)
        return false;
    if (!demanderEdition())
        return false;
    m_tampon = m_travees[m_traveeCourante];
    m_ancienNumeroTravee = m_tampon.NumeroLigne;
    m_etatTravees = EtatTable::Edition;
    return true;
}

// The family buttons and the block shown follow the current line; then the
// record notification and ChargerLigne.
void EtudeDevis::suivreTravee()
{
    const LigneTravee l = travee();
    // With no current line and nothing being typed, the family stays as it was and only the shown
    // block empties.
    if (m_traveeCourante >= 0 || enEdition(m_etatTravees)) {
        m_famille = l.FamilleEntrevous;
        m_entrevousAffiche = l.TypeEntrevous;
    } else {
        m_entrevousAffiche.clear();
    }
    // notificationEnregistrement reads the shown block's width and length, so family and block
    // must be set before it.
    notificationEnregistrement();
    ChargerLigne();
}

bool EtudeDevis::nouvelleTravee()
{
    // Clears any earlier refusal so m_refus reflects this action only.
    champ(QString());
    if (!m_aDevis || enEdition(m_etatTravees) || m_etatTravees == EtatTable::Fermee)
        return false;
    // Over LignesParDevisMax spans the insertion is refused with a message.
    if (m_travees.size() >= LignesParDevisMax)
        return refuser(TexteLignesMax(TableDevis::Travees));
    m_tampon = LigneTravee();
    m_tampon.NumeroDevis = m_entete.NumeroDevis;
    // Example: with 3 stored spans the new line is numbered 4.
    m_tampon.NumeroLigne = int(m_travees.size()) + 1;
    // EntrevousBeton starts at 1 to match the concrete family set just below.
    m_tampon.EntrevousBeton = 1;
    m_ancienNumeroTravee = 0;
    m_etatTravees = EtatTable::Insertion;
    // A new span starts with the concrete family.
    m_famille = Famille::Beton;
    m_entrevousAffiche.clear();
    notificationEnregistrement();
    ChargerLigne();
    return true;
}

bool EtudeDevis::allerATravee(int indice)
{
    if (indice < 0 || indice >= m_travees.size())
        return false;
    // The pending span is saved first; if it is refused, the current line does not move.
    if (!enregistrerTravee())
        return false;
    m_traveeCourante = indice;
    suivreTravee();
    return true;
}

void EtudeDevis::lireLargeurCoupe()
{
    // Width and length are zeroed first, so with no block shown, or one the base lacks, both stay
    // 0 for the rib spacing.
    m_ctx.Le = m_ctx.Ce = 0;
    if (m_entrevousAffiche.isEmpty())
        return;
    if (const auto e = lireEntrevous(m_famille, m_entrevousAffiche)) {
        m_ctx.Le = e->Largeur;
        m_ctx.Ce = e->Coupe;
    }
}

void EtudeDevis::notificationEnregistrement()
{
    lireLargeurCoupe();
    // n is 1 for Jumelee 0 and 2 for Jumelee 1; any other value leaves n as it was. The spacing E
    // then follows from n, the joist width and the block width.
    const int j = travee().Jumelee;
    if (j == 0)
        m_ctx.n = 1;
    else if (j == 1)
        m_ctx.n = 2;
    m_ctx.E = Entraxe(m_ctx.n, m_ctx.bp, m_ctx.Le);
}

double EtudeDevis::prixM2() const
{
    // Reads m_ctx only, so the result reflects whatever ChargerLigne and notificationChamp last
    // put there.
    return PrixM2(m_ctx.n, PrixNet(m_ctx.Pp, m_ctx.Rp), PrixNet(m_ctx.Pe, m_ctx.Re), m_ctx.Ce, m_ctx.E);
}

double EtudeDevis::coutEntrevousM2() const
{
    return CoutEntrevousM2(PrixNet(m_ctx.Pe, m_ctx.Re), m_ctx.Ce, m_ctx.E);
}

void EtudeDevis::notificationChamp(ChampTravee c)
{
    // Recomputes the derived fields of the span buffer after field c changed; every write through
    // ecrire calls back here with its own field, so results cascade. Example with c Surface: R1
    // writes PoidsM2, whose own call runs R4; then R3 writes PrixHT and PrixEntrevous and R4
    // writes PoidsTravee again.
    lireLargeurCoupe();
    m_ctx.E = Entraxe(m_ctx.n, m_ctx.bp, m_ctx.Le);
    LigneTravee &l = m_tampon;
    // R1: weight per m² and the concrete flag.
    if (c == ChampTravee::Surface || c == ChampTravee::TypePoutrelle || c == ChampTravee::TypeEntrevous
        || c == ChampTravee::Jumelee) {
        double poids = 0;
        // When PoidsM2 returns false neither the weight nor the concrete flag is written.
        if (PoidsM2(m_ctx.n, m_ctx.Wp, m_ctx.We, m_ctx.Ce, m_ctx.E, poids)) {
            ecrire(ChampTravee::PoidsM2, poids);
            ecrire(ChampTravee::EntrevousBeton, m_famille == Famille::Beton ? 1 : 0);
        }
    }
    // R2: price per m², once joist and block are both shown.
    if ((c == ChampTravee::RemisePoutrelle || c == ChampTravee::RemiseEntrevous || c == ChampTravee::Jumelee)
        && !l.TypePoutrelle.isEmpty() && !m_entrevousAffiche.isEmpty()) {
        // A discount just typed is copied into m_ctx first, since prixM2 reads the discounts from
        // there.
        if (c == ChampTravee::RemisePoutrelle)
            m_ctx.Rp = l.RemisePoutrelle;
        if (c == ChampTravee::RemiseEntrevous)
            m_ctx.Re = l.RemiseEntrevous;
        ecrire(ChampTravee::PrixUnitaire, prixM2());
    }
    // R3: price of the span and cost of its blocks.
    if (c == ChampTravee::PrixUnitaire || c == ChampTravee::Surface) {
        // Uses the unit price on the line, whether typed or written by R2. Example: 12.5 per m²
        // over 8 m² gives PrixHT 100.
        ecrire(ChampTravee::PrixHT, l.PrixUnitaire * l.Surface);
        ecrire(ChampTravee::PrixEntrevous, coutEntrevousM2() * l.Surface);
    }
    // R4: weight of the span.
    if (c == ChampTravee::PoidsM2 || c == ChampTravee::Surface)
        ecrire(ChampTravee::PoidsTravee, l.PoidsM2 * l.Surface);
}

void EtudeDevis::ecrire(ChampTravee c, double v)
{
    LigneTravee &l = m_tampon;
    // Fields not listed are ignored and no rule runs; Jumelee, EntrevousBeton and FamilleEntrevous
    // keep v truncated to an integer.
    switch (c) {
    case ChampTravee::Surface:
        l.Surface = v;
        break;
    case ChampTravee::PuPoutrelle:
        l.PuPoutrelle = v;
        break;
    case ChampTravee::RemisePoutrelle:
        l.RemisePoutrelle = v;
        break;
    case ChampTravee::PuEntrevous:
        l.PuEntrevous = v;
        break;
    case ChampTravee::RemiseEntrevous:
        l.RemiseEntrevous = v;
        break;
    case ChampTravee::Jumelee:
        l.Jumelee = int(v);
        break;
    case ChampTravee::EntrevousBeton:
        l.EntrevousBeton = int(v);
        break;
    case ChampTravee::PrixUnitaire:
        l.PrixUnitaire = v;
        break;
    case ChampTravee::PrixHT:
        l.PrixHT = v;
        break;
    case ChampTravee::PoidsM2:
        l.PoidsM2 = v;
        break;
    case ChampTravee::PoidsTravee:
        l.PoidsTravee = v;
        break;
    case ChampTravee::PrixEntrevous:
        l.PrixEntrevous = v;
        break;
    case ChampTravee::FamilleEntrevous:
        l.FamilleEntrevous = Famille(int(v));
        break;
    default:
        return;
    }
    notificationChamp(c);
}

void EtudeDevis::ecrireTexte(ChampTravee c, const QString &v)
{
    LigneTravee &l = m_tampon;
    // Only the span name and the two product types are text fields; any other field is ignored
    // without running a rule.
    switch (c) {
    case ChampTravee::NomTravee:
        l.NomTravee = v;
        break;
    case ChampTravee::TypePoutrelle:
        l.TypePoutrelle = v;
        break;
    case ChampTravee::TypeEntrevous:
        l.TypeEntrevous = v;
        break;
    default:
        return;
    }
    notificationChamp(c);
}

void EtudeDevis::saisirNomTravee(const QString &nom)
{
    // The name is only checked for width and is kept as typed, unlike the header texts.
    const QString refus = RefusTexte(nom, LargeurNomTravee, champ(QStringLiteral("Travée")));
    if (!refus.isEmpty()) {
        refuser(refus);
        return;
    }
    if (editerTravee())
        ecrireTexte(ChampTravee::NomTravee, nom);
}

void EtudeDevis::saisirSurface(double surface)
{
    // A refused surface leaves the line untouched and not in editing.
    const QString refus = RefusNombre(GenreNombre::Surface, surface, champ(QStringLiteral("Surface")));
    if (!refus.isEmpty()) {
        refuser(refus);
        return;
    }
    if (editerTravee())
        ecrire(ChampTravee::Surface, surface);
}

void EtudeDevis::choisirPoutrelle(const QString &type)
{
    if (!produitChoisi(QStringLiteral("PPOUTREL"), QStringLiteral("Type"), type, LargeurTypePoutrelle,
                       champ(QStringLiteral("Poutrelle")), QStringLiteral("une poutrelle")))
        return;
    // m_ctx takes the new joist before editerTravee, so it holds it even if the user declines
    // editing. The type is written first so that R2 sees a joist on the line when the discount
    // write arrives; the price write alone triggers no rule.
    ChargerPoutrelle(type);
    if (!editerTravee())
        return;
    ecrireTexte(ChampTravee::TypePoutrelle, type);
    ecrire(ChampTravee::PuPoutrelle, m_ctx.Pp);
    ecrire(ChampTravee::RemisePoutrelle, m_ctx.Rp);
    noterBrouillon();
}

void EtudeDevis::choisirJumelee(bool jumelee)
{
    champ(QString());
    // m_ctx.n is set even if editing is declined; the line keeps n − 1, that is 0 or 1.
    m_ctx.n = jumelee ? 2 : 1;
    if (editerTravee()) {
        ecrire(ChampTravee::Jumelee, m_ctx.n - 1);
        noterBrouillon();
    }
}

void EtudeDevis::choisirFamille(Famille famille)
{
    champ(QString());
    // The block list is that of the family; the block shown is emptied, the
    // line's fields are left as they are until a block is chosen again.
    m_famille = famille;
    m_entrevousAffiche.clear();
    // The draft is noted only while the span is being typed, since the family and shown block go
    // into it.
    if (enEdition(m_etatTravees))
        noterBrouillon();
}

void EtudeDevis::choisirEntrevous(const QString &designation)
{
    if (!produitChoisi(TableFamille(m_famille), QStringLiteral("Designation"), designation, LargeurDesignation,
                       champ(QStringLiteral("Entrevous")), QStringLiteral("un entrevous")))
        return;
    // The shown block is set before the writes because R2 needs it, and the family is written
    // before the block name so the line keeps the family the block was found in.
    ChargerEntrevous(m_famille, designation);
    if (!editerTravee())
        return;
    m_entrevousAffiche = designation;
    ecrire(ChampTravee::FamilleEntrevous, int(m_famille));
    ecrireTexte(ChampTravee::TypeEntrevous, designation);
    ecrire(ChampTravee::PuEntrevous, m_ctx.Pe);
    ecrire(ChampTravee::RemiseEntrevous, m_ctx.Re);
    noterBrouillon();
}

void EtudeDevis::saisirRemisePoutrelle(double remise)
{
    // Same check as the line discounts; the write runs R2 through ecrire.
    const QString refus = RefusNombre(GenreNombre::Remise, remise, champ(QStringLiteral("Remise (poutrelle)")));
    if (!refus.isEmpty()) {
        refuser(refus);
        return;
    }
    if (editerTravee())
        ecrire(ChampTravee::RemisePoutrelle, remise);
}

void EtudeDevis::saisirRemiseEntrevous(double remise)
{
    const QString refus = RefusNombre(GenreNombre::Remise, remise, champ(QStringLiteral("Remise (entrevous)")));
    if (!refus.isEmpty()) {
        refuser(refus);
        return;
    }
    if (editerTravee())
        ecrire(ChampTravee::RemiseEntrevous, remise);
}

// A floor line is priced only with a joist and a block of the price base, the
// block with its length (Coupe) and a rib spacing.
bool EtudeDevis::traveeComplete()
{
    const QString poutrelle = m_tampon.TypePoutrelle;
    if (poutrelle.isEmpty() || poutrelle == TexteAucune() || m_entrevousAffiche.isEmpty()
        || m_entrevousAffiche == TexteAucune())
        return false;
    const auto p = lirePoutrelle(poutrelle);
    // The block is read only once the joist was found.
    const auto e = p ? lireEntrevous(m_famille, m_entrevousAffiche) : std::nullopt;
    // A read error left in m_erreurBase counts as incomplete, and enregistrerTravee then shows
    // that error instead of the missing-parameters refusal.
    if (!m_erreurBase.isEmpty() || !p || !e)
        return false;
    const double Ce = e->Coupe;
    const double E = Entraxe(m_ctx.n, LargeurPoutrelle(poutrelle.toStdString()), e->Largeur);
    // A zero block length or a zero spacing from the base also makes the line incomplete.
    return Ce != 0 && E != 0;
}

bool EtudeDevis::enregistrerTravee()
{
    if (!enEdition(m_etatTravees))
        return true;
    // Cleared so traveeComplete's lookups report only errors of this save.
    m_erreurBase.clear();
    const QString nom = champ(QStringLiteral("Travée %1").arg(m_tampon.NumeroLigne));
    if (!traveeComplete()) {
        if (m_erreurBase.isEmpty())
            refuser(TexteParametresManquants());
        else
            erreur(m_erreurBase);
        return false;
    }
    const LigneTravee &l = m_tampon;
    if (!montantsFinis({l.PrixUnitaire, l.PrixHT, l.PoidsM2, l.PoidsTravee, l.PrixEntrevous}, nom, true))
        return false;
    // Header, its state and the buffer are snapshotted so a failure anywhere in the save puts all
    // three back.
    const EnteteDevis enteteAvant = m_entete;
    const EtatTable etatEnteteAvant = m_etatEntete;
    const LigneTravee tamponAvant = m_tampon;
    QString err;
    bool ok;
    {
        // Entered whole at once, the quote is one save already.
        std::optional<TransactionDevis> t;
        if (!m_enUneFois)
            t.emplace();
        // Outside one-go mode the transaction must open first; a new header is stored before its
        // first line.
        ok = (!t || t->ouverte(&err)) && assurerEnteteStocke();
        if (ok) {
            // The buffer takes the header number after assurerEnteteStocke, which may have changed
            // it.
            m_tampon.NumeroDevis = m_entete.NumeroDevis;
            ok = m_enUneFois || EcrireTravee(m_tampon, m_ancienNumeroTravee, &err, &m_requetes);
            // The outline laid for this span is saved with it.
            if (ok && !m_enUneFois && m_contourEnAttente) {
                ContourDeTravee c = *m_contourEnAttente;
                c.NumeroDevis = m_tampon.NumeroDevis;
                c.NumeroLigne = m_tampon.NumeroLigne;
                ok = EcrireContour(c, &err);
            }
        }
        // The list is updated before CalculerTotaux so the totals include this line.
        if (ok) {
            if (m_ancienNumeroTravee == 0) {
                m_travees << m_tampon;
                m_traveeCourante = int(m_travees.size()) - 1;
            } else {
                m_travees[m_traveeCourante] = m_tampon;
            }
            // After the save of a line: the totals, then the header.
            if (t) {
                CalculerTotaux();
                ok = enregistrerEnteteDans() && t->valider(&err);
            }
        }
        if (!ok) {
            if (t)
                t->annuler();
            // A line appended by this save is removed again only if it is the last one and carries
            // the buffer's number.
            if (m_ancienNumeroTravee == 0 && m_travees.size() > 0 && m_traveeCourante == m_travees.size() - 1
                && m_travees.last().NumeroLigne == m_tampon.NumeroLigne)
                m_travees.removeLast();
            // Example: with no span left the index becomes -1, no current line.
            m_traveeCourante = std::min<int>(m_traveeCourante, int(m_travees.size()) - 1);
            m_entete = enteteAvant;
            m_etatEntete = etatEnteteAvant;
            m_tampon = tamponAvant;
        }
    }
    if (!ok) {
        echecEnregistrement(err);
        return false;
    }
    // Outside one-go mode the header was saved with the line, so its snapshot and browsing state
    // follow.
    if (!m_enUneFois) {
        m_enteteEnregistre = m_entete;
        m_etatEntete = EtatTable::Parcours;
    }
    m_etatTravees = EtatTable::Parcours;
    // The pending outline is dropped only after a successful save; a failed save keeps it for the
    // next try.
    m_contourEnAttente.reset();
    // The price context is reloaded for the saved line, and noterBrouillon drops the span from the
    // draft since it is no longer pending.
    notificationEnregistrement();
    noterBrouillon();
    return true;
}

void EtudeDevis::reporterPlan(double surface, const QString &contour)
{
    // The surface goes through the usual check; the outline is kept pending, to be written with
    // the span at its save, only if the surface was accepted and the span is being typed.
    saisirSurface(surface);
    if (m_refus.isEmpty() && enEdition(m_etatTravees))
        m_contourEnAttente = ContourDeTravee{QString(), m_tampon.NumeroLigne, contour};
}

QString EtudeDevis::contourTravee() const
{
    // While typing, a pending outline comes first; otherwise the stored one of the current line,
    // the first if several. Empty when there is no quote number or line, the read fails, or none
    // is stored.
    if (enEdition(m_etatTravees) && m_contourEnAttente)
        return m_contourEnAttente->Contour;
    const LigneTravee l = travee();
    if (l.NumeroDevis.isEmpty() || l.NumeroLigne <= 0)
        return {};
    QList<ContourDeTravee> c;
    QString err;
    if (!ChargerContours(l.NumeroDevis, l.NumeroLigne, c, &err) || c.isEmpty())
        return {};
    return c.first().Contour;
}

void EtudeDevis::annulerTravee()
{
    // Drops the buffer and any pending outline; suivreTravee puts family, block and context back
    // to the current stored line, and the draft is rewritten without this line.
    if (!enEdition(m_etatTravees))
        return;
    m_contourEnAttente.reset();
    m_etatTravees = EtatTable::Parcours;
    suivreTravee();
    noterBrouillon();
}

bool EtudeDevis::supprimerTravee()
{
    // Only a browsing table with a current line can lose it.
    if (enEdition(m_etatTravees) || m_traveeCourante < 0 || m_etatTravees == EtatTable::Fermee)
        return false;
    m_erreurBase.clear();
    const QString numero = m_entete.NumeroDevis;
    // k is the stored line number, used for the delete and for renumbering the lines after it.
    const int k = m_travees[m_traveeCourante].NumeroLigne;
    const EnteteDevis enteteAvant = m_entete;
    const EtatTable etatAvant = m_etatEntete;
    QString err;
    QList<LigneTravee> lignes;
    bool ok;
    {
        // The line, its calculator shapes, the renumbering of the following
        // lines (their shapes with them), the totals and the header: one save.
        TransactionDevis t;
        // The reload inside the transaction gives the renumbered lines, which CalculerTotaux then
        // sums.
        ok = t.ouverte(&err) && SupprimerLigne(QStringLiteral("DPoutrel"), numero, k, &err)
            && SupprimerFormesTravee(numero, k, &err) && RenumeroterLignes(QStringLiteral("DPoutrel"), numero, k, &err)
            && RenumeroterFormesDesTravees(numero, k, &err) && ChargerTravees(numero, lignes, &err);
        if (ok) {
            m_travees = lignes;
            CalculerTotaux();
            ok = enregistrerEnteteDans() && t.valider(&err);
        }
        if (!ok)
            t.annuler();
    }
    // Set whether or not the delete succeeded.
    m_sansQuestion = true;
    if (!ok) {
        m_entete = enteteAvant;
        m_etatEntete = etatAvant;
        // On failure the list is read again with errors ignored, because m_travees may already
        // hold the reloaded list when the failure came from the header step.
        ChargerTravees(numero, m_travees, nullptr);
        m_traveeCourante = std::min<int>(m_traveeCourante, int(m_travees.size()) - 1);
        suivreTravee();
        erreur(m_erreurBase.isEmpty() ? err : m_erreurBase);
        return false;
    }
    m_enteteEnregistre = m_entete;
    m_etatEntete = EtatTable::Parcours;
    // The line now numbered k becomes current, else the last one.
    m_traveeCourante = std::min<int>(k - 1, int(m_travees.size()) - 1);
    suivreTravee();
    rafraichirRecapitulatifs();
    return true;
}

// ------------------------------------------------------------------ beam and lintel lines

LigneLineaireDevis EtudeDevis::ligne(Lineaire g) const
{
    // Same choice as travee(): buffer while typing, then the current stored line, then a blank
    // line.
    const TableLignes &t = m_lin[int(g)];
    if (enEdition(t.etat))
        return t.tampon;
    if (t.courante >= 0 && t.courante < t.lignes.size())
        return t.lignes[t.courante];
    return LigneLineaireDevis();
}

bool EtudeDevis::editerLigne(Lineaire g)
{
    TableLignes &t = m_lin[int(g)];
    // Same rules as editerTravee for table g, with t.ancienNumero holding the replaced line's
    // number.
    if (enEdition(t.etat))
        return true;
    if (t.etat != EtatTable::Parcours || t.courante < 0)
        return false;
    if (!demanderEdition())
        return false;
    t.tampon = t.lignes[t.courante];
    t.ancienNumero = t.tampon.NumeroLigne;
    t.etat = EtatTable::Edition;
    return true;
}

void EtudeDevis::recalculerLigne(Lineaire g)
{
    // Prices the buffer of table g in place; called after every field write of a linear line.
    ChiffrerLigne(m_lin[int(g)].tampon);
}

bool EtudeDevis::nouvelleLigne(Lineaire g)
{
    champ(QString());
    TableLignes &t = m_lin[int(g)];
    // Unlike nouvelleTravee, the table's prix, remise and poids keep the last loaded product until
    // a type is chosen.
    if (!m_aDevis || enEdition(t.etat) || t.etat == EtatTable::Fermee)
        return false;
    if (t.lignes.size() >= LignesParDevisMax)
        return refuser(TexteLignesMax(g == Lineaire::Poutre ? TableDevis::Poutres : TableDevis::Prelinteaux));
    t.tampon = LigneLineaireDevis();
    t.tampon.NumeroDevis = m_entete.NumeroDevis;
    t.tampon.NumeroLigne = int(t.lignes.size()) + 1;
    t.ancienNumero = 0;
    t.etat = EtatTable::Insertion;
    return true;
}

bool EtudeDevis::allerALigne(Lineaire g, int indice)
{
    TableLignes &t = m_lin[int(g)];
    if (indice < 0 || indice >= t.lignes.size())
        return false;
    // The pending line is saved first; then the product of the new current line is loaded into
    // prix, remise and poids.
    if (!enregistrerLigne(g))
        return false;
    t.courante = indice;
    chargerProduit(g, t.lignes[indice].Type);
    return true;
}

void EtudeDevis::choisirType(Lineaire g, const QString &type)
{
    const bool poutre = g == Lineaire::Poutre;
    if (!produitChoisi(Description(g).tableProduits, QStringLiteral("Type"), type, LargeurDesignation,
                       champ(poutre ? QStringLiteral("Poutre") : QStringLiteral("Prelinteau")),
                       poutre ? QStringLiteral("une poutre") : QStringLiteral("un prélinteau")))
        return;
    // The table's product data is loaded before editerLigne, so it holds the new type even if
    // editing is declined.
    chargerProduit(g, type);
    if (!editerLigne(g))
        return;
    TableLignes &t = m_lin[int(g)];
    // Each write is a change of the line: the four results follow each one.
    t.tampon.Type = type;
    recalculerLigne(g);
    t.tampon.Pu = t.prix;
    recalculerLigne(g);
    t.tampon.Remise = t.remise;
    recalculerLigne(g);
    t.tampon.PoidsUnitaire = t.poids;
    recalculerLigne(g);
    noterBrouillon();
}

void EtudeDevis::saisirLongueur(Lineaire g, double longueur)
{
    const QString refus = RefusNombre(GenreNombre::Longueur, longueur, champ(QStringLiteral("Longueur")));
    if (!refus.isEmpty()) {
        refuser(refus);
        return;
    }
    if (!editerLigne(g))
        return;
    m_lin[int(g)].tampon.Longueur = longueur;
    recalculerLigne(g);
}

void EtudeDevis::saisirNombre(Lineaire g, int nombre)
{
    // Integer counts go through the double overload so both share one check.
    saisirNombre(g, double(nombre));
}

void EtudeDevis::saisirNombre(Lineaire g, double nombre)
{
    const QString refus = RefusNombre(GenreNombre::Nombre, nombre, champ(QStringLiteral("Nombre")));
    if (!refus.isEmpty()) {
        refuser(refus);
        return;
    }
    if (!editerLigne(g))
        return;
    // After the check the count is truncated toward zero.
    m_lin[int(g)].tampon.Nombre = int(nombre);
    recalculerLigne(g);
}

void EtudeDevis::saisirRemise(Lineaire g, double remise)
{
    const QString refus = RefusNombre(GenreNombre::Remise, remise, champ(QStringLiteral("Remise")));
    if (!refus.isEmpty()) {
        refuser(refus);
        return;
    }
    if (!editerLigne(g))
        return;
    m_lin[int(g)].tampon.Remise = remise;
    recalculerLigne(g);
}

bool EtudeDevis::enregistrerLigne(Lineaire g)
{
    TableLignes &t = m_lin[int(g)];
    if (!enEdition(t.etat))
        return true;
    m_erreurBase.clear();
    const LigneLineaireDevis &l = t.tampon;
    const QString nom = champ(QStringLiteral("%1 %2")
                                  .arg(g == Lineaire::Poutre ? QStringLiteral("Poutre") : QStringLiteral("Prélinteau"))
                                  .arg(l.NumeroLigne));
    // A line is priced from its product, its length and its count: a line
    // saved without one of them would stand in the quote at 0 € unseen.
    if (l.Type.trimmed().isEmpty() || l.Type == TexteAucune())
        return refuser(
            QStringLiteral("« %1 » : choisissez %2 de la base de prix avant de valider la ligne.")
                .arg(nom, g == Lineaire::Poutre ? QStringLiteral("une poutre") : QStringLiteral("un prélinteau")));
    // Length and count are checked again at validation, since a new line may never have had them
    // typed; each refusal names the line and the field, as in "Poutre 2, longueur".
    for (const auto &[genre, valeur, quoi] :
         {std::tuple{GenreNombre::Longueur, l.Longueur, QStringLiteral("longueur")},
          std::tuple{GenreNombre::Nombre, double(l.Nombre), QStringLiteral("nombre")}}) {
        const QString refus = RefusNombre(genre, valeur, QStringLiteral("%1, %2").arg(nom, quoi));
        if (!refus.isEmpty())
            return refuser(refus);
    }
    // The amounts checked are those ChiffrerLigne left in the buffer.
    if (!montantsFinis({l.LongueurTotale, l.PuHT, l.PrixHT, l.Poids}, nom, true))
        return false;
    const EnteteDevis enteteAvant = m_entete;
    const EtatTable etatEnteteAvant = m_etatEntete;
    // Kept to undo a failed save: the line it replaces, not the whole list
    // (copying it at every save would cost the length of the quote each time).
    const LigneLineaireDevis ligneAvant = t.ancienNumero != 0 ? t.lignes[t.courante] : LigneLineaireDevis();
    const int couranteAvant = t.courante;
    // The size before the save tells an appended line apart at rollback.
    const qsizetype nombreAvant = t.lignes.size();
    QString err;
    bool ok;
    {
        std::optional<TransactionDevis> tr;
        if (!m_enUneFois)
            tr.emplace();
        // Same sequence as enregistrerTravee: the transaction opens and a new header is stored
        // first.
        ok = (!tr || tr->ouverte(&err)) && assurerEnteteStocke();
        if (ok) {
            t.tampon.NumeroDevis = m_entete.NumeroDevis;
            ok = m_enUneFois || EcrireLigne(g, t.tampon, t.ancienNumero, &err, &m_requetes);
        }
        if (ok) {
            // The list is updated before CalculerTotaux so the totals include this line.
            if (t.ancienNumero == 0) {
                t.lignes << t.tampon;
                t.courante = int(t.lignes.size()) - 1;
            } else {
                t.lignes[t.courante] = t.tampon;
            }
            if (tr) {
                CalculerTotaux();
                ok = enregistrerEnteteDans() && tr->valider(&err);
            }
        }
        if (!ok && tr)
            tr->annuler();
    }
    if (!ok) {
        // A list that grew past nombreAvant loses its appended line; a replaced line gets its old
        // copy back.
        if (t.lignes.size() > nombreAvant)
            t.lignes.removeLast();
        else if (t.ancienNumero != 0)
            t.lignes[couranteAvant] = ligneAvant;
        t.courante = couranteAvant;
        m_entete = enteteAvant;
        m_etatEntete = etatEnteteAvant;
        echecEnregistrement(err);
        return false;
    }
    if (!m_enUneFois) {
        m_enteteEnregistre = m_entete;
        m_etatEntete = EtatTable::Parcours;
    }
    // Back to browsing; noterBrouillon then drops this line from the draft.
    t.etat = EtatTable::Parcours;
    noterBrouillon();
    return true;
}

void EtudeDevis::annulerLigne(Lineaire g)
{
    TableLignes &t = m_lin[int(g)];
    if (!enEdition(t.etat))
        return;
    // The buffer is abandoned; the current stored line shows again and the draft is rewritten
    // without it.
    t.etat = EtatTable::Parcours;
    noterBrouillon();
}

bool EtudeDevis::supprimerLigne(Lineaire g)
{
    TableLignes &t = m_lin[int(g)];
    if (enEdition(t.etat) || t.courante < 0 || t.etat == EtatTable::Fermee)
        return false;
    m_erreurBase.clear();
    const DescriptionLineaire &d = Description(g);
    const QString numero = m_entete.NumeroDevis;
    // k is the stored line number of the current line, used for the delete and the renumbering.
    const int k = t.lignes[t.courante].NumeroLigne;
    const EnteteDevis enteteAvant = m_entete;
    const EtatTable etatAvant = m_etatEntete;
    QString err;
    QList<LigneLineaireDevis> lignes;
    bool ok;
    {
        TransactionDevis tr;
        // Unlike span deletion, there are no shapes or outlines to delete or renumber.
        ok = tr.ouverte(&err) && SupprimerLigne(d.table, numero, k, &err) && RenumeroterLignes(d.table, numero, k, &err)
            && ChargerLignes(g, numero, lignes, &err);
        if (ok) {
            t.lignes = lignes;
            CalculerTotaux();
            ok = enregistrerEnteteDans() && tr.valider(&err);
        }
        if (!ok)
            tr.annuler();
    }
    m_sansQuestion = true;
    if (!ok) {
        m_entete = enteteAvant;
        m_etatEntete = etatAvant;
        // On failure the list is read again with errors ignored, since t.lignes may already hold
        // the reloaded list.
        ChargerLignes(g, numero, t.lignes, nullptr);
        t.courante = std::min<int>(t.courante, int(t.lignes.size()) - 1);
        erreur(m_erreurBase.isEmpty() ? err : m_erreurBase);
        return false;
    }
    m_enteteEnregistre = m_entete;
    m_etatEntete = EtatTable::Parcours;
    t.courante = std::min<int>(k - 1, int(t.lignes.size()) - 1);
    if (t.courante >= 0)
        chargerProduit(g, t.lignes[t.courante].Type);
    rafraichirRecapitulatifs();
    return true;
}

} // namespace tavo::chiffrage

namespace tavo::chiffrage {

Devis EtudeDevis::devisSaisi() const
{
    // Only stored lines go into the copy; buffers of lines being typed do not.
    Devis d;
    d.entete = m_entete;
    d.travees = m_travees;
    d.lignes[0] = m_lin[0].lignes;
    d.lignes[1] = m_lin[1].lignes;
    return d;
}

} // namespace tavo::chiffrage

namespace tavo::chiffrage {

namespace {
bool enregistrerEnAttenteTout(EtudeDevis &e)
{
    // Same order as fermer, lines before header, without closing the tables.
    return e.EnregistrerEnAttente(TableDevis::Travees) && e.EnregistrerEnAttente(TableDevis::Poutres)
        && e.EnregistrerEnAttente(TableDevis::Prelinteaux) && e.EnregistrerEnAttente(TableDevis::Entete);
}
} // namespace

bool EtudeDevis::dupliquerDevis()
{
    // Pending edits are saved first, then the whole quote is read back from the database so the
    // copy is what is stored; it takes the next number, is written as new and becomes current.
    if (!m_aDevis || m_etatEntete == EtatTable::Fermee)
        return false;
    m_erreurBase.clear();
    if (!enregistrerEnAttenteTout(*this))
        return false;
    Devis d;
    bool trouve = false;
    QString err;
    if (!ChargerDevis(m_entete.NumeroDevis, d, trouve, &err) || !trouve) {
        // A quote gone meanwhile is reported by its number when the read gave no error text.
        erreur(err.isEmpty() ? QStringLiteral("Le devis « %1 » n'existe plus.").arg(m_entete.NumeroDevis) : err);
        return false;
    }
    d.entete.NumeroDevis = NumeroDevisSuivant();
    if (!EnregistrerNouveauDevis(d, &err)) {
        erreur(err);
        return false;
    }
    return chargerDevis(d.entete.NumeroDevis);
}

bool EtudeDevis::prixDuJour(Actualisation &a)
{
    // Pending edits are saved, then the stored quote and today's price base are read; the result
    // of Actualiser goes into a and nothing is written here.
    if (!m_aDevis || m_etatEntete == EtatTable::Fermee)
        return false;
    m_erreurBase.clear();
    if (!enregistrerEnAttenteTout(*this))
        return false;
    Devis d;
    Tarif tarif;
    bool trouve = false;
    QString err;
    if (!ChargerDevis(m_entete.NumeroDevis, d, trouve, &err) || !LireTarif(tarif, &err)) {
        erreur(err);
        return false;
    }
    // A quote no longer stored returns false without any message.
    if (!trouve)
        return false;
    a = Actualiser(d, tarif);
    return true;
}

bool EtudeDevis::accepterPrixDuJour(const Actualisation &a)
{
    m_erreurBase.clear();
    QString err;
    // The stored quote is replaced by a.apres.devis, then reloaded so the study shows the new
    // prices.
    if (!RemplacerDevis(a.apres.devis, &err)) {
        erreur(err);
        return false;
    }
    return chargerDevis(a.apres.devis.entete.NumeroDevis);
}

} // namespace tavo::chiffrage
