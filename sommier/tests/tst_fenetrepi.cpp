// The window of Sommier over a catalogue of invented rows: the worked case,
// the imposed dimension, the no-floor state, the messages of "Calculer", the
// leaving checks and typing rules, the clearing of the result, catalogue
// errors and the start of the window.

#include "F_PI.h"
#include "R_PI.h"

#include "Catalogue.h"
#include "EditNumerique.h"
#include "Interface.h"
#include "Messages.h"
#include "ReglagesOutils.h"
#include "FixturesPI.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using namespace tavo;
using namespace tavo::sommier;
using tavo::sommier::ElementPI;

namespace {

// The worked case's two rows, then a wider and deeper beam.
const QList<LignePoutre> LignesInventees{
    {8, 5, 8, 30, 25},  // passes the worked case
    {4, 4, 6, 20, 20},  // far too weak
    {12, 5, 8, 35, 30}, // passes too
};

// Clicks the radio button rather than setting its state, so the window reacts as it does to a
// user's choice.
void choisirPlancher(TFPI &f, int type)
{
    f.RBPlancher[type]->click();
}

// The click on the drawing adds the element and shows its panel. setText moves no focus, so the
// checks made on leaving a field do not run while the values are filled in.
void plancher(TFPI &f, ElementPI e, const QString &L, const QString &PP, const QString &G, const QString &Q)
{
    f.IPoutreClick(e);
    const bool gauche = e == ElementPI::PlancherGauche;
    (gauche ? f.EL1 : f.EL2)->setText(L);
    (gauche ? f.EPP1 : f.EPP2)->setText(PP);
    (gauche ? f.EG1 : f.EG2)->setText(G);
    (gauche ? f.EQ1 : f.EQ2)->setText(Q);
}

// 5.50 m under two floors of 5.00 and 4.00 m, hourdis béton of 20 cm.
void casType(TFPI &f)
{
    plancher(f, ElementPI::PlancherGauche, QStringLiteral("5,00"), QStringLiteral("260"), QStringLiteral("100"),
             QStringLiteral("250"));
    plancher(f, ElementPI::PlancherDroite, QStringLiteral("4,00"), QStringLiteral("260"), QStringLiteral("100"),
             QStringLiteral("250"));
    choisirPlancher(f, HourdisBeton);
    f.EEpPlancher->setText(QStringLiteral("20"));
    f.EPortee->setText(QStringLiteral("5,50"));
}

// Draws the linear load and types its G and Q.
void chargeLineaire(TFPI &f, const QString &G, const QString &Q)
{
    f.IPoutreClick(ElementPI::ChargeLineaire);
    f.EG3->setText(G);
    f.EQ3->setText(Q);
}

// Uses isHidden rather than isVisible because several tests never show the window, and isVisible
// is false for any child of an unshown window.
bool resultatAffiche(const TFPI &f)
{
    return !f.LNomPoutre->isHidden();
}


} // namespace

class TestFenetrePI : public QObject {
    Q_OBJECT

private slots:
    void init();

    void casTypeDansLaFenetre();
    void clicSurLeSchema();
    void dimensionImposee_data();
    void dimensionImposee();
    void etatSansPlancher();
    void messagesDeCalculer_data();
    void messagesDeCalculer();
    void controlesEnQuittant();
    void effacementSauteLesControles();
    void frappe();
    void resultatEffaceParUnChangement();
    void plancherRetireNElargitPlusLaTable();
    void erreurDuCatalogue_data();
    void erreurDuCatalogue();
    void demarrage();
    void fenetreDansUnPortable();
    void impressionQuitteLaSaisieEnCours();

private:
    std::unique_ptr<TFPI> fiche();
};

// Only the configuration is emptied here; fiche() puts in the catalogue rows for each window.
void TestFenetrePI::init()
{
    test::ViderConfiguration();
}

std::unique_ptr<TFPI> TestFenetrePI::fiche()
{
    // The window is built before the rows are replaced.
    auto f = std::make_unique<TFPI>();
    // QVERIFY returns from its function on failure, which a function returning a pointer cannot
    // do, so it runs inside a void lambda. A failed replacement is still reported while fiche
    // returns the window.
    [&] { QVERIFY(fixtures::remplacerPoutres(LignesInventees)); }();
    return f;
}

