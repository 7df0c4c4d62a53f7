// The pricing study over the test's own catalogue: the worked floor line
// through the rules, the header in each transport mode, the levy on the
// concrete goods, the refused floor lines, the beam line, the deletions and
// renumbering, the modification question, the quote numbering, the zones and
// the surface calculator's shapes.

#include "BaseDevis.h"
#include "EtudeDevis.h"
#include "EtudeSurface.h"
#include "Fixture.h"

#include "BrouillonDevis.h"
#include "Catalogue.h"
#include "Formatage.h"
#include "Messages.h"
#include "TestSupport.h"

#include <QtTest>

#include <functional>

using namespace tavo;
using namespace tavo::chiffrage;
using essai::Executer;
using essai::Lire;

namespace {

// Opens a new span line and types its fields in the window's order. The family comes before the
// block, because a block of another family is refused; see the "famille changée ensuite" and PS50
// rows. A QVERIFY failure here returns from this helper only, and the calling test goes on.
void saisirTravee(EtudeDevis &e, const QString &nom = QStringLiteral("Séjour"), double surface = 20,
                  const QString &poutrelle = QStringLiteral("P100"), bool jumelee = false,
                  Famille famille = Famille::Beton, const QString &entrevous = QStringLiteral("B50"))
{
    QVERIFY(e.nouvelleTravee());
    e.saisirNomTravee(nom);
    e.saisirSurface(surface);
    e.choisirPoutrelle(poutrelle);
    e.choisirJumelee(jumelee);
    e.choisirFamille(famille);
    e.choisirEntrevous(entrevous);
}

// Relative tolerance of 1e-9 × |b|, but never under 1e-9 absolute. For example, b = 375 allows
// 3.75e-7.
bool proche(double a, double b)
{
    return qAbs(a - b) <= 1e-9 * qMax(1.0, qAbs(b));
}

// The table and column names are spliced into the SQL text, and only the number is bound. TmpForme
// keys its rows by NumDevis, so its callers pass that column.
int compte(const QString &table, const QString &numero, const QString &champ = QStringLiteral("NumeroDevis"))
{
    return Lire(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"%2\" = ?").arg(table, champ), {numero}).toInt();
}

} // namespace

// Every test works on the study or the calculator over a catalogue rebuilt before it, and records
// its messages instead of showing them.
class TestEtudeDevis : public QObject {
    Q_OBJECT

private slots:
    // This runs before each test function and each data row. Tests drop PTRANSP and the quote
    // tables and overwrite prices, so every run starts from a fresh catalogue.
    void init()
    {
        QString err;
        QVERIFY2(essai::PreparerCatalogue(&err), qPrintable(err));
    }

