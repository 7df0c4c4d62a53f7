// The stock beam study without a window: the rules of the fields, the
// validation and the calculation with their messages, the result texts, and
// the command line that runs the study without creating any widget.

#include <QtTest>

#include "EtudePS.h"
#include "LigneCommandePS.h"

#include "Messages.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace tavo::poutres;

namespace {

// Messages shown when data are missing and when the beam fails for the load case.
const QString MManque = QStringLiteral("Il manque des données pour lancer le calcul");
const QString MNeConvientPas = QStringLiteral("La poutre ne convient pas pour ce cas de charge");

// The field a rule checks, by code: L, PP, G, Q with the floor index (1 … 6),
// H with the wall index (1 … 3), or "portee" for the beam's span.
struct Champ {
    // The code names the field, such as "PP3", "L1", "H2" or "portee"; the last character gives
    // the index, so only indices up to 9 can be named.
    QString code;

    // The beam span has its own setter; walls use saisirHauteur and every other code goes to
    // saisir with its kind of data.
    void saisir(EtudePS &e, const QString &t) const
    {
        if (code == QLatin1String("portee"))
            return e.saisirPorteePoutre(t);
        // "PP3" gives index 2: the last digit minus one.
        const int i = code.right(1).toInt() - 1;
        if (code.startsWith('H'))
            return e.saisirHauteur(i, t);
        e.saisir(donnee(), i, t);
    }
    QString texte(const EtudePS &e) const
    {
        if (code == QLatin1String("portee"))
            return e.porteePoutre();
        const int i = code.right(1).toInt() - 1;
        return code.startsWith('H') ? e.hauteur(i) : e.texte(donnee(), i);
    }
    // Calls the check that matches the field; the check may rewrite the text and show a message.
    bool controler(EtudePS &e) const
    {
        if (code == QLatin1String("portee"))
            return e.controlerPorteePoutre();
        const int i = code.right(1).toInt() - 1;
        if (code.startsWith('H'))
            return e.controlerHauteur(i);
        // The switch covers the four kinds of data that donnee() can return.
        switch (donnee()) {
        case EtudePS::DPortee:
            return e.controlerPortee(i);
        case EtudePS::DPoidsPropre:
            return e.controlerPoidsPropre(i);
        case EtudePS::DCharge:
            return e.controlerCharge(i);
        case EtudePS::DSurcharge:
            return e.controlerSurcharge(i);
        }
        return false;
    }
    // "PP" is tested before the single letters; any code not starting with PP, L or G is taken as
    // a live load.
    EtudePS::Donnee donnee() const
    {
        if (code.startsWith(QLatin1String("PP")))
            return EtudePS::DPoidsPropre;
        if (code.startsWith('L'))
            return EtudePS::DPortee;
        return code.startsWith('G') ? EtudePS::DCharge : EtudePS::DSurcharge;
    }
};

// IndicePlancher gives the row of fields for the box; the box is set present before its four
// fields are filled.
void plancher(EtudePS &e, EtudePS::Boite b, const QString &L, const QString &pp, const QString &g, const QString &q)
{
    const int i = EtudePS::IndicePlancher(b);
    e.poserElement(b, true);
    e.saisir(EtudePS::DPortee, i, L);
    e.saisir(EtudePS::DPoidsPropre, i, pp);
    e.saisir(EtudePS::DCharge, i, g);
    e.saisir(EtudePS::DSurcharge, i, q);
}

} // namespace

class TestEtudePS : public QObject {
    Q_OBJECT

private slots:
    // Clears the stored configuration so each test starts from the default study.
    void init() { tavo::test::ViderConfiguration(); }

    void regles_data();
    void regles();
    void validation();
    void calcul();
    void imagesDuMurUnique();
    void structure_data();
    void structure();
    void ligneCommandeSansFenetre();
};