void TestFenetrePI::casTypeDansLaFenetre()
{
    EnregistreurMessages rec;
    auto f = fiche();
    casType(*f);
    // Same worked case as tst_etudepi: 4.50 m of half spans × 360 = 1620 for G and × 250 = 1125
    // for Q.
    f->SBCalculerClick();
    QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('\n')));
    QVERIFY(f->resultat());

    QCOMPARE(f->LbGtotal->text(), QStringLiteral("1 620"));
    QCOMPARE(f->LbQtotal->text(), QStringLiteral("1 125"));
    QCOMPARE(f->LNomPoutre->text(), QStringLiteral("25 x 30 (Retombée)"));
    QCOMPARE(f->LbEtaiPoutre->text(), QStringLiteral("Poutre  étayée au 2/5 et 3/5 de la portée"));
    QCOMPARE(f->LbEtaiPlancher->text(), QStringLiteral("plancher étayé au centre de sa portée"));
    QCOMPARE(f->LAcierRive->text(), QStringLiteral("2 barres HA 10  Longueur:  1,40m"));
    QCOMPARE(f->LAcierContinuite->text(), QStringLiteral("2 barres HA 14  Longueur:  3,35m"));
    // Every result label is expected to be shown, the labels of the hat steel included.
    for (QLabel *l : {f->LNomPoutre, f->LbEtaiPoutre, f->LbEtaiPlancher, f->LChapeauRive, f->LAcierRive,
                      f->LChapeauContinuite, f->LAcierContinuite})
        QVERIFY2(!l->isHidden(), qPrintable(l->objectName()));

    // The labels show the study's texts, which the page and the command line read.
    QCOMPARE(f->etude().texteGtotal(), f->LbGtotal->text());
    QCOMPARE(f->etude().designation(), f->LNomPoutre->text());
    QCOMPARE(f->etude().texteAcierContinuite(), f->LAcierContinuite->text());

    // M and Mr are computed doubles and are compared within 0.005, while beff and Vr are compared
    // exactly.
    const CalculPI &c = f->calcul();
    QCOMPARE(c.beff, 105.0);
    QVERIFY(qAbs(c.M - 16245.67) < 0.005);
    QVERIFY(qAbs(c.Mr - 17823.67) < 0.005);
    QCOMPARE(c.Vr, 30375.0);
}

void TestFenetrePI::clicSurLeSchema()
{
    // The drawing itself: a click adds, a second click asks before removing.
    EnregistreurMessages rec;
    auto f = fiche();
    // The window is shown and exposed so the mouse clicks reach the drawing.
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    // pointZone gives a point inside the right floor's zone of the drawing. Every click here uses
    // that same point.
    const QPoint p = f->IPoutre->pointZone(ElementPI::PlancherDroite);
    QTest::mouseClick(f->IPoutre, Qt::LeftButton, {}, p);
    QVERIFY(f->estPresent(ElementPI::PlancherDroite));
    QVERIFY(!f->PPlancherDroite->isHidden());
    // QTRY is used because the focus moves through the event loop after the click.
    QTRY_VERIFY(f->EL2->hasFocus());

    // With BoutonNon the floor stays after the question.
    rec.repondre(BoutonNon);
    QTest::mouseClick(f->IPoutre, Qt::LeftButton, {}, p);
    QCOMPARE(rec.textes(), QStringList{QStringLiteral("Voulez-vous effacer ce plancher ?")});
    QVERIFY(f->estPresent(ElementPI::PlancherDroite));

    QTest::mouseClick(f->IPoutre, Qt::LeftButton, {}, p); // default answer: yes
    QVERIFY(!f->estPresent(ElementPI::PlancherDroite));
    QVERIFY(f->PPlancherDroite->isHidden());
    // elementEn maps a point back to its element, the reverse of pointZone.
    QCOMPARE(f->IPoutre->elementEn(f->IPoutre->pointZone(ElementPI::ChargeLineaire)),
             static_cast<int>(ElementPI::ChargeLineaire));
}

void TestFenetrePI::dimensionImposee_data()
{
    QTest::addColumn<QString>("dimension");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QString>("designation");

    // No imposed dimension: the search runs over the whole table.
    QTest::newRow("aucune") << QString() << QString() << QStringLiteral("25 x 30 (Retombée)");
    // The first row that reaches 15 in table order is the 30 cm one, not the 20 cm one.
    QTest::newRow("retombée 15: première ligne, pas la plus petite")
        << QStringLiteral("retombee") << QStringLiteral("15") << QStringLiteral("25 x 30 (Retombée)");
    QTest::newRow("retombée 35") << QStringLiteral("retombee") << QStringLiteral("35")
                                 << QStringLiteral("30 x 35 (Retombée)");
    QTest::newRow("largeur 30") << QStringLiteral("largeur") << QStringLiteral("30")
                                << QStringLiteral("30 x 35 (Retombée)");
    // Widths of 45 and downstands of 75 are beyond every row. The search finds no beam and says
    // so.
    QTest::newRow("largeur 45: au-delà de toutes") << QStringLiteral("largeur") << QStringLiteral("45") << QString();
    QTest::newRow("retombée 75: au-delà de toutes") << QStringLiteral("retombee") << QStringLiteral("75") << QString();
}