    // These are the same spacings and prices as the pure calculation test's worked floor. P137 is
    // 13.5 wide, so paired it gives 2 × 13.5 + 46 = 73.
    void traveeDuCasType_data()
    {
        QTest::addColumn<QString>("poutrelle");
        QTest::addColumn<bool>("jumelee");
        QTest::addColumn<double>("E");
        QTest::addColumn<double>("prixUnitaire");
        QTest::newRow("simple, 10 cm") << "P100" << false << 56.0 << 18.75;
        QTest::newRow("jumelée, 137") << "P137" << true << 73.0 << 20.547945205479451;
    }
    void traveeDuCasType()
    {
        QFETCH(QString, poutrelle);
        QFETCH(bool, jumelee);
        QFETCH(double, E);
        QFETCH(double, prixUnitaire);
        // The recorder takes every message the study would show. The empty check after the save
        // proves the worked line went through silently.
        EnregistreurMessages rec;
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouveauDevis());
        saisirTravee(e, QStringLiteral("Séjour"), 20, poutrelle, jumelee);
        QCOMPARE(e.contexte().E, E);
        const LigneTravee l = e.travee();
        QVERIFY2(proche(l.PrixUnitaire, prixUnitaire), qPrintable(QString::number(l.PrixUnitaire, 'g', 17)));
        QVERIFY(proche(l.PrixHT, prixUnitaire * 20));
        QCOMPARE(l.EntrevousBeton, 1);
        QCOMPARE(l.Jumelee, jumelee ? 1 : 0);
        QCOMPARE(l.Jum(), jumelee ? QStringLiteral("J") : QStringLiteral("S"));
        if (!jumelee) {
            // For the single joist: 18.75 × 20 = 375 HT and 196.43 × 20 ≈ 3928.57 daN.
            QVERIFY(proche(l.PoidsM2, 196.42857142857142));
            QVERIFY(proche(l.PrixHT, 375.0));
            QVERIFY(proche(l.PoidsTravee, 3928.5714285714284));
            QVERIFY(proche(l.PrixEntrevous, 214.28571428571428));
        }
        // Saving the first line also creates and stores the header, which is why a quote number
        // exists just after.
        QVERIFY(e.enregistrerTravee());
        QCOMPARE(e.etatTravees(), EtatTable::Parcours);
        QVERIFY(rec.textes().isEmpty());
        // Stored with the header, which carries the totals of its line.
        const QString numero = e.entete().NumeroDevis;
        // The number is two digits each of year, month and day followed by a two-digit counter;
        // see numerotation.
        QCOMPARE(numero.size(), 8);
        QVERIFY(proche(
            Lire(QStringLiteral("SELECT \"PrixHT\" FROM DPoutrel WHERE \"NumeroDevis\" = ?"), {numero}).toDouble(),
            prixUnitaire * 20));
        // The line keeps its unrounded price, while the header total is rounded to the cent. For
        // the paired row, 410.958… is stored as 410.96.
        QCOMPARE(Lire(QStringLiteral("SELECT \"TotalHT\" FROM Devis WHERE \"NumeroDevis\" = ?"), {numero}).toDouble(),
                 Arrondir(prixUnitaire * 20, 2));
    }

    void totauxSelonLeTransport()
    {
        EnregistreurMessages rec;
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouveauDevis());
        // The default span: 20 m² of P100 with B50 concrete blocks, 375 HT.
        saisirTravee(e);
        QVERIFY(e.enregistrerTravee());
        // "Aucun" heads the list, and the zones follow from the transport table; zonesEtTarifs
        // shows that a sixth price column adds "Zone 6".
        QCOMPARE(e.listeZones(), (QStringList{"Aucun", "Zone 1", "Zone 2", "Zone 3", "Zone 4", "Zone 5"}));

        // Forfait: choosing the zone prices it, the save of the header brings it into the totals.
        e.choisirModeTransport(TransportForfait);
        e.choisirForfait(QStringLiteral("F150"));
        e.choisirZone(QStringLiteral("Zone 3"));
        // The checks on h below expect the header's new values after each call, so h must follow
        // the study's header rather than a snapshot.
        const EnteteDevis &h = e.entete();
        // These are the same figures as the forfait row of the calculation test: 375 + 150 = 525,
        // with a levy of 1.88 on the goods only.
        QCOMPARE(h.TotalTransp, 150.0);
        QCOMPARE(h.TotalHT, 525.0);
        QCOMPARE(h.MontantTPF, 1.88);
        QCOMPARE(h.MontantTVA, 103.27);
        QVERIFY(proche(h.TotalTTC, 630.15));
        // 3928.57 daN of goods is 3.93 t.
        QVERIFY(proche(h.TonnageReel, 3.9285714285714284));
        QCOMPARE(e.etatEntete(), EtatTable::Parcours);
        QCOMPARE(
            Lire(QStringLiteral("SELECT \"TotalHT\" FROM Devis WHERE \"NumeroDevis\" = ?"), {h.NumeroDevis}).toDouble(),
            525.0);

        // "Aucun" is no zone: refused, the zone and its price stay.
        e.choisirZone(QStringLiteral("Aucun"));
        QVERIFY(e.refus().startsWith(QStringLiteral("« Zone » : « Aucun » n'est pas une zone")));
        QCOMPARE(h.Zone, QStringLiteral("Zone 3"));
        QCOMPARE(h.PrixTonneTransp, 150.0);
        QCOMPARE(h.TotalTransp, 150.0);
        rec.vider();

        // Per tonne: not rounded; forfait and zone become "Aucun"; the levy keeps its cent.
        e.choisirModeTransport(TransportTonne);
        // Leaving forfait mode clears the transport until a price per tonne is given.
        QCOMPARE(h.TotalTransp, 0.0);
        e.saisirPrixTonne(12);
        // The price per tonne is applied when its field is left, so only after this call is the
        // transport charged.
        e.quitterPrixTonne();
        // 12 € × 3.9285714 t = 47.142857, kept unrounded.
        QVERIFY(proche(h.TotalTransp, 47.142857142857146));
        QCOMPARE(h.Forfait, QStringLiteral("Aucun"));
        QCOMPARE(h.Zone, QStringLiteral("Aucun"));
        QCOMPARE(h.TotalHT, 422.14);
        QCOMPARE(h.MontantTPF, 1.88);

        // Whatever the transport mode, the levy stays at 1.88, because it is taken on the 375 of
        // goods alone.
        e.choisirModeTransport(TransportAucun);
        QVERIFY(e.enregistrerEntete());
        QCOMPARE(h.TotalTransp, 0.0);
        QCOMPARE(h.TotalHT, 375.0);
        QCOMPARE(h.MontantTPF, 1.88);
        QVERIFY(rec.textes().isEmpty());
    }

    // Dropping PTRANSP below makes the totals fail on their next run, while the catalogue is
    // rebuilt for the next test by init.
    void calculInterrompu()
    {
        // An error inside the totals stops them where it occurs: what was
        // written before stays, the failure is reported, no message is shown.
        EnregistreurMessages rec;
        // Answering yes lets the change to a saved line go through; that question is the only
        // message expected in the end.
        rec.repondre(BoutonOui);
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouveauDevis());
        saisirTravee(e);
        QVERIFY(e.enregistrerTravee());
        e.choisirModeTransport(TransportForfait);
        e.choisirForfait(QStringLiteral("F150"));
        e.choisirZone(QStringLiteral("Zone 3"));
        QCOMPARE(e.entete().TotalHT, 525.0);
        QVERIFY(Executer(QStringLiteral("DROP TABLE PTRANSP")));
        e.saisirSurface(40);
        QVERIFY(!e.CalculerTotaux());
        QCOMPARE(e.entete().TotalHT, 525.0); // goods not saved yet
        QVERIFY(e.enregistrerTravee());      // the failure of the totals does not stop the save
        // 40 × 18.75 = 750 of goods plus 150. The levy is 0.5 % of 750 = 3.75, with no tie to
        // round.
        QCOMPARE(e.entete().TotalHT, 900.0); // 750.00 of goods + the forfait as it stood
        QCOMPARE(e.entete().MontantTPF, 3.75);
        QCOMPARE(e.entete().TotalTransp, 150.0);
        QCOMPARE(rec.textes(), QStringList{TexteModifierLigne()});
    }

    void redevanceHorsBetonEtFamilleDeLaLigne()
    {
        EnregistreurMessages rec;
        rec.repondre(BoutonOui);
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouveauDevis());
        // A polystyrene line of 20 m²: 375 HT, of which 214.29 is its blocks.
        saisirTravee(e, QStringLiteral("Isolée"), 20, QStringLiteral("P100"), false, Famille::Polystyrene,
                     QStringLiteral("PS50"));
        QCOMPARE(e.travee().EntrevousBeton, 0);
        QVERIFY(e.enregistrerTravee());
        // The levy is 0.5 % of (375 − 214.29), which gives 0.80, matching the polystyrene row of
        // the calculation test.
        QCOMPARE(e.entete().MontantTPF, 0.80);
        // A concrete line shown after it, then back to the polystyrene line:
        // its family and its block come back with it.
        saisirTravee(e, QStringLiteral("Garage"));
        QVERIFY(e.enregistrerTravee());
        QCOMPARE(e.famille(), Famille::Beton);
        QVERIFY(e.allerATravee(0));
        QCOMPARE(e.famille(), Famille::Polystyrene);
        QCOMPARE(e.entrevousAffiche(), QStringLiteral("PS50"));
        // The block's figure in the context is restored to 20 along with the family.
        QCOMPARE(e.contexte().Ce, 20.0);
        // Changing its surface keeps it polystyrene and priced.
        e.saisirSurface(10);
        QCOMPARE(rec.textes(), QStringList{TexteModifierLigne()});
        QCOMPARE(e.travee().EntrevousBeton, 0);
        // 10 m² at 18.75 gives 187.5, so the price per m² of the polystyrene line did not change.
        QVERIFY(proche(e.travee().PrixHT, 187.5));
        QVERIFY(e.enregistrerTravee());
        QCOMPARE(Lire(QStringLiteral("SELECT \"FamilleEntrevous\" FROM DPoutrel WHERE \"NumeroLigne\" = 1")).toInt(),
                 1);
        // Levy: 0.5 % of (562.50 − 107.14…) = 2.2768 → 2.28.
        QCOMPARE(e.entete().MontantTPF, 2.28);
    }

    void redevanceDeDouzeCentimes()
    {
        EnregistreurMessages rec;
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouveauDevis());
        // A single lintel of 1 m of PL25 is 25 HT; lintels count in the levy base like the spans.
        QVERIFY(e.nouvelleLigne(Lineaire::Prelinteau));
        e.saisirLongueur(Lineaire::Prelinteau, 1);
        e.saisirNombre(Lineaire::Prelinteau, 1);
        e.choisirType(Lineaire::Prelinteau, QStringLiteral("PL25"));
        QVERIFY(e.enregistrerLigne(Lineaire::Prelinteau));
        QCOMPARE(e.entete().TotalHT, 25.0);
        // 0.5 % of 25 = 0.125, a tie that goes to the even cent, 0.12.
        QCOMPARE(e.entete().MontantTPF, 0.12);
    }

    void ligneDePoutres()
    {
        EnregistreurMessages rec;
        rec.repondre(BoutonOui);
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouveauDevis());
        QVERIFY(e.nouvelleLigne(Lineaire::Poutre));
        e.saisirLongueur(Lineaire::Poutre, 5);
        e.saisirNombre(Lineaire::Poutre, 2);
        e.choisirType(Lineaire::Poutre, QStringLiteral("PR30"));
        // 5 m × 2 of PR30 at 28.5 per metre, which is 285 HT and 500 daN.
        LigneLineaireDevis l = e.ligne(Lineaire::Poutre);
        QCOMPARE(l.LongueurTotale, 10.0);
        QCOMPARE(l.PuHT, 28.5);
        QCOMPARE(l.PrixHT, 285.0);
        QCOMPARE(l.Poids, 500.0);
        QVERIFY(e.enregistrerLigne(Lineaire::Poutre));
        QCOMPARE(e.entete().TotalHT, 285.0);
        // The beam summary counts the total length, 10 m, and not the number of beams.
        QCOMPARE(e.recapitulatif(RecapPoutres).QTE, 10.0);
        // Changing a saved line asks first; the recorder answers yes.
        e.saisirNombre(Lineaire::Poutre, 3);
        QCOMPARE(rec.textes(), QStringList{TexteModifierLigne()});
        l = e.ligne(Lineaire::Poutre);
        QCOMPARE(l.LongueurTotale, 15.0);
        QCOMPARE(l.PrixHT, 427.5);
        QCOMPARE(l.Poids, 750.0);
        QVERIFY(e.enregistrerLigne(Lineaire::Poutre));
        QCOMPARE(e.entete().TotalHT, 427.5);
        // 750 daN gives 0.75 t.
        QCOMPARE(e.entete().TonnageReel, 0.75);
    }

    // In each row the span misses or loses what its price needs, so its save must be refused.
    void traveesRefusees_data()
    {
        QTest::addColumn<QString>("poutrelle");
        QTest::addColumn<QString>("entrevous");
        QTest::addColumn<bool>("changerDeFamille");
        QTest::newRow("sans entrevous") << "P100"
                                        << "" << false;
        QTest::newRow("sans poutrelle") << ""
                                        << "B50" << false;
        QTest::newRow("entrevous Aucune") << "P100"
                                          << "Aucune" << false;
        QTest::newRow("poutrelle inconnue") << "P999"
                                            << "B50" << false;
        QTest::newRow("entrevous sans coupe") << "P100"
                                              << "SansCoupe" << false;
        QTest::newRow("famille changée ensuite") << "P100"
                                                 << "B50" << true;
    }
    void traveesRefusees()
    {
        QFETCH(QString, poutrelle);
        QFETCH(QString, entrevous);
        QFETCH(bool, changerDeFamille);
        EnregistreurMessages rec;
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouveauDevis());
        QVERIFY(e.nouvelleTravee());
        e.saisirSurface(20);
        if (!poutrelle.isEmpty())
            e.choisirPoutrelle(poutrelle);
        if (!entrevous.isEmpty())
            e.choisirEntrevous(entrevous);
        if (changerDeFamille)
            e.choisirFamille(Famille::Polystyrene);
        // Nothing reaches the table: the line stays in insertion and DPoutrel stays empty.
        QVERIFY(!e.enregistrerTravee());
        // "Aucune" and a joist outside the price base are refused when chosen
        // already: the line is refused at its save all the same.
        QCOMPARE(rec.textes().last(), TexteParametresManquants());
        QCOMPARE(e.refus(), TexteParametresManquants());
        QCOMPARE(rec.messages().last().type, TypeMessage::Erreur);
        QCOMPARE(e.etatTravees(), EtatTable::Insertion);
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM DPoutrel")).toInt(), 0);
        // A block without a length in the price base prices the line at 0.
        if (entrevous == QStringLiteral("SansCoupe"))
            QCOMPARE(e.travee().PrixUnitaire, 0.0);
    }

    // Each row names an action, a value and the full expected refusal; an empty refusal means the
    // value is taken. Numeric rows hit each range just outside and at its edge: surface (0, 100
    // 000], remise [0, 100], longueur (0, 1 000], nombre an integer in [1, 10 000], prix [0, 1 000
    // 000].
    void reglesDesSaisies_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariant>("valeur");
        QTest::addColumn<QString>("refus"); // empty: taken
        const QString surface = QStringLiteral("une surface supérieure à 0 et d'au plus 100 000 m² est attendue.");
        const QString remise = QStringLiteral("une remise de 0 à 100 % est attendue.");
        const QString longueur = QStringLiteral("une longueur supérieure à 0 et d'au plus 1 000 m est attendue.");
        const QString nombre = QStringLiteral("un nombre entier de 1 à 10 000 est attendu.");
        const QString prix = QStringLiteral("un prix de 0 à 1 000 000 € la tonne est attendu.");
        // Builds the standard refusal from the field's caption, the value as TexteCourt writes it
        // and the range's wording.
        auto refus = [](const char *champ, double v, const QString &regle) {
            return QStringLiteral("« %1 » : %2 est refusé ; %3").arg(QString::fromUtf8(champ), TexteCourt(v), regle);
        };
        // Numbers: each range at both ends.
        QTest::newRow("surface négative") << "surface" << QVariant(-5.0) << refus("Surface", -5, surface);
        QTest::newRow("surface nulle") << "surface" << QVariant(0.0) << refus("Surface", 0, surface);
        QTest::newRow("surface infinie") << "surface" << QVariant(qInf())
                                         << "« Surface » : la valeur n'est pas un nombre fini ; " + surface;
        QTest::newRow("surface indéfinie")
            << "surface" << QVariant(qQNaN()) << "« Surface » : la valeur n'est pas un nombre fini ; " + surface;
        QTest::newRow("surface au-delà") << "surface" << QVariant(100000.5) << refus("Surface", 100000.5, surface);
        QTest::newRow("surface au plus") << "surface" << QVariant(100000.0) << QString();
        QTest::newRow("remise de poutrelle")
            << "remisePoutrelle" << QVariant(100.5) << refus("Remise (poutrelle)", 100.5, remise);
        QTest::newRow("remise d'entrevous")
            << "remiseEntrevous" << QVariant(-0.5) << refus("Remise (entrevous)", -0.5, remise);
        QTest::newRow("remise entière") << "remiseEntrevous" << QVariant(100.0) << QString();
        QTest::newRow("remise nulle") << "remisePoutrelle" << QVariant(0.0) << QString();
        QTest::newRow("longueur nulle") << "longueur" << QVariant(0.0) << refus("Longueur", 0, longueur);
        QTest::newRow("longueur au plus") << "longueur" << QVariant(1000.0) << QString();
        QTest::newRow("nombre nul") << "nombre" << QVariant(0.0) << refus("Nombre", 0, nombre);
        QTest::newRow("nombre non entier") << "nombre" << QVariant(1.5) << refus("Nombre", 1.5, nombre);
        QTest::newRow("nombre au-delà") << "nombre" << QVariant(10001.0) << refus("Nombre", 10001, nombre);
        QTest::newRow("nombre au plus") << "nombre" << QVariant(10000.0) << QString();
        QTest::newRow("remise de poutre") << "remise" << QVariant(150.0) << refus("Remise", 150, remise);
        QTest::newRow("prix à la tonne") << "prixTonne" << QVariant(-1.0) << refus("Prix à la tonne", -1, prix);
        QTest::newRow("prix à la tonne nul") << "prixTonne" << QVariant(0.0) << QString();
        // Choices: "Aucune", "Aucun" and what the price base does not hold.
        QTest::newRow("poutrelle Aucune")
            << "poutrelle" << QVariant("Aucune")
            << "« Poutrelle » : choisissez une poutrelle de la base de prix (« Aucune » n'en est pas).";
        QTest::newRow("entrevous d'une autre famille")
            << "entrevous" << QVariant("PS50") << "« Entrevous » : « PS50 » n'est pas dans la base de prix.";
        QTest::newRow("poutre Aucune") << "type" << QVariant("Aucune")
                                       << "« Poutre » : choisissez une poutre de la base de prix (« Aucune » n'en est "
                                          "pas).";
        QTest::newRow("forfait Aucune") << "forfait" << QVariant("Aucune")
                                        << "« Forfait » : choisissez un forfait de la base de prix (« Aucune » n'en "
                                           "est pas).";
        QTest::newRow("zone Aucun") << "zone" << QVariant("Aucun")
                                    << "« Zone » : « Aucun » n'est pas une zone de la base de prix (zones : Zone 1, "
                                       "Zone 2, Zone 3, Zone 4, Zone 5).";
        // Texts as they would be stored.
        QTest::newRow("chantier allongé par les majuscules")
            << "chantier" << QVariant(QString(128, QChar(0xDF)))
            << "« Chantier » : le texte a 256 caractères, 255 au plus peuvent être enregistrés. Le texte est "
               "enregistré en majuscules, qui l'allongent (« ß » devient « SS »).";
        QTest::newRow("chantier au plus") << "chantier" << QVariant(QString(255, QLatin1Char('a'))) << QString();
        QTest::newRow("nom trop long") << "nomTravee" << QVariant(QString(51, QLatin1Char('n')))
                                       << "« Travée » : le texte a 51 caractères, 50 au plus peuvent être enregistrés.";
        // 50 characters outside the basic plane take 100 UTF-16 units; being taken shows the 50
        // limit counts characters.
        QTest::newRow("nom de caractères hors du plan de base")
            << "nomTravee" << QVariant(QString::fromUtf8("\xF0\x9F\x8F\xA0").repeated(50)) << QString();
        QTest::newRow("caractère nul") << "nomTravee" << QVariant(QStringLiteral("A") + QChar(0))
                                       << "« Travée » : le texte contient un caractère nul, qui ne peut pas être "
                                          "enregistré.";
    }
    void reglesDesSaisies()
    {
        // The window's path: each action refuses what a document would, names
        // the field by its caption and the range, says it through the message
        // seam and leaves the quote as it was; a value at the end of its range
        // is taken.
        QFETCH(QString, action);
        QFETCH(QVariant, valeur);
        QFETCH(QString, refus);
        EnregistreurMessages rec;
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouveauDevis());
        // The forfait and zone are set first so that their refusal rows have a previous value to
        // keep.
        e.choisirModeTransport(TransportForfait);
        e.choisirForfait(QStringLiteral("F150"));
        e.choisirZone(QStringLiteral("Zone 3"));
        saisirTravee(e);
        QVERIFY(e.nouvelleLigne(Lineaire::Poutre));
        e.saisirLongueur(Lineaire::Poutre, 5);
        e.saisirNombre(Lineaire::Poutre, 2);
        e.choisirType(Lineaire::Poutre, QStringLiteral("PR30"));
        QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join(QLatin1Char('\n'))));
        // These snapshots are compared after a refused action to prove it changed nothing.
        const LigneTravee travee = e.travee();
        const LigneLineaireDevis poutre = e.ligne(Lineaire::Poutre);
        const EnteteDevis entete = e.entete();

        const double v = valeur.toDouble();
        const QString t = valeur.toString();
        // Every lambda captures e, v and t by reference. A row uses either the number or the text
        // of its value; the other reading is ignored.
        const QHash<QString, std::function<void()>> actions{
            {"surface", [&] { e.saisirSurface(v); }},
            {"remisePoutrelle", [&] { e.saisirRemisePoutrelle(v); }},
            {"remiseEntrevous", [&] { e.saisirRemiseEntrevous(v); }},
            {"longueur", [&] { e.saisirLongueur(Lineaire::Poutre, v); }},
            {"nombre", [&] { e.saisirNombre(Lineaire::Poutre, v); }},
            {"remise", [&] { e.saisirRemise(Lineaire::Poutre, v); }},
            {"prixTonne", [&] { e.saisirPrixTonne(v); }},
            {"poutrelle", [&] { e.choisirPoutrelle(t); }},
            {"entrevous", [&] { e.choisirEntrevous(t); }},
            {"type", [&] { e.choisirType(Lineaire::Poutre, t); }},
            {"forfait", [&] { e.choisirForfait(t); }},
            {"zone", [&] { e.choisirZone(t); }},
            {"chantier", [&] { e.saisirChantier(t); }},
            {"nomTravee", [&] { e.saisirNomTravee(t); }}};
        QVERIFY(actions.contains(action));
        actions.value(action)();
        QCOMPARE(e.refus(), refus);
        if (!refus.isEmpty()) {
            QCOMPARE(rec.textes(), QStringList{refus});
            QCOMPARE(rec.messages().first().type, TypeMessage::Erreur);
            QVERIFY(MemesValeurs(e.travee(), travee));
            QVERIFY(MemesValeurs(e.ligne(Lineaire::Poutre), poutre));
            QCOMPARE(e.entete().Chantier, entete.Chantier);
            QCOMPARE(e.entete().PrixTonneTransp, entete.PrixTonneTransp);
            QCOMPARE(e.entete().Forfait, entete.Forfait);
            QCOMPARE(e.entete().Zone, entete.Zone);
        } else {
            QVERIFY(rec.textes().isEmpty());
        }
        // The lines typed before stay whole and can be saved.
        QVERIFY(e.enregistrerTravee());
        QVERIFY(e.enregistrerLigne(Lineaire::Poutre));
        QVERIFY(e.enregistrerEntete());
    }

    void montantsDemesures()
    {
        // Prices of the price base out of all measure: the line is refused at
        // its save and nothing is stored.
        QVERIFY(Executer(QStringLiteral("UPDATE PPOUTREL SET Prix = 1e306")));
        EnregistreurMessages rec;
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouveauDevis());
        saisirTravee(e, QStringLiteral("Séjour"), 100000);
        QVERIFY(!e.enregistrerTravee());
        QVERIFY2(e.refus().startsWith(QStringLiteral("« Travée 1 » : un montant ou un poids calculé dépasse 10^15 ou "
                                                     "n'est pas un nombre")),
                 qPrintable(e.refus()));
        QCOMPARE(rec.textes(), QStringList{e.refus()});
        QCOMPARE(e.etatTravees(), EtatTable::Insertion);
        // Not even the header is created, because the failed save was the quote's first.
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM DPoutrel")).toInt(), 0);
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM Devis")).toInt(), 0);
    }

    void produitsSansLigneDeBase()
    {
        // A block without length: no price, the weight and the concrete flag
        // stay as the previous block left them.
        EnregistreurMessages rec;
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouveauDevis());
        saisirTravee(e);
        e.choisirEntrevous(QStringLiteral("SansCoupe"));
        QCOMPARE(e.travee().PrixUnitaire, 0.0);
        QCOMPARE(e.travee().PrixHT, 0.0);
        QVERIFY(proche(e.travee().PoidsM2, 196.42857142857142));
        QCOMPARE(e.travee().EntrevousBeton, 1);
        e.annulerTravee();
        // A beam type that matches no row would price 0: it is refused when chosen.
        QVERIFY(e.nouvelleLigne(Lineaire::Poutre));
        e.saisirLongueur(Lineaire::Poutre, 5);
        e.saisirNombre(Lineaire::Poutre, 2);
        e.choisirType(Lineaire::Poutre, QStringLiteral("Inconnue"));
        QCOMPARE(e.refus(), QStringLiteral("« Poutre » : « Inconnue » n'est pas dans la base de prix."));
        // The refused type is not kept, so the line has no price, while its length 5 × 2 = 10 m
        // still stands.
        QCOMPARE(e.ligne(Lineaire::Poutre).Type, QString());
        QCOMPARE(e.ligne(Lineaire::Poutre).Pu, 0.0);
        QCOMPARE(e.ligne(Lineaire::Poutre).PrixHT, 0.0);
        QCOMPARE(e.ligne(Lineaire::Poutre).LongueurTotale, 10.0);
        // Nor is a line without its product, or never given its length, stored at 0 €.
        auto lignesStockees = [] {
            return test::CompterLignes(QStringLiteral("DPoutre")) + test::CompterLignes(QStringLiteral("DPrelint"));
        };
        const int avant = lignesStockees();
        // A line whose type was refused cannot be saved at 0 €.
        QVERIFY(!e.enregistrerLigne(Lineaire::Poutre));
        QCOMPARE(e.refus(),
                 QStringLiteral("« Poutre 1 » : choisissez une poutre de la base de prix avant de valider la ligne."));
        e.annulerLigne(Lineaire::Poutre);
        QVERIFY(e.nouvelleLigne(Lineaire::Prelinteau));
        e.choisirType(Lineaire::Prelinteau, QStringLiteral("PL25"));
        // The lintel was never given a length, so its save fails on a length of 0.
        QVERIFY(!e.enregistrerLigne(Lineaire::Prelinteau));
        QVERIFY2(e.refus().startsWith(QStringLiteral("« Prélinteau 1, longueur » : 0 est refusé")),
                 qPrintable(e.refus()));
        QCOMPARE(lignesStockees(), avant);
    }

    // Block names that hold a double quote or an apostrophe, each in its own family.
    void designationsAvecGuillemets_data()
    {
        QTest::addColumn<int>("famille");
        QTest::addColumn<QString>("entrevous");
        QTest::newRow("guillemet") << int(Famille::Beton) << "B16\"X";
        QTest::newRow("apostrophe") << int(Famille::Polystyrene) << "O'Brien";
    }
    void designationsAvecGuillemets()
    {
        QFETCH(int, famille);
        QFETCH(QString, entrevous);
        EnregistreurMessages rec;
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouveauDevis());
        saisirTravee(e, QStringLiteral("T"), 20, QStringLiteral("P100"), false, Famille(famille), entrevous);
        // The same price as B50; a lookup that missed the block would give 0, as SansCoupe shows.
        QCOMPARE(e.travee().PrixUnitaire, 18.75);
        QVERIFY(e.enregistrerTravee());
        QVERIFY(e.listeEntrevous().contains(entrevous));
        // The name is stored as typed, quote characters included.
        QCOMPARE(Lire(QStringLiteral("SELECT \"TypeEntrevous\" FROM DPoutrel")).toString(), entrevous);
    }

    void suppressionEtRenumerotation()
    {
        EnregistreurMessages rec;
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouveauDevis());
        // Spans T1 to T4 of 10, 20, 30 and 40 m², which is 100 m² × 18.75 = 1875 HT.
        for (int i = 1; i <= 4; ++i) {
            saisirTravee(e, QStringLiteral("T%1").arg(i), 10 * i);
            // Each span has a shape of i m × 1 m in the calculator.
            EtudeSurface s;
            QVERIFY(s.ouvrir(e.entete().NumeroDevis, e.travee().NumeroLigne));
            s.choisirForme(Forme::Rectangle);
            s.saisirCote(1, QString::number(i));
            s.saisirCote(2, QStringLiteral("1"));
            QVERIFY(s.calculerSurface());
            // And an outline laid on a plan, kept with the span at its save.
            e.reporterPlan(10 * i, QStringLiteral("contour %1").arg(i));
            QCOMPARE(e.contourTravee(), QStringLiteral("contour %1").arg(i));
            QVERIFY(e.enregistrerTravee());
        }
        const QString numero = e.entete().NumeroDevis;
        QCOMPARE(e.entete().TotalHT, 1875.0);
        QCOMPARE(compte(QStringLiteral("DContour"), numero), 4);
        QVERIFY(e.allerATravee(1));
        // This deletes T2, 20 m² or 375, which leaves 1500. The lines after it move down one
        // number, and the current line becomes the one that followed, T3.
        QVERIFY(e.supprimerTravee());
        QVERIFY(e.sansQuestion());
        QStringList noms;
        for (const LigneTravee &l : e.travees())
            noms << QStringLiteral("%1:%2").arg(l.NumeroLigne).arg(l.NomTravee);
        QCOMPARE(noms, (QStringList{"1:T1", "2:T3", "3:T4"}));
        QCOMPARE(e.travee().NomTravee, QStringLiteral("T3"));
        QCOMPARE(e.entete().TotalHT, 1500.0);
        QCOMPARE(Lire(QStringLiteral("SELECT \"TotalHT\" FROM Devis WHERE \"NumeroDevis\" = ?"), {numero}).toDouble(),
                 1500.0);
        // The shapes follow their spans; those of the deleted span are gone.
        QCOMPARE(Lire(QStringLiteral("SELECT \"L1\" FROM TmpForme WHERE \"NumLigne\" = 2")).toString(),
                 QStringLiteral("3"));
        QCOMPARE(compte(QStringLiteral("TmpForme"), numero, QStringLiteral("NumDevis")), 3);
        // So do the outlines.
        QList<ContourDeTravee> contours;
        QString err;
        QVERIFY2(ChargerContours(numero, 0, contours, &err), qPrintable(err));
        QStringList suite;
        for (const ContourDeTravee &c : contours)
            suite << QStringLiteral("%1:%2").arg(c.NumeroLigne).arg(c.Contour);
        QCOMPARE(suite, (QStringList{"1:contour 1", "2:contour 3", "3:contour 4"}));
        QCOMPARE(e.contourTravee(), QStringLiteral("contour 3"));
        // An outline reported on a span that is then cancelled is not kept.
        e.reporterPlan(12, QStringLiteral("abandonné"));
        // Cancelling the span drops the outline reported on it, and the saved one comes back.
        e.annulerTravee();
        QCOMPARE(e.contourTravee(), QStringLiteral("contour 3"));
        // Deleting the last line also recomputes and saves the totals.
        QVERIFY(e.allerATravee(2));
        // This deletes T4, 40 m² or 750, which leaves T1 and T3 at 40 m² × 18.75 = 750.
        QVERIFY(e.supprimerTravee());
        QCOMPARE(e.travees().size(), 2);
        QCOMPARE(e.entete().TotalHT, 750.0);
        QCOMPARE(Lire(QStringLiteral("SELECT \"TotalHT\" FROM Devis WHERE \"NumeroDevis\" = ?"), {numero}).toDouble(),
                 750.0);
        // After a deletion no question is asked before a change.
        e.saisirSurface(5);
        // The flag set by a deletion spares the question, so the saved line goes straight into
        // edition.
        QVERIFY(rec.textes().isEmpty());
        QCOMPARE(e.etatTravees(), EtatTable::Edition);
    }

    void questionAvantModification()
    {
        EnregistreurMessages rec;
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouveauDevis());
        saisirTravee(e);
        QVERIFY(e.enregistrerTravee());
        // Answering no keeps the saved line as it was and refuses the new surface.
        rec.repondre(BoutonNon);
        e.saisirSurface(30);
        QCOMPARE(rec.textes(), QStringList{TexteModifierLigne()});
        QCOMPARE(rec.messages().first().type, TypeMessage::Information);
        QCOMPARE(e.etatTravees(), EtatTable::Parcours);
        QCOMPARE(e.travee().Surface, 20.0);
        rec.repondre(BoutonOui);
        e.saisirSurface(30);
        QCOMPARE(e.etatTravees(), EtatTable::Edition);
        // 30 × 18.75 = 562.5.
        QVERIFY(proche(e.travee().PrixHT, 562.5));
        QVERIFY(e.enregistrerTravee());
        // Showing the window again switches the flag off.
        QVERIFY(e.ouvrir());
        QVERIFY(!e.sansQuestion());
    }

    void suppressionDuDevis()
    {
        EnregistreurMessages rec;
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouveauDevis());
        saisirTravee(e);
        EtudeSurface s;
        // A calculator shape and, below, an outline and a beam line, so that every table keyed by
        // the quote holds a row before the deletion.
        QVERIFY(s.ouvrir(e.entete().NumeroDevis, 1));
        s.choisirForme(Forme::Cercle);
        s.saisirCote(3, QStringLiteral("2"));
        QVERIFY(s.calculerSurface());
        e.reporterPlan(21.73, QStringLiteral("contour"));
        QVERIFY(e.enregistrerTravee());
        QCOMPARE(compte(QStringLiteral("DContour"), e.entete().NumeroDevis), 1);
        QVERIFY(e.nouvelleLigne(Lineaire::Poutre));
        e.saisirLongueur(Lineaire::Poutre, 5);
        e.saisirNombre(Lineaire::Poutre, 1);
        e.choisirType(Lineaire::Poutre, QStringLiteral("PR30"));
        QVERIFY(e.enregistrerLigne(Lineaire::Poutre));
        const QString numero = e.entete().NumeroDevis;
        // Removes the header and every row keyed by the number in all the tables checked below.
        QVERIFY(e.supprimerDevis());
        QVERIFY(!e.aUnDevis());
        QCOMPARE(compte(QStringLiteral("Devis"), numero), 0);
        QCOMPARE(compte(QStringLiteral("DPoutrel"), numero), 0);
        QCOMPARE(compte(QStringLiteral("DPoutre"), numero), 0);
        QCOMPARE(compte(QStringLiteral("TmpForme"), numero, QStringLiteral("NumDevis")), 0);
        QCOMPARE(compte(QStringLiteral("DContour"), numero), 0);
        QVERIFY(e.sansQuestion());
    }

    void numerotation()
    {
        const QDate jour(2024, 3, 5);
        // 5 March 2024 gives "240305" followed by counter 01 when no quote of that day exists.
        QCOMPARE(NumeroDevisSuivant(jour), QStringLiteral("24030501"));
        QVERIFY(Executer(QStringLiteral("INSERT INTO Devis (\"NumeroDevis\") VALUES ('24030599')")));
        // The next number is the highest plus one as an integer: 24030599 + 1 = 24030600, so the
        // counter spills into the day digits.
        QCOMPARE(NumeroDevisSuivant(jour), QStringLiteral("24030600"));
        // A quote created with a number taken meanwhile takes the next free one.
        EnteteDevis h;
        h.NumeroDevis = QStringLiteral("24030599");
        QString err;
        // The number passed is taken already, so the insert moves to the next free one and writes
        // it back into h.
        QVERIFY2(InsererEntete(h, &err), qPrintable(err));
        QCOMPARE(h.NumeroDevis, QStringLiteral("24030600"));
        QVERIFY(Executer(QStringLiteral("DELETE FROM Devis")));
        QVERIFY(Executer(QStringLiteral("INSERT INTO Devis (\"NumeroDevis\") VALUES ('ABC')")));
        // A number that is not made of digits is ignored, and the day starts again at 01.
        QCOMPARE(NumeroDevisSuivant(jour), QStringLiteral("24030501"));
    }

    void zonesEtTarifs()
    {
        double prix = -1;
        QString err;
        QVERIFY(TarifTransport(QStringLiteral("F150"), QStringLiteral("Zone 3"), prix, &err));
        QCOMPARE(prix, 150.0);
        // A zone that is not a column of the table prices nothing, whatever its text.
        for (const QString &z : {QStringLiteral("Zone 9"), QStringLiteral("Zone 3\" FROM PTRANSP --"),
                                 QStringLiteral("Aucun"), QStringLiteral("Tonnage")}) {
            QVERIFY2(TarifTransport(QStringLiteral("F150"), z, prix, &err), qPrintable(err));
            QCOMPARE(prix, 0.0);
        }
        // An unknown forfait, here one with an apostrophe, likewise gives 0 without an error.
        QVERIFY(TarifTransport(QStringLiteral("Inconnu'"), QStringLiteral("Zone 3"), prix, &err));
        QCOMPARE(prix, 0.0);
        // A sixth zone column is offered and priced.
        QVERIFY(Executer(QStringLiteral("ALTER TABLE PTRANSP ADD COLUMN \"Prix_Zone6\" DOUBLE PRECISION")));
        QVERIFY(Executer(QStringLiteral("UPDATE PTRANSP SET \"Prix_Zone6\" = 260")));
        QCOMPARE(RemplirZones().last(), QStringLiteral("Zone 6"));
        QVERIFY(TarifTransport(QStringLiteral("F150"), QStringLiteral("Zone 6"), prix, &err));
        QCOMPARE(prix, 260.0);
        QCOMPARE(LireTaux(QStringLiteral("TVA")), 19.6);
        QCOMPARE(LireTaux(QStringLiteral("XYZ")), 0.0);
    }

    // The lists offer the rows in the order the table keeps them, and a type
    // written twice is read from its first row, on either catalogue: a row
    // corrected later keeps its place (a server hands an updated row back
    // last unless the query states the order).
    void ordreDesLignesDeLaTable()
    {
        QVERIFY(Executer(QStringLiteral("DELETE FROM PPOUTREL")));
        for (const auto &[type, prix] :
             {std::pair{"P137", 5.0}, std::pair{"P100", 5.0}, std::pair{"P113", 7.0}, std::pair{"P137", 9.0}})
            QVERIFY(Executer(QStringLiteral("INSERT INTO PPOUTREL (Type, Prix, Remise, Poids) VALUES (?, ?, 10, 10)"),
                             {QString::fromLatin1(type), prix}));
        // This corrects the first P137 row, the one a server could then hand back last.
        QVERIFY(Executer(QStringLiteral("UPDATE PPOUTREL SET Prix = 6 WHERE Type = 'P137' AND Prix = 5")));
        EnregistreurMessages rec;
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        // "Aucune" heads the list, then the rows in table order, the duplicate type included.
        QCOMPARE(e.listePoutrelles(), (QStringList{TexteAucune(), "P137", "P100", "P113", "P137"}));
        e.ChargerPoutrelle(QStringLiteral("P137"));
        // The first row's corrected 6 is read, not the second row's 9.
        QCOMPARE(e.contexte().Pp, 6.0);
        QSqlRecord r;
        QString err;
        QVERIFY2(
            LireLigneParametre(QStringLiteral("PPOUTREL"), QStringLiteral("Type"), QStringLiteral("P137"), r, &err),
            qPrintable(err));
        QCOMPARE(NombreDe(r, QStringLiteral("Prix")), 6.0);
        QVERIFY(rec.textes().isEmpty());
    }

    void calculatriceDeSurface()
    {
        EnregistreurMessages rec;
        EtudeSurface s;
        // The calculator opens on a quote number and line of its own; no quote with that number is
        // needed.
        QVERIFY(s.ouvrir(QStringLiteral("24030501"), 1));
        QVERIFY(!s.calculerSurface()); // no shape chosen: nothing stored
        s.choisirForme(Forme::Rectangle);
        s.saisirCote(1, QStringLiteral("4"));
        s.saisirCote(2, QStringLiteral("5"));
        QVERIFY(s.calculerSurface());
        // Calculating the same shape again replaces it, which keeps one shape and a total of
        // 20.91, as in the calculation test.
        QVERIFY(s.calculerSurface()); // the same shape again: replaced, not added
        QCOMPARE(s.formes().size(), 1);
        QCOMPARE(s.total(), 20.91);
        s.nouvelleForme();
        s.choisirForme(Forme::Parallelogramme);
        s.saisirCote(1, QStringLiteral("3"));
        s.saisirCote(2, QStringLiteral("2.333"));
        QVERIFY(s.calculerSurface());
        QCOMPARE(s.formes().size(), 2);
        QVERIFY(proche(s.formes()[1].Surface, 7.5423));
        // 20.91 + 7.5423 = 28.4523; the unrounded parallelogram area is carried into the sum.
        QVERIFY(proche(s.surfaceRetournee(), 28.4523));
        // An L shape whose overall width does not exceed its leg: refused, nothing stored.
        s.nouvelleForme();
        s.choisirForme(Forme::EnL);
        // The case 2, 1, 2, 6 is refused on width: the third side does not exceed the first.
        for (int i = 1; i <= 4; ++i)
            s.saisirCote(i, QStringList{"2", "1", "2", "6"}[i - 1]);
        QVERIFY(!s.calculerSurface());
        QCOMPARE(rec.textes(), QStringList{QStringLiteral("L3 doit être plus grand que L1\n")});
        QCOMPARE(s.formes().size(), 2);
        // With 2, 1, 5, 4, the case the calculation test admits, the L is accepted at 11.91.
        s.saisirCote(3, QStringLiteral("5"));
        s.saisirCote(4, QStringLiteral("4"));
        QVERIFY(s.calculerSurface());
        QCOMPARE(s.formes().size(), 3);
        // Deleting the first shape renumbers the others; opening again finds them.
        s.allerAForme(0);
        QCOMPARE(s.forme(), Forme::Rectangle);
        QCOMPARE(s.cote(1), QStringLiteral("4"));
        QVERIFY(s.supprimerForme());
        EtudeSurface t;
        // A second calculator on the same line reads what the first stored: two shapes renumbered
        // 1 and 2, with the accented stored name of the parallelogram.
        QVERIFY(t.ouvrir(QStringLiteral("24030501"), 1));
        QCOMPARE(t.formes().size(), 2);
        QCOMPARE(t.formes()[0].NumForme, 1);
        QCOMPARE(t.formes()[0].Forme, QStringLiteral("Parallèlogramme"));
        QCOMPARE(t.formes()[1].NumForme, 2);
        QVERIFY(proche(t.total(), 7.5423 + 11.91));
    }

    void schemaAjouteAuCatalogueExistant()
    {
        // A default catalogue made before the quote tables existed receives
        // them at its next connection.
        for (const char *t : {"Devis", "DPoutrel", "DPoutre", "DPrelint", "TmpForme", "DContour"})
            QVERIFY(Executer(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t))));
        // Removing the schema units makes the catalogue treat the quote tables as never created.
        QVERIFY(Executer(QStringLiteral("DELETE FROM TavoSchema WHERE Unite IN ('40_devis', '41_contours')")));
        Catalogue::Deconnecter();
        QVERIFY(Catalogue::ConnecterCatalogue());
        // The two literals join into "familleentrevous"; the check returns the column's stored
        // spelling, FamilleEntrevous.
        QCOMPARE(Catalogue::champVerifie(QStringLiteral("DPoutrel"),
                                         QStringLiteral("famille"
                                                        "entrevous")),
                 QStringLiteral("FamilleEntrevous"));
        QCOMPARE(Catalogue::champVerifie(QStringLiteral("DContour"), QStringLiteral("contour")),
                 QStringLiteral("Contour"));
        EtudeDevis e;
        QVERIFY(e.ouvrir());
        QVERIFY(!e.aUnDevis());
    }
};

// The tests run under a core application, without a GUI.
QTEST_GUILESS_MAIN(TestEtudeDevis)
#include "tst_etudedevis.moc"
