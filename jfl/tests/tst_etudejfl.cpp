// The study of a floor without any window: the input rules one by one (the
// message, the text written back, the value kept, whether the user may go on),
// a whole calculation, and the command line run in the process, neither of
// which creates a widget.

#include "EtudeJFL.h"
#include "FixturesJFL.h"
#include "LigneCommandeJFL.h"
#include "TextesJFL.h"

#include "Messages.h"

#include <QApplication>
#include <QtTest>

using namespace tavo::jfl;

using tavo::jfl::EtudeJFL;
using Champ = EtudeJFL::Champ;
using Validation = EtudeJFL::Validation;

// Tests EtudeJFL, the floor study, without any window. Each row of regles_data types one text into
// a field and runs Controler. It then checks the returned Validation, the recorded messages, the
// text written back, whether texteReecrit fired, and the value stored in the search case.
// calculSansFenetre fills all inputs, hooks apresControle and resultatPret, runs a calculation on
// stock, checks the result lines and pictures, and then checks that ReinitialiserAffichage clears
// only the result. ligneCommandeSansFenetre runs ExecuterLigneCommande inside the process to a
// temporary PDF. The metatype declarations let Champ and Validation serve as QTest data columns.
Q_DECLARE_METATYPE(Champ)
Q_DECLARE_METATYPE(Validation)

class TestEtudeJFL : public QObject {
    Q_OBJECT

private slots:
    // Stock is defined only where needed, in calculSansFenetre.
    void init() { fixtures::preparer(); }

    void regles_data();
    void regles();
    void calculSansFenetre();
    void ligneCommandeSansFenetre();
};