void TestFenetrePI::dimensionImposee()
{
    QFETCH(QString, dimension);
    QFETCH(QString, valeur);
    QFETCH(QString, designation);
    EnregistreurMessages rec;
    auto f = fiche();
    casType(*f);
    // Choosing a downstand shows only its list, and choosing a width only the other list.
    if (dimension == QStringLiteral("retombee")) {
        f->RBRetombee->click();
        QVERIFY(!f->CBHauteur->isHidden());
        QVERIFY(f->CBLargeur->isHidden());
        f->CBHauteur->setCurrentText(valeur);
    } else if (dimension == QStringLiteral("largeur")) {
        f->RBLargeur->click();
        QVERIFY(!f->CBLargeur->isHidden());
        QVERIFY(f->CBHauteur->isHidden());
        f->CBLargeur->setCurrentText(valeur);
    }
    f->SBCalculerClick();
    // An empty designation marks the cases where no beam fits. Then no result may be shown.
    if (designation.isEmpty()) {
        QVERIFY(!f->resultat());
        QCOMPARE(rec.textes(),
                 QStringList{QStringLiteral("Aucune poutre ne convient avec ces hypothèses, modifiez les "
                                            "ou contacter notre bureau d'études")});
        QVERIFY(!resultatAffiche(*f));
    } else {
        QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('\n')));
        QCOMPARE(f->LNomPoutre->text(), designation);
    }

    // "Effacer" puts the search back on the whole table.
    f->SBEffacerClick();
    // "Effacer" unchecks both dimension buttons and hides the lists and their units. The next
    // calculation then returns the beam found with nothing imposed.
    QVERIFY(!f->RBLargeur->isChecked() && !f->RBRetombee->isChecked());
    QVERIFY(f->CBLargeur->isHidden() && f->CBHauteur->isHidden());
    QVERIFY(f->LUniteLargeur->isHidden() && f->LUniteHauteur->isHidden());
    f->SBCalculerClick();
    QCOMPARE(f->LNomPoutre->text(), QStringLiteral("25 x 30 (Retombée)"));
}

void TestFenetrePI::etatSansPlancher()
{
    EnregistreurMessages rec;
    auto f = fiche();
    // -1 at start: no floor kind selected.
    QCOMPARE(f->typePlancherChoisi(), -1);

    // Removing the only floor: "Pas de planchers associés", the five kinds disabled.
    plancher(*f, ElementPI::PlancherGauche, QStringLiteral("5,00"), QStringLiteral("260"), QStringLiteral("100"),
             QStringLiteral("250"));
    choisirPlancher(*f, HourdisBeton);
    QVERIFY(!f->EEpPlancher->isHidden());
    QVERIFY(f->LEpaisseur1->isEnabled());
    f->EEpPlancher->setText(QStringLiteral("20"));
    // Second click on the only floor: removal with the recorder's default yes.
    f->IPoutreClick(ElementPI::PlancherGauche);
    QVERIFY(f->sansPlancher());
    QCOMPARE(f->typePlancherChoisi(), static_cast<int>(SansPlancher));
    // Every kind before SansPlancher is disabled. SansPlancher itself stays as the chosen kind.
    for (int i = 0; i < SansPlancher; ++i)
        QVERIFY(!f->RBPlancher[i]->isEnabled());
    QVERIFY(f->EEpPlancher->isHidden());
    QVERIFY(f->EEpPlancher->text().isEmpty());
    QVERIFY(!f->LEpaisseur1->isEnabled() && !f->LEpaisseur2->isEnabled() && !f->LUniteEpaisseur->isEnabled());

    // Adding a floor again: the kinds come back, none selected, so "Calculer" asks for one.
    f->IPoutreClick(ElementPI::PlancherDroite);
    QVERIFY(!f->sansPlancher());
    // All NbTypesPlancher kinds are enabled again.
    for (int i = 0; i < NbTypesPlancher; ++i)
        QVERIFY(f->RBPlancher[i]->isEnabled());
    QCOMPARE(f->typePlancherChoisi(), -1);
    f->EL2->setText(QStringLiteral("4,00"));
    f->EPP2->setText(QStringLiteral("260"));
    f->EG2->setText(QStringLiteral("100"));
    f->EQ2->setText(QStringLiteral("250"));
    f->EPortee->setText(QStringLiteral("5,50"));
    rec.vider();
    f->SBCalculerClick();
    QCOMPARE(rec.textes(),
             QStringList{QStringLiteral(
                 "Vous devez sélectionner un plancher associé à la poutre ou \"pas de plancher associé\".")});

    // With a floor drawn, "Pas de planchers associés" may still be chosen: the floor
    // loads the beam, which works without table and gets no hat steel.
    choisirPlancher(*f, SansPlancher);
    QVERIFY(f->EEpPlancher->isHidden());
    rec.vider();
    f->SBCalculerClick();
    QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('\n')));
    // Only the right floor remains: half its 4.00 m span times 260 + 100 gives 2.00 × 360 = 720.
    QCOMPARE(f->calcul().G, 4.0 * 360 / 2);
    // With no floor kind, there is no thickness and no table beyond the beam's own width.
    QCOMPARE(f->calcul().e, 0.0);
    QCOMPARE(f->calcul().beff, f->calcul().BP);
    QCOMPARE(f->LbEtaiPoutre->text(), QStringLiteral("Poutre sans étais, hors calages d'about"));
    for (QLabel *l : {f->LbEtaiPlancher, f->LChapeauRive, f->LAcierRive, f->LChapeauContinuite, f->LAcierContinuite})
        QVERIFY2(l->isHidden(), qPrintable(l->objectName()));

    // The linear load alone enters the no-floor state; removing it leaves it.
    auto g = fiche();
    chargeLineaire(*g, QStringLiteral("1000"), QStringLiteral("500"));
    QVERIFY(g->sansPlancher());
    QCOMPARE(g->typePlancherChoisi(), static_cast<int>(SansPlancher));
    g->EPortee->setText(QStringLiteral("4,00"));
    rec.vider();
    g->SBCalculerClick();
    QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('\n')));
    QVERIFY(g->resultat());
    QCOMPARE(g->calcul().e, 0.0);
    // The linear G alone, with no floor share, gives G = 1000.
    QCOMPARE(g->calcul().G, 1000.0);

    // BoutonNon keeps the load. The next click, answered by the recorder's default yes, removes
    // it.
    rec.repondre(BoutonNon);
    g->IPoutreClick(ElementPI::ChargeLineaire);
    QCOMPARE(rec.dernierTexte(), QStringLiteral("Voulez-vous effacer ce mur ?"));
    QVERIFY(g->estPresent(ElementPI::ChargeLineaire));
    g->IPoutreClick(ElementPI::ChargeLineaire);
    QVERIFY(!g->estPresent(ElementPI::ChargeLineaire));
    QVERIFY(!g->sansPlancher());
    // Leaving the no-floor state leaves no kind selected and the kinds enabled again.
    QCOMPARE(g->typePlancherChoisi(), -1);
    QVERIFY(g->RBPlancher[HourdisBeton]->isEnabled());
}

