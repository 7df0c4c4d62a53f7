#include "RechercheJFL.h"

#include "TextesJFL.h"

namespace tavo::jfl {

RechercheJFL::Issue RechercheJFL::CalculerMontage(Mode mode, QString *erreur)
{
    if (mode == Mode::SurStock) {
        montagePremier.vider();
        montageStock.vider();
        proposerRemplacement = false;
        proposerCommande = false;
    }
    m_acceptee = false;
    m_lignesExaminees = 0;
    m_stock = StockPoutrelles();
    if (mode == Mode::SurStock)
        m_stock.Prelire(cas.L);
    return LancerRecherche(true, mode, erreur);
}

RechercheJFL::Issue RechercheJFL::LancerRecherche(bool premierDemande, Mode mode, QString *erreur)
{
    if (!m_requete.ouvrir(famille, cas.etaiement, choixPoutrelle, conserver, imposer, erreur))
        return Issue::ErreurBase;

    // Only a search that starts with single joists has a first walk.
    const bool premier = premierDemande && choixPoutrelle == 1;
    bool erreurBase = false;
    const bool trouve = RechercherMontage(premier, mode, erreur, erreurBase);
    if (erreurBase)
        return Issue::ErreurBase;
    if (trouve) {
        m_acceptee = true;
        if (afficherResultat && !afficherResultat())
            return Issue::AffichageEchoue;
        return Issue::Acceptee;
    }

    if (choixPoutrelle == 1) {
        // No single joist carries the floor: twin joists are tried.
        if (passerEnJumelee) {
            passerEnJumelee();
        } else {
            choixPoutrelle = 2;
            motPoutrelle = TextesJFL::MotJumelee;
        }
        return LancerRecherche(false, mode, erreur);
    }
    if (mode == Mode::HorsStock)
        aucuneSolution = true;
    else
        aucuneSolution = !(proposerRemplacement || proposerCommande);
    return Issue::AucuneAcceptee;
}

bool RechercheJFL::RechercherMontage(bool premier, Mode mode, QString *erreur, bool &erreurBase)
{
    stockEnregistre = false;
    // What the case alone decides is computed once for the whole walk.
    CasPrepare casPrepare;
    PreparerCas(cas, casPrepare);
    // The rows are read straight into the current row: no copy per row.
    while (m_requete.suivante(ligne)) {
        ++m_lignesExaminees;
        LireLigneMontage();
        bool acceptee = false;
        if (EvaluerEtVerifier(casPrepare, ligne.ligne, valeurs)) {
            if (mode == Mode::HorsStock) {
                acceptee = true;
            } else {
                if (premier) {
                    jumeleeAuDepart = false;
                    if (!premierEnregistre) {
                        Memoriser(montagePremier);
                        premierEnregistre = true;
                        nomPremierSauve = ligne.poutrelle;
                    }
                    if (!m_stock.PoutrelleEnStock(cas.L, ligne.poutrelle, stockTrouve, erreur)) {
                        erreurBase = true;
                        return false;
                    }
                    if (stockTrouve && montagePremier.poutrelle != ligne.poutrelle)
                        Memoriser(montageStock);
                    acceptee = stockTrouve;
                    if (acceptee && nomPremierSauve == ligne.poutrelle)
                        Memoriser(montagePremier);
                } else {
                    if (!stockEnregistre) {
                        Memoriser(montageStock);
                        stockEnregistre = true;
                    }
                    if (!m_stock.PoutrelleEnStock(cas.L, ligne.poutrelle, stockJumeleeTrouve, erreur)) {
                        erreurBase = true;
                        return false;
                    }
                    if (stockJumeleeTrouve)
                        Memoriser(montageStock);
                    acceptee = stockJumeleeTrouve;
                }
                proposerRemplacement = !montagePremier.poutrelle.isEmpty() && !montageStock.poutrelle.isEmpty()
                    && montagePremier.poutrelle != montageStock.poutrelle;
                proposerCommande = !stockJumeleeTrouve && !jumeleeAuDepart && !stockTrouve;
                if (proposerCommande)
                    proposerRemplacement = false;
            }
        }
        if (acceptee) {
            // The row is kept in `ligne`: the walk ends here, and with it the
            // catalogue's reading, so that the next search (and its stock
            // check, read before the walk) sees the catalogue as it is then.
            m_requete.fermer();
            // The texts of the result are written for this row only.
            EcrireTextesChapeaux(cas, valeurs);
            Separer();
            return true; // the search stays on this row: the display and the report read it
        }
        if (entreLignes)
            entreLignes();
    }
    if (!m_requete.erreur().isEmpty()) {
        if (erreur)
            *erreur = m_requete.erreur();
        erreurBase = true;
    }
    return false;
}

void RechercheJFL::LireLigneMontage()
{
    const LigneCatalogue &l = ligne;
    // The material word of the display is that of the last row read whose
    // designation holds one; the split itself is only needed for the row the
    // search stops on (see Separer).
    if (l.entrevous.contains(TextesJFL::MotBeton) || l.entrevous.contains(TextesJFL::MotPolyst)
        || l.entrevous.contains(TextesJFL::MotTCI))
        m_dernierAvecMot = l.entrevous;
}

void RechercheJFL::Separer()
{
    QString reste;
    if (!m_dernierAvecMot.isEmpty())
        SeparerEntrevous(m_dernierAvecMot, materiau, reste);
    SeparerEntrevous(ligne.entrevous, materiau, resteEntrevous);
    ligne.ligne.entrevous = ligne.entrevous.toStdString();
}

void RechercheJFL::Memoriser(MontageMemorise &m) const
{
    m.poutrelle = ligne.poutrelle;
    m.mot = motPoutrelle;
    m.entrevous = ligne.entrevous;
    m.epTable = QString::number(ligne.epTable);
}

QString RechercheJFL::MessageRemplacement() const
{
    return TextesJFL::RemplirS(TextesJFL::Remplacement1,
                               {nomPremierSauve, montagePremier.mot, montagePremier.entrevous, montagePremier.epTable})
        + QLatin1Char('\n') + TextesJFL::Remplacement2 + TextesJFL::LancerHorsStock + TextesJFL::FinLancer
        + QLatin1Char('\n')
        + TextesJFL::RemplirS(TextesJFL::Remplacement3,
                              {montageStock.poutrelle, montageStock.mot, montageStock.entrevous, montageStock.epTable});
}

QString RechercheJFL::MessageCommande() const
{
    const MontageMemorise &m = (premierEnregistre && !stockJumeleeTrouve) ? montagePremier : montageStock;
    return TextesJFL::RemplirS(TextesJFL::Commande1, {m.poutrelle, m.mot, m.entrevous, m.epTable}) + QLatin1Char('\n')
        + TextesJFL::Commande2 + TextesJFL::LancerHorsStock + TextesJFL::FinLancer;
}

} // namespace tavo::jfl

QString tavo::jfl::TextesJFL::RemplirS(const QString &modele, const QStringList &valeurs)
{
    QString resultat;
    int debut = 0;
    int n = 0;
    for (;;) {
        const int i = modele.indexOf(QStringLiteral("%S"), debut);
        if (i < 0 || n >= valeurs.size())
            break;
        resultat += modele.mid(debut, i - debut) + valeurs.at(n++);
        debut = i + 2;
    }
    return resultat + modele.mid(debut);
}
