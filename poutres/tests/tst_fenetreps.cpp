// The PoutreS window: building the structure on the drawing, typing and leaving
// the fields, "Calculer" and "Imprimer", clearing the result, start-up and help.

#include <QtTest>

#include "F_PS.h"
#include "R_PS.h"

#include "EditNumerique.h"
#include "Interface.h"
#include "Messages.h"
#include "ReglagesOutils.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tavo::poutres;

namespace {

// Exact texts of the questions and messages the window raises; the tests compare them word for
// word with what EnregistreurMessages records, so a change to any window text must be made here
// too. The Q… texts are the ones the scenarios answer with oui or non.
const QString QIntermediaire = QStringLiteral("Y a-t-il un plancher intermédiaire avant la couverture ?");
const QString QPlancher = QStringLiteral("Voulez-vous effacer ce plancher ?");
const QString QPlancherTout
    = QStringLiteral("Voulez-vous effacer ce plancher ? (Attention! tous les éléments audessus seront supprimés)");
const QString QMur
    = QStringLiteral("Voulez-vous effacer ce mur ? (Attention! tous les éléments audessus seront supprimés)");
const QString QElement = QStringLiteral("Voulez-vous effacer cet élément ?");
const QString MPlancherObligatoire = QStringLiteral("il doit y avoir obligatoirement un plancher associé à la poutre");
const QString MNiveau2
    = QStringLiteral("Le mur porteur doit être sélectionné avant de sélectionner un plancher du 2ème niveau");
const QString MCouverture = QStringLiteral("Le mur porteur doit être sélectionné avant de sélectionner la couverture");
const QString MManque = QStringLiteral("Il manque des données pour lancer le calcul");
const QString MNeConvientPas = QStringLiteral("La poutre ne convient pas pour ce cas de charge");
const QString MPorteePoutre = QStringLiteral("Vous devez donner la portée de la poutre");

// Codes of the drawing's zones and of the element boxes in the scenarios.
const QStringList CodesZones = {"P1", "P2", "MB", "P3", "P4", "MH", "C5", "C6"};
// CodesBoites is indexed by TFPS::Boite in boitesPresentes and CodesZones by ElementMaison in
// imagesVisibles and jouer, so each list must keep its enum's order; "M" is the box of the single
// wall, titled "Mur ".
const QStringList CodesBoites = {"P1", "P2", "M1", "P3", "P4", "M2", "C5", "C6", "M"};

// The fixed 1280 x 860 size keeps the drawing's zones where pointZone and the label test expect
// them. Activating the window and waiting for it lets the focus moves and field-leaving checks run
// as they would for a user.
void montrer(TFPS &f)
{
    f.resize(1280, 860);
    f.show();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

// zone picks one of an element's clickable areas, counted from 0; jouer turns the 1-based "#n" of
// a scenario into this index.
void cliquer(TFPS &f, ElementMaison e, int zone = 0)
{
    QTest::mouseClick(f.IMaison, Qt::LeftButton, {}, f.IMaison->pointZone(e, zone));
}

// Plays clicks such as "P1 MB:oui C6#2": zone code, optional zone number, and
// the answer queued for the question the click asks.
void jouer(TFPS &f, tavo::EnregistreurMessages &rec, const QString &scenario)
{
    // Splitting skips empty parts, so extra spaces in a scenario are harmless. For "C6#2:oui", pas
    // is split into code "C6#2" and reponse "oui".
    for (const QString &pas : scenario.split(' ', Qt::SkipEmptyParts)) {
        QString code = pas.section(':', 0, 0);
        // With no colon the answer is empty and nothing is queued, so the click is expected to ask
        // nothing that needs an answer.
        const QString reponse = pas.section(':', 1, 1);
        int zone = 0;
        if (code.contains('#')) {
            // "#2" gives zone 1, the element's second area, and code becomes "C6".
            zone = code.section('#', 1, 1).toInt() - 1;
            code = code.section('#', 0, 0);
        }
        // The answer is queued before the click, so it is ready when the click asks its question.
        if (reponse == QLatin1String("oui"))
            rec.repondre(tavo::BoutonOui);
        else if (reponse == QLatin1String("non"))
            rec.repondre(tavo::BoutonNon);
        // The step's position in CodesZones becomes the element: "MB" is index 2.
        cliquer(f, static_cast<ElementMaison>(CodesZones.indexOf(code)), zone);
        // The user types the field the new element hands over before going on.
        QTest::qWait(1);
        // Only an empty numeric field gets "3". A filled field or another focused widget is left
        // alone, and later clicks do not trip the empty-field check. For a span, "3" is later
        // rewritten "3,00".
        if (auto *e = qobject_cast<tavo::EditNumerique *>(QApplication::focusWidget()); e && e->text().isEmpty())
            QTest::keyClicks(e, QStringLiteral("3"));
    }
}

// Returns the codes of the boxes the window counts as present, joined by spaces. On the first box
// whose hidden state disagrees with that count, it returns an error text instead, which the
// QCOMPARE then prints. isHidden is used so this also works on a window that was never shown.
QString boitesPresentes(const TFPS &f)
{
    QStringList l;
    // Boxes are walked in enum order from 0 to NbBoites - 1. The result lists them in that order,
    // for example "P1 M1 P3", whatever the click order.
    for (int i = 0; i < TFPS::NbBoites; ++i) {
        const auto b = static_cast<TFPS::Boite>(i);
        if (f.boiteVisible(b)) {
            l << CodesBoites[i];
            if (f.boite(b)->isHidden())
                return QStringLiteral("boîte %1 marquée présente mais cachée").arg(CodesBoites[i]);
        } else if (!f.boite(b)->isHidden()) {
            return QStringLiteral("boîte %1 visible mais absente").arg(CodesBoites[i]);
        }
    }
    // An empty list gives an empty string, which matches the "" columns of the data rows.
    return l.join(' ');
}

// Lists the codes of the drawing images the window reports visible, in ElementMaison order, for
// example "P1 MB MH C5" for a single wall with one roof.
QString imagesVisibles(const TFPS &f)
{
    QStringList l;
    for (int i = 0; i < NbElementsMaison; ++i)
        if (f.imageVisible(static_cast<ElementMaison>(i)))
            l << CodesZones[i];
    return l.join(' ');
}


// Fills a floor or roof box (index 0 for Plancher 1) as the user would leave it.
void remplirPlancher(TFPS &f, int i, const QString &L, const QString &pp, const QString &g, const QString &q)
{
    // Index i serves both this table and the field arrays: 0 to 3 are floors 1 to 4, and 4 and 5
    // are roofs 5 and 6, as in EL[5] for roof 6. The box is placed first, then its four fields are
    // set with setText, which skips the keystroke filter checked in saisie.
    static const TFPS::Boite boites[6] = {TFPS::BPlancher1, TFPS::BPlancher2,   TFPS::BPlancher3,
                                          TFPS::BPlancher4, TFPS::BCouverture5, TFPS::BCouverture6};
    f.poserElement(boites[i], true);
    f.EL[i]->setText(L);
    f.EPP[i]->setText(pp);
    f.EG[i]->setText(g);
    f.EQ[i]->setText(q);
}

// True only when all six result labels are hidden and both totals are empty, that is, when no
// result is on show. It relies on isHidden, so it works on unshown windows.
bool resultatCache(const TFPS &f)
{
    for (const QLabel *l : {f.LConvient, f.LRive, f.LAcierRive, f.LContinuite, f.LAcierContinuite, f.LNeConvientPas})
        if (!l->isHidden())
            return false;
    return f.LbGtotal->text().isEmpty() && f.LbQtotal->text().isEmpty();
}

} // namespace

// Each private slot is a QtTest case. init runs before every case and every data row, clearing
// stored settings so that values such as ValNiveauPS written by one case do not reach the next.
class TestFenetrePS : public QObject {
    Q_OBJECT

private slots:
    void init() { tavo::test::ViderConfiguration(); }

