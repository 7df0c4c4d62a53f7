// The floor window: its controls, the validations, the two calculations with
// the stock walk, the twin fallback and the messages, the impose and keep
// boxes, the reset when a control is entered, and printing.

#include "FixturesJFL.h"
#include "F_JFL.h"
#include "TextesJFL.h"

#include "EditNumerique.h"
#include "F_Parametre.h"
#include "Interface.h"
#include "Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace tavo::jfl;

using fixtures::Ligne;
using tavo::EnregistreurMessages;

namespace {

// Sets the four edits with setText, so no key or focus event reaches them and no check tied to
// leaving an edit runs; the values are judged only by the calculation slot the test calls next.
void saisir(TFPlancherPoutrelle &f, const QString &portee, const QString &g, const QString &q, const QString &largeur)
{
    f.EPortee->setText(portee);
    f.ECharge->setText(g);
    f.ESurcharge->setText(q);
    f.ELargeur->setText(largeur);
}

// The reference case the fixture rows are made for.
void saisirReference(TFPlancherPoutrelle &f)
{
    // The span is typed with a decimal comma, and after a calculation the edit shows it back as
    // 4,50, as navigationParEntree checks.
    saisir(f, QStringLiteral("4,5"), QStringLiteral("150"), QStringLiteral("250"), QStringLiteral("50"));
}

// Stock of the tests: 113 to 118 in stock up to 6 m, 137 and 158 not in stock.
void stockOrdinaire()
{
    QList<fixtures::Stock> s;
    for (const char *t : {"113", "114", "115", "116", "117", "118"})
        s.append({QString::fromLatin1(t), 1.0, 6.0, 1});
    s.append({QStringLiteral("137"), 1.0, 8.0, 0});
    s.append({QStringLiteral("158"), 1.0, 8.0, 0});
    // Replaces the stock that calculations on stock read. It is called from init, so every test
    // starts from this same list and only fills HOURDIAT itself.
    fixtures::definirStock(s);
}

// A click on the round of an option, as a user points at it.
void cliquer(QRadioButton *option)
{
    // The point is 8 px from the left edge at half height, over the round indicator. QTest's
    // default point is the widget's centre, which would fall on the caption. The real mouse event
    // also gives the option the focus, which is what resets the display.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

bool resultatVisible(const TFPlancherPoutrelle &f)
{
    // isVisibleTo(&f) answers whether the label would show once the window is shown, so this also
    // works on a window that was never shown. A result counts as visible only when both labels
    // would show and the main image holds a pixmap.
    return f.LPoutrelle->isVisibleTo(&f) && f.LTitreResultat->isVisibleTo(&f) && !f.Image->pixmap().isNull();
}

} // namespace

// Qt Test runs each private slot as one test, in declaration order, on a fresh TFPlancherPoutrelle
// built inside the slot. The slots call the window's click slots directly or send real mouse and
// key events, then read its labels, flags and recorded messages.
class TestFenetreJFL : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function, so each one starts from freshly prepared
    // fixtures and the ordinary stock, whatever the previous test dropped or refilled.
    void init()
    {
        fixtures::preparer();
        stockOrdinaire();
    }

    void etatInitial();
    // Supplies the rows for validations: the four typed values, the messages expected in order,
    // the span text shown afterwards and whether a result is displayed.
    void validations_data();
    void validations();
    void texteQuiNEstPasUnNombre();
    void largeurVideNeCalculeRien();
    void resultatAffiche();
    void remplacementSurStock();
    void commandeQuandRienNEstEnStock();
    void jumeleesAuDepartJamaisDeCommande();
    void repliSurPoutrellesJumelees();
    void horsStockSansSolution();
    void imposerEtConserver();
    void entrerUnControleEffaceLeResultat();
    void navigationParEntree();
    void familles();
    void impression();
    void erreurDeCatalogue();
    void imageManquante();
    void choixGardesQuandUneValidationEchoueAuCalcul();
    void stockPoutrellesSansBloquer();
    void conseilDesChargesSansReprendreLeFocus();
    void optionsPeintesEtFocusVisible();
    void fenetreDansUnPortable();
    void impressionQuitteLaSaisieEnCours();
};

