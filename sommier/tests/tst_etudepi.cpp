// The industrial beam study without a window: the rules of the fields, the
// elements on the beam and the no-floor state, the validation and the search
// over invented catalogue rows with their messages and result texts, and the
// command line that runs the study without creating any widget.

#include "EtudePI.h"
#include "LigneCommandePI.h"

#include "Catalogue.h"
#include "Messages.h"
#include "FixturesPI.h"
#include "TestSupport.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;
using namespace tavo::sommier;

namespace {

// Clicks the element on the drawing first, so the floor exists before its fields are typed. Then
// types span, self-weight, G and Q into the left fields for the left floor and into the right
// fields for any other element.
void plancher(EtudePI &e, ElementPI el, const QString &L, const QString &PP, const QString &G, const QString &Q)
{
    e.cliquerElement(el);
    const bool gauche = el == ElementPI::PlancherGauche;
    e.saisir(gauche ? EtudePI::EL1 : EtudePI::EL2, L);
    e.saisir(gauche ? EtudePI::EPP1 : EtudePI::EPP2, PP);
    e.saisir(gauche ? EtudePI::EG1 : EtudePI::EG2, G);
    e.saisir(gauche ? EtudePI::EQ1 : EtudePI::EQ2, Q);
}

// 5.50 m under two floors of 5.00 and 4.00 m, hourdis béton of 20 cm.
void casType(EtudePI &e)
{
    // With PP 260 and G 100 on each floor, the half spans 2.50 + 2.00 = 4.50 m give a G total of
    // 4.50 × 360 = 1620 and a Q total of 4.50 × 250 = 1125. These are the "1 620" and "1 125" that
    // casType() expects.
    plancher(e, ElementPI::PlancherGauche, "5,00", "260", "100", "250");
    plancher(e, ElementPI::PlancherDroite, "4,00", "260", "100", "250");
    e.choisirPlancher(HourdisBeton);
    e.entrerPlancher(HourdisBeton);
    e.saisir(EtudePI::EEpPlancher, QStringLiteral("20"));
    e.saisir(EtudePI::EPortee, QStringLiteral("5,50"));
}

} // namespace

class TestEtudePI : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before each test function, so every test starts from the same
    // configuration and catalogue.
    void init();

    void regles_data();
    void regles();
    void elementsEtSansPlancher();
    void validation_data();
    void validation();
    void casType();
    void dimensionImposee();
    void ordreDeLaTable();
    void ligneCommandeSansFenetre();
};

// Empties the configuration, connects the catalogue and replaces the Poutre rows with three
// invented ones, so each search runs over the same known table.
void TestEtudePI::init()
{
    test::ViderConfiguration();
    Catalogue::ConnecterCatalogue();
    QVERIFY(fixtures::remplacerPoutres({{8, 5, 8, 30, 25}, {4, 4, 6, 20, 20}, {12, 5, 8, 35, 30}}));
}

void TestEtudePI::regles_data()
{
    QTest::addColumn<int>("champ");
    QTest::addColumn<QString>("texte");
    // "effacement" makes the check run while the erasing state is on, as left by removing a floor.
    QTest::addColumn<bool>("effacement");
    QTest::addColumn<QString>("message"); // empty: none
    // "admis" is what controler returns. "apres" is the field's text after the check, rewritten or
    // left as typed.
    QTest::addColumn<bool>("admis");
    QTest::addColumn<QString>("apres");

    const QString portee = "Vous devez entrer une portée ou supprimer l'élement";
    const QString poids = "Vous devez entrer le poids propre de l'élément";
    const QString surcharge = "Vous devez entrer une charge d'exploitation (minimun 100 daN/m²)";
    // A blank floor span is refused with its message and left as typed.
    QTest::newRow("portée vide") << int(EtudePI::EL1) << " " << false << portee << false << " ";
    // While erasing is on, the same empty span raises no message and passes.
    QTest::newRow("portée vide après effacement") << int(EtudePI::EL2) << "" << true << "" << true << "";
    // A point is turned into a comma, and two decimals are written.
    QTest::newRow("portée réécrite") << int(EtudePI::EL2) << "5.5" << false << "" << true << "5,50";
    QTest::newRow("poids propre vide") << int(EtudePI::EPP1) << "" << false << poids << false << "";
    // A blank G is replaced by 0 whether or not erasing is on.
    QTest::newRow("G vide devient 0 même après effacement") << int(EtudePI::EG2) << " " << true << "" << true << "0";
    QTest::newRow("Q vide") << int(EtudePI::EQ2) << "" << false << surcharge << false << "";
    QTest::newRow("Q de la charge linéaire vide") << int(EtudePI::EQ3) << "" << false << surcharge << false << "";
    // The message speaks of a minimum of 100, yet 50 passes with no message.
    QTest::newRow("Q faible accepté") << int(EtudePI::EQ1) << "50" << false << "" << true << "50";
    // A remark only: the user may go on.
    QTest::newRow("G linéaire vide") << int(EtudePI::EG3) << "" << false << poids << true << "";
    QTest::newRow("G linéaire vide après effacement") << int(EtudePI::EG3) << "" << true << "" << true << "";
    // The beam's span is written with one leading blank. The thickness (row 97) gets two blanks
    // and one decimal.
    QTest::newRow("portée de poutre réécrite") << int(EtudePI::EPortee) << "5.5" << false << "" << true << " 5,50";
    QTest::newRow("portée de poutre vide laissée") << int(EtudePI::EPortee) << "" << false << "" << true << "";
    QTest::newRow("épaisseur réécrite") << int(EtudePI::EEpPlancher) << "20" << false << "" << true << "  20,0";
    // A thickness that cannot be read is accepted and kept exactly as typed.
    QTest::newRow("épaisseur illisible laissée")
        << int(EtudePI::EEpPlancher) << "2,,0" << false << "" << true << "2,,0";
}