    void etatInitial();
    void structure_data();
    void structure();
    void drapeauEffacement();
    void saisie();
    void toucheEntree();
    void sortieDesChamps_data();
    void sortieDesChamps();
    void sortieApresSuppression();
    void controleJumelees();
    void noteDesPoids();
    void calculer_data();
    void calculer();
    void calculerSansPlancherNiPoutre();
    void changementEffaceLeResultat();
    void imprimer();
    void demarrage_data();
    void demarrage();
    void aideEtTitre();
    void resultatEntierDansUnPortable();
    void impressionQuitteLaSaisieEnCours();
    void nomsDesElementsCliquables_data();
    void nomsDesElementsCliquables();
};

// A new, unshown window has no box, image, beam or floor type (typePlancher is -1), an empty span,
// no result, and only the warning label. Titles and captions are compared with their spaces
// included.
void TestFenetrePS::etatInitial()
{
    TFPS f;
    QCOMPARE(boitesPresentes(f), QString());
    QCOMPARE(imagesVisibles(f), QString());
    QVERIFY(!f.RB2020->isChecked() && !f.RB7515->isChecked());
    QCOMPARE(f.typePlancher(), -1);
    QVERIFY(f.EPortee->text().isEmpty());
    QVERIFY(f.MmPoids->isHidden());
    QVERIFY(resultatCache(f));
    QVERIFY(f.LNomPoutre->isHidden() && f.LNomPlancher->isHidden() && f.LAssociee->isHidden());
    QVERIFY(!f.LAvertissement->isHidden());
    QCOMPARE(f.LAvertissement->text(), QStringLiteral("Veuillez consulter les hypothèses de calcul"));
    QVERIFY(f.sansResultat());
    QCOMPARE(f.boite(TFPS::BMur)->title(), QStringLiteral("Mur "));
    QCOMPARE(f.RB7515->text(), QStringLiteral("PR 7.5 x 15 SS "));
    QCOMPARE(f.RGTypePlancher->title(), QStringLiteral("   Plancher associé     "));
    QCOMPARE(f.EQ[4]->toolTip(), QStringLiteral("Voir Règlement Neige et Vents"));
    QCOMPARE(f.EH[2]->toolTip(), QStringLiteral("Poids propre: 300 daN/m²"));
    // None of the command buttons takes focus, so clicking them does not move the focus out of the
    // field being typed in.
    for (QPushButton *b : {f.SBCalculer, f.SBPrint, f.SBHypothese, f.SBAide, f.SBQuit})
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
}

// Each row plays a click scenario and gives the messages expected in order, then the boxes present
// and the images shown once it has finished.
void TestFenetrePS::structure_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("boites");
    QTest::addColumn<QString>("images");