void TestFenetreJFL::etatInitial()
{
    TFPlancherPoutrelle f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), QStringLiteral("Prédimensionnement Plancher Poutrelles Hourdis Version 4,00"));
    // Each entry pairs a button with its expected object name and caption, so that names used by
    // lookups and captions seen by the user are checked in one loop.
    const struct {
        QAbstractButton *controle;
        const char *nom;
        const char *texte;
    } controles[] = {{f.SBAide, "SBAide", "Aide"},
                     {f.SBHypothese, "SBHypothese", "Hypotheses"},
                     {f.SBPrint, "SBPrint", "Imprimer"},
                     {f.SBParams, "SBParams", "Stock Poutrelles"},
                     {f.SBQuit, "SBQuit", "Fermer"},
                     {f.SBCalculer, "SBCalculer", "Calcul sur stock"},
                     {f.SBHorsStock, "SBHorsStock", "Calcul hors stock"},
                     {f.RBAvecTableCompres, "RBAvecTableCompres", "Béton avec table de compression"},
                     {f.RBSansTableCompres, "RBSansTableCompres", "Béton à table de compression partielle"},
                     {f.RBTCI, "RBTCI", "Béton avec table de compression incorporée (TCI)"},
                     {f.RBPolystyrene, "RBPolystyrene", "Polystyrène avec table de compression"},
                     {f.RBAcoustique, "RBAcoustique", "Plancher acoustique"},
                     {f.RBOui, "RBOui", "Oui"},
                     {f.RBNon, "RBNon", "Non"},
                     {f.RBSimple, "RBSimple", "Simple"},
                     {f.RBJumelee, "RBJumelee", "Jumelée"},
                     {f.RBAucunCote, "RBAucunCote", "Pas de continuité"},
                     {f.RBUnCote, "RBUnCote", "D'un coté"},
                     {f.RBDeuxCote, "RBDeuxCote", "Des 2 coté"},
                     {f.RBPlancherHautEtage, "RBPlancherHautEtage", "Plancher haut d'étage"},
                     {f.RBVideSanitaire, "RBVideSanitaire", "Vide sanitaire"},
                     {f.CBImposerEpaisseur, "CBImposerEpaisseur", "Imposer un montage"},
                     {f.CBConserver, "CBConserver", "Conserver le montage du dernier plancher"}};
    for (const auto &c : controles) {
        QCOMPARE(c.controle->objectName(), QString::fromUtf8(c.nom));
        QCOMPARE(c.controle->text(), QString::fromUtf8(c.texte));
        // The first child found by that name must be this very button, so no earlier child shares
        // the name.
        QCOMPARE(f.findChild<QAbstractButton *>(QString::fromUtf8(c.nom)), c.controle);
    }
    QCOMPARE(f.SBCalculer->toolTip(),
             QStringLiteral("Calcule le prédimensionnement en tenant compte\ndes longueurs "
                            "disponibles dans votre stock"));
    QCOMPARE(f.SBParams->toolTip(), QStringLiteral("Voir les paramètres"));
    // Default selection: concrete with compression table, propping Oui, single joist, no
    // continuity, storey floor.
    for (QRadioButton *r : {f.RBAvecTableCompres, f.RBOui, f.RBSimple, f.RBAucunCote, f.RBPlancherHautEtage})
        QVERIFY(r->isChecked());
    // The selected option is painted on the tooltip background, the others not.
    QCOMPARE(f.RBOui->palette().color(QPalette::Window), QApplication::palette().color(QPalette::ToolTipBase));
    QCOMPARE(f.RBNon->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    QVERIFY(!f.CBImposerEpaisseur->isChecked());
    // The keep box stays unticked and disabled until a result exists; resultatAffiche shows it
    // enabled once a floor is displayed.
    QVERIFY(!f.CBConserver->isChecked() && !f.CBConserver->isEnabled());
    QVERIFY(!f.CBEpaisseur->isVisible() && !f.LConserver->isVisible());
    // "Aucun" heads the impose list and, as imposerEtConserver checks, restricts nothing when
    // chosen.
    QCOMPARE(f.CBEpaisseur->itemText(0), QStringLiteral("Aucun"));
    QVERIFY(f.CBEpaisseur->count() > 1);
    for (tavo::EditNumerique *e : {f.EPortee, f.ECharge, f.ESurcharge, f.ELargeur})
        QVERIFY(e->text().isEmpty());
    QVERIFY(!resultatVisible(f) && !f.LBCommentaire->isVisible());
    QCOMPARE(f.LAvertissement->text(), QStringLiteral("Veuillez consulter les hypothèses de calcul"));
    // Image1 already holds a picture at start, while the result image stays empty until a
    // calculation succeeds.
    QVERIFY(!f.Image1->pixmap().isNull());
}

void TestFenetreJFL::validations_data()
{
    QTest::addColumn<QString>("portee");
    QTest::addColumn<QString>("g");
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("largeur");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("porteeAffichee");
    QTest::addColumn<bool>("resultat");
    // HOURDIAT holds one default row in validations. A message equal to this text comes from the
    // search itself, when that row does not carry the floor, and not from a validation.
    const QString aucune = TextesJFL::AucuneSolution;
    // A span put back to 0 is no floor: nothing is searched, as the command line refuses --portee 0.
    QTest::newRow("portée de 9 m") << "9"
                                   << "150"
                                   << "250"
                                   << "50"
                                   << QStringList{QStringLiteral("Pour une portée supérieure à 8 mètres, veuillez "
                                                                 "contacter notre bureau d'études.")}
                                   << "0,00" << false;
    // The span is typed with a dot and shown back as 0,30. The value is refused with a message,
    // but it is kept and the calculation still yields a result.
    QTest::newRow("portée de 0,3 m") << "0.3"
                                     << "150"
                                     << "250"
                                     << "50"
                                     << QStringList{QStringLiteral("Vous devez entrer une valeurs de portée entre 0.50 "
                                                                   "et 8.00 m")}
                                     << "0,30" << true;
    // Q is still 0 when G is checked: only the check of Q sees 1 100 daN/m².
    QTest::newRow("G + Q au-dessus de 1 000")
        << "4,5"
        << "700"
        << "400"
        << "50" << QStringList{TextesJFL::ChargesTropFortes, aucune} << "4,50" << false;
    // 35 cm is refused with a message but kept, so the search still runs and displays a result.
    // This differs from an empty width in largeurVideNeCalculeRien.
    QTest::newRow("largeur de 35 cm") << "4,5"
                                      << "150"
                                      << "250"
                                      << "35" << QStringList{TextesJFL::LargeurHorsBornes} << "4,50" << true;
    // An empty span and ",0" both end as 0,00 with the bounds message only. No search runs, so no
    // solution message follows.
    QTest::newRow("portée vide") << ""
                                 << "150"
                                 << "250"
                                 << "50" << QStringList{TextesJFL::PorteeHorsBornes} << "0,00" << false;
    QTest::newRow("portée de 0 m") << ",0"
                                   << "150"
                                   << "250"
                                   << "50" << QStringList{TextesJFL::PorteeHorsBornes} << "0,00" << false;
}