// Rows give the field, the text typed, whether the erase mode is on, the beam, the expected
// message, whether the check passes and the text after the check.
void TestEtudePS::regles_data()
{
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("effacement");
    QTest::addColumn<QString>("poutre");  // "7.5" for the twin beams
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<bool>("admis");
    QTest::addColumn<QString>("apres");

    const QString portee = "Vous devez entrer une portée ou supprimer l'élement";
    QTest::newRow("portée vide") << "L1"
                                 << "" << false << "" << portee << false << "";
    // In erase mode an empty span passes without a message.
    QTest::newRow("portée vide après effacement") << "L1"
                                                  << "" << true << ""
                                                  << "" << true << "";
    // A readable value is rewritten with a comma and two decimals.
    QTest::newRow("portée réécrite") << "L6"
                                     << "4.5" << false << ""
                                     << "" << true << "4,50";
    // An unreadable text passes the check and is left as typed.
    QTest::newRow("portée illisible laissée") << "L2"
                                              << "4..5" << false << ""
                                              << "" << true << "4..5";
    QTest::newRow("poids propre vide") << "PP3"
                                       << "" << false << ""
                                       << "Vous devez entrer le poids propre de l'élément" << false << "";
    // An empty permanent load is always replaced by 0, even in erase mode.
    QTest::newRow("G vide devient 0 même après effacement") << "G5"
                                                            << "" << true << ""
                                                            << "" << true << "0";
    QTest::newRow("Q de plancher vide") << "Q4"
                                        << "" << false << ""
                                        << "Vous devez entrer une charge d'exploitation (minimun 100 daN/m²)" << false
                                        << "";
    // Index 5 is a roof, so its empty live load gets the snow and wind message instead of the
    // floor one.
    QTest::newRow("Q de toiture vide")
        << "Q5"
        << "" << false << ""
        << "Vous devez entrer une charge d'exploitation (Voir Règlementation 'Neige et Vents')" << false << "";
    // A live load of 20 passes; the 100 minimum appears only in the empty-field message.
    QTest::newRow("Q faible accepté") << "Q1"
                                      << "20" << false << ""
                                      << "" << true << "20";
    QTest::newRow("hauteur vide") << "H3"
                                  << "" << false << ""
                                  << "Vous devez entrer la hauteur du mur" << false << "";
    QTest::newRow("hauteur réécrite") << "H1"
                                      << "2,5" << false << ""
                                      << "" << true << "2,50";
    QTest::newRow("portée de poutre vide") << "portee"
                                           << "" << true << ""
                                           << "Vous devez donner la portée de la poutre" << false << "";
    // A span above 6.00 m is refused but still rewritten as 6,50.
    QTest::newRow("portée de poutre 6.50")
        << "portee"
        << "6.5" << false << ""
        << "La portée est trop grande pour une poutre de stock  portée maximum : 6.00 m" << false << "6,50";
    QTest::newRow("portée de poutre 6.00") << "portee"
                                           << "6" << false << ""
                                           << "" << true << "6,00";
    // The twin beams stop at 4.50 m, while the 20x20 still accepts 4.60.
    QTest::newRow("jumelées 4.60")
        << "portee"
        << "4.6" << false << "7.5"
        << "La portée est trop grande pour des poutres 7.5 x 15 jumelées  portée maximum : 4.50 m" << false << "4,60";
    QTest::newRow("jumelées 4.50") << "portee"
                                   << "4.5" << false << "7.5"
                                   << "" << true << "4,50";
    QTest::newRow("20x20 4.60") << "portee"
                                << "4.6" << false << ""
                                << "" << true << "4,60";
}

// Types the text, sets the erase mode and beam, then checks the field, counting rewrites and
// recording messages.
void TestEtudePS::regles()
{
    QFETCH(QString, champ);
    QFETCH(QString, texte);
    QFETCH(bool, effacement);
    QFETCH(QString, poutre);
    QFETCH(QString, message);
    EtudePS e;
    const Champ c{champ};
    c.saisir(e, texte);
    e.definirEffacement(effacement);
    if (poutre == QLatin1String("7.5"))
        e.choisirPoutre(TypePoutre::PR7515Jumelees);
    int reecritures = 0;
    // The counter is attached after the text is typed, so it counts only rewrites made by the
    // check.
    e.surReecriture([&] { ++reecritures; });
    tavo::EnregistreurMessages rec;
    QTEST(c.controler(e), "admis");
    QCOMPARE(rec.textes(), message.isEmpty() ? QStringList() : QStringList{message});
    QTEST(c.texte(e), "apres");
    // The window hears of every rewritten text.
    QCOMPARE(reecritures > 0, c.texte(e) != texte);
}