void TestEtudePI::regles()
{
    QFETCH(int, champ);
    QFETCH(QString, texte);
    QFETCH(QString, message);
    EtudePI e;
    const auto c = static_cast<EtudePI::Champ>(champ);
    QFETCH(bool, effacement);
    // The floor is added, then removed with BoutonOui on the second click, which leaves the
    // erasing state on. The "oui" recorder goes out of scope before rec exists, so the removal
    // question is not among the texts compared below.
    if (effacement) {
        // A floor added, then removed: the erasing lasts until the next click.
        EnregistreurMessages oui;
        e.cliquerElement(ElementPI::PlancherGauche);
        oui.repondre(BoutonOui);
        e.cliquerElement(ElementPI::PlancherGauche);
        QVERIFY(e.effacement());
    }
    // The text is typed before the rewrite watcher is installed, so only what controler does is
    // counted.
    e.saisir(c, texte);
    int reecritures = 0;
    e.surReecriture([&] { ++reecritures; });
    EnregistreurMessages rec;
    QTEST(e.controler(c), "admis");
    QCOMPARE(rec.textes(), message.isEmpty() ? QStringList() : QStringList{message});
    QTEST(e.texte(c), "apres");
    // The watcher must fire exactly when controler changed the text. For example, "5.5" becoming
    // "5,50" fires it, while "2,,0" left unchanged does not.
    QCOMPARE(reecritures > 0, e.texte(c) != texte);
}

void TestEtudePI::elementsEtSansPlancher()
{
    EnregistreurMessages rec;
    EtudePI e;
    // cliquerElement returns the field that should get the focus after the click: EL1 when the
    // left floor is added.
    QCOMPARE(e.cliquerElement(ElementPI::PlancherGauche), int(EtudePI::EL1));
    QVERIFY(e.choisirPlancher(HourdisBeton));
    e.entrerPlancher(HourdisBeton);
    QVERIFY(e.epaisseurDemandee());
    e.saisir(EtudePI::EEpPlancher, QStringLiteral("20"));

    // Removing the only floor: "Pas de planchers associés", the thickness gone.
    rec.repondre(BoutonOui);
    // Returns -1 when the click removes the element, which takes a BoutonOui answer to the
    // question.
    QCOMPARE(e.cliquerElement(ElementPI::PlancherGauche), -1);
    QCOMPARE(rec.textes(), QStringList{QStringLiteral("Voulez-vous effacer ce plancher ?")});
    QVERIFY(e.sansPlancher() && e.effacement());
    QCOMPARE(e.typePlancher(), int(SansPlancher));
    QVERIFY(!e.epaisseurDemandee());
    QVERIFY(e.texte(EtudePI::EEpPlancher).isEmpty());
    QVERIFY(!e.choisirPlancher(HourdisBeton)); // the kinds are disabled
    QCOMPARE(e.typePlancher(), int(SansPlancher));

    // A floor again: the kind is to be chosen again.
    QCOMPARE(e.cliquerElement(ElementPI::PlancherDroite), int(EtudePI::EL2));
    QVERIFY(!e.sansPlancher() && !e.effacement());
    QCOMPARE(e.typePlancher(), int(PlancherNonChoisi));

    // The linear load: "no" keeps it and hands its G over again.
    rec.vider();
    QCOMPARE(e.cliquerElement(ElementPI::ChargeLineaire), int(EtudePI::EG3));
    rec.repondre(BoutonNon);
    // With BoutonNon the load stays, and EG3 is returned just as for an addition.
    QCOMPARE(e.cliquerElement(ElementPI::ChargeLineaire), int(EtudePI::EG3));
    QVERIFY(e.present(ElementPI::ChargeLineaire));
    QCOMPARE(rec.textes(), QStringList{QStringLiteral("Voulez-vous effacer ce mur ?")});
}