void TestFenetreJFL::validations()
{
    QFETCH(QString, portee);
    QFETCH(QString, g);
    QFETCH(QString, q);
    QFETCH(QString, largeur);
    QFETCH(QStringList, messages);
    QFETCH(QString, porteeAffichee);
    QFETCH(bool, resultat);
    // One default row is enough for the accepted rows of the table to find a result off stock.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {Ligne{}});
    TFPlancherPoutrelle f;
    EnregistreurMessages rec;
    saisir(f, portee, g, q, largeur);
    // Each row goes through the off-stock button, so the stock cannot decide between a result and
    // a missing one.
    f.SBHorsStockClick();
    // The calculation goes on after a refused value, with the value kept or
    // reset, but for a span of 0.
    QCOMPARE(rec.textes(), messages);
    QCOMPARE(f.EPortee->text(), porteeAffichee);
    QCOMPARE(f.resultatAffiche(), resultat);
    // Across these rows a calculation is recorded exactly when the span was not reset, and an
    // input counts as refused exactly when it was. A kept but out-of-range value, such as 0,30 or
    // a width of 35, is therefore not a refusal.
    QCOMPARE(f.calculFait(), porteeAffichee != QStringLiteral("0,00"));
    QCOMPARE(f.entreeRefusee(), porteeAffichee == QStringLiteral("0,00"));
}

void TestFenetreJFL::texteQuiNEstPasUnNombre()
{
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {Ligne{}});
    TFPlancherPoutrelle f;
    EnregistreurMessages rec;
    // "1,5,0" has two commas, so G cannot be read as a number; the message quotes the typed text
    // back.
    saisir(f, QStringLiteral("4,5"), QStringLiteral("1,5,0"), QStringLiteral("250"), QStringLiteral("50"));
    f.SBCalculerClick();
    QCOMPARE(
        rec.textes(),
        QStringList{QStringLiteral("Le texte « 1,5,0 » tapé pour les charges permanentes G n'est pas un nombre.")});
    // Unlike an out-of-range value, text that is not a number stops everything: the input is
    // refused and no calculation is recorded.
    QVERIFY(f.entreeRefusee());
    QVERIFY(!f.calculFait() && !f.resultatAffiche());
}

void TestFenetreJFL::largeurVideNeCalculeRien()
{
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {Ligne{}});
    TFPlancherPoutrelle f;
    EnregistreurMessages rec;
    saisir(f, QStringLiteral("4,5"), QStringLiteral("150"), QStringLiteral("250"), QString());
    f.SBCalculerClick();
    QCOMPARE(rec.textes(), QStringList{TextesJFL::LargeurHorsBornes});
    // An empty width is both a refusal and a recorded calculation, yet no result is displayed. A
    // width of 35 in validations is neither a refusal nor without result.
    QVERIFY(f.entreeRefusee() && f.calculFait());
    QVERIFY(!f.resultatAffiche() && !resultatVisible(f));
}

void TestFenetreJFL::resultatAffiche()
{
    fixtures::remplirTable(QStringLiteral("HOURDIAT"),
                           {Ligne{1, QStringLiteral("Béton16"), 4, QStringLiteral("113"), 1, 1, false},
                            Ligne{2, QStringLiteral("Béton16"), 4, QStringLiteral("115")}});
    TFPlancherPoutrelle f;
    // The window is shown so that the isVisible checks on the keep label and comment box below
    // mean something.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    EnregistreurMessages rec;
    saisirReference(f);
    f.SBCalculerClick();
    QVERIFY(rec.textes().isEmpty());
    QVERIFY(f.resultatAffiche() && resultatVisible(f));
    QCOMPARE(f.LPoutrelle->text(), QStringLiteral("Poutrelle 115 simple"));
    QCOMPARE(f.LEntrevous->text(), QStringLiteral("Entrevous Béton de 16cm"));
    QCOMPARE(f.LTableCompression->text(), QStringLiteral("Table de compression de 4 cm"));
    QCOMPARE(f.LFileEtaiement->text(), QStringLiteral("1 File d'étaiement"));
    QCOMPARE(f.LPoids->text(), QStringLiteral("Poids propre du plancher fini :  230 daN/m2"));
    QCOMPARE(f.LResultatGauche->text(), QStringLiteral("1 HA 6 L=0,90 + 0.15 m"));
    // With no continuity chosen, both sides show the same reinforcement text.
    QCOMPARE(f.LResultatDroite->text(), f.LResultatGauche->text());
    QCOMPARE(f.LConserver->text(), QStringLiteral("Entrevous de Béton16, table de compression  de 4 cm"));
    // A displayed result enables the keep box and shows which block and topping would be kept.
    QVERIFY(f.LConserver->isVisible() && f.CBConserver->isEnabled() && f.LBCommentaire->isVisible());
    QCOMPARE(f.recherche().ligne.ligne.numOrdre, 2);
    // The pictures are compared with the files in the image folder: the single-joist assembly, and
    // the continuity picture for RBAucunCote.
    QCOMPARE(f.imageMontage(), QImage(TFPlancherPoutrelle::DossierImages() + QStringLiteral("/montage type.jpg")));
    QCOMPARE(f.imageContinuite(),
             QImage(TFPlancherPoutrelle::DossierImages() + QStringLiteral("/JFL Continuité sans.jpg")));
}