void TestEtudeJFL::regles_data()
{
    QTest::addColumn<Champ>("champ");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("qAvant"); // Q already checked, for the G + Q advice
    QTest::addColumn<Validation>("attendu");
    QTest::addColumn<QString>("texteApres");
    QTest::addColumn<double>("valeur");
    // The messages expected, in the order the recorder holds them.
    QTest::addColumn<QStringList>("messages");

    // The message for a span above 8 m, which differs from the one for a span that is too short.
    const QString tropGrande = QStringLiteral("Pour une portée supérieure à 8 mètres, veuillez contacter notre "
                                              "bureau d'études.");
    // Builds the not-a-number message from the quoted text and the field's wording.
    const auto pasUnNombre = [](const char *texte, const char *champ) {
        return QStringList{QStringLiteral("Le texte « %1 » tapé pour %2 n'est pas un nombre.")
                               .arg(QString::fromUtf8(texte), QString::fromUtf8(champ))};
    };
    // A valid span is written back with a comma and two decimals.
    QTest::newRow("portée 4,5") << Champ::Portee << "4,5"
                                << "" << Validation::Valide << "4,50" << 4.5 << QStringList{};
    // A point is accepted as the separator: 4.567 is stored as 4.57 and written back as 4,57.
    QTest::newRow("portée au point, arrondie au centième")
        << Champ::Portee << "4.567"
        << "" << Validation::Valide << "4,57" << 4.57 << QStringList{};
    // 8 and 0,5 pass; 0,3 is refused but kept (0,30 and 0.3), while 9 is reset to 0,00 and 0.0
    // with another message.
    QTest::newRow("portée de 8 m : admise") << Champ::Portee << "8"
                                            << "" << Validation::Valide << "8,00" << 8.0 << QStringList{};
    QTest::newRow("portée de 0,50 m : admise") << Champ::Portee << "0,5"
                                               << "" << Validation::Valide << "0,50" << 0.5 << QStringList{};
    QTest::newRow("portée de 0,3 m") << Champ::Portee << "0.3"
                                     << "" << Validation::Refusee << "0,30" << 0.3
                                     << QStringList{TextesJFL::PorteeHorsBornes};
    // A blank span reads as 0 and is refused as out of bounds.
    QTest::newRow("portée vide : 0") << Champ::Portee << " "
                                     << "" << Validation::Refusee << "0,00" << 0.0
                                     << QStringList{TextesJFL::PorteeHorsBornes};
    QTest::newRow("portée de 9 m : remise à 0")
        << Champ::Portee << "9"
        << "" << Validation::Refusee << "0,00" << 0.0 << QStringList{tropGrande};
    // A span that is not a number keeps its text as typed and leaves the stored value at 0.
    QTest::newRow("portée qui n'est pas un nombre")
        << Champ::Portee << "4m"
        << "" << Validation::PasUnNombre << "4m" << 0.0 << pasUnNombre("4m", "la portée entre appuis");
    // An empty G is valid and written back as "0".
    QTest::newRow("G vide : 0") << Champ::Charge << ""
                                << "" << Validation::Valide << "0" << 0.0 << QStringList{};
    // With Q = 400 already checked, G = 700 makes 1 100 and draws the advice as Conseil, while G =
    // 600 makes 1 000 and passes.
    QTest::newRow("G + Q de 1 100 : conseil")
        << Champ::Charge << "700"
        << "400" << Validation::Conseil << "700" << 700.0 << QStringList{TextesJFL::ChargesTropFortes};
    QTest::newRow("G + Q de 1 000 : admis") << Champ::Charge << "600"
                                            << "400" << Validation::Valide << "600" << 600.0 << QStringList{};
    QTest::newRow("G qui n'est pas un nombre")
        << Champ::Charge << "lourd"
        << "" << Validation::PasUnNombre << "lourd" << 0.0 << pasUnNombre("lourd", "les charges permanentes G");
    // Beyond 100000 daN/m² the check returns PasUnNombre with its own message, yet the stored
    // value is still 200000.
    QTest::newRow("G qu'aucun plancher ne porte")
        << Champ::Charge << "200000"
        << "" << Validation::PasUnNombre << "200000" << 200000.0
        << QStringList{QStringLiteral("La valeur tapée pour les charges permanentes G (200000 daN/m²) dépasse 100000 "
                                      "daN/m², ce qu'aucun plancher ne porte : vérifiez-la.")};
    // A Q made of spaces is valid and read as 0.
    QTest::newRow("Q vide : 0") << Champ::Surcharge << "  "
                                << "" << Validation::Valide << "0" << 0.0 << QStringList{};
    QTest::newRow("Q qui n'est pas un nombre")
        << Champ::Surcharge << "1,2,3"
        << "" << Validation::PasUnNombre << "1,2,3" << 0.0 << pasUnNombre("1,2,3", "les charges d'exploitation Q");
    // A long text is quoted by its first 30 characters: the box stays within the screen.
    QTest::newRow("Q longue qui n'est pas un nombre")
        << Champ::Surcharge << "1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2,3"
        << "" << Validation::PasUnNombre << "1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2,3" << 0.0
        << pasUnNombre("1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,…", "les charges d'exploitation Q");
    // 40 and 60 cm pass; 35 and 60,5 cm are refused, with their text and value kept.
    QTest::newRow("largeur de 40 cm") << Champ::Largeur << "40"
                                      << "" << Validation::Valide << "40" << 40.0 << QStringList{};
    QTest::newRow("largeur de 60 cm") << Champ::Largeur << "60"
                                      << "" << Validation::Valide << "60" << 60.0 << QStringList{};
    QTest::newRow("largeur de 35 cm") << Champ::Largeur << "35"
                                      << "" << Validation::Refusee << "35" << 35.0
                                      << QStringList{TextesJFL::LargeurHorsBornes};
    QTest::newRow("largeur de 60,5 cm") << Champ::Largeur << "60,5"
                                        << "" << Validation::Refusee << "60,5" << 60.5
                                        << QStringList{TextesJFL::LargeurHorsBornes};
    // An empty width is refused and stays empty, unlike an empty span, which is written back as
    // 0,00.
    QTest::newRow("largeur vide : refusée, gardée vide")
        << Champ::Largeur << ""
        << "" << Validation::Refusee << "" << 0.0 << QStringList{TextesJFL::LargeurHorsBornes};
    QTest::newRow("largeur qui n'est pas un nombre")
        << Champ::Largeur << "cinquante"
        << "" << Validation::PasUnNombre << "cinquante" << 0.0 << pasUnNombre("cinquante", "la largeur entrevous");
}