void TestEtudePI::validation_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("refus"); // -1: no focus asked for

    QTest::newRow("portée vide") << "portée vide"
                                 << "Vous devez donner la portée de la poutre" << int(EtudePI::Refus::Portee);
    QTest::newRow("aucun plancher choisi")
        << "aucun plancher"
        << "Vous devez sélectionner un plancher associé à la poutre ou \"pas de plancher associé\"."
        << int(EtudePI::Refus::Plancher);
    QTest::newRow("rien dessiné") << "rien dessiné"
                                  << "Vous devez définir, en cliquant sur le schéma, le plancher associé à la poutre."
                                  << int(EtudePI::Refus::Dessin);
    QTest::newRow("épaisseur vide")
        << "épaisseur vide"
        << "Vous devez l'épaisseur du plancher associé à la poutre ou sélectionner \"pas de plancher associé\"."
        << int(EtudePI::Refus::Epaisseur);
    QTest::newRow("non numérique") << "non numérique"
                                   << "Il manque des données pour lancer le calcul" << -1;
    // 200000 is above the 100000 daN/m² bound named in the message. The refusal asks for the focus
    // on the drawing (Refus::Dessin).
    QTest::newRow("charge qu'aucun plancher ne porte")
        << "démesuré"
        << "Une valeur dépasse ce qu'une poutre ou un plancher peut être (portées jusqu'à 100 m, charges jusqu'à "
           "100000 daN/m², charge linéaire jusqu'à 1000000 daN/ml) : vérifiez les valeurs tapées."
        << int(EtudePI::Refus::Dessin);
    // 90000 stays within the bounds, so the input passes. Only the search over the rows fails, and
    // no refusal is reported.
    QTest::newRow("aucune poutre")
        << "trop chargé"
        << "Aucune poutre ne convient avec ces hypothèses, modifiez les ou contacter notre bureau d'études" << -1;
}

void TestEtudePI::validation()
{
    QFETCH(QString, cas);
    EnregistreurMessages rec;
    EtudePI e;
    // This case draws no element: only a floor kind and the beam's span are set.
    if (cas == QStringLiteral("rien dessiné")) {
        e.choisirPlancher(HourdisBeton);
        e.saisir(EtudePI::EPortee, QStringLiteral("5,50"));
    } else {
        ::casType(e);
    }
    // Each of the other cases spoils one value of the worked case.
    if (cas == QStringLiteral("portée vide"))
        e.saisir(EtudePI::EPortee, QStringLiteral(" "));
    else if (cas == QStringLiteral("aucun plancher"))
        e.choisirPlancher(PlancherNonChoisi);
    else if (cas == QStringLiteral("épaisseur vide"))
        e.saisir(EtudePI::EEpPlancher, QString());
    else if (cas == QStringLiteral("non numérique"))
        e.saisir(EtudePI::EPP2, QStringLiteral("2,6,0"));
    else if (cas == QStringLiteral("trop chargé"))
        e.saisir(EtudePI::EG1, QStringLiteral("90000"));
    else if (cas == QStringLiteral("démesuré"))
        e.saisir(EtudePI::EG1, QStringLiteral("200000"));
    // Messages raised while setting up are dropped, so only those of calculer are compared.
    rec.vider();
    QList<int> vus;
    EtudePI::Suivi suivi;
    // Records each refusal the study reports, which is where it would send the focus.
    suivi.refus = [&](EtudePI::Refus r) { vus << int(r); };
    QVERIFY(!e.calculer(suivi));
    QFETCH(QString, message);
    QCOMPARE(rec.textes(), QStringList{message});
    QFETCH(int, refus);
    QCOMPARE(vus, refus < 0 ? QList<int>() : QList<int>{refus});
    QVERIFY(!e.resultat());
    // entreeRefusee holds for every case except "trop chargé", where the input was accepted and
    // only the search failed.
    QCOMPARE(e.entreeRefusee(), cas != QStringLiteral("trop chargé"));
}