void TestFenetreJFL::remplacementSurStock()
{
    // The first row that carries the floor has a joist outside the stock; a
    // later one is in stock: the later one is shown and the message names both.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"),
                           {Ligne{1, QStringLiteral("Béton12"), 4, QStringLiteral("113"), 1, 1, false},
                            Ligne{2, QStringLiteral("Béton12"), 4, QStringLiteral("137")},
                            Ligne{3, QStringLiteral("Béton16"), 5, QStringLiteral("116")}});
    TFPlancherPoutrelle f;
    EnregistreurMessages rec;
    saisirReference(f);
    // Trace on the stock from init: row 1 ends in false and is passed over. Row 2 uses 137, which
    // has stock flag 0. Row 3 uses 116, which is in stock up to 6 m, and 4,5 m fits, so 116 is
    // displayed.
    f.SBCalculerClick();
    QCOMPARE(f.LPoutrelle->text(), QStringLiteral("Poutrelle 116 simple"));
    QCOMPARE(rec.textes(),
             QStringList{QStringLiteral(
                 "La poutrelle 137 simple  associée à un entrevous Béton12 épaisseur de table 4 cm serait suffisante "
                 "dans ce cas de charge.\nMais elle n'existe pas dans votre stock. Pour le détail de ce montage, "
                 "lancer \"calcul hors stock\" .\nVous pouvez la commander ou bien la remplacer par la 116 simple "
                 "associée à un entrevous Béton16 épaisseur de table 5 cm de votre stock.")});

    // Off stock the first row that carries the floor is the answer, silently.
    rec.vider();
    // The same window is reused; only the button changes, and the stock is no longer consulted.
    f.SBHorsStockClick();
    QVERIFY(rec.textes().isEmpty());
    QCOMPARE(f.LPoutrelle->text(), QStringLiteral("Poutrelle 137 simple"));
}

void TestFenetreJFL::commandeQuandRienNEstEnStock()
{
    // Both single rows use joists that are not in stock (137, 158). The twin rows are 137, also
    // not in stock, and 116, which ends in false. Nothing in stock carries the floor.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"),
                           {Ligne{1, QStringLiteral("Béton12"), 4, QStringLiteral("137")},
                            Ligne{2, QStringLiteral("Béton16"), 4, QStringLiteral("158")},
                            Ligne{3, QStringLiteral("Béton16"), 4, QStringLiteral("137"), 2},
                            Ligne{4, QStringLiteral("Béton16"), 4, QStringLiteral("116"), 2, 1, false}});
    TFPlancherPoutrelle f;
    EnregistreurMessages rec;
    saisirReference(f);
    f.SBCalculerClick();
    // When only an order is proposed, no result is shown and the message names the first single
    // row.
    QVERIFY(!f.resultatAffiche() && !resultatVisible(f));
    QCOMPARE(rec.textes(),
             QStringList{QStringLiteral(
                 "La poutrelle 137 simple associée à un entrevous Béton12 épaisseur de table 4 cm serait suffisante "
                 "dans ce cas de charge.\nMais elle n'existe pas dans votre stock, vous pouvez la commander. Pour le "
                 "détail de ce montage, lancer \"calcul hors stock\" .")});
    QVERIFY(f.RBSimple->isChecked()); // the user's choice is selected again

    // Without any single row, the order names the first twin row.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"),
                           {Ligne{3, QStringLiteral("Béton16"), 5, QStringLiteral("158"), 2}});
    rec.vider();
    f.SBCalculerClick();
    QCOMPARE(rec.textes().size(), 1);
    QVERIFY(rec.textes().at(0).startsWith(
        QStringLiteral("La poutrelle 158 jumelée associée à un entrevous Béton16 épaisseur de table 5 cm")));
}

void TestFenetreJFL::jumeleesAuDepartJamaisDeCommande()
{
    fixtures::remplirTable(QStringLiteral("HOURDIAT"),
                           {Ligne{1, QStringLiteral("Béton16"), 4, QStringLiteral("137"), 2}});
    TFPlancherPoutrelle f;
    EnregistreurMessages rec;
    saisirReference(f);
    // Twin joists are chosen before the search starts. A twin row that is not in stock then gives
    // the plain no-solution message, never an order proposal, and the user's choice stays
    // selected.
    f.RBJumelee->click();
    f.SBCalculerClick();
    QCOMPARE(rec.textes(), QStringList{TextesJFL::AucuneSolution});
    QVERIFY(f.RBJumelee->isChecked());
}