void TestFenetrePI::messagesDeCalculer_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    QTest::newRow("portée vide") << QStringLiteral("portée vide")
                                 << QStringLiteral("Vous devez donner la portée de la poutre")
                                 << QStringLiteral("EPortee");
    // ",0" typed (a leading "0" is dropped): no beam, as the command line refuses --portee 0.
    QTest::newRow("portée nulle tapée") << QStringLiteral("portée nulle")
                                        << QStringLiteral("Vous devez donner la portée de la poutre")
                                        << QStringLiteral("EPortee");
    QTest::newRow("aucun plancher choisi")
        << QStringLiteral("aucun plancher choisi")
        << QStringLiteral("Vous devez sélectionner un plancher associé à la poutre ou \"pas de plancher associé\".")
        << QString();
    QTest::newRow("plancher choisi, rien dessiné")
        << QStringLiteral("rien dessiné")
        << QStringLiteral("Vous devez définir, en cliquant sur le schéma, le plancher associé à la poutre.")
        << QString();
    QTest::newRow("épaisseur vide")
        << QStringLiteral("épaisseur vide")
        << QStringLiteral("Vous devez l'épaisseur du plancher associé à la poutre ou sélectionner \"pas de plancher "
                          "associé\".")
        << QStringLiteral("EEpPlancher");
    QTest::newRow("texte non numérique") << QStringLiteral("non numérique")
                                         << QStringLiteral("Il manque des données pour lancer le calcul") << QString();
    QTest::newRow("aucune poutre") << QStringLiteral("trop chargé")
                                   << QStringLiteral("Aucune poutre ne convient avec ces hypothèses, modifiez les ou "
                                                     "contacter notre bureau d'études")
                                   << QString();
}

void TestFenetrePI::messagesDeCalculer()
{
    QFETCH(QString, cas);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    EnregistreurMessages rec;
    auto f = fiche();
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    // Only a kind, its thickness and the span are set; nothing is drawn.
    if (cas == QStringLiteral("rien dessiné")) {
        choisirPlancher(*f, HourdisBeton);
        f->EEpPlancher->setText(QStringLiteral("20"));
        f->EPortee->setText(QStringLiteral("5,50"));
    } else {
        casType(*f);
    }
    if (cas == QStringLiteral("portée vide"))
        f->EPortee->clear();
    else if (cas == QStringLiteral("portée nulle")) {
        // A beam shown first: the refused calculation must not leave it on the screen.
        f->SBCalculerClick();
        QVERIFY(resultatAffiche(*f));
        f->EPortee->clear();
        f->EPortee->setFocus(Qt::TabFocusReason);
        // The span is retyped through the keyboard with the field focused, so the text goes
        // through the typing rules as a user's would.
        QTest::keyClicks(f->EPortee, QStringLiteral(",0"));
        QCOMPARE(f->EPortee->text(), QStringLiteral(",0"));
    } else if (cas == QStringLiteral("aucun plancher choisi")) {
        // An auto-exclusive radio button that is checked cannot be unchecked by setChecked(false).
        // Exclusivity is switched off for the call and then restored.
        QRadioButton *rb = f->RBPlancher[HourdisBeton];
        rb->setAutoExclusive(false);
        rb->setChecked(false);
        rb->setAutoExclusive(true);
    } else if (cas == QStringLiteral("épaisseur vide"))
        f->EEpPlancher->clear();
    else if (cas == QStringLiteral("non numérique"))
        f->EPP2->setText(QStringLiteral("2,6,0"));
    else if (cas == QStringLiteral("trop chargé"))
        f->EG1->setText(QStringLiteral("90000"));
    rec.vider();

    // "Imprimer" runs the same calculation and opens nothing after a failure.
    f->SBPrintClick();
    QCOMPARE(rec.textes(), QStringList{message});
    QVERIFY(!f->resultat());
    QVERIFY(!resultatAffiche(*f));
    // After the failure nothing was put on the page.
    QVERIFY(f->edition()->page().elements().isEmpty());
    // The focus is compared by objectName. QTRY waits for it to move through the event loop. An
    // empty focus column means no focus is checked.
    if (!focus.isEmpty())
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
}