void TestEtudePI::casType()
{
    EnregistreurMessages rec;
    EtudePI e;
    ::casType(e);
    QList<bool> recherche;
    EtudePI::Suivi suivi;
    // recherche is called with true when the search begins and false when it ends. A successful
    // calculation gives exactly that pair.
    suivi.recherche = [&](bool debut) { recherche << debut; };
    QVERIFY(e.calculer(suivi));
    QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('\n')));
    QCOMPARE(recherche, (QList<bool>{true, false}));
    // The totals are written with a blank as the thousands separator.
    QCOMPARE(e.texteGtotal(), QStringLiteral("1 620"));
    QCOMPARE(e.texteQtotal(), QStringLiteral("1 125"));
    QCOMPARE(e.designation(), QStringLiteral("25 x 30 (Retombée)"));
    QCOMPARE(e.etaiementPoutre(), QStringLiteral("Poutre  étayée au 2/5 et 3/5 de la portée"));
    QCOMPARE(e.etaiementPlancher(), QStringLiteral("plancher étayé au centre de sa portée"));
    QCOMPARE(e.texteAcierRive(), QStringLiteral("2 barres HA 10  Longueur:  1,40m"));
    QCOMPARE(e.texteAcierContinuite(), QStringLiteral("2 barres HA 14  Longueur:  3,35m"));
    QVERIFY(e.chapeauxMontres());
    QCOMPARE(e.calcul().Vr, 30375.0);

    // A change empties the loads; the beam's texts stay for the page.
    e.effacerResultat();
    // effacerResultat empties the load totals while the beam's designation is kept.
    QVERIFY(e.texteGtotal().isEmpty());
    QCOMPARE(e.designation(), QStringLiteral("25 x 30 (Retombée)"));
}

void TestEtudePI::dimensionImposee()
{
    EnregistreurMessages rec;
    EtudePI e;
    ::casType(e);
    // A width of 22 is refused and the width stays at 20. "30.0" is accepted and stored as "30".
    QVERIFY(!e.choisirLargeur(QStringLiteral("22")));
    QCOMPARE(e.largeur(), QStringLiteral("20"));
    QVERIFY(e.choisirLargeur(QStringLiteral("30.0")));
    QCOMPARE(e.largeur(), QStringLiteral("30"));
    // The chosen width bounds the search only once it is imposed, so the beam found is 30 wide (BP
    // = 30).
    e.imposer(DimensionImposee::Largeur);
    QVERIFY(e.calculer());
    QVERIFY(e.designation().startsWith(QStringLiteral("30 x ")));
    QCOMPARE(e.calcul().BP, 30.0);
}

// The beams are tried in the table's key order on both catalogues, whatever
// the order the rows were written in, and a row corrected later keeps its
// place (a server would otherwise hand it back last).
void TestEtudePI::ordreDeLaTable()
{
    // The same three rows are written in the reverse of init's order, with the keys given in the
    // second list.
    QVERIFY(fixtures::remplacerPoutres({{12, 5, 8, 35, 30}, {4, 4, 6, 20, 20}, {8, 5, 8, 30, 25}}, {3, 2, 1}));
    // The row of key 1 is rewritten after insertion. It must still be the first one tried.
    QVERIFY(test::ExecuterCatalogue(QStringLiteral("UPDATE Poutre SET HF = ? WHERE Num_Ordre = ?"), {8.0, 1}));
    EnregistreurMessages rec;
    EtudePI e;
    ::casType(e);
    QVERIFY(e.calculer());
    QCOMPARE(e.designation(), QStringLiteral("25 x 30 (Retombée)"));
    // The imposed downstand is the first value that reaches the choice in
    // that order: 30 (row 1), neither 20 (too small) nor 35 (written first).
    QVERIFY(e.choisirRetombee(QStringLiteral("15")));
    e.imposer(DimensionImposee::Retombee);
    QVERIFY(e.calculer());
    QCOMPARE(e.designation(), QStringLiteral("25 x 30 (Retombée)"));
    QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('\n')));
}

void TestEtudePI::ligneCommandeSansFenetre()
{
    // The whole command line, PDF included, creates no widget.
    QTemporaryDir dossier;
    // The PDF goes into a temporary folder that is removed along with dossier.
    const QString pdf = dossier.filePath(QStringLiteral("poutre.pdf"));
    // The worked case in command-line form: span 5.5, thickness 20, and each floor given as
    // span,PP,G,Q with the same values as casType.
    const int code
        = ExecuterLigneCommande({"--calcul", "--json", "--portee", "5.5", "--plancher", "0", "--epaisseur", "20",
                                 "--gauche", "5,260,100,250", "--droite", "4,260,100,250", "--pdf", pdf});
    QCOMPARE(code, 0);
    QVERIFY(QFile::exists(pdf));
    // QTEST_MAIN has created a QApplication, and allWidgets lists every widget still alive. The
    // list must still be empty after the whole run.
    QVERIFY(QApplication::allWidgets().isEmpty());
}

QTEST_MAIN(TestEtudePI)
#include "tst_etudepi.moc"