    // The wall answered oui has two levels (M1). Removing P1 asks the plain question, and P2 and
    // the wall stay.
    QTest::newRow("deux planchers: la suppression laisse le mur")
        << "P1 P2 MB:oui P1:oui" << QStringList{QIntermediaire, QPlancher} << "P2 M1"
        << "P2 MB";
    // P1 is the only floor under the wall, so removing it asks the warning question and oui clears
    // the whole structure.
    QTest::newRow("seul plancher sous le mur: tout part")
        << "P1 MB:oui P3 MH C5 C6#2 P1:oui" << QStringList{QIntermediaire, QPlancherTout} << ""
        << "";
    // Each non keeps everything. P1 has elements above it and gets the warning question, while P3
    // gets the plain one.
    QTest::newRow("non laisse tout en place")
        << "P1 MB:oui P3 P1:non P3:non" << QStringList{QIntermediaire, QPlancherTout, QPlancher} << "P1 M1 P3"
        << "P1 MB P3";
    // MB:non makes a single wall. P3 and P4 are then inactive and silent, and the roof can be
    // added at once. The drawing shows MB and MH while the boxes show only "M".
    QTest::newRow("mur unique: étage inactif, toiture de suite")
        << "P2 MB:non P3 P4 C5 C6#1" << QStringList{QIntermediaire} << "P2 C5 C6 M"
        << "P2 MB MH C5 C6";
    // The second and third areas of the roofs add them as the first area does.
    QTest::newRow("zones de gouttière et de cheminée")
        << "P1 MB:non C5#2 C6#3" << QStringList{QIntermediaire} << "P1 C5 C6 M"
        << "P1 MB MH C5 C6";
    // Each roof click before any wall gives MCouverture and adds nothing.
    QTest::newRow("couverture avant le mur") << "P1 C5 C6#2" << QStringList{MCouverture, MCouverture} << "P1"
                                             << "P1";
    // A lower wall with no floor and an upper wall with no wall below are both refused, each with
    // its own message.
    QTest::newRow("mur sans plancher") << "MB MH" << QStringList{MPlancherObligatoire, MNiveau2} << ""
                                       << "";
    // Upper floors need a wall first, so each is refused and only P1 remains.
    QTest::newRow("étage sans mur") << "P1 P3 P4" << QStringList{MNiveau2, MNiveau2} << "P1"
                                    << "P1";
    // A wall 2 over an intermediate floor is added without a question.
    QTest::newRow("mur 2 sur un plancher intermédiaire")
        << "P1 MB:oui P4 MH" << QStringList{QIntermediaire} << "P1 M1 P4 M2"
        << "P1 MB P4 MH";
    // MH with no upper floor asks the intermediate question again, and oui keeps wall 1 alone.
    QTest::newRow("mur 2 sans étage, oui: le mur 1 reste")
        << "P1 MB:oui MH:oui" << QStringList{QIntermediaire, QIntermediaire} << "P1 M1"
        << "P1 MB";
    // non turns the walls into a single wall, so the roof can follow.
    QTest::newRow("mur 2 sans étage, non: mur unique")
        << "P1 MB:oui MH:non C5" << QStringList{QIntermediaire, QIntermediaire} << "P1 C5 M"
        << "P1 MB MH C5";
    // MH on the single wall asks QMur. Once it is removed, P3 is refused for lack of a wall.
    QTest::newRow("effacer le mur haut du mur unique")
        << "P1 MB:non C5 MH:oui P3" << QStringList{QIntermediaire, QMur, MNiveau2} << "P1"
        << "P1";
    // MB on the single wall removes it, and the next MB builds a two-level wall again, so P3 is
    // accepted.
    QTest::newRow("effacer le mur bas du mur unique")
        << "P1 MB:non C6 MB:oui MB:oui P3" << QStringList{QIntermediaire, QMur, QIntermediaire} << "P1 M1 P3"
        << "P1 MB P3";
    // Removing wall 1 takes away the upper floor, wall 2 and the roof.
    QTest::newRow("effacer le mur 1: l'étage et le toit partent")
        << "P1 MB:oui P3 MH C6 MB:oui" << QStringList{QIntermediaire, QMur} << "P1"
        << "P1";
    // Removing wall 2 keeps the upper floor and wall 1, but the roof goes.
    QTest::newRow("effacer le mur 2: l'étage reste")
        << "P1 MB:oui P3 MH C5 MH:oui" << QStringList{QIntermediaire, QMur} << "P1 M1 P3"
        << "P1 MB P3";
    // A roof is removed with QElement while the other roof stays. The upper floor then gets the
    // plain question, and wall 2 remains.
    QTest::newRow("effacer une couverture, un plancher intermédiaire")
        << "P1 MB:oui P3 MH C5 C6#3 C5:oui P3:oui" << QStringList{QIntermediaire, QElement, QPlancher} << "P1 M1 M2 C6"
        << "P1 MB MH C6";
}

// Messages are recorded from the first click, so the expected list covers every question and
// refusal of the scenario.
void TestFenetrePS::structure()
{
    QFETCH(QString, scenario);
    TFPS f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    jouer(f, rec, scenario);
    QTEST(rec.textes(), "messages");
    QTEST(boitesPresentes(f), "boites");
    QTEST(imagesVisibles(f), "images");
    // The printed page reads the study: it sees the pictures the drawing shows.
    for (int i = 0; i < NbElementsMaison; ++i)
        QCOMPARE(f.etude().imageVisible(i), f.imageVisible(static_cast<ElementMaison>(i)));
    // The single wall shows its box "Mur " and leaves the intermediate zones inactive.
    const bool unique = f.murUnique();
    // Floors 3 and 4 are active exactly when the walls are not a single wall.
    QCOMPARE(f.IMaison->zoneActive(ElementMaison::Plancher3), !unique);
    QCOMPARE(f.IMaison->zoneActive(ElementMaison::Plancher4), !unique);
}

// effacement is set only by a click that really removes something: "P2:non" leaves it false and
// "P2:oui" sets it. A field change keeps it, and the next drawing click, C5 here, clears it.
void TestFenetrePS::drapeauEffacement()
{
    TFPS f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    jouer(f, rec, "P1 P2");
    QVERIFY(!f.effacement());
    jouer(f, rec, "P2:non");
    QVERIFY(!f.effacement());
    jouer(f, rec, "P2:oui");
    QVERIFY(f.effacement());
    f.EL[0]->setText(QStringLiteral("4"));
    QVERIFY(f.effacement()); // stays set until the next click on the drawing
    jouer(f, rec, "C5");
    QVERIFY(!f.effacement());
}

// Typing is filtered as it happens. "04.5.2a-" gives "4.52": the leading 0, the second point, the
// letter and the minus are dropped. "00,5" loses both zeros. In the beam span, "6.5.0,1" keeps the
// comma after the first point.
void TestFenetrePS::saisie()
{
    TFPS f;
    montrer(f);
    f.poserElement(TFPS::BPlancher1, true);
    struct Cas {
        tavo::EditNumerique *edit;
        QString frappe;
        QString texte;
    };
    const Cas cas[] = {
        {f.EL[0], QStringLiteral("04.5.2a-"), QStringLiteral("4.52")},      // no leading 0, one point, filter
        {f.EPP[0], QStringLiteral("0227 .5.1"), QStringLiteral("227.5.1")}, // points free outside spans
        {f.EG[0], QStringLiteral("00,5"), QStringLiteral(",5")},
        {f.EPortee, QStringLiteral("6.5.0,1"), QStringLiteral("6.50,1")},
    };
    for (const Cas &c : cas) {
        // Each field gets focus before typing, as a mouse click would give it.
        c.edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(c.edit, c.frappe);
        QCOMPARE(c.edit->text(), c.texte);
    }
}