void TestFenetrePI::controlesEnQuittant()
{
    EnregistreurMessages rec;
    auto f = fiche();
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->IPoutreClick(ElementPI::PlancherGauche);
    QTRY_VERIFY(f->EL1->hasFocus());

    // Empty span of a floor: message, and the focus comes back.
    f->EPP1->setFocus(Qt::TabFocusReason);
    // Leaving the empty floor span for EPP1 brings the message, and the focus returns to EL1.
    QTRY_VERIFY(f->EL1->hasFocus());
    QCOMPARE(rec.textes(), QStringList{QStringLiteral("Vous devez entrer une portée ou supprimer l'élement")});
    f->EL1->setText(QStringLiteral("5,5"));
    // Once "5,5" is typed, leaving is allowed and the span is rewritten as "5,50".
    f->EPP1->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f->EPP1->hasFocus());
    QCOMPARE(f->EL1->text(), QStringLiteral("5,50"));

    // Self-weight and imposed load may not stay empty; an empty G becomes 0.
    rec.vider();
    f->EG1->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f->EPP1->hasFocus());
    QCOMPARE(rec.textes(), QStringList{QStringLiteral("Vous devez entrer le poids propre de l'élément")});
    f->EPP1->setText(QStringLiteral("260"));
    f->EG1->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f->EG1->hasFocus());
    // The empty G passes without a message and becomes "0" on leaving.
    f->EQ1->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f->EQ1->hasFocus());
    QCOMPARE(f->EG1->text(), QStringLiteral("0"));
    rec.vider();
    f->EPortee->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f->EQ1->hasFocus());
    QCOMPARE(rec.textes(),
             QStringList{QStringLiteral("Vous devez entrer une charge d'exploitation (minimun 100 daN/m²)")});
    f->EQ1->setText(QStringLiteral("50")); // no minimum is enforced

    // The span and the thickness are rewritten with their leading blank.
    f->EPortee->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f->EPortee->hasFocus());
    f->EPortee->setText(QStringLiteral("5.5"));
    // Clicking the kind sends the focus to the thickness. That leaves EPortee, which is then
    // rewritten.
    choisirPlancher(*f, HourdisBeton);
    QTRY_VERIFY(f->EEpPlancher->hasFocus());
    QCOMPARE(f->EPortee->text(), QStringLiteral(" 5,50"));
    f->EEpPlancher->setText(QStringLiteral("20"));
    f->EPortee->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f->EPortee->hasFocus());
    // The blank before the thousands group is written too, as on every printed figure.
    QCOMPARE(f->EEpPlancher->text(), QStringLiteral("  20,0"));

    // An empty G of the linear load is reported, but the focus goes where it was sent.
    rec.vider();
    f->IPoutreClick(ElementPI::ChargeLineaire);
    // The check on EG3 runs when the focus leaves it for EQ3.
    QTRY_VERIFY(f->EG3->hasFocus());
    f->EQ3->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f->EQ3->hasFocus());
    QCOMPARE(rec.textes(), QStringList{QStringLiteral("Vous devez entrer le poids propre de l'élément")});
}

void TestFenetrePI::effacementSauteLesControles()
{
    // Removing the floor whose span is still empty: no message for its fields.
    EnregistreurMessages rec;
    auto f = fiche();
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->IPoutreClick(ElementPI::PlancherGauche);
    QTRY_VERIFY(f->EL1->hasFocus());
    // Second click: the floor is removed with the default yes, and the erasing state begins.
    f->IPoutreClick(ElementPI::PlancherGauche);
    QVERIFY(f->effacement());
    QVERIFY(!f->estPresent(ElementPI::PlancherGauche));
    // Leaving the removed floor's empty span raises no check message; only the removal question
    // was asked.
    f->EPortee->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f->EPortee->hasFocus());
    QCOMPARE(rec.textes(), QStringList{QStringLiteral("Voulez-vous effacer ce plancher ?")});

    // The next click on the drawing ends the erasing: the checks apply again.
    f->IPoutreClick(ElementPI::PlancherDroite);
    QVERIFY(!f->effacement());
    QTRY_VERIFY(f->EL2->hasFocus());
    f->EPortee->setFocus(Qt::TabFocusReason);
    // With erasing over, leaving the new floor's empty span brings back the focus and the message.
    QTRY_VERIFY(f->EL2->hasFocus());
    QCOMPARE(rec.dernierTexte(), QStringLiteral("Vous devez entrer une portée ou supprimer l'élement"));
}