void TestFenetreJFL::repliSurPoutrellesJumelees()
{
    // The only single row ends in false, so the search falls back to twin row 2 (113, in stock).
    // No message is given, and the twin assembly picture is shown.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"),
                           {Ligne{1, QStringLiteral("Béton16"), 4, QStringLiteral("115"), 1, 1, false},
                            Ligne{2, QStringLiteral("Béton16"), 4, QStringLiteral("113"), 2}});
    TFPlancherPoutrelle f;
    EnregistreurMessages rec;
    saisirReference(f);
    f.SBCalculerClick();
    QVERIFY(rec.textes().isEmpty());
    QVERIFY(f.LPoutrelle->text().startsWith(QStringLiteral("Poutrelle ")));
    QVERIFY(f.LPoutrelle->text().endsWith(QStringLiteral(" jumelée")));
    QCOMPARE(f.imageMontage(),
             QImage(TFPlancherPoutrelle::DossierImages() + QStringLiteral("/montage type 2 POUTRELLES.jpg")));
    // The fallback does not move the user's option: Simple is still selected after a twin result.
    QVERIFY(f.RBSimple->isChecked());
    // QCOMPARE on doubles uses a fuzzy comparison, so 0.70 matches the value the search recorded
    // despite floating rounding.
    QCOMPARE(f.recherche().valeurs.a, 0.70);
}

void TestFenetreJFL::horsStockSansSolution()
{
    // Off stock, a table whose only row ends in false has no answer at all.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"),
                           {Ligne{1, QStringLiteral("Béton16"), 4, QStringLiteral("115"), 1, 1, false}});
    TFPlancherPoutrelle f;
    EnregistreurMessages rec;
    saisirReference(f);
    f.SBHorsStockClick();
    QCOMPARE(rec.textes(), QStringList{TextesJFL::AucuneSolution});
    QVERIFY(!f.resultatAffiche());
    // Unpropped rows are never tried for a propped floor.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"),
                           {Ligne{1, QStringLiteral("Béton16"), 4, QStringLiteral("115"), 1, 0}});
    rec.vider();
    f.SBHorsStockClick();
    QCOMPARE(rec.textes(), QStringList{TextesJFL::AucuneSolution});
    // With propping set to Non, the row whose sixth value is 0 is tried and carries the floor. The
    // propping label then says there is no prop.
    f.RBNon->click();
    rec.vider();
    f.SBHorsStockClick();
    QVERIFY(rec.textes().isEmpty());
    QCOMPARE(f.LFileEtaiement->text(), QStringLiteral("montage sans étai"));
}

void TestFenetreJFL::imposerEtConserver()
{
    fixtures::remplirTable(QStringLiteral("HOURDIAT"),
                           {Ligne{1, QStringLiteral("Béton12"), 4, QStringLiteral("113")},
                            Ligne{2, QStringLiteral("Béton16"), 5, QStringLiteral("114")},
                            Ligne{3, QStringLiteral("Béton20"), 4, QStringLiteral("115")}});
    TFPlancherPoutrelle f;
    // FormShow fills the impose list from the table, so it must run before the list is read.
    f.FormShow();
    EnregistreurMessages rec;
    // With these three rows the list holds four entries, Aucun first.
    QCOMPARE(f.CBEpaisseur->count(), 4);
    f.CBImposerEpaisseur->click();
    QVERIFY(f.CBEpaisseur->isVisibleTo(&f));
    QCOMPARE(f.CBEpaisseur->currentText(), QStringLiteral("Aucun"));
    f.CBEpaisseur->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the signal
    // is emitted by hand to run the window's handler. Index 2 imposes the row that gives 114
    // instead of the first row's 113.
    emit f.CBEpaisseur->activated(2);
    saisirReference(f);
    f.SBCalculerClick();
    QCOMPARE(f.LPoutrelle->text(), QStringLiteral("Poutrelle 114 simple"));

    // Keep: the next searches stay on the displayed block and topping.
    f.CBConserver->click();
    QVERIFY(!f.CBImposerEpaisseur->isChecked() && !f.CBEpaisseur->isVisibleTo(&f));
    fixtures::remplirTable(QStringLiteral("HOURDIAT"),
                           {Ligne{1, QStringLiteral("Béton12"), 4, QStringLiteral("113")},
                            Ligne{2, QStringLiteral("Béton16"), 5, QStringLiteral("114"), 1, 1, false},
                            Ligne{3, QStringLiteral("Béton16"), 5, QStringLiteral("116")}});
    // Trace: row 1 (Béton12, 4 cm) differs from the kept Béton16 with 5 cm and is skipped. Row 2
    // matches but ends in false. Row 3 matches and gives 116.
    f.SBCalculerClick();
    QCOMPARE(f.LPoutrelle->text(), QStringLiteral("Poutrelle 116 simple"));
    QVERIFY(rec.textes().isEmpty());

    // Ticking the impose box unticks the keep box; "Aucun" restricts nothing.
    f.CBImposerEpaisseur->click();
    QVERIFY(!f.CBConserver->isChecked());
    // With impose ticked and its list back on Aucun, nothing restricts the search, so the first
    // row, 113, answers again.
    f.SBCalculerClick();
    QCOMPARE(f.LPoutrelle->text(), QStringLiteral("Poutrelle 113 simple"));

    // A family change unticks both and disables the keep box.
    f.RBTCI->click();
    QVERIFY(!f.CBImposerEpaisseur->isChecked() && !f.CBConserver->isChecked() && !f.CBConserver->isEnabled());
    QVERIFY(!f.LConserver->isVisibleTo(&f));
}