void TestEtudeJFL::regles()
{
    QFETCH(Champ, champ);
    QFETCH(QString, texte);
    QFETCH(QString, qAvant);
    QFETCH(Validation, attendu);
    QFETCH(QString, texteApres);
    QFETCH(double, valeur);
    QFETCH(QStringList, messages);

    EtudeJFL e;
    // Q is entered and checked first, so that the G + Q advice has a Q to add.
    if (!qAvant.isEmpty()) {
        e.saisir(Champ::Surcharge, qAvant);
        QCOMPARE(e.Controler(Champ::Surcharge), Validation::Valide);
    }
    QList<Champ> reecrits;
    // Records each field whose edit a rule writes back.
    e.texteReecrit = [&reecrits](Champ c) { reecrits << c; };
    // Created after the Q step, so only the messages of the field under test are compared.
    tavo::EnregistreurMessages rec;
    e.saisir(champ, texte);
    QCOMPARE(e.Controler(champ), attendu);
    QCOMPARE(rec.textes(), messages);
    QCOMPARE(e.texte(champ), texteApres);
    // The window is told each time a rule writes its edit back.
    QCOMPARE(reecrits.isEmpty(), texteApres == texte);
    const tavo::jfl::CasPlancher &cas = e.recherche().cas;
    // Reads the stored value from the search case: L for the span, G, Q, and lb for the width.
    const double lue = champ == Champ::Portee ? cas.L
        : champ == Champ::Charge              ? cas.G
        : champ == Champ::Surcharge           ? cas.Q
                                              : cas.lb;
    QCOMPARE(lue, valeur);
}

// The reference floor found on stock by the study alone: the result lines and
// pictures that the window and the printed page show, and not one widget.
void TestEtudeJFL::calculSansFenetre()
{
    // One default HOURDIAT row and joist 115 on stock are enough for a result on stock.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {fixtures::Ligne{}});
    fixtures::definirStock({{QStringLiteral("115"), 1.0, 7.0, 1}});
    EtudeJFL e;
    e.Ouvrir();
    e.saisir(Champ::Portee, QStringLiteral("4.5"));
    e.saisir(Champ::Charge, QStringLiteral("150"));
    e.saisir(Champ::Surcharge, QStringLiteral("250"));
    e.saisir(Champ::Largeur, QStringLiteral("50"));
    QList<Champ> controles;
    // Called once for each field that Calculer checks; the order Portee, Charge, Surcharge,
    // Largeur is compared below.
    e.apresControle = [&controles](Champ c, Validation v) {
        QCOMPARE(v, Validation::Valide);
        controles << c;
    };
    int resultats = 0;
    // Counts the results announced; a single calculation must give exactly one.
    e.resultatPret = [&resultats] { ++resultats; };
    tavo::EnregistreurMessages rec;
    // Searches on stock only.
    e.Calculer(tavo::jfl::RechercheJFL::Mode::SurStock);
    QCOMPARE(rec.textes(), QStringList{});
    QCOMPARE(controles, (QList<Champ>{Champ::Portee, Champ::Charge, Champ::Surcharge, Champ::Largeur}));
    QCOMPARE(resultats, 1);
    QVERIFY(e.calculFait() && e.resultatAffiche() && !e.entreeRefusee() && !e.erreurCatalogue());
    QCOMPARE(e.texte(Champ::Portee), QStringLiteral("4,50"));
    QCOMPARE(e.lignePoutrelle(), QStringLiteral("Poutrelle 115 simple"));
    QVERIFY(!e.ligneEntrevous().isEmpty() && !e.lignePoids().isEmpty() && !e.texteGauche().isEmpty());
    QVERIFY(!e.imageMontage().isNull() && !e.imageContinuite().isNull());
    QVERIFY(e.conserverPossible());
    // No widget exists, so the study and its pictures were built without any window.
    QVERIFY(QApplication::allWidgets().isEmpty());

    // Entering the floor again clears the result, not the inputs.
    e.ReinitialiserAffichage();
    // The result is hidden, the calculation flag is cleared and the picture is null, while the
    // span text keeps its value.
    QVERIFY(!e.resultatVisible() && !e.calculFait() && e.imageMontage().isNull());
    QCOMPARE(e.texte(Champ::Portee), QStringLiteral("4,50"));
}

void TestEtudeJFL::ligneCommandeSansFenetre()
{
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {fixtures::Ligne{}});
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("plancher.pdf"));
    // The arguments are given as on a real command line: an off-stock calculation whose page is
    // written to the PDF; 0 is the success code.
    QCOMPARE(ExecuterLigneCommande({"--calcul", "--hors-stock", "--portee", "4.5", "--g", "150", "--q", "250",
                                    "--largeur", "50", "--pdf", pdf}),
             0);
    // A PDF file of any size above zero proves the page was written.
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(QApplication::allWidgets().isEmpty());
}

// QTEST_MAIN creates the QApplication that allWidgets() queries.
QTEST_MAIN(TestEtudeJFL)
#include "tst_etudejfl.moc"