// Return walks roof 6's fields in a loop. A wall height keeps the focus, and Enter in the beam
// span goes to RB2020 after rewriting "4" as "4,00". No message may appear along the way.
void TestFenetrePS::toucheEntree()
{
    TFPS f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    f.poserElement(TFPS::BCouverture6, true);
    f.poserElement(TFPS::BMur1, true);
    f.EL[5]->setFocus(Qt::MouseFocusReason);
    // The expected focus after each Return, starting from EL[5] and coming back to it.
    const QList<QWidget *> tour = {f.EPP[5], f.EG[5], f.EQ[5], f.EL[5]};
    QTest::keyClicks(f.EL[5], QStringLiteral("5"));
    for (QWidget *suivant : tour) {
        auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(e);
        // An empty field gets "1" first, so the empty-field check cannot hold the focus back.
        if (e->text().isEmpty())
            QTest::keyClicks(e, QStringLiteral("1"));
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), suivant);
    }
    f.EH[0]->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f.EH[0], QStringLiteral("3"));
    QTest::keyClick(f.EH[0], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.EH[0]);
    f.EPortee->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f.EPortee, QStringLiteral("4"));
    QTest::keyClick(f.EPortee, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), f.RB2020);
    QCOMPARE(f.EPortee->text(), QStringLiteral("4,00"));
    QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('\n')));
}

// champ is an object name with a 1-based element number: EL1 is floor 1's span, and EG5 and EQ5
// belong to roof 5. An empty message means none is expected, and revient says whether the check
// sends the focus back to the field.
void TestFenetrePS::sortieDesChamps_data()
{
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<QString>("apres");
    QTest::addColumn<bool>("revient");

    QTest::newRow("portée vide") << "EL1"
                                 << ""
                                 << "Vous devez entrer une portée ou supprimer l'élement"
                                 << "" << true;
    // Spans and heights are rewritten with two decimals and a comma: "4.5" gives "4,50".
    QTest::newRow("portée réécrite") << "EL1"
                                     << "4.5"
                                     << ""
                                     << "4,50" << false;
    QTest::newRow("poids propre vide") << "EPP1"
                                       << ""
                                       << "Vous devez entrer le poids propre de l'élément"
                                       << "" << true;
    // An empty G is not refused: it becomes "0".
    QTest::newRow("G vide devient 0") << "EG5"
                                      << ""
                                      << ""
                                      << "0" << false;
    QTest::newRow("Q de plancher vide") << "EQ1"
                                        << ""
                                        << "Vous devez entrer une charge d'exploitation (minimun 100 daN/m²)"
                                        << "" << true;
    // A Q of 20 passes on a floor. The floor message only appears when the field is empty.
    QTest::newRow("Q faible accepté") << "EQ1"
                                      << "20"
                                      << ""
                                      << "20" << false;
    QTest::newRow("Q de toiture vide")
        << "EQ5"
        << ""
        << "Vous devez entrer une charge d'exploitation (Voir Règlementation 'Neige et Vents')"
        << "" << true;
    QTest::newRow("hauteur vide") << "EH1"
                                  << ""
                                  << "Vous devez entrer la hauteur du mur"
                                  << "" << true;
    QTest::newRow("hauteur réécrite") << "EH1"
                                      << "2,5"
                                      << ""
                                      << "2,50" << false;
    QTest::newRow("portée de poutre vide") << "EPortee"
                                           << ""
                                           << "Vous devez donner la portée de la poutre"
                                           << "" << true;
    // A beam span of 6.50 is rewritten "6,50" but refused with a message, and the focus returns.
    // 6.00 passes, so the maximum is included.
    QTest::newRow("portée de poutre 6.50")
        << "EPortee"
        << "6.5"
        << "La portée est trop grande pour une poutre de stock  portée maximum : 6.00 m"
        << "6,50" << true;
    QTest::newRow("portée de poutre 6.00") << "EPortee"
                                           << "6"
                                           << ""
                                           << "6,00" << false;
}