void TestFenetreJFL::entrerUnControleEffaceLeResultat()
{
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {Ligne{}});
    TFPlancherPoutrelle f;
    f.show();
    // The window must be active for the mouse clicks and setFocus calls below to give real focus
    // events.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    EnregistreurMessages rec;
    saisirReference(f);
    f.SBCalculerClick();
    QVERIFY(resultatVisible(f));

    // A click on "Jumelée" enters the option (the display is reset) and then selects it.
    cliquer(f.RBJumelee);
    QVERIFY(!resultatVisible(f));
    QVERIFY(f.RBJumelee->isChecked());
    // Entering a control also forgets that a calculation was made, so printing is refused just
    // after.
    QVERIFY(!f.calculFait());
    // Printing now asks for a calculation first.
    f.SBPrintClick();
    QCOMPARE(rec.dernierTexte(), QStringLiteral("Vous devez éffectuer un calcul avant d'imprimer."));

    // Entering another control selects "Simple" and the storey floor again.
    cliquer(f.RBVideSanitaire);
    QVERIFY(f.RBVideSanitaire->isChecked());
    // Giving the span the focus is what resets the options; the click on Vide sanitaire alone
    // keeps it selected.
    f.EPortee->setFocus();
    QVERIFY(f.RBSimple->isChecked() && f.RBPlancherHautEtage->isChecked());

    // Entering an edit while the impose list is shown hides it and unticks the box.
    f.CBImposerEpaisseur->click();
    QVERIFY(f.CBEpaisseur->isVisible());
    f.ECharge->setFocus();
    // Focus moved by setFocus is enough here: entering the edit hides the list and unticks the
    // box.
    QVERIFY(!f.CBEpaisseur->isVisible() && !f.CBImposerEpaisseur->isChecked());
}

void TestFenetreJFL::navigationParEntree()
{
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {Ligne{}});
    TFPlancherPoutrelle f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    EnregistreurMessages rec;
    f.EPortee->setFocus();
    // keyClicks types character by character, so the comma reaches the edit as typed and only the
    // calculation turns it into 4,50.
    QTest::keyClicks(f.EPortee, QStringLiteral("4,5"));
    QTest::keyClick(f.EPortee, Qt::Key_Return);
    QVERIFY(f.ECharge->hasFocus());
    QTest::keyClicks(f.ECharge, QStringLiteral("150"));
    QTest::keyClick(f.ECharge, Qt::Key_Return);
    QVERIFY(f.ESurcharge->hasFocus());
    QTest::keyClicks(f.ESurcharge, QStringLiteral("250"));
    QTest::keyClick(f.ESurcharge, Qt::Key_Return);
    QVERIFY(f.ELargeur->hasFocus());
    QTest::keyClicks(f.ELargeur, QStringLiteral("50"));
    QTest::keyClick(f.ELargeur, Qt::Key_Return);
    QVERIFY(f.RBAvecTableCompres->hasFocus());
    QTest::keyClick(f.RBAvecTableCompres, Qt::Key_Return);
    QVERIFY(f.RBOui->hasFocus());
    QTest::keyClick(f.RBOui, Qt::Key_Return);
    QVERIFY(f.RBSimple->hasFocus());
    QTest::keyClick(f.RBSimple, Qt::Key_Return);
    QVERIFY(f.RBAucunCote->hasFocus());
    QTest::keyClick(f.RBAucunCote, Qt::Key_Return);
    QVERIFY(f.RBPlancherHautEtage->hasFocus());
    // Return moves the focus from edit to edit, then through the first option of each group in
    // order. Return on the last group starts the calculation on stock instead of moving on.
    QTest::keyClick(f.RBPlancherHautEtage, Qt::Key_Return); // starts "Calcul sur stock"
    QVERIFY(f.resultatAffiche());
    QVERIFY(rec.textes().isEmpty());
    QCOMPARE(f.EPortee->text(), QStringLiteral("4,50"));
}

void TestFenetreJFL::familles()
{
    TFPlancherPoutrelle f;
    f.FormShow();
    // Non is chosen first, so the test can see the acoustic family force Oui and disable Non.
    f.RBNon->click();
    f.RBAcoustique->click();
    QVERIFY(!f.RBNon->isEnabled() && f.RBOui->isChecked());
    QVERIFY(f.recherche().cas.acoustique && f.recherche().cas.nonPolystyrene);
    // The acoustic list comes from its own table.
    QVERIFY(f.CBEpaisseur->count() > 1);
    // Going to polystyrene enables Non again, but leaves Oui selected instead of restoring the
    // earlier Non.
    f.RBPolystyrene->click();
    QVERIFY(f.RBNon->isEnabled() && f.RBOui->isChecked());
    QVERIFY(!f.recherche().cas.acoustique && !f.recherche().cas.nonPolystyrene);
    QCOMPARE(f.recherche().famille, tavo::jfl::Famille::Polystyrene);
    // The impose list is rebuilt for the family: its second entry is now a polystyrene one.
    QVERIFY(f.CBEpaisseur->itemText(1).startsWith(QStringLiteral("Polyst")));
}

void TestFenetreJFL::impression()
{
    fixtures::remplirTable(QStringLiteral("HOURDIAT"),
                           {Ligne{1, QStringLiteral("Béton16"), 4, QStringLiteral("115"), 1, 1, false}});
    TFPlancherPoutrelle f;
    EnregistreurMessages rec;
    // Before any calculation, printing gives a message and nothing else.
    f.SBPrintClick();
    QCOMPARE(rec.textes(), QStringList{QStringLiteral("Vous devez éffectuer un calcul avant d'imprimer.")});
    saisirReference(f);
    f.SBHorsStockClick();
    rec.vider();
    // The off-stock search found no solution because the only row ends in false. Printing then
    // returns without a message after the no-solution text is cleared.
    f.SBPrintClick(); // a calculation without result: nothing happens
    QVERIFY(rec.textes().isEmpty());
}