void TestFenetrePI::frappe()
{
    EnregistreurMessages rec;
    auto f = fiche();
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->IPoutreClick(ElementPI::PlancherGauche);
    QTRY_VERIFY(f->EL1->hasFocus());
    // No leading zero, one point only in a length; letters and signs never pass.
    QTest::keyClicks(f->EL1, QStringLiteral("05a.-5.0"));
    // Traced: the leading "0" is dropped, "a" and "-" are refused, and the second "." is refused,
    // which leaves "5.50".
    QCOMPARE(f->EL1->text(), QStringLiteral("5.50"));
    // Return moves the focus from L to PP, G and Q, then from Q back to L.
    QTest::keyClick(f->EL1, Qt::Key_Return);
    QTRY_VERIFY(f->EPP1->hasFocus());
    QTest::keyClicks(f->EPP1, QStringLiteral("02.6.0"));
    // In the self-weight only the leading "0" is dropped; several points pass. The text is then
    // replaced by a number.
    QCOMPARE(f->EPP1->text(), QStringLiteral("2.6.0"));
    f->EPP1->setText(QStringLiteral("260"));
    QTest::keyClick(f->EPP1, Qt::Key_Return);
    QTRY_VERIFY(f->EG1->hasFocus());
    QTest::keyClicks(f->EG1, QStringLiteral("100"));
    QTest::keyClick(f->EG1, Qt::Key_Return);
    QTRY_VERIFY(f->EQ1->hasFocus());
    QTest::keyClicks(f->EQ1, QStringLiteral("250"));
    QTest::keyClick(f->EQ1, Qt::Key_Return);
    QTRY_VERIFY(f->EL1->hasFocus());

    f->IPoutreClick(ElementPI::ChargeLineaire);
    QTRY_VERIFY(f->EG3->hasFocus());
    QTest::keyClicks(f->EG3, QStringLiteral("300"));
    QTest::keyClick(f->EG3, Qt::Key_Return);
    QTRY_VERIFY(f->EQ3->hasFocus());
    QTest::keyClicks(f->EQ3, QStringLiteral("150"));
    QTest::keyClick(f->EQ3, Qt::Key_Return);
    // For the linear load, Return goes from G to Q and back to G.
    QTRY_VERIFY(f->EG3->hasFocus());

    // Enter in the span does nothing.
    f->EPortee->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f->EPortee->hasFocus());
    QTest::keyClicks(f->EPortee, QStringLiteral("0,5.5"));
    // "0,5.5" becomes ",5.5": only the leading 0 is dropped, and both the comma and the point are
    // kept.
    QCOMPARE(f->EPortee->text(), QStringLiteral(",5.5"));
    QTest::keyClick(f->EPortee, Qt::Key_Return);
    QVERIFY(f->EPortee->hasFocus());

    // Enter on a floor kind leads to the thickness.
    f->RBPlancher[DallePleine]->setFocus(Qt::TabFocusReason);
    // Giving the focus to a floor kind shows the thickness field.
    QTRY_VERIFY(!f->EEpPlancher->isHidden());
    QTest::keyClick(f->RBPlancher[DallePleine], Qt::Key_Return);
    QTRY_VERIFY(f->EEpPlancher->hasFocus());
    QVERIFY(rec.textes().isEmpty());
}

void TestFenetrePI::resultatEffaceParUnChangement()
{
    EnregistreurMessages rec;
    auto f = fiche();
    casType(*f);
    // Each change is made after a successful calculation. It must hide the result, empty the load
    // totals and hide the steel and propping labels.
    const std::function<void(TFPI &)> changements[] = {
        [](TFPI &g) { g.EQ2->setText(QStringLiteral("300")); },
        [](TFPI &g) { g.CBHauteur->setCurrentIndex(3); },
        [](TFPI &g) { g.RBLargeur->click(); },
        [](TFPI &g) { g.RBPlancher[HourdisPolystyrene]->click(); },
        [](TFPI &g) { g.IPoutreClick(ElementPI::ChargeLineaire); },
        [](TFPI &g) { g.SBEffacerClick(); },
        [](TFPI &g) { g.IPoutreClick(ElementPI::PlancherDroite); }, // removal (answer yes)
    };
    int i = 0;
    for (const auto &changer : changements) {
        // Each round first restores what an earlier change may have undone: the thickness is shown
        // and set to 20, the linear load's fields get 0 when empty, and a kind is chosen again
        // after "Effacer". This lets the calculation succeed.
        f->EEpPlancher->show();
        f->EEpPlancher->setText(QStringLiteral("20"));
        if (f->EG3->text().isEmpty()) {
            f->EG3->setText(QStringLiteral("0"));
            f->EQ3->setText(QStringLiteral("0"));
        }
        if (f->typePlancherChoisi() < 0)
            choisirPlancher(*f, HourdisBeton);
        rec.vider();
        f->SBCalculerClick();
        // The round number and the messages are printed to tell which change failed.
        QVERIFY2(f->resultat() && resultatAffiche(*f), qPrintable(QString::number(i) + rec.textes().join('|')));
        changer(*f);
        QVERIFY2(!resultatAffiche(*f), qPrintable(QString::number(i)));
        QVERIFY(f->LbGtotal->text().isEmpty() && f->LbQtotal->text().isEmpty());
        QVERIFY(f->LAcierRive->isHidden() && f->LbEtaiPoutre->isHidden());
        ++i;
    }
}