// Steps of the checks run by calculer, each with the messages it shows and the state it leaves.
void TestEtudePS::validation()
{
    EtudePS e;
    tavo::EnregistreurMessages rec;
    QList<EtudePS::Refus> refus;
    EtudePS::Suivi suivi;
    // Each refusal reason is collected so its order can be compared.
    suivi.refus = [&](EtudePS::Refus r) { refus << r; };

    // No span: one message, nothing else is looked at.
    QVERIFY(!e.calculer(suivi));
    QCOMPARE(rec.textes(), QStringList{MManque});
    QVERIFY(e.entreeRefusee() && !e.arret() && refus.isEmpty());

    // No floor and no beam: both messages, in that order.
    rec.vider();
    e.saisirPorteePoutre(QStringLiteral("4,00"));
    QVERIFY(!e.calculer(suivi));
    QCOMPARE(rec.textes(),
             (QStringList{QStringLiteral("Vous devez sélectionner un plancher associé à la poutre."),
                          QStringLiteral("Vous devez sélectionner un type de poutre.")}));
    QCOMPARE(refus, (QList<EtudePS::Refus>{EtudePS::Refus::PlancherAssocie, EtudePS::Refus::TypePoutre}));
    // A refusal of the floor or beam stops the study and leaves it without a result.
    QVERIFY(e.arret() && e.sansResultat() && e.entreeRefusee());

    // An element present whose field does not read: no take-down.
    rec.vider();
    e.choisirPoutre(TypePoutre::PR2020);
    e.choisirPlancher(PlancherBeton12_4);
    // "2,,27" does not read as a number, so the missing-data message is shown and no take-down is
    // done.
    plancher(e, EtudePS::BPlancher1, "4,00", "2,,27", "100", "150");
    QVERIFY(!e.calculer());
    QCOMPARE(rec.textes(), QStringList{MManque});
    QVERIFY(e.texteGtotal().isEmpty());

    // A load no floor carries: refused, no take-down.
    rec.vider();
    // A permanent load of 200000 exceeds the 100000 limit and is refused before any take-down.
    plancher(e, EtudePS::BPlancher1, "4,00", "227", "200000", "150");
    QVERIFY(!e.calculer());
    QCOMPARE(
        rec.textes(),
        QStringList{QStringLiteral("Une valeur du dessin dépasse ce qu'un plancher, un mur ou une toiture peut être "
                                   "(portées et hauteurs jusqu'à 100 m, charges jusqu'à 100000 daN/m²) : "
                                   "vérifiez les valeurs tapées.")});
    QVERIFY(e.entreeRefusee() && e.texteGtotal().isEmpty());

    // Its box taken away, the same field no longer counts.
    rec.vider();
    // With the box removed, only the beam's own weight remains, G prints as 0 and the beam does
    // not suit.
    e.poserElement(EtudePS::BPlancher1, false);
    QVERIFY(!e.calculer());
    QCOMPARE(rec.textes(), QStringList{MNeConvientPas});
    QVERIFY(!e.entreeRefusee());
    QCOMPARE(e.texteGtotal().trimmed(), QStringLiteral("0"));
    // The total is right-aligned with leading spaces.
    QVERIFY(e.texteGtotal().startsWith(QStringLiteral("  ")));
}

// The two-floor worked case through the study, checking the texts the window shows.
void TestEtudePS::calcul()
{
    EtudePS e;
    tavo::EnregistreurMessages rec;
    e.saisirPorteePoutre(QStringLiteral("4,00"));
    e.choisirPoutre(TypePoutre::PR2020);
    e.choisirPlancher(PlancherBeton12_4);
    plancher(e, EtudePS::BPlancher1, "4,00", "227", "100", "150");
    plancher(e, EtudePS::BPlancher2, "3,50", "227", "100", "150");
    bool resultatVu = false;
    EtudePS::Suivi suivi;
    // The result callback already sees the verdict set.
    suivi.resultat = [&] { resultatVu = e.convient(); };
    QVERIFY(e.calculer(suivi));
    QVERIFY(resultatVu);
    QVERIFY(rec.textes().isEmpty());
    // 1226.25 prints rounded with a space between thousands, right-aligned; 562.50 rounds up to
    // 563.
    QCOMPARE(e.texteGtotal(), QStringLiteral("  1 226"));
    QCOMPARE(e.texteQtotal().trimmed(), QStringLiteral("563"));
    QCOMPARE(e.texteAcierRive(), QStringLiteral("2 barres HA 10  Longueur:  1,10m"));
    QCOMPARE(e.texteAcierContinuite(), QStringLiteral("2 barres HA 10  Longueur:  2,60m"));
    QCOMPARE(e.calcul().G, 1226.25);
    QCOMPARE(e.nomPoutre(), QStringLiteral("PR 20 x 20 SS"));
    QCOMPARE(e.nomPlancher(), QStringLiteral("Hourdis béton 12+4"));
    QCOMPARE(
        e.etaiement(),
        (QStringList{"poutre étayée au centre de la portée", "avec 2 entrevous surbaissés de chaque coté de la poutre,",
                     "le plancher hourdis sera étayé."}));

    // A change clears the texts of the result; the working values stay.
    e.effacerResultat();
    QVERIFY(e.texteGtotal().isEmpty() && e.texteAcierRive().isEmpty());
    QCOMPARE(e.calcul().G, 1226.25);
}