void TestFenetreJFL::erreurDeCatalogue()
{
    TFPlancherPoutrelle f;
    // The table is dropped after the window is built, so the error comes from the search at click
    // time, not from construction.
    fixtures::executer(QStringLiteral("DROP TABLE HOURDIAT"));
    EnregistreurMessages rec;
    saisirReference(f);
    f.SBCalculerClick();
    QCOMPARE(rec.textes(), QStringList{QStringLiteral("La table « HOURDIAT » est absente du catalogue.")});
    // A missing table is reported by name, flagged as a catalogue error, and leaves no result.
    QVERIFY(f.erreurCatalogue() && !f.resultatAffiche());

    // A stock table that cannot be read stops the search on stock the same way.
    fixtures::executer(QStringLiteral("CREATE TABLE HOURDIAT AS SELECT * FROM HOURDIST WHERE 1 = 0"));
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {Ligne{}});
    // With HOURDIAT readable again, dropping PPOUTREL makes the stock lookup fail, and its name
    // appears in the message.
    fixtures::executer(QStringLiteral("DROP TABLE PPOUTREL"));
    rec.vider();
    f.SBCalculerClick();
    QCOMPARE(rec.textes(), QStringList{QStringLiteral("La table « PPOUTREL » est absente du catalogue.")});
    QVERIFY(!f.resultatAffiche());
}

void TestFenetreJFL::imageManquante()
{
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {Ligne{}});
    QTemporaryDir dossier;
    // The image folder is set before the window is built and points at an empty temporary folder,
    // so the assembly picture cannot be loaded.
    TFPlancherPoutrelle::DefinirDossierImages(dossier.path());
    TFPlancherPoutrelle f;
    EnregistreurMessages rec;
    saisirReference(f);
    f.SBCalculerClick();
    // The single message names the missing file, and the result is dropped rather than shown
    // without its picture.
    QCOMPARE(rec.textes().size(), 1);
    QVERIFY(rec.textes().at(0).contains(QStringLiteral("montage type.jpg")));
    QVERIFY(!f.resultatAffiche());
}

void TestFenetreJFL::choixGardesQuandUneValidationEchoueAuCalcul()
{
    // The width is out of range: the message is shown, the focus goes back to
    // the width, and the calculation still runs with the choices the user made.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {Ligne{}});
    TFPlancherPoutrelle f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    EnregistreurMessages rec;
    // 38 is outside the width bounds, and the option is chosen by a real click so the window sees
    // the user's choice.
    saisir(f, QStringLiteral("4,5"), QStringLiteral("150"), QStringLiteral("250"), QStringLiteral("38"));
    cliquer(f.RBVideSanitaire);
    QVERIFY(f.RBVideSanitaire->isChecked());
    f.SBCalculerClick();
    QCOMPARE(rec.textes(), QStringList{TextesJFL::LargeurHorsBornes});
    // After the message the focus returns to the width edit. The calculation still runs with Vide
    // sanitaire kept and the width passed to the search as 38.
    QVERIFY(f.ELargeur->hasFocus());
    QVERIFY(f.resultatAffiche() && resultatVisible(f));
    QVERIFY(f.RBVideSanitaire->isChecked());
    QCOMPARE(f.recherche().cas.c, 30.0);
    QCOMPARE(f.recherche().cas.lb, 38.0);
}

void TestFenetreJFL::stockPoutrellesSansBloquer()
{
    TFPlancherPoutrelle f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The stock editor opens without being modal, so the floor window stays usable while it is
    // open.
    f.SBParams->click();
    QVERIFY(f.parametres()->isVisible());
    QVERIFY(!f.parametres()->isModal());
    // The floor window keeps working while the editor is open.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {Ligne{}});
    EnregistreurMessages rec;
    saisirReference(f);
    f.SBCalculerClick();
    QVERIFY(f.resultatAffiche());
    // close returns true, so the open editor does not block the floor window from closing.
    QVERIFY(f.close());
}

void TestFenetreJFL::conseilDesChargesSansReprendreLeFocus()
{
    // G + Q above 1 000 daN/m² is advice: the message is given once and the
    // user goes on where he clicked, the live load left as typed.
    TFPlancherPoutrelle f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    EnregistreurMessages rec;
    f.EPortee->setText(QStringLiteral("4,50"));
    // MouseFocusReason makes the focus changes look like user clicks, the case the advice must not
    // disturb.
    f.ECharge->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f.ECharge, QStringLiteral("700"));
    // G alone is 700 here; Return moves on to Q without advice.
    QTest::keyClick(f.ECharge, Qt::Key_Return);
    QVERIFY(f.ESurcharge->hasFocus());
    QTest::keyClicks(f.ESurcharge, QStringLiteral("400"));
    f.ELargeur->setFocus(Qt::MouseFocusReason);
    // The short wait lets queued events run, so any deferred advice and focus change have happened
    // before the checks.
    QTest::qWait(20);
    QCOMPARE(rec.textes(), QStringList{TextesJFL::ChargesTropFortes});
    // Leaving Q with 700 + 400 = 1 100 daN/m² gives the advice once. The focus stays in the width,
    // where the user clicked, and Q is not selected for retyping.
    QVERIFY(f.ELargeur->hasFocus());
    QVERIFY(!f.ESurcharge->hasSelectedText());
    QTest::keyClicks(f.ELargeur, QStringLiteral("50"));
    QCOMPARE(f.ELargeur->text(), QStringLiteral("50"));
    QCOMPARE(f.ESurcharge->text(), QStringLiteral("400"));
    QCOMPARE(rec.textes().size(), 1);
    // Enter in G goes on to Q after the advice as well.
    f.ECharge->setFocus(Qt::MouseFocusReason);
    // Returning to G and pressing Return checks G with Q now 400. The sum is again 1 100, so the
    // advice comes a second time, and the focus still goes on to Q.
    QTest::keyClick(f.ECharge, Qt::Key_Return);
    QTest::qWait(20);
    QVERIFY(f.ESurcharge->hasFocus());
    QCOMPARE(rec.textes(), (QStringList{TextesJFL::ChargesTropFortes, TextesJFL::ChargesTropFortes}));
}