void TestFenetrePI::plancherRetireNElargitPlusLaTable()
{
    EnregistreurMessages rec;
    auto f = fiche();
    // Short floors: the table is limited by half their spans.
    plancher(*f, ElementPI::PlancherGauche, QStringLiteral("0,40"), QStringLiteral("260"), QStringLiteral("100"),
             QStringLiteral("250"));
    plancher(*f, ElementPI::PlancherDroite, QStringLiteral("0,60"), QStringLiteral("260"), QStringLiteral("100"),
             QStringLiteral("250"));
    choisirPlancher(*f, HourdisBeton);
    f->EEpPlancher->setText(QStringLiteral("20"));
    f->EPortee->setText(QStringLiteral("4,00"));
    f->SBCalculerClick();
    QVERIFY(f->resultat());
    QCOMPARE(f->calcul().L2, 0.60);
    QCOMPARE(f->calcul().beff, 50.0 + f->calcul().BP);

    // The right floor is removed with the default yes. L2 falls to 0 and the table to 20 cm beyond
    // BP. G falls to 0.20 × 360 = 72.
    f->IPoutreClick(ElementPI::PlancherDroite);
    f->SBCalculerClick();
    QVERIFY(f->resultat());
    QCOMPARE(f->calcul().L1, 0.40);
    QCOMPARE(f->calcul().L2, 0.0);
    QCOMPARE(f->calcul().beff, 20.0 + f->calcul().BP);
    QCOMPARE(f->calcul().G, 0.40 * 360 / 2);
}

void TestFenetrePI::erreurDuCatalogue_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("table absente") << QStringLiteral(
        "DROP TABLE Poutre") << QStringLiteral("La table Poutre des poutres industrielles est absente du catalogue.");
    // The table is rebuilt without the HF column.
    QTest::newRow("champ absent") << QStringLiteral(
        "DROP TABLE Poutre; CREATE TABLE Poutre (Num_Ordre INTEGER PRIMARY KEY, NbFils INTEGER, "
        "HA DOUBLE, HP DOUBLE, BP DOUBLE)")
                                  << QStringLiteral("Le champ HF est absent de la table Poutre du catalogue.");
}

void TestFenetrePI::erreurDuCatalogue()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    EnregistreurMessages rec;
    auto f = fiche();
    // The statements are run one at a time, each checked with its own text as the failure message.
    for (const QString &instruction : sql.split(QLatin1Char(';')))
        QVERIFY2(test::ExecuterCatalogue(instruction), qPrintable(instruction));
    casType(*f);
    rec.vider();
    f->SBCalculerClick();
    QCOMPARE(rec.textes(), QStringList{message});
    // A broken catalogue gives one message of error type and sets erreurBase, and no result is
    // produced.
    QCOMPARE(rec.messages().first().type, TypeMessage::Erreur);
    QVERIFY(f->erreurBase());
    QVERIFY(!f->resultat());
}

void TestFenetrePI::demarrage()
{
    // A level below 400 is raised; the path of Sommier is left to the installation.
    QVERIFY(EcrireValeurOutils(ValNiveauSommier, QStringLiteral("399")));
    EnregistreurMessages rec;
    auto f = fiche();
    QString niveau;
    QVERIFY(LireValeurOutils(ValNiveauSommier, niveau));
    QCOMPARE(niveau, QStringLiteral("400"));
    QVERIFY(!ValeurOutilsExiste(ValCheminPI));

    // At start: nothing drawn, no kind nor dimension, thickness and lists hidden, warning shown.
    QVERIFY(!f->estPresent(ElementPI::PlancherGauche) && !f->estPresent(ElementPI::PlancherDroite)
            && !f->estPresent(ElementPI::ChargeLineaire));
    QVERIFY(f->EEpPlancher->isHidden() && f->CBHauteur->isHidden() && f->CBLargeur->isHidden());
    QCOMPARE(f->CBHauteur->currentText(), QStringLiteral("20"));
    QCOMPARE(f->CBLargeur->currentText(), QStringLiteral("20"));
    // The downstand list has 13 entries, and both lists start at "20".
    QCOMPARE(f->CBHauteur->count(), 13);
    QVERIFY(!resultatAffiche(*f));
    QCOMPARE(f->LAvertissement->text(), QStringLiteral("Veuillez consulter les hypothèses de calcul"));
    QVERIFY(!f->LAvertissement->isHidden());

    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QCOMPARE(f->windowTitle(), QStringLiteral("Prédimensionnement des Poutres de Indutrielles  Version 4,00"));

    // Help topics: 11 for "Aide" and F1, 5 for "Hypotheses".
    QList<QUrl> ouvertes;
    // The opener records the URLs instead of opening them. The previous opener is put back before
    // any check.
    const OuvreurAdresse ancien = InstallerOuvreurAdresse([&](const QUrl &u) {
        ouvertes << u;
        return true;
    });
    DefinirFichierAide(test::DossierProgrammes() + QStringLiteral("/OUTILS TAVO.HLP"));
    f->SBAide->click();
    f->SBHypotheses->click();
    QTest::keyClick(f.get(), Qt::Key_F1);
    InstallerOuvreurAdresse(ancien);
    QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('\n')));
    QCOMPARE(ouvertes.size(), 3);
    QVERIFY(ouvertes[0].toLocalFile().endsWith(QStringLiteral("/aide/11.html")));
    QVERIFY(ouvertes[1].toLocalFile().endsWith(QStringLiteral("/aide/5.html")));
    // "Aide" and F1 both open topic 11, and "Hypotheses" opens topic 5, each as a local file under
    // an "aide" folder.
    QVERIFY(ouvertes[2].toLocalFile().endsWith(QStringLiteral("/aide/11.html")));

    // Esc closes the window.
    QTest::keyClick(f.get(), Qt::Key_Escape);
    QTRY_VERIFY(!f->isVisible());
}