// The single wall turns on both wall pictures and not floor 3; wall 2 alone shows only its own
// picture.
void TestEtudePS::imagesDuMurUnique()
{
    EtudePS e;
    e.poserElement(EtudePS::BPlancher1, true);
    e.poserElement(EtudePS::BMur, true);
    QVERIFY(e.murUnique());
    QVERIFY(e.imageVisible(EtudePS::BMur1) && e.imageVisible(EtudePS::BMur2));
    QVERIFY(!e.imageVisible(EtudePS::BPlancher3));
    e.poserElement(EtudePS::BMur, false);
    e.poserElement(EtudePS::BMur2, true);
    QVERIFY(!e.imageVisible(EtudePS::BMur1) && e.imageVisible(EtudePS::BMur2));
}

// Each row gives a sequence of clicks, the messages expected, the boxes left present and the final
// erase mode.
void TestEtudePS::structure_data()
{
    // Clicks such as "P1 MB:oui": the element of the drawing and the answer
    // queued for the question it asks.
    QTest::addColumn<QString>("clics");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("boites");
    QTest::addColumn<bool>("effacement");

    const QString inter = "Y a-t-il un plancher intermédiaire avant la couverture ?";
    // Answering yes to erasing the only floor under the wall removes every element above it and
    // turns on the erase mode.
    QTest::newRow("seul plancher sous le mur: tout part")
        << "P1 MB:oui P3 MH C5 C6 P1:oui"
        << QStringList{inter,
                       "Voulez-vous effacer ce plancher ? (Attention! tous les éléments audessus seront "
                       "supprimés)"}
        << "" << true;
    // Answering no to the intermediate floor makes the wall the single wall M; floor 3 then has no
    // effect while roof 5 is accepted.
    QTest::newRow("mur unique: étage sans effet") << "P2 MB:non P3 C5" << QStringList{inter} << "P2 C5 M" << false;
    QTest::newRow("mur 2 sans étage, non: mur unique")
        << "P1 MB:oui MH:non" << QStringList{inter, inter} << "P1 M" << true;
    QTest::newRow("couverture avant le mur")
        << "P1 C6" << QStringList{"Le mur porteur doit être sélectionné avant de sélectionner la couverture"} << "P1"
        << false;
    // Answering no to the erasure leaves floor 1 and wall 1 as they were.
    QTest::newRow("non laisse tout en place")
        << "P1 MB:oui P1:non"
        << QStringList{inter,
                       "Voulez-vous effacer ce plancher ? (Attention! tous les éléments "
                       "audessus seront supprimés)"}
        << "P1 M1" << false;
}

void TestEtudePS::structure()
{
    // The click codes follow the drawing order that cliquerElement takes; the box names add M for
    // the single wall at the last index.
    const QStringList codes = {"P1", "P2", "MB", "P3", "P4", "MH", "C5", "C6"};
    const QStringList boites = {"P1", "P2", "M1", "P3", "P4", "M2", "C5", "C6", "M"};
    QFETCH(QString, clics);
    EtudePS e;
    tavo::EnregistreurMessages rec;
    for (const QString &clic : clics.split(' ')) {
        const QString reponse = clic.section(':', 1);
        // The answer is queued before the click so the question it asks finds it waiting.
        if (!reponse.isEmpty())
            rec.repondre(reponse == QLatin1String("oui") ? tavo::BoutonOui : tavo::BoutonNon);
        e.cliquerElement(int(codes.indexOf(clic.section(':', 0, 0))));
    }
    QTEST(rec.textes(), "messages");
    // Lists present boxes in index order so the result can be compared as one string.
    QStringList presentes;
    for (int b = 0; b < EtudePS::NbBoites; ++b)
        if (e.present(EtudePS::Boite(b)))
            presentes << boites[b];
    QTEST(presentes.join(' '), "boites");
    QTEST(e.effacement(), "effacement");
}

void TestEtudePS::ligneCommandeSansFenetre()
{
    // The whole command line, PDF included, creates no widget.
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("poutre.pdf"));
    // Span 4, 20x20 beam, associated floor 1 and floor 1 given as span, own weight, G and Q,
    // writing JSON and a PDF.
    const int code = ExecuterLigneCommande({"--calcul", "--json", "--portee", "4", "--poutre", "20x20",
                                            "--plancher-associe", "1", "--plancher1", "4,227,100,150", "--pdf", pdf});
    QCOMPARE(code, 0);
    QVERIFY(QFile::exists(pdf));
    // The application object exists, but no widget may have been created by the command line, PDF
    // included.
    QVERIFY(QApplication::allWidgets().isEmpty());
}

QTEST_MAIN(TestEtudePS)
#include "tst_etudeps.moc"