void TestFenetrePS::sortieDesChamps()
{
    QFETCH(QString, champ);
    QFETCH(QString, texte);
    QFETCH(QString, message);
    QFETCH(QString, apres);
    QFETCH(bool, revient);

    TFPS f;
    montrer(f);
    // Floor 1, wall 1 and roof 5 are placed so that every field named in the data exists.
    f.poserElement(TFPS::BPlancher1, true);
    f.poserElement(TFPS::BMur1, true);
    f.poserElement(TFPS::BCouverture5, true);
    // The field is found by object name; a wrong name fails here.
    auto *e = f.findChild<tavo::EditNumerique *>(champ);
    QVERIFY(e);
    e->setFocus(Qt::MouseFocusReason);
    // The text is set while the field has focus. The recorder is created afterwards, so it only
    // sees the messages from leaving the field.
    e->setText(texte);
    tavo::EnregistreurMessages rec;
    // Moving the focus to RB2020 leaves the field, and the wait lets its check and any message
    // run.
    f.RB2020->setFocus(Qt::MouseFocusReason);
    QTest::qWait(20);
    QCOMPARE(rec.textes(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(e->text(), apres);
    QCOMPARE(QApplication::focusWidget() == e, revient);
}

// After "P1 P2" the focus is on floor 2's span. With effacement set by removing P2, leaving the
// empty fields of floor 1 raises nothing but the removal question.
void TestFenetrePS::sortieApresSuppression()
{
    TFPS f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    jouer(f, rec, "P1 P2");
    QCOMPARE(QApplication::focusWidget(), f.EL[1]);
    // The span left empty is not checked when its floor goes away, nor are the
    // other fields left empty…
    jouer(f, rec, "P2:oui");
    // Each setFocus leaves the field before it: EG, then EPP, then EQ, then onto RB2020.
    for (QWidget *w : {static_cast<QWidget *>(f.EG[0]), static_cast<QWidget *>(f.EPP[0]),
                       static_cast<QWidget *>(f.EQ[0]), static_cast<QWidget *>(f.RB2020)})
        w->setFocus(Qt::MouseFocusReason);
    QTest::qWait(20);
    QCOMPARE(rec.textes(), QStringList{QPlancher});
    // …but an empty G still becomes 0, even right after a removal.
    QCOMPARE(f.EG[0]->text(), QStringLiteral("0"));
    // The "3" that jouer typed after P1 was rewritten with two decimals when that span was left.
    QCOMPARE(f.EL[0]->text(), QStringLiteral("3,00"));

    // Once the drawing is clicked again, an empty field is reported.
    jouer(f, rec, "C5");
    rec.vider();
    f.EPP[0]->setFocus(Qt::MouseFocusReason);
    f.RB2020->setFocus(Qt::MouseFocusReason);
    QTest::qWait(20);
    QCOMPARE(rec.textes(), QStringList{QStringLiteral("Vous devez entrer le poids propre de l'élément")});
    QCOMPARE(QApplication::focusWidget(), f.EPP[0]);
}

// Twin 7.5 x 15 beams allow at most 4.50 m. Choosing them with a span of 5 checks at once, and so
// does leaving the span, each time sending the focus back. The calculation still uses 5.0.
void TestFenetrePS::controleJumelees()
{
    const QString trop
        = QStringLiteral("La portée est trop grande pour des poutres 7.5 x 15 jumelées  portée maximum : 4.50 m");
    TFPS f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    f.EPortee->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f.EPortee, QStringLiteral("5"));
    // Choosing the twin beams checks the span at once and sends the user back to it.
    QTest::mouseClick(f.RB7515, Qt::LeftButton);
    QTest::qWait(20);
    QVERIFY(f.RB7515->isChecked());
    QCOMPARE(rec.textes(), QStringList{trop});
    QCOMPARE(QApplication::focusWidget(), f.EPortee);
    // Leaving the span with the twin beams chosen checks it again.
    rec.vider();
    // Moving the focus to a floor option leaves the span while RB7515 is checked.
    f.RBPlancher[0]->setFocus(Qt::MouseFocusReason);
    QTest::qWait(20);
    QCOMPARE(rec.textes(), QStringList{trop});
    QCOMPARE(QApplication::focusWidget(), f.EPortee);
    // A message only: the calculation runs with the span as typed.
    rec.vider();
    f.RBPlancher[1]->click();
    f.SBCalculer->click();
    QCOMPARE(f.calcul().Portee, 5.0);
    // No element is placed, so the load total is 0.
    QCOMPARE(f.LbGtotal->text().trimmed(), QStringLiteral("0"));
}

// The weight note appears while a floor's self-weight field has focus or the pointer is over one,
// and hides for a roof's field or when the pointer moves over the drawing.
void TestFenetrePS::noteDesPoids()
{
    TFPS f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    f.poserElement(TFPS::BPlancher2, true);
    f.poserElement(TFPS::BCouverture5, true);
    f.EPP[1]->setFocus(Qt::MouseFocusReason);
    QVERIFY(!f.MmPoids->isHidden());
    // The note lists floor types with their self-weight, one per line.
    QVERIFY(f.MmPoids->toPlainText().contains(QStringLiteral("\n12+5 Hourdis polyst. : 177 daN/m²\n")));
    QTest::keyClicks(f.EPP[1], QStringLiteral("260"));
    f.EPP[4]->setFocus(Qt::MouseFocusReason);
    QVERIFY(f.MmPoids->isHidden());
    // Both tests are made because isVisible is also false when a parent is hidden, while isHidden
    // reflects the note's own state.
    QVERIFY(!f.MmPoids->isVisible()); // a roof's self-weight does not show it
    // Floor 1's field is hovered if it is shown, otherwise floor 2's, which is always placed here.
    QTest::mouseMove(f.EPP[0]->isVisible() ? f.EPP[0] : f.EPP[1]);
    QVERIFY(!f.MmPoids->isHidden());
    QTest::mouseMove(f.IMaison, QPoint(5, 5));
    QTest::mouseMove(f.IMaison, QPoint(9, 9));
    QVERIFY(f.MmPoids->isHidden());
}

// cas chooses the setup made in calculer. G and Q are the trimmed totals. rive and continuite are
// the steel texts, checked only when they are given. Thousands are separated by a space, as in "1
// 226".
void TestFenetrePS::calculer_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("G");
    QTest::addColumn<QString>("Q");
    QTest::addColumn<bool>("convient");
    QTest::addColumn<QString>("rive");
    QTest::addColumn<QString>("continuite");

    // The totals agree with half of each span times its loads: G = (227+100) × (4,00+3,50)/2 =
    // 1226.25, shown "1 226", and Q = 150 × 7.5/2 = 562.5, shown "563".
    QTest::newRow("deux planchers, 4.00 m") << "exemple" << QStringList() << "1 226"
                                            << "563" << true << "2 barres HA 10  Longueur:  1,10m"
                                            << "2 barres HA 10  Longueur:  2,60m";
    // Wall 1 at 2,50 m and 300 daN/m² adds 750 to the floor's 227 × 0,40/2 = 45.4, giving "795". Q
    // is 100 × 0,40/2 = 20.
    QTest::newRow("plancher et mur 1, 4.50 m") << "mur" << QStringList() << "795"
                                               << "20" << true << "2 barres HA 10  Longueur:  1,20m"
                                               << "2 barres HA 10  Longueur:  2,85m";
    // The single wall adds 750 once, and roof 5 adds 100 × 5,00/2 = 250, so G = 1045.4, shown "1
    // 045". The "9" typed into the hidden walls is ignored.
    QTest::newRow("mur unique compté une fois") << "mur unique" << QStringList() << "1 045"
                                                << "20" << true << QString() << QString();
    // With no element the totals are 0 and the beam does not suit, which is said by
    // MNeConvientPas.
    QTest::newRow("aucun élément, 12+4") << "vide" << QStringList{MNeConvientPas} << "0"
                                         << "0" << false << QString() << QString();
    // A span set with setText is never left, so 6,50 is not refused and the calculation runs.
    QTest::newRow("portée 6.50 calculée") << "6.50" << QStringList() << "0"
                                          << "0" << true << QString() << QString();
    // "2,,27" cannot be read, so the calculation stops with MManque and shows no totals.
    QTest::newRow("donnée illisible") << "illisible" << QStringList{MManque} << ""
                                      << "" << false << QString() << QString();
    QTest::newRow("G jamais quitté, vide") << "G vide" << QStringList{MManque} << ""
                                           << "" << false << QString() << QString();
    QTest::newRow("portée de poutre vide") << "sans portée" << QStringList{MManque} << ""
                                           << "" << false << QString() << QString();
    // As the command line refuses --portee 0: nothing is calculated.
    QTest::newRow("portée de poutre nulle tapée") << "portée nulle" << QStringList{MPorteePoutre} << ""
                                                  << "" << false << QString() << QString();
}