void TestFenetrePI::fenetreDansUnPortable()
{
    // A 1366 x 768 laptop with its task bar: the whole window, title bar
    // included, opens on the screen with its result shown; as small where the
    // desktop does not tell the task bar's room (the whole screen offered).
    const QRect portable(0, 0, 1366, 728);
    // The usual frame margins, added around the client area to get the whole window with its title
    // bar.
    const QMargins m = MargesCadreHabituelles;
    {
        // First the whole 1366 x 768 screen is offered as the available area.
        DefinirZoneEcran(QRect(0, 0, 1366, 768));
        TFPI g;
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // boundedTo leaves the window's size unchanged only if it fits within 1366 x 728, less the
        // frame, in both directions.
        QVERIFY2(portable.size().shrunkBy(m).boundedTo(g.size()) == g.size(),
                 qPrintable(QStringLiteral("%1 x %2").arg(g.width()).arg(g.height())));
    }
    // Then the area without the task bar is offered. The window grown by its frame must lie inside
    // it.
    DefinirZoneEcran(portable);
    EnregistreurMessages rec;
    auto f = fiche();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QVERIFY2(portable.contains(QRect(f->pos(), f->size().grownBy(m))),
             qPrintable(QStringLiteral("%1 x %2").arg(f->width()).arg(f->height())));
    casType(*f);
    QCoreApplication::processEvents();
    // The layout is taken before the calculation. It must be the same once the result appears and
    // again once the warning is hidden.
    const QStringList avant = tavo::test::Dispositions(f.get());
    f->SBCalculerClick();
    QVERIFY(f->resultat());
    QCoreApplication::processEvents();
    // The result appears where room was kept for it: nothing else moves,
    // nor when the warning leaves after its time.
    QCOMPARE(tavo::test::Dispositions(f.get()), avant);
    f->LAvertissement->hide();
    QCoreApplication::processEvents();
    QCOMPARE(tavo::test::Dispositions(f.get()), avant);
    // Each result label must be wide enough to show its whole text.
    for (QLabel *l : {f->LNomPoutre, f->LAcierRive, f->LAcierContinuite, f->LbEtaiPoutre, f->LbEtaiPlancher})
        QVERIFY2(l->contentsRect().width() >= l->fontMetrics().horizontalAdvance(l->text()), qPrintable(l->text()));
    // A capture is saved only when TAVO_CAPTURES names a folder.
    if (qEnvironmentVariableIsSet("TAVO_CAPTURES"))
        f->grab().save(qEnvironmentVariable("TAVO_CAPTURES") + QStringLiteral("/sommier.png"));
    // An empty rectangle resets the screen area for the tests that follow.
    DefinirZoneEcran(QRect());
}

void TestFenetrePI::impressionQuitteLaSaisieEnCours()
{
    // "20" typed in the floor's thickness and "Imprimer" pressed at once: the
    // thickness is left first, and the page prints it as the screen shows it.
    EnregistreurMessages rec;
    auto f = fiche();
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    casType(*f);
    f->EEpPlancher->clear();
    // The focus is given as a mouse click would give it, and "20" is typed while the field still
    // holds it.
    f->EEpPlancher->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f->EEpPlancher, QStringLiteral("20"));
    // Print is pressed without leaving the field. The thickness is left first, which rewrites it
    // to "  20,0" before the calculation.
    f->SBPrintClick();
    QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('\n')));
    QVERIFY(f->resultat());
    QCOMPARE(f->EEpPlancher->text(), QStringLiteral("  20,0"));
    const ElementEtat *plancher = f->edition()->page().element(QStringLiteral("LPlancher"));
    QVERIFY(plancher);
    // The page shows the thickness in the same rewritten form as the screen.
    QCOMPARE(plancher->texte, QStringLiteral("hourdis béton de  20,0cm d'épaisseur"));
}

QTEST_MAIN(TestFenetrePI)
#include "tst_fenetrepi.moc"
