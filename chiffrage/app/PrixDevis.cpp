/*
 * Prices a quote held as a value: lookups in the price base, the pricing of each span and each
 * beam or lintel line, the sums of each line table, and the header's totals with its transport.
 * `Chiffrer` copies the quote, prices every line in place on the copy, then `Totaliser` sums the
 * tables with `Sommer` and runs `CalculerEntete` twice on the copy's header. `Actualiser` sets a
 * quote's stored figures beside the same quote priced again after `AvecPrixDuJour` has put today's
 * prices in, and lists the lines whose unit price moved; `TexteEcartPrix` words one of them. The
 * price base is only read.
 */
#include "PrixDevis.h"

#include "UCalculDevis.h"

#include "Formatage.h"

#include <cmath>
#include <limits>

namespace tavo::chiffrage {

void Devis::numeroter(const QString &numero)
{
    entete.NumeroDevis = numero;
    for (LigneTravee &l : travees)
        l.NumeroDevis = numero;
    for (QList<LigneLineaireDevis> &ls : lignes)
        for (LigneLineaireDevis &l : ls)
            l.NumeroDevis = numero;
    for (FormeTravee &f : formes)
        f.NumDevis = numero;
    for (ContourDeTravee &c : contours)
        c.NumeroDevis = numero;
}

// Each lookup returns a copy of the row wrapped in an optional, and nullopt when the designation
// is not a key of its table.
std::optional<ProduitPoutrelle> Tarif::poutrelle(const QString &type) const
{
    const auto it = poutrelles.constFind(type);
    return it == poutrelles.cend() ? std::nullopt : std::optional(*it);
}

std::optional<ProduitEntrevous> Tarif::entrevousDe(Famille f, const QString &designation) const
{
    // The array of three block tables is indexed by the family's integer value.
    const auto &t = entrevous[int(f)];
    const auto it = t.constFind(designation);
    return it == t.cend() ? std::nullopt : std::optional(*it);
}

std::optional<ProduitLineaire> Tarif::lineaire(Lineaire g, const QString &type) const
{
    const auto &t = lineaires[int(g)];
    const auto it = t.constFind(type);
    return it == t.cend() ? std::nullopt : std::optional(*it);
}

double Tarif::prixForfait(const QString &forfait, const QString &zone) const
{
    const auto f = forfaits.constFind(forfait);
    if (f == forfaits.cend())
        return 0;
    // An unknown forfait returns 0 above; an unknown zone falls to the default of value(), also 0.
    return f->value(zone, 0);
}

// The joist's and block's prices and discounts come from the line itself; the price base only
// gives the weights and dimensions. The steps run in order: arrangement, rib spacing, weight, then
// the prices and the span totals, each total being a per-m² figure times the surface.
void ChiffrerTravee(LigneTravee &l, const Tarif &tarif)
{
    const auto poutrelle = tarif.poutrelle(l.TypePoutrelle);
    const auto entrevous = tarif.entrevousDe(l.FamilleEntrevous, l.TypeEntrevous);
    // A span whose joist or block the price base no longer holds keeps its figures.
    if (!poutrelle || !entrevous)
        return;
    // Any non-zero Jumelee counts as twin joists, n = 2.
    const double n = l.Jumelee != 0 ? 2 : 1;
    const double Ce = entrevous->Coupe;
    const double E = Entraxe(n, LargeurPoutrelle(l.TypePoutrelle.toStdString()), entrevous->Largeur);
    double poids = 0;
    // When PoidsM2 fails, the previous weight per m² and concrete flag stay, yet the span's weight
    // below is still recomputed from that kept weight and the current surface.
    if (PoidsM2(n, poutrelle->Poids, entrevous->DaN, Ce, E, poids)) {
        l.PoidsM2 = poids;
        l.EntrevousBeton = l.FamilleEntrevous == Famille::Beton ? 1 : 0;
    }
    // The net block price is computed once so that the price per m² and the block cost share the
    // same figure.
    const double netEntrevous = PrixNet(l.PuEntrevous, l.RemiseEntrevous);
    l.PrixUnitaire = PrixM2(n, PrixNet(l.PuPoutrelle, l.RemisePoutrelle), netEntrevous, Ce, E);
    // For example, 30 €/m² over 12.5 m² gives a PrixHT of 375.
    l.PrixHT = l.PrixUnitaire * l.Surface;
    // Sommer adds this block cost into horsBeton for spans whose block is not concrete.
    l.PrixEntrevous = CoutEntrevousM2(netEntrevous, Ce, E) * l.Surface;
    l.PoidsTravee = l.PoidsM2 * l.Surface;
}

// The line's inputs are copied into the calculator's record, and only its four results are written
// back; length, count, price, discount and unit weight stay as typed.
void ChiffrerLigne(LigneLineaireDevis &l)
{
    LigneLineaire c;
    c.longueur = l.Longueur;
    c.nombre = l.Nombre;
    c.pu = l.Pu;
    c.remise = l.Remise;
    c.poidsUnitaire = l.PoidsUnitaire;
    CalculerLigneLineaire(c);
    l.LongueurTotale = c.longueurTotale;
    l.PuHT = c.puHT;
    l.PrixHT = c.prixHT;
    l.Poids = c.poids;
}

namespace {
// Sums in line order, as the summary queries add the rows up.
struct Somme {
    double prix = 0, poids = 0, qte = 0;
    // The averages are set only for a non-zero quantity, otherwise they keep the values a default
    // Recapitulatif gives them; for example prix 600 over qte 20 gives PRIXMOYEN 30.
    Recapitulatif recap() const
    {
        Recapitulatif r;
        r.PRIXTOTAL = prix;
        r.POIDSTOTAL = poids;
        r.QTE = qte;
        if (qte != 0) {
            r.PRIXMOYEN = prix / qte;
            r.POIDSMOYEN = poids / qte;
        }
        return r;
    }
};
} // namespace

// Spans add their surface as quantity; the two linear tables are walked through a pointer array,
// index 0 filling RecapPoutres and 1 RecapPrelinteaux.
Sommes Sommer(const QList<LigneTravee> &travees, const QList<LigneLineaireDevis> &poutres,
              const QList<LigneLineaireDevis> &prelinteaux)
{
    Sommes s;
    Somme t;
    for (const LigneTravee &l : travees) {
        t.prix += l.PrixHT;
        t.poids += l.PoidsTravee;
        t.qte += l.Surface;
        // Only spans flagged as not concrete contribute their block cost.
        if (l.EntrevousBeton == 0)
            s.horsBeton += l.PrixEntrevous;
    }
    s.recap[RecapPlanchers] = t.recap();
    const QList<LigneLineaireDevis> *lignes[2] = {&poutres, &prelinteaux};
    for (int g = 0; g < 2; ++g) {
        Somme m;
        for (const LigneLineaireDevis &l : *lignes[g]) {
            m.prix += l.PrixHT;
            m.poids += l.Poids;
            // The quantity is the length times the count, not the stored total length.
            m.qte += l.Longueur * double(l.Nombre);
        }
        s.recap[g == 0 ? RecapPoutres : RecapPrelinteaux] = m.recap();
    }
    return s;
}

// The tonnage divides the three tables' summed weights by 1000. The taxed totals read
// e.TotalTransp before the switch below updates it, so a change of transport only reaches the
// totals on a following run.
void CalculerEntete(EnteteDevis &e, const Sommes &s, double TVA, double TPF, double prixForfait)
{
    const Recapitulatif *r = s.recap;
    e.TonnageReel = (r[RecapPlanchers].POIDSTOTAL + r[RecapPoutres].POIDSTOTAL + r[RecapPrelinteaux].POIDSTOTAL) / 1000;
    const double G = r[RecapPlanchers].PRIXTOTAL + r[RecapPoutres].PRIXTOTAL + r[RecapPrelinteaux].PRIXTOTAL;
    // The transport amount as it stood before this run.
    const MontantsDevis m = CalculerMontants(G, e.TotalTransp, s.horsBeton, TPF, TVA);
    e.TotalHT = m.totalHT;
    e.MontantTPF = m.montantTPF;
    e.MontantTVA = m.montantTVA;
    e.TotalTTC = m.totalTTC;
    // Modes other than the three handled leave the transport fields untouched.
    switch (e.TranspForfait) {
    case TransportAucun:
        e.Forfait = TexteAucun();
        e.Zone = TexteAucun();
        e.PrixTonneTransp = 0;
        e.TotalTransp = 0;
        break;
    case TransportForfait:
        // Without a forfait or a zone the price typed before stays.
        if (e.Forfait != TexteAucun() && e.Zone != TexteAucun())
            e.PrixTonneTransp = prixForfait;
        // A forfait is a flat amount: the total transport is the price itself, not a price per
        // tonne.
        e.TotalTransp = e.PrixTonneTransp;
        break;
    case TransportTonne:
        e.Forfait = TexteAucun();
        e.Zone = TexteAucun();
        // For example 2.5 t at 40 per tonne gives a transport total of 100.
        e.TotalTransp = e.TonnageReel * e.PrixTonneTransp;
        break;
    default:
        break;
    }
}

// The lines are summed as they stand, and the forfait's price is read once, before either run.
DevisChiffre Totaliser(const Devis &devis, const Tarif &tarif)
{
    DevisChiffre c;
    c.devis = devis;
    c.sommes = Sommer(c.devis.travees, c.devis.poutres(), c.devis.prelinteaux());
    EnteteDevis &e = c.devis.entete;
    const double forfait = tarif.prixForfait(e.Forfait, e.Zone);
    // The first run settles the transport, the second brings it into the totals.
    CalculerEntete(e, c.sommes, tarif.TVA, tarif.TPF, forfait);
    // The sums are the same for both runs; the second only picks up the TotalTransp the first one
    // set, so the totals include it.
    CalculerEntete(e, c.sommes, tarif.TVA, tarif.TPF, forfait);
    return c;
}

DevisChiffre Chiffrer(const Devis &devis, const Tarif &tarif)
{
    // The caller's quote is not changed; every line is priced in place on this copy, in its order.
    Devis d = devis;
    for (LigneTravee &l : d.travees)
        ChiffrerTravee(l, tarif);
    for (QList<LigneLineaireDevis> &ls : d.lignes)
        for (LigneLineaireDevis &l : ls)
            ChiffrerLigne(l);
    return Totaliser(d, tarif);
}

Devis AvecPrixDuJour(const Devis &devis, const Tarif &tarif)
{
    Devis d = devis;
    // Spans take only the unit prices; their weights and dimensions are read from the price base
    // by ChiffrerTravee anyway.
    for (LigneTravee &l : d.travees) {
        if (const auto p = tarif.poutrelle(l.TypePoutrelle))
            l.PuPoutrelle = p->Prix;
        if (const auto e = tarif.entrevousDe(l.FamilleEntrevous, l.TypeEntrevous))
            l.PuEntrevous = e->Prix;
    }
    for (int g = 0; g < 2; ++g)
        for (LigneLineaireDevis &l : d.lignes[g])
            if (const auto p = tarif.lineaire(Lineaire(g), l.Type)) {
                l.Pu = p->Prix;
                l.PoidsUnitaire = p->Poids;
            }
    return d;
}

// The before side keeps the stored figures and header as they are, only its summary is summed; the
// after side is fully priced.
Actualisation Actualiser(const Devis &devis, const Tarif &tarif)
{
    Actualisation a;
    a.avant.devis = devis;
    a.avant.sommes = Sommer(devis.travees, devis.poutres(), devis.prelinteaux());
    a.apres = Chiffrer(AvecPrixDuJour(devis, tarif), tarif);
    // Lines are paired by index, which holds because AvecPrixDuJour and Chiffrer change lines in
    // place and keep their number and order. Any difference, however small, in the unit price
    // counts as a change.
    for (int i = 0; i < devis.travees.size(); ++i) {
        const LigneTravee &v = devis.travees[i];
        const LigneTravee &n = a.apres.devis.travees[i];
        if (v.PrixUnitaire != n.PrixUnitaire)
            a.ecarts << EcartPrix{TableDevis::Travees,
                                  v.NumeroLigne,
                                  v.TypePoutrelle + QStringLiteral(" / ") + v.TypeEntrevous,
                                  v.PrixUnitaire,
                                  n.PrixUnitaire,
                                  v.PrixHT,
                                  n.PrixHT};
    }
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < devis.lignes[g].size(); ++i) {
            const LigneLineaireDevis &v = devis.lignes[g][i];
            const LigneLineaireDevis &n = a.apres.devis.lignes[g][i];
            if (v.PuHT != n.PuHT)
                a.ecarts << EcartPrix{g == 0 ? TableDevis::Poutres : TableDevis::Prelinteaux,
                                      v.NumeroLigne,
                                      v.Type,
                                      v.PuHT,
                                      n.PuHT,
                                      v.PrixHT,
                                      n.PrixHT};
        }
    return a;
}

QString TexteEcartPrix(const EcartPrix &e)
{
    // Amounts are formatted with the amount mask and trimmed of surrounding spaces.
    auto montant = [](double v) { return FormatFloat(QStringLiteral("### ### ### ##0.00"), v).trimmed(); };
    // Any table other than spans and beams is worded as a lintel.
    const QString quoi = e.table == TableDevis::Travees ? QStringLiteral("Travée")
        : e.table == TableDevis::Poutres                ? QStringLiteral("Poutre")
                                                        : QStringLiteral("Prélinteau");
    return QStringLiteral("%1 %2 (%3) : prix unitaire %4 → %5, total %6 → %7")
        .arg(quoi)
        .arg(e.numeroLigne)
        .arg(e.produit, montant(e.ancienPu), montant(e.nouveauPu), montant(e.ancienTotal), montant(e.nouveauTotal));
}

} // namespace tavo::chiffrage