void TestFenetreJFL::optionsPeintesEtFocusVisible()
{
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {Ligne{}});
    TFPlancherPoutrelle f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // What the user sees: the selected option on the tooltip background.
    const QColor bulle = QApplication::palette().color(QPalette::ToolTipBase);
    const QColor face = QApplication::palette().color(QPalette::Button);
    // The two palette colours must differ, or the pixel checks could not tell a selected option
    // from the others.
    QVERIFY(bulle != face);
    // Reads the pixel 2 px inside the right edge at mid-height of a rendered option, which is
    // background past the caption.
    auto fond = [](QRadioButton *r) { return r->grab().toImage().pixelColor(r->width() - 2, r->height() / 2); };
    for (QRadioButton *r : {f.RBAvecTableCompres, f.RBOui, f.RBSimple, f.RBAucunCote, f.RBPlancherHautEtage})
        QCOMPARE(fond(r), bulle);
    for (QRadioButton *r : {f.RBTCI, f.RBNon, f.RBJumelee, f.RBDeuxCote, f.RBVideSanitaire})
        QCOMPARE(fond(r), face);
    // Selecting Non moves the tooltip colour from Oui to Non.
    f.RBNon->click();
    QCOMPARE(fond(f.RBNon), bulle);
    QCOMPARE(fond(f.RBOui), face);

    // Enter moves the focus into the continuity group: the option holding it shows it.
    f.RBSimple->setFocus(Qt::MouseFocusReason);
    // The continuity option is grabbed before it gets the focus, so a changed image proves the
    // focus is drawn.
    const QImage avant = f.RBAucunCote->grab().toImage();
    QTest::keyClick(f.RBSimple, Qt::Key_Return);
    QVERIFY(f.RBAucunCote->hasFocus());
    QVERIFY(f.RBAucunCote->grab().toImage() != avant);
}

void TestFenetreJFL::fenetreDansUnPortable()
{
    // A 1366 x 768 laptop with its task bar: the whole window, title bar
    // included, opens on the screen, result shown or not.
    tavo::DefinirZoneEcran(QRect(0, 0, 1366, 728));
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {Ligne{}});
    TFPlancherPoutrelle f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QMargins m = tavo::MargesCadreHabituelles;
    // For a top-level widget pos() is the frame's top-left corner. Growing the size by the usual
    // frame margins adds the title bar and borders, so the whole frame must fit in the area.
    auto dansLEcran = [&] { return QRect(0, 0, 1366, 728).contains(QRect(f.pos(), f.size().grownBy(m))); };
    QVERIFY2(dansLEcran(), qPrintable(QStringLiteral("%1 x %2").arg(f.width()).arg(f.height())));
    EnregistreurMessages rec;
    saisirReference(f);
    f.SBCalculerClick();
    QVERIFY(resultatVisible(f));
    // Displaying a result must not push the window past the area either.
    QVERIFY(dansLEcran());
    // An empty rectangle gives the screen area back before the optional capture.
    tavo::DefinirZoneEcran(QRect());
    f.RBSimple->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(f.RBSimple, Qt::Key_Return);
    if (qEnvironmentVariableIsSet("TAVO_CAPTURES"))
        f.grab().save(qEnvironmentVariable("TAVO_CAPTURES") + QStringLiteral("/jfl.png"));
}

void TestFenetreJFL::impressionQuitteLaSaisieEnCours()
{
    // After a refused width the focus is back in it and the result stays; the
    // width typed again is left (and checked) before the page is filled.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {Ligne{}});
    TFPlancherPoutrelle f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    EnregistreurMessages rec;
    saisir(f, QStringLiteral("4,5"), QStringLiteral("150"), QStringLiteral("250"), QStringLiteral("38"));
    f.SBCalculerClick();
    QVERIFY(f.ELargeur->hasFocus() && f.resultatAffiche());
    // Typing goes into the width edit, which still has the focus after the refusal.
    QTest::keyClicks(f.ELargeur, QStringLiteral("65"));
    rec.vider();
    f.SBPrintClick();
    // Printing first leaves the edit, so the width check runs again, gives its message and puts
    // the focus back in the width.
    QCOMPARE(rec.textes(), QStringList{TextesJFL::LargeurHorsBornes});
    QVERIFY(f.ELargeur->hasFocus());
}

// Creates the application object and runs every private slot of TestFenetreJFL as a test, each
// preceded by init.
QTEST_MAIN(TestFenetreJFL)
#include "tst_fenetrejfl.moc"
