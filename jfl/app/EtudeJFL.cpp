/*
 * Holds one floor study apart from any window: the four typed texts, the family and option
 * choices, the impose and keep boxes, and the result lines and pictures. The Controler methods
 * check one field each, store its number in the search's case and may rewrite its text through
 * texteReecrit. Calculer runs those checks, fills the search with the choices and callbacks, lets
 * it search, then reports its outcome through messages. The search calls AfficherResultat back
 * when it has a build-up; it loads the pictures, builds the result lines and records the build-up
 * that the keep box would reuse.
 */
#include "EtudeJFL.h"

#include "TextesJFL.h"

#include "Catalogue.h"
#include "Formatage.h"
#include "LimitesSaisie.h"
#include "Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>

namespace tavo::jfl {

namespace {

// Set by DefinirDossierImages; a function-local static, so it exists before first use, and empty
// means the folder beside the executable.
QString &dossierImagesImpose()
{
    static QString dossier;
    return dossier;
}

// Numbers typed in the edits are read with "," or "." as the decimal separator.
bool lire(const QString &texte, double &v)
{
    return tavo::LireNombre(texte, v);
}

// Characters of a typed text quoted in a message, before "…".
constexpr int LongueurCitee = 30;

QString messagePasUnNombre(const QString &texte, const QString &champ)
{
    // A long text is quoted shortened: the box must stay within the screen.
    return QStringLiteral("Le texte « %1 » tapé pour %2 n'est pas un nombre.")
        .arg(tavo::Abreger(texte.trimmed(), LongueurCitee), champ);
}

// On failure the full path is shown in native form and image is left as it was, so the caller
// keeps its previous pictures.
bool chargerImage(const QString &fichier, QImage &image)
{
    const QString chemin = EtudeJFL::DossierImages() + QLatin1Char('/') + fichier;
    QImage lue;
    if (!lue.load(chemin)) {
        tavo::MessageErreur(
            QStringLiteral("L'image « %1 » est introuvable ou illisible.").arg(QDir::toNativeSeparators(chemin)));
        return false;
    }
    image = lue;
    return true;
}

} // namespace

EtudeJFL::EtudeJFL()
{
    EtatInitial();
}

QString EtudeJFL::DossierImages()
{
    // Setting an empty folder falls back to the default, so passing an empty string undoes an
    // earlier setting.
    if (!dossierImagesImpose().isEmpty())
        return dossierImagesImpose();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Images");
}

void EtudeJFL::DefinirDossierImages(const QString &dossier)
{
    dossierImagesImpose() = dossier;
}

QString EtudeJFL::Titre()
{
    return TextesJFL::TitreFenetre + tavo::TexteVersion(QStringLiteral(" Version "));
}

void EtudeJFL::EtatInitial()
{
    // The search is reset to its defaults first; the lines below then set the opening choices: c
    // 50 is the storey floor, cont 0 no continuity, choice 1 single joists, empty keep and impose
    // restrictions.
    m_recherche = RechercheJFL();
    m_recherche.famille = Famille::AvecTable;
    m_recherche.cas.nonPolystyrene = true;
    m_recherche.cas.acoustique = false;
    m_recherche.cas.etaiement = true;
    m_imposer = false;
    m_conserver = false;
    m_conserverPossible = false;
    m_recherche.choixPoutrelle = 1;
    m_recherche.motPoutrelle = TextesJFL::MotSimple;
    m_recherche.cas.cont = 0;
    m_recherche.cas.c = 50.0;
    m_recherche.conserver = Restriction();
    m_recherche.imposer = Restriction();
    m_resultatVisible = false;
}

void EtudeJFL::Ouvrir()
{
    tavo::Catalogue::ConnecterCatalogue();
    RemplirListeMontages();
}

void EtudeJFL::RemplirListeMontages()
{
    // Refilling the list always drops the impose box; the index is 0 when the list has items and
    // -1 when it is empty.
    m_imposer = false;
    QStringList items;
    QString erreur;
    // On a catalogue error the message is shown, and whatever items were read, possibly none,
    // still replace the list.
    if (!RequeteListeMontages(m_recherche.famille, items, &erreur))
        tavo::MessageErreur(erreur);
    m_listeMontages = items;
    m_indexImpose = items.isEmpty() ? -1 : 0;
}

// ---- Choices ----

void EtudeJFL::ChoisirFamille(Famille famille)
{
    m_recherche.famille = famille;
    // Only the polystyrene family clears nonPolystyrene, and only the acoustic family sets
    // acoustique.
    m_recherche.cas.nonPolystyrene = famille != Famille::Polystyrene;
    m_recherche.cas.acoustique = famille == Famille::Acoustique;
    RemplirListeMontages();
    // An acoustic floor is always propped.
    if (famille == Famille::Acoustique)
        m_recherche.cas.etaiement = true;
    ReinitialiserCoches();
}

void EtudeJFL::ChoisirPoutrelle(int n)
{
    // Any value other than 2 counts as single joists: 0 or 3 both give choice 1.
    m_recherche.choixPoutrelle = n == 2 ? 2 : 1;
    m_recherche.motPoutrelle = n == 2 ? TextesJFL::MotJumelee : TextesJFL::MotSimple;
}

void EtudeJFL::CocherImposer(bool coche)
{
    m_imposer = coche;
    if (coche) {
        m_conserver = false;
        // Ticking impose starts from index 0, which ChoisirMontageImpose treats as no restriction,
        // or -1 on an empty list.
        m_indexImpose = m_listeMontages.isEmpty() ? -1 : 0;
    }
}

void EtudeJFL::CocherConserver(bool coche)
{
    m_conserver = coche;
    if (coche)
        m_imposer = false;
}

void EtudeJFL::ChoisirMontageImpose(int index)
{
    // The index is stored even when it selects nothing; Calculer turns the impose restriction on
    // only for an index above 0.
    m_indexImpose = index;
    if (index <= 0 || index >= m_listeMontages.size())
        return; // "Aucun" changes nothing
    QString entrevous;
    int epTable = 0;
    QString erreur;
    // The item's text is read into block and topping thickness; on failure the previous
    // restriction stays and the error is shown.
    if (!LireItemMontage(m_listeMontages.at(index), entrevous, epTable, &erreur)) {
        tavo::MessageErreur(erreur);
        return;
    }
    m_recherche.imposer.entrevous = entrevous;
    m_recherche.imposer.epTable = epTable;
}

void EtudeJFL::ReinitialiserCoches()
{
    m_imposer = false;
    m_conserver = false;
    m_conserverPossible = false;
    ReinitialiserAffichage();
}

void EtudeJFL::ReinitialiserAffichage()
{
    // Clearing the pictures and the done flag means printing asks for a new calculation;
    // ChoisirPosition(true) puts back the storey floor.
    ChoisirPoutrelle(1);
    m_resultatVisible = false;
    m_imageMontage = QImage();
    m_imageContinuite = QImage();
    if (m_conserver)
        m_imposer = false;
    else if (m_imposer)
        m_conserver = false;
    m_calculFait = false;
    ChoisirPosition(true);
    m_recherche.nomPremierSauve.clear();
}

// ---- Input rules ----

EtudeJFL::Validation EtudeJFL::ControlerPortee()
{
    // The stored text is taken by reference, so the formatted value replaces what the user typed.
    QString &portee = m_textes[static_cast<int>(Champ::Portee)];
    QString texte = portee;
    if (texte.trimmed().isEmpty())
        texte = QStringLiteral("0");
    double v = 0;
    if (!lire(texte, v)) {
        tavo::MessageErreur(messagePasUnNombre(texte, QStringLiteral("la portée entre appuis")));
        return Validation::PasUnNombre;
    }
    // The number is written back through the span mask and read again, so L is the rounded value
    // the user sees: 3.456 is read back as 3.46.
    portee = tavo::FormatFloat(TextesJFL::MasquePortee, v);
    Reecrit(Champ::Portee);
    // The span is the value shown, two decimals.
    double &L = m_recherche.cas.L;
    lire(portee, L);
    Validation resultat = Validation::Valide;
    // Below 0.5 m the value stays in L and the check reports Refusee: 0.3 warns and keeps L at
    // 0.3.
    if (L < 0.5) {
        tavo::MessageAvertissement(TextesJFL::PorteeHorsBornes);
        resultat = Validation::Refusee;
    }
    // Above 8 m the message names the 8 m limit, and the text and L go back to 0; since L becomes
    // 0, the body runs once.
    while (L > 8.0) {
        tavo::MessageInformation(QString(TextesJFL::PorteeTropGrande).replace(QStringLiteral("%s"), QStringLiteral("8"))
                                 + TextesJFL::ContacterBureau);
        portee = tavo::FormatFloat(TextesJFL::MasquePortee, 0.0);
        Reecrit(Champ::Portee);
        L = 0.0;
        resultat = Validation::Refusee;
    }
    return resultat;
}

EtudeJFL::Validation EtudeJFL::ControlerChargeOuSurcharge(Champ c, double &valeur, const QString &nom)
{
    // The text is taken by reference so that an empty field can be written back as "0".
    QString &texte = m_textes[static_cast<int>(c)];
    if (texte.trimmed().isEmpty()) {
        texte = QStringLiteral("0");
        Reecrit(c);
        valeur = 0.0;
    } else if (!lire(texte, valeur)) {
        tavo::MessageErreur(messagePasUnNombre(texte, nom));
        return Validation::PasUnNombre;
    }
    // A load no floor carries is a slip (a digit held down, another unit): it
    // is refused, never searched with.
    if (valeur > tavo::ChargeSurfaciqueMaxi) {
        tavo::MessageErreur(QStringLiteral("La valeur tapée pour %1 (%2 daN/m²) dépasse %3 daN/m², ce qu'aucun "
                                           "plancher ne porte : vérifiez-la.")
                                .arg(nom, tavo::TexteCourt(valeur), tavo::TexteCourt(tavo::ChargeSurfaciqueMaxi)));
        return Validation::PasUnNombre;
    }
    // The sum uses both stored values, the one just read and the other from its last check: G 600
    // with Q 500 gives 1100, which is advice, and the value stands.
    if (m_recherche.cas.G + m_recherche.cas.Q > 1000.0) {
        tavo::MessageAvertissement(TextesJFL::ChargesTropFortes);
        return Validation::Conseil;
    }
    return Validation::Valide;
}

EtudeJFL::Validation EtudeJFL::ControlerCharge()
{
    return ControlerChargeOuSurcharge(Champ::Charge, m_recherche.cas.G, QStringLiteral("les charges permanentes G"));
}

EtudeJFL::Validation EtudeJFL::ControlerSurcharge()
{
    return ControlerChargeOuSurcharge(Champ::Surcharge, m_recherche.cas.Q,
                                      QStringLiteral("les charges d'exploitation Q"));
}

EtudeJFL::Validation EtudeJFL::ControlerLargeur()
{
    const QString &texte = m_textes[static_cast<int>(Champ::Largeur)];
    // An empty width is not written back: lb keeps its previous value, and the empty text later
    // stops Calculer.
    if (!texte.trimmed().isEmpty() && !lire(texte, m_recherche.cas.lb)) {
        tavo::MessageErreur(messagePasUnNombre(texte, QStringLiteral("la largeur entrevous")));
        return Validation::PasUnNombre;
    }
    // The bounds are inclusive: 40 and 60 pass, 39.9 is refused.
    if (m_recherche.cas.lb < 40.0 || m_recherche.cas.lb > 60.0) {
        tavo::MessageAvertissement(TextesJFL::LargeurHorsBornes);
        return Validation::Refusee;
    }
    return Validation::Valide;
}

EtudeJFL::Validation EtudeJFL::Controler(Champ c)
{
    // Largeur leaves the switch for the common return, which also catches any value outside the
    // four.
    switch (c) {
    case Champ::Portee:
        return ControlerPortee();
    case Champ::Charge:
        return ControlerCharge();
    case Champ::Surcharge:
        return ControlerSurcharge();
    case Champ::Largeur:
        break;
    }
    return ControlerLargeur();
}

bool EtudeJFL::Valider()
{
    // Each result goes to apresControle. Only PasUnNombre (a text that is not a number, or a load
    // above the surface maximum) stops the loop, so a refused span or width still lets the other
    // fields and the search go on.
    for (Champ c : {Champ::Portee, Champ::Charge, Champ::Surcharge, Champ::Largeur}) {
        const Validation v = Controler(c);
        if (apresControle)
            apresControle(c, v);
        if (v == Validation::PasUnNombre)
            return false;
    }
    return true;
}

// ---- Calculation ----

void EtudeJFL::PourcentagesContinuite()
{
    auto &cas = m_recherche.cas;
    // cont 0 gives 0/0, 1 gives 50 % on the left only, and 2 gives 50/50.
    cas.pL = cas.cont >= 1 ? 50.0 : 0.0;
    cas.pR = cas.cont == 2 ? 50.0 : 0.0;
}

void EtudeJFL::Calculer(RechercheJFL::Mode mode)
{
    // A calculation never starts inside another one (the window repaints
    // between the rows of a search).
    if (m_calculEnCours)
        return;
    m_calculEnCours = true;
    // The guard clears the flag on every return below, including the early ones.
    const auto fin = qScopeGuard([this] { m_calculEnCours = false; });

    const bool surStock = mode == RechercheJFL::Mode::SurStock;
    auto &r = m_recherche;
    m_entreeRefusee = false;
    m_erreurCatalogue = false;
    // Only a search on stock resets the stock flags; an off-stock search keeps what the last stock
    // search recorded.
    if (surStock) {
        r.premierEnregistre = false;
        r.stockEnregistre = false;
        r.stockJumeleeTrouve = false;
        r.stockTrouve = false;
    }

    if (!Valider()) {
        m_entreeRefusee = true; // a text that is not a number: the calculation stops
        return;
    }
    // A span of 0 (left empty, or put back to 0 above 8 m) is no floor: its
    // message has been given, nothing is searched.
    if (r.cas.L <= 0.0) {
        m_entreeRefusee = true;
        return;
    }
    bool vide = false;
    // Any empty text stops the search, for example a width left empty, which its check does not
    // write back.
    for (const QString &t : m_textes)
        vide = vide || t.isEmpty();
    if (vide) {
        m_entreeRefusee = true;
        // simpleAuDepart still holds the previous calculation's value here; if that one started
        // with single joists, single joists are shown again.
        if (!surStock && r.simpleAuDepart) {
            ChoisirPoutrelle(1);
            Notifier(choixPoutrelleChange);
        }
        // The calculation counts as done even though nothing was searched.
        m_calculFait = true;
        return;
    }

    m_resultatAffiche = false;
    // The starting joist choice is recorded before the search may switch to twin joists through
    // passerEnJumelee.
    r.simpleAuDepart = r.choixPoutrelle == 1;
    r.jumeleeAuDepart = r.choixPoutrelle == 2;
    r.montagePremier.entrevous.clear();
    r.montagePremier.epTable.clear();
    r.montageStock.entrevous.clear();
    r.montageStock.epTable.clear();
    r.proposerCommande = false;
    r.proposerRemplacement = false;
    r.aucuneSolution = false;
    PourcentagesContinuite();

    r.cas.textePortee = texte(Champ::Portee).toStdString();
    r.cas.separateurDecimal = tavo::SeparateurDecimal().toLatin1();
    r.conserver.active = m_conserver;
    // Index 0 is the no-restriction entry, so imposing with it leaves the search free.
    r.imposer.active = m_imposer && m_indexImpose > 0;

    // The search calls these back: passerEnJumelee when it tries twin joists, afficherResultat
    // when it has a build-up to show.
    r.passerEnJumelee = [this] {
        ChoisirPoutrelle(2);
        Notifier(choixPoutrelleChange);
    };
    r.afficherResultat = [this] { return AfficherResultat(); };
    r.entreLignes = entreLignes;

    QString erreur;
    const RechercheJFL::Issue issue = r.CalculerMontage(mode, &erreur);
    // The repaint callback is dropped right after the search, so the window's callback, which uses
    // a local timer, is not called later.
    r.entreLignes = nullptr;
    if (issue == RechercheJFL::Issue::ErreurBase) {
        m_erreurCatalogue = true;
        tavo::MessageErreur(erreur);
        return;
    }
    // A picture that failed to load has already shown its message, so the search's other messages
    // are skipped.
    if (issue == RechercheJFL::Issue::AffichageEchoue)
        return;

    if (r.aucuneSolution)
        tavo::MessageInformation(TextesJFL::AucuneSolution);
    if (surStock) {
        if (r.proposerRemplacement)
            tavo::MessageInformation(r.MessageRemplacement());
        if (r.proposerCommande)
            tavo::MessageInformation(r.MessageCommande());
    }
    // A search that began with single joists is shown as single again, even if it switched to twin
    // joists while searching.
    if (r.simpleAuDepart) {
        ChoisirPoutrelle(1);
        Notifier(choixPoutrelleChange);
    }
    m_calculFait = true;
}

bool EtudeJFL::AfficherResultat()
{
    const auto &r = m_recherche;
    const DescriptionFamille &famille = Description(r.famille);
    const QString &continuite = r.cas.cont == 0 ? TextesJFL::ImageContinuiteSans
        : r.cas.cont == 1                       ? TextesJFL::ImageContinuite1
                                                : TextesJFL::ImageContinuite2;
    QImage montage, cont;
    // The pictures are chosen by joist choice and by continuity (0, 1 or 2 sides). If either is
    // missing, nothing is changed and false goes back to the search.
    if (!chargerImage(r.choixPoutrelle == 1 ? famille.imageSimple : famille.imageJumelee, montage)
        || !chargerImage(continuite, cont))
        return false;
    m_imageMontage = montage;
    m_imageContinuite = cont;

    m_texteGauche = QString::fromStdString(r.valeurs.texteGauche);
    m_texteDroite = QString::fromStdString(r.valeurs.texteDroite);
    m_lignePoutrelle = TextesJFL::LignePoutrelle + r.ligne.poutrelle
        + (r.choixPoutrelle == 1 ? TextesJFL::SuffixeSimple : TextesJFL::SuffixeJumelee);
    m_ligneEntrevous = TextesJFL::LigneEntrevous + r.materiau + TextesJFL::De + r.resteEntrevous + TextesJFL::Cm;
    m_ligneTable = TextesJFL::LigneTable + QString::number(r.ligne.epTable) + TextesJFL::EspaceCm;
    // Rows of props: 0 gives none, 1 gives one row, any other value gives two rows.
    m_ligneEtaiement = r.valeurs.r == 0 ? TextesJFL::SansEtai
        : r.valeurs.r == 1              ? TextesJFL::UneFile
                                        : TextesJFL::DeuxFiles;
    m_lignePoids = TextesJFL::LignePoids
        + tavo::FormatFloat(TextesJFL::MasquePoids, r.ligne.ligne.G1 + r.ligne.ligne.G2) + TextesJFL::FinPoids;

    m_texteConserver = TextesJFL::ConserverDebut + r.ligne.entrevous + TextesJFL::ConserverMilieu
        + QString::number(r.ligne.epTable) + TextesJFL::EspaceCm;
    // The build-up just found becomes the one a later keep restricts the search to, and the keep
    // box becomes available.
    m_conserverPossible = true;
    m_recherche.conserver.entrevous = r.ligne.entrevous;
    m_recherche.conserver.epTable = r.ligne.epTable;

    m_resultatVisible = true;
    m_resultatAffiche = true;
    Notifier(resultatPret);
    return true;
}

} // namespace tavo::jfl