// The window is not shown and fields are set directly, so no field-leaving check runs. Each case
// starts from a 4,00 span, the 20 x 20 beam and the first floor type, then changes what it needs.
void TestFenetrePS::calculer()
{
    QFETCH(QString, cas);
    TFPS f;
    tavo::EnregistreurMessages rec;
    f.EPortee->setText(QStringLiteral("4,00"));
    f.RB2020->click();
    f.RBPlancher[0]->click();
    if (cas == "exemple") {
        remplirPlancher(f, 0, "4,00", "227", "100", "150");
        remplirPlancher(f, 1, "3,50", "227", "100", "150");
    } else if (cas == "mur" || cas == "mur unique") {
        f.EPortee->setText(QStringLiteral("4,50"));
        remplirPlancher(f, 0, "0,40", "227", "0", "100");
        const TFPS::Boite mur = cas == "mur" ? TFPS::BMur1 : TFPS::BMur;
        f.poserElement(mur, true);
        f.EH[cas == "mur" ? 0 : 2]->setText(QStringLiteral("2,50"));
        if (cas == "mur unique") {
            // Hidden boxes of walls 1 and 2 keep their text but do not count.
            f.EH[0]->setText(QStringLiteral("9"));
            f.EH[1]->setText(QStringLiteral("9"));
            remplirPlancher(f, 4, "5,00", "100", "0", "0");
        }
    } else if (cas == "6.50") {
        f.EPortee->setText(QStringLiteral("6,50"));
        f.RBPlancher[1]->click();
    } else if (cas == "illisible") {
        remplirPlancher(f, 0, "4,00", "2,,27", "100", "150");
    } else if (cas == "G vide") {
        remplirPlancher(f, 0, "4,00", "227", "", "150");
    } else if (cas == "sans portée") {
        f.EPortee->clear();
    } else if (cas == "portée nulle") {
        remplirPlancher(f, 0, "4,00", "227", "100", "150");
        f.EPortee->clear();
        // Typing "0" alone would be dropped, so ",0" is the way to type a zero span, which gives
        // MPorteePoutre.
        QTest::keyClicks(f.EPortee, QStringLiteral(",0")); // a leading "0" is dropped
        QCOMPARE(f.EPortee->text(), QStringLiteral(",0"));
    }
    f.SBCalculer->click();

    QTEST(rec.textes(), "messages");
    QTEST(f.LbGtotal->text().trimmed(), "G");
    QTEST(f.LbQtotal->text().trimmed(), "Q");
    QFETCH(bool, convient);
    QCOMPARE(!f.sansResultat(), convient);
    QCOMPARE(!f.LConvient->isHidden(), convient);
    QCOMPARE(!f.LAcierRive->isHidden(), convient);
    QCOMPARE(!f.LAcierContinuite->isHidden(), convient);
    // The calculation ran unless data was missing or the span was zero. Only then can "does not
    // suit" show, and entreeRefusee is true exactly when it did not run.
    const bool calcule = !rec.textes().contains(MManque) && !rec.textes().contains(MPorteePoutre);
    QCOMPARE(!f.LNeConvientPas->isHidden(), calcule && !convient);
    QCOMPARE(f.entreeRefusee(), !calcule);
    if (calcule)
        QVERIFY(f.LbGtotal->text().startsWith(QStringLiteral("  ")));
    // The labels show the study's texts.
    QCOMPARE(f.etude().texteGtotal(), f.LbGtotal->text());
    // The study holds the same texts as the labels, so the printed page shows what the screen
    // shows.
    QCOMPARE(f.etude().texteQtotal(), f.LbQtotal->text());
    QFETCH(QString, rive);
    QFETCH(QString, continuite);
    if (!rive.isEmpty()) {
        QCOMPARE(f.LAcierRive->text(), rive);
        QCOMPARE(f.LAcierContinuite->text(), continuite);
    }
}

// With neither floor type nor beam chosen, both messages appear in that order, the calculation
// stops with no result, and the focus goes to the beam options. With a beam chosen, only the floor
// message remains and the focus goes to the first floor option.
void TestFenetrePS::calculerSansPlancherNiPoutre()
{
    TFPS f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    f.EPortee->setText(QStringLiteral("4,00"));
    f.SBCalculer->click();
    QCOMPARE(rec.textes(),
             (QStringList{QStringLiteral("Vous devez sélectionner un plancher associé à la poutre."),
                          QStringLiteral("Vous devez sélectionner un type de poutre.")}));
    QVERIFY(f.arret());
    QVERIFY(f.sansResultat());
    QVERIFY(resultatCache(f));
    QCOMPARE(QApplication::focusWidget(), f.RB2020);

    rec.vider();
    f.RB7515->click();
    f.SBCalculer->click();
    QCOMPARE(rec.textes(), QStringList{QStringLiteral("Vous devez sélectionner un plancher associé à la poutre.")});
    QCOMPARE(QApplication::focusWidget(), f.RBPlancher[0]);
}

// The beam and floor names appear as soon as the options are chosen, without the trailing space of
// the option texts. The result is cleared by a field change, a new floor type, or adding or
// removing an element, and the names stay.
void TestFenetrePS::changementEffaceLeResultat()
{
    TFPS f;
    tavo::EnregistreurMessages rec;
    f.EPortee->setText(QStringLiteral("4,00"));
    f.RB7515->click();
    QCOMPARE(f.LNomPoutre->text(), QStringLiteral("PR 7.5 x 15 SS"));
    QVERIFY(!f.LNomPoutre->isHidden());
    QVERIFY(f.LNomPlancher->isHidden());
    f.RB2020->click();
    f.RBPlancher[2]->click();
    QCOMPARE(f.LNomPoutre->text(), QStringLiteral("PR 20 x 20 SS"));
    QCOMPARE(f.LNomPlancher->text(), QStringLiteral("Hourdis polyst. 12+5"));
    QVERIFY(!f.LAssociee->isHidden());
    QCOMPARE(f.LAssociee->text(), QStringLiteral("associée à un plancher :"));

    remplirPlancher(f, 0, "4,00", "227", "100", "150");
    f.SBCalculer->click();
    QVERIFY(!f.sansResultat());
    QVERIFY(!f.LConvient->isHidden());
    QCOMPARE(f.LConvient->text(), QStringLiteral("Cette poutre convient avec comme aciers en chapeaux : "));

    // Any change of a field clears the result; the beam and floor names stay.
    f.EQ[0]->setText(QStringLiteral("200"));
    QVERIFY(resultatCache(f));
    QVERIFY(!f.LNomPoutre->isHidden() && !f.LNomPlancher->isHidden() && !f.LAssociee->isHidden());

    f.SBCalculer->click();
    QVERIFY(!f.LConvient->isHidden());
    f.RBPlancher[3]->click();
    QVERIFY(resultatCache(f));
    QCOMPARE(f.LNomPlancher->text(), QStringLiteral("Hourdis polyst. 15+5"));

    // Adding or removing an element clears it too.
    f.SBCalculer->click();
    QVERIFY(!f.LConvient->isHidden());
    // IMaisonClick is called directly, as the drawing's click does, so the unshown window needs no
    // mouse.
    f.IMaisonClick(ElementMaison::Plancher2);
    QVERIFY(resultatCache(f));
    remplirPlancher(f, 1, "3,00", "227", "0", "150");
    f.SBCalculer->click();
    QVERIFY(!f.LConvient->isHidden());
    // The oui answers the removal question that the P1 click asks.
    rec.repondre(tavo::BoutonOui);
    f.IMaisonClick(ElementMaison::Plancher1);
    QVERIFY(resultatCache(f));
}

// The first floor type with no element does not suit, so printing stops with MNeConvientPas and an
// empty page. Imprimer recalculates first, so after the floor change the page holds the new
// result.
void TestFenetrePS::imprimer()
{
    TFPS f;
    tavo::EnregistreurMessages rec;
    f.EPortee->setText(QStringLiteral("4,00"));
    f.RB2020->click();
    f.RBPlancher[0]->click();
    // A beam that does not suit is not printed.
    f.SBPrint->click();
    QCOMPARE(rec.textes(), QStringList{MNeConvientPas});
    QVERIFY(f.edition()->page().elements().isEmpty());
    // Imprimer recalculates: the page follows the last change.
    f.RBPlancher[1]->click();
    f.SBPrint->click();
    QVERIFY(!f.sansResultat());
    QVERIFY(f.edition()->page().textes().contains(QStringLiteral("associée à un plancher 16+4 Hourdis béton ")));
}

// niveauAvant is stored before the window is built, and niveauApres is read after it has been
// destroyed. A level below 400 is raised to 400, a higher one is kept, and an unreadable one is
// kept with one message.
void TestFenetrePS::demarrage_data()
{
    QTest::addColumn<QString>("niveauAvant"); // empty: no value stored
    QTest::addColumn<QString>("niveauApres");
    QTest::addColumn<int>("messages");
    QTest::newRow("premier démarrage") << ""
                                       << "400" << 0;
    QTest::newRow("399 mis à jour") << "399"
                                    << "400" << 0;
    QTest::newRow("401 laissé") << "401"
                                << "401" << 0;
    QTest::newRow("niveau illisible") << "quatre"
                                      << "quatre" << 1;
}

void TestFenetrePS::demarrage()
{
    QFETCH(QString, niveauAvant);
    if (!niveauAvant.isEmpty())
        tavo::EcrireValeurOutils(tavo::ValNiveauPS, niveauAvant);
    tavo::EnregistreurMessages rec;
    {
        // Building the window in its own scope runs its start-up work and destroys it before the
        // settings are read.
        TFPS f;
    }
    QString niveau;
    tavo::LireValeurOutils(tavo::ValNiveauPS, niveau);
    QTEST(niveau, "niveauApres");
    // Start-up records a program path when none is stored; the second window shows it does not
    // replace one.
    QVERIFY(tavo::ValeurOutilsExiste(tavo::ValCheminPS));
    QTEST(int(rec.textes().size()), "messages");

    // A recorded path is never overwritten.
    tavo::EcrireCheminOutils(tavo::ValCheminPS, QStringLiteral("/ailleurs/PoutreS"));
    TFPS g;
    QString chemin;
    tavo::LireValeurOutils(tavo::ValCheminPS, chemin);
    QCOMPARE(chemin, QStringLiteral("/ailleurs/PoutreS"));
}

// The opener is replaced by one that only collects URLs and returns true, so nothing is launched.
// Aide and F1 in the span open page 12, and Hypothèses opens page 6. The default opener is
// restored before Esc closes the window.
void TestFenetrePS::aideEtTitre()
{
    TFPS f;
    montrer(f);
    QCOMPARE(f.windowTitle(), QStringLiteral("Prédimensionnement des Poutres de Stock Version 4,00"));
    tavo::DefinirFichierAide(tavo::test::DossierProgrammes() + QStringLiteral("/OUTILS TAVO.HLP"));
    QList<QUrl> ouvertes;
    tavo::InstallerOuvreurAdresse([&](const QUrl &u) {
        ouvertes << u;
        return true;
    });
    tavo::EnregistreurMessages rec;
    f.SBAide->click();
    f.SBHypothese->click();
    f.EPortee->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(f.EPortee, Qt::Key_F1);
    QCOMPARE(ouvertes.size(), 3);
    QVERIFY(ouvertes[0].toLocalFile().endsWith(QStringLiteral("/aide/12.html")));
    QVERIFY(ouvertes[1].toLocalFile().endsWith(QStringLiteral("/aide/6.html")));
    QVERIFY(ouvertes[2].toLocalFile().endsWith(QStringLiteral("/aide/12.html")));
    QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('\n')));
    tavo::InstallerOuvreurAdresse({});
    // Esc closes the window, which ends the program.
    QTest::keyClick(f.EPortee, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

// 728 is the 768-pixel screen less a 40-pixel task bar, and MargesCadreHabituelles adds the window
// frame and title bar around the client size.
void TestFenetrePS::resultatEntierDansUnPortable()
{
    // A 1366 x 768 laptop with its task bar: the window, title bar included,
    // opens on the screen, and every result text shows whole.
    const QRect portable(0, 0, 1366, 728);
    const QMargins m = tavo::MargesCadreHabituelles;
    {
        // As small where the desktop does not tell the task bar's room.
        tavo::DefinirZoneEcran(QRect(0, 0, 1366, 768));
        TFPS g;
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Even when told the whole 768-pixel screen is free, the window may be no wider or taller
        // than the laptop area less the frame: boundedTo leaves g.size() unchanged only then.
        QVERIFY2(portable.size().shrunkBy(m).boundedTo(g.size()) == g.size(),
                 qPrintable(QStringLiteral("%1 x %2").arg(g.width()).arg(g.height())));
    }
    tavo::DefinirZoneEcran(portable);
    TFPS f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The window's position plus its frame must fall inside the usable area.
    QVERIFY2(portable.contains(QRect(f.pos(), f.size().grownBy(m))),
             qPrintable(QStringLiteral("%1 x %2").arg(f.width()).arg(f.height())));
    QVERIFY(f.SBQuit->isVisible()
            && f.rect().contains(f.SBQuit->geometry().translated(f.SBQuit->parentWidget()->mapTo(&f, QPoint()))));
    tavo::EnregistreurMessages rec;
    f.EPortee->setText(QStringLiteral("4,00"));
    f.RB2020->click();
    f.RBPlancher[0]->click();
    remplirPlancher(f, 0, "4,00", "227", "100", "150");
    remplirPlancher(f, 1, "3,50", "227", "100", "150");
    QCoreApplication::processEvents();
    // The geometry of every widget is noted before calculating and compared afterwards, so showing
    // the result must not shift the layout.
    const QStringList disposition = tavo::test::Dispositions(&f);
    f.SBCalculer->click();
    QVERIFY(!f.sansResultat());
    QTest::qWait(20);
    // The result appears where room was kept for it: nothing else moves.
    QCOMPARE(tavo::test::Dispositions(&f), disposition);
    QVERIFY(portable.contains(QRect(f.pos(), f.size().grownBy(m))));
    // Enter in the span moves to the beam options: the one holding the focus shows it.
    f.EPortee->setFocus(Qt::MouseFocusReason);
    // The option's image is grabbed before and after Return, and a different image shows that the
    // focus mark is drawn.
    const QImage avant = f.RB2020->grab().toImage();
    QTest::keyClick(f.EPortee, Qt::Key_Return);
    QVERIFY(f.RB2020->hasFocus());
    QVERIFY(f.RB2020->grab().toImage() != avant);
    // When TAVO_CAPTURES names a folder, a screenshot of the window is saved there.
    if (qEnvironmentVariableIsSet("TAVO_CAPTURES"))
        f.grab().save(qEnvironmentVariable("TAVO_CAPTURES") + QStringLiteral("/poutres.png"));
    for (QLabel *l : {f.LNomPoutre, f.LAssociee, f.LNomPlancher, f.LConvient, f.LRive, f.LAcierRive, f.LContinuite,
                      f.LAcierContinuite}) {
        QVERIFY(l->isVisible());
        // Each label's content width must be at least the advance of its text, so no result is cut
        // off.
        QVERIFY2(l->contentsRect().width() >= l->fontMetrics().horizontalAdvance(l->text()),
                 qPrintable(QStringLiteral("%1 : %2 (%3 px pour %4 px)")
                                .arg(l->objectName(), l->text())
                                .arg(l->contentsRect().width())
                                .arg(l->fontMetrics().horizontalAdvance(l->text()))));
        QVERIFY(f.rect().contains(QRect(l->mapTo(&f, QPoint()), l->size())));
    }
    // An empty rectangle resets the screen area for the following cases.
    tavo::DefinirZoneEcran(QRect());
}

// Imprimer leaves the span itself, so "3" is rewritten "3,00" and printed as shown. A span of 7 is
// refused with the focus kept, and the page keeps its earlier "3,00".
void TestFenetrePS::impressionQuitteLaSaisieEnCours()
{
    // "3" typed in the span and "Imprimer" pressed at once: the span is left
    // first and the page prints it as the screen then shows it.
    TFPS f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    f.RB2020->click();
    f.RBPlancher[1]->click();
    f.EPortee->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f.EPortee, QStringLiteral("3"));
    f.SBPrint->click();
    QVERIFY(!f.sansResultat());
    QCOMPARE(f.EPortee->text(), QStringLiteral("3,00"));
    // The page element may be missing, so it is checked before use.
    const tavo::ElementEtat *portee = f.edition()->page().element(QStringLiteral("LPortee"));
    QVERIFY(portee);
    QCOMPARE(portee->texte.trimmed(), QStringLiteral("3,00"));
    QVERIFY(rec.textes().isEmpty());

    // A span the leaving check refuses stops the printing there.
    f.EPortee->selectAll();
    QTest::keyClicks(f.EPortee, QStringLiteral("7"));
    f.SBPrint->click();
    QCOMPARE(rec.textes(),
             QStringList{QStringLiteral("La portée est trop grande pour une poutre de stock  portée "
                                        "maximum : 6.00 m")});
    QVERIFY(f.EPortee->hasFocus());
    QCOMPARE(f.edition()->page().element(QStringLiteral("LPortee"))->texte.trimmed(), QStringLiteral("3,00"));
}

// One row per drawing element, named by its zone code.
void TestFenetrePS::nomsDesElementsCliquables_data()
{
    QTest::addColumn<int>("element");
    for (int i = 0; i < NbElementsMaison; ++i)
        QTest::newRow(qPrintable(CodesZones[i])) << i;
}

// The element's name frame is in drawing coordinates. transformation maps it onto the widget,
// whose rect depends on the size montrer sets, and elementEn must find the element at its centre.
void TestFenetrePS::nomsDesElementsCliquables()
{
    // The name written on the drawing belongs to its element: pointing at it
    // and clicking it does what a click on the element does.
    QFETCH(int, element);
    const auto e = static_cast<ElementMaison>(element);
    TFPS f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    const QRectF nom = f.IMaison->cadreLibelle(e);
    QVERIFY(!nom.isEmpty());
    const QPoint centre = PeintreMaison::transformation(QRectF(f.IMaison->rect())).map(nom.center()).toPoint();
    QCOMPARE(f.IMaison->elementEn(centre), element);
    // The name lies (at least in part) outside the element's own shapes.
    for (const QPolygonF &z : PeintreMaison::zones(e))
        QVERIFY(!z.containsPoint(nom.center(), Qt::OddEvenFill));
    QList<ElementMaison> clics;
    // zoneCliquee must be emitted exactly once, carrying the element, for a click on its name.
    connect(f.IMaison, &DessinMaison::zoneCliquee, this, [&clics](ElementMaison c) { clics << c; });
    QTest::mouseClick(f.IMaison, Qt::LeftButton, {}, centre);
    QCOMPARE(clics, QList<ElementMaison>{e});
}

// QTEST_MAIN creates the application and runs the slots. The .moc include is needed because a
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFenetrePS)
#include "tst_fenetreps.moc"
