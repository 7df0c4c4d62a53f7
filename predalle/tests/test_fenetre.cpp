// The Predalle window: inputs, leaving actions, "Calculer", clearing, keys, start-up.

#include <QtTest>

#include "F_PRED.h"
#include "TextesPred.h"

#include "EditNumerique.h"
#include "Interface.h"
#include "Messages.h"
#include "ReglagesOutils.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Full text expected when a span above 7.5 m is left or calculated, with the threshold written
// with a comma; compared word for word with the recorded messages.
const QString MessagePortee =
    QStringLiteral("Pour une portée supérieure à 7,5 mètres, veuillez contacter notre bureau d'études.");
// Same words as EpaisseurHorsBornes, expected on leaving the thickness edit with a value outside
// 12 to 35 and again when Calculer runs with it.
const QString MessageEpaisseur = QStringLiteral("Cette épaisseur doit être un nombre compris entre 12 et 35 cm.");

// Types the inputs as a user would leave them, picks the continuity and presses "Calculer".
void saisirEtCalculer(TFPredalle &f, const QString &portee, const QString &g, const QString &q, const QString &epaisseur,
              int continuite)
{
    // setText moves no focus, so no leaving action runs for these edits; reading and reformatting
    // the texts is then left to Calculer, as the rows of calculer show ("6.20" becomes "6,20").
    f.EPortee->setText(portee);
    f.ECharge->setText(g);
    f.ESurcharge->setText(q);
    f.ELargeur->setText(epaisseur);
    // Index 0, 1, 2 follows the Continuite codes, so continuite must be one of these three.
    QRadioButton *options[] = {f.RBAucunCote, f.RBUnCote, f.RBDeuxCote};
    // click() checks the option and emits clicked as a user click would, so the window records the
    // continuity before the calculation.
    options[continuite]->click();
    f.SBCalculer->click();
}

// Demands all six result widgets shown; resultatCache demands all six hidden, so a half-shown
// result fails both checks.
bool resultatVisible(const TFPredalle &f)
{
    return !f.LEpaisseur->isHidden() && !f.LEpaisseurTotale->isHidden() && !f.LPoidsPlancher->isHidden()
        && !f.LFileEtaiement->isHidden() && !f.IPlancher->isHidden() && !f.LCommentaire->isHidden();
}

bool resultatCache(const TFPredalle &f)
{
    return f.LEpaisseur->isHidden() && f.LEpaisseurTotale->isHidden() && f.LPoidsPlancher->isHidden()
        && f.LFileEtaiement->isHidden() && f.IPlancher->isHidden() && f.LCommentaire->isHidden();
}

// Shows the window and waits until it is active, so that focus moves are real.
void montrer(TFPredalle &f)
{
    // The window must be active for setFocus and key clicks to give real focus changes; QVERIFY
    // here returns only from montrer, and the calling test goes on.
    f.show();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

} // namespace

class TestFenetrePred : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so every test starts with no stored setting, which demarrage
    // relies on for its "premier démarrage" row.
    void init() { tavo::test::ViderConfiguration(); }

    void etatInitial();
    void filtreClavier();
    void sortieDesEdits_data();
    void sortieDesEdits();
    void calculer_data();
    void calculer();
    void porteeAuDelaDe75GardeLaContinuite();
    void entreeDansUnControleEffaceLeResultat();
    void boiteDeMessageNEffacePas();
    void toucheEntree();
    void demarrage_data();
    void demarrage();
    void aide();
};

void TestFenetrePred::etatInitial()
{
    TFPredalle f;
    QVERIFY(!f.doitQuitter());
    // Each name must exist because sortieDesEdits finds the edits by object name.
    for (const char *nom : {"EPortee", "ECharge", "ESurcharge", "ELargeur", "RBAucunCote", "RBUnCote", "RBDeuxCote",
                            "SBCalculer", "SBImprimer", "SBFermer", "SBAide", "SBHypotheses", "LEpaisseur",
                            "LEpaisseurTotale", "LPoidsPlancher", "LFileEtaiement", "IPlancher", "LCommentaire",
                            "LAvertissement", "PopupMenu"})
        QVERIFY2(f.findChild<QObject *>(QLatin1String(nom)), nom);
    // Fresh window: the four edits are empty and "Non" is checked, with no result shown and
    // Continuite at 0.
    for (auto *e : {f.EPortee, f.ECharge, f.ESurcharge, f.ELargeur})
        QVERIFY(e->text().isEmpty());
    QVERIFY(f.RBAucunCote->isChecked());
    QCOMPARE(f.RBUnCote->text(), QStringLiteral("D'un coté"));
    QCOMPARE(f.RBDeuxCote->text(), QStringLiteral("Des 2 cotés"));
    QCOMPARE(f.SBCalculer->toolTip(), QStringLiteral("Calcule le prédimensionnement"));
    QCOMPARE(f.SBImprimer->toolTip(), QStringLiteral("Imprime le résultat"));
    QCOMPARE(f.SBFermer->toolTip(), QStringLiteral("Ferme la fiche"));
    QCOMPARE(f.LAvertissement->text(), QStringLiteral("Veuillez consulter les hypothèses de calcul"));
    QVERIFY(resultatCache(f));
    QVERIFY(!f.resultat());
    QCOMPARE(f.valeurs().Continuite, 0);

    // Each action as "text|shortcut", in menu order; "Quitter" has no shortcut, hence the trailing
    // bar.
    QStringList menu;
    for (QAction *a : f.PopupMenu->actions())
        menu << a->text() + QLatin1Char('|') + a->shortcut().toString();
    QCOMPARE(menu, (QStringList{QStringLiteral("Calculer|Ctrl+C"), QStringLiteral("Imprimer|Ctrl+P"),
                                QStringLiteral("Quitter|")}));

    // The title is compared only once the window is shown and active.
    montrer(f);
    QCOMPARE(f.windowTitle(), QStringLiteral("Prédimensionnement Prédalles  Version 4,00"));
}

void TestFenetrePred::filtreClavier()
{
    TFPredalle f;
    montrer(f);
    f.ELargeur->setFocus();
    // Each character is typed separately: 'a', '-' and the space are refused, the digits and the
    // comma stay, so "1a-2 ,5" leaves "12,5".
    QTest::keyClicks(f.ELargeur, QStringLiteral("1a-2 ,5"));
    QCOMPARE(f.ELargeur->text(), QStringLiteral("12,5"));
}

void TestFenetrePred::sortieDesEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("saisie");
    // Comment columns describe the state after the focus has left the edit.
    QTest::addColumn<QString>("texte");    // text after leaving
    QTest::addColumn<double>("valeur");    // value read
    QTest::addColumn<QString>("message");  // message shown, if any
    QTest::addColumn<bool>("revient");     // focus comes back to the edit

    // A dot is read as the decimal mark and the span is shown with two decimals.
    QTest::newRow("portée 6.2") << "EPortee" << "6.2" << "6,20" << 6.2 << "" << false;
    // 8 is above 7.5: message, and the focus is sent back to the span edit.
    QTest::newRow("portée 8") << "EPortee" << "8" << "8,00" << 8.0 << MessagePortee << true;
    // Exactly 7.5 raises no message, so the limit only rejects values strictly above it.
    QTest::newRow("portée 7,5 sans message") << "EPortee" << "7,5" << "7,50" << 7.5 << "" << false;
    // The value kept is the one of the rounded text (7,50), not the 7.504 typed.
    QTest::newRow("portée 7,504 lue arrondie") << "EPortee" << "7,504" << "7,50" << 7.5 << "" << false;
    // Blanks are left as typed, read as 0 and raise no message; the missing span is only reported
    // by Calculer.
    QTest::newRow("portée vide") << "EPortee" << "  " << "  " << 0.0 << "" << false;
    // A text with two commas is not a number: it is kept, the message quotes it, and the focus
    // comes back.
    QTest::newRow("portée pas un nombre") << "EPortee" << "6,2,1" << "6,2,1" << 0.0
                                          << QStringLiteral("« 6,2,1 » n'est pas une valeur numérique correcte.")
                                          << true;
    // Loads are shown and read as whole numbers: 150.6 becomes 151.
    QTest::newRow("charge arrondie") << "ECharge" << "150.6" << "151" << 151.0 << "" << false;
    QTest::newRow("charge vide") << "ECharge" << "" << "" << 0.0 << "" << false;
    QTest::newRow("surcharge") << "ESurcharge" << "250" << "250" << 250.0 << "" << false;
    QTest::newRow("surcharge pas un nombre") << "ESurcharge" << "." << "." << 0.0
                                             << QStringLiteral("« . » n'est pas une valeur numérique correcte.")
                                             << true;
    // An empty thickness is filled with 12.
    QTest::newRow("épaisseur vide: 12") << "ELargeur" << "" << "12" << 12.0 << "" << false;
    QTest::newRow("épaisseur 12") << "ELargeur" << "12" << "12" << 12.0 << "" << false;
    QTest::newRow("épaisseur 35") << "ELargeur" << "35" << "35" << 35.0 << "" << false;
    // Unlike the span, an out-of-range thickness raises its message but keeps text, value and
    // focus where the user put them.
    QTest::newRow("épaisseur 10 gardée") << "ELargeur" << "10" << "10" << 10.0 << MessageEpaisseur << false;
    QTest::newRow("épaisseur 35,5 gardée") << "ELargeur" << "35,5" << "35,5" << 35.5 << MessageEpaisseur << false;
}

void TestFenetrePred::sortieDesEdits()
{
    QFETCH(QString, edit);
    QFETCH(QString, saisie);
    QFETCH(QString, texte);
    QFETCH(double, valeur);
    QFETCH(QString, message);
    QFETCH(bool, revient);

    TFPredalle f;
    montrer(f);
    auto *e = f.findChild<tavo::EditNumerique *>(edit);
    QVERIFY(e);
    // A mouse reason makes this a real entry into the edit, as a click would.
    e->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(e->hasFocus());
    e->setText(saisie);

    // Collects the texts of the messages raised from here on, so the expected list can be compared
    // exactly.
    tavo::EnregistreurMessages messages;
    // Leave it for the option "Non", as a click would.
    f.RBAucunCote->setFocus(Qt::MouseFocusReason);
    // Lets the focus-out handling of the edit run before the checks.
    QCoreApplication::processEvents();
    QCOMPARE(messages.textes(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(e->text(), texte);
    if (!message.startsWith(QStringLiteral("«"))) { // a text that is not a number reads nothing
        const auto &v = f.valeurs();
        // EPortee maps to L, ECharge to G, ESurcharge to Q, and any other edit (ELargeur) to h.
        const double lu = edit == QLatin1String("EPortee") ? v.L
            : edit == QLatin1String("ECharge")             ? v.G
            : edit == QLatin1String("ESurcharge")          ? v.Q
                                                           : v.h;
        QCOMPARE(lu, valeur);
    }
    // QTRY waits, since the focus may be sent back only after the event queue is processed.
    QTRY_COMPARE(e->hasFocus(), revient);
}

void TestFenetrePred::calculer_data()
{
    QTest::addColumn<QString>("portee");
    QTest::addColumn<QString>("g");
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("epaisseur");
    QTest::addColumn<int>("continuite");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("lignes"); // the four result labels, empty when none is shown
    QTest::addColumn<QStringList>("edits");  // the four edits afterwards

    // The texts hold accented characters, hence the UTF-8 decoding of the literals.
    const auto lignes = [](const char *a, const char *b, const char *c, const char *d) {
        return QStringList{QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c), QString::fromUtf8(d)};
    };
    // 6,20 m, G 150, Q 250, no continuity, starting at 12: the search ends at 19 cm; the weight
    // line is 25 daN/m² per cm of total thickness in every row here, 19 × 25 = 475.
    QTest::newRow("6,20 m sans continuité")
        << "6.20" << "150" << "250" << "12" << 0 << QStringList()
        << lignes("Epaisseur du Plancher : 6 + 13 cm", "Soit une épaisseur totale de : 19 cm",
                  "Poids propre du plancher : 475 daN/m²", "Etaiement minimum : 2 files d'étaiement")
        << QStringList{"6,20", "150", "250", "12"};
    // Continuity on one side lowers the result to 17 cm (425), and on both sides to 15 cm (375).
    QTest::newRow("6,20 m d'un côté")
        << "6,2" << "150" << "250" << "12" << 1 << QStringList()
        << lignes("Epaisseur du Plancher : 6 + 11 cm", "Soit une épaisseur totale de : 17 cm",
                  "Poids propre du plancher : 425 daN/m²", "Etaiement minimum : 2 files d'étaiement")
        << QStringList{"6,20", "150", "250", "12"};
    QTest::newRow("6,20 m des deux côtés")
        << "6,2" << "150" << "250" << "12" << 2 << QStringList()
        << lignes("Epaisseur du Plancher : 6 + 9 cm", "Soit une épaisseur totale de : 15 cm",
                  "Poids propre du plancher : 375 daN/m²", "Etaiement minimum : 2 files d'étaiement")
        << QStringList{"6,20", "150", "250", "12"};
    // A span above 7.5 m still gives a result after its message; 8 m being at least 7 m, it needs
    // 3 propping lines.
    QTest::newRow("portée 8: message et résultat")
        << "8" << "150" << "250" << "12" << 2 << QStringList{MessagePortee}
        << lignes("Epaisseur du Plancher : 6 + 14 cm", "Soit une épaisseur totale de : 20 cm",
                  "Poids propre du plancher : 500 daN/m²", "Etaiement minimum : 3 files d'étaiement")
        << QStringList{"8,00", "150", "250", "12"};
    // At exactly 7,00 m there are 3 lines; at 6,99 m, 2. An empty thickness is shown as 12
    // afterwards.
    QTest::newRow("7,00 m: 3 files")
        << "7" << "150" << "250" << "" << 2 << QStringList()
        << lignes("Epaisseur du Plancher : 6 + 11 cm", "Soit une épaisseur totale de : 17 cm",
                  "Poids propre du plancher : 425 daN/m²", "Etaiement minimum : 3 files d'étaiement")
        << QStringList{"7,00", "150", "250", "12"};
    QTest::newRow("6,99 m: 2 files")
        << "6,99" << "150" << "250" << "" << 2 << QStringList()
        << lignes("Epaisseur du Plancher : 6 + 11 cm", "Soit une épaisseur totale de : 17 cm",
                  "Poids propre du plancher : 425 daN/m²", "Etaiement minimum : 2 files d'étaiement")
        << QStringList{"6,99", "150", "250", "12"};
    // Starting at 10 raises the thickness message, yet the search starts from 10 and passes at
    // once: the start is not raised to 12, 10 − 6 = 4 and 10 × 25 = 250.
    QTest::newRow("départ à 10 cm: trouvé sous 12")
        << "3" << "150" << "250" << "10" << 0 << QStringList{MessageEpaisseur}
        << lignes("Epaisseur du Plancher : 6 + 4 cm", "Soit une épaisseur totale de : 10 cm",
                  "Poids propre du plancher : 250 daN/m²", "Etaiement minimum : 2 files d'étaiement")
        << QStringList{"3,00", "150", "250", "10"};
    // From 6,5 the search steps by whole centimetres, 6,5 then 7,5, so the fraction is kept in all
    // three lines (7,5 × 25 = 187,5).
    QTest::newRow("départ non entier")
        << "3" << "150" << "250" << "6,5" << 0 << QStringList{MessageEpaisseur}
        << lignes("Epaisseur du Plancher : 6 + 1,5 cm", "Soit une épaisseur totale de : 7,5 cm",
                  "Poids propre du plancher : 187,5 daN/m²", "Etaiement minimum : 2 files d'étaiement")
        << QStringList{"3,00", "150", "250", "6,5"};
    // An empty G is read as 0, accepted, and shown as "0".
    QTest::newRow("G nul accepté")
        << "4" << "" << "250" << "12" << 0 << QStringList()
        << lignes("Epaisseur du Plancher : 6 + 6 cm", "Soit une épaisseur totale de : 12 cm",
                  "Poids propre du plancher : 300 daN/m²", "Etaiement minimum : 2 files d'étaiement")
        << QStringList{"4,00", "0", "250", "12"};
    // Passing at exactly 35 cm is a result, as the search only gives up above EpaisseurMaxi.
    QTest::newRow("trouvé à 35 cm")
        << "9,5" << "150" << "250" << "12" << 0 << QStringList{MessagePortee}
        << lignes("Epaisseur du Plancher : 6 + 29 cm", "Soit une épaisseur totale de : 35 cm",
                  "Poids propre du plancher : 875 daN/m²", "Etaiement minimum : 3 files d'étaiement")
        << QStringList{"9,50", "150", "250", "12"};
    // At 9,6 m the search would need 36 cm: after the span message comes the load-case message and
    // no result.
    QTest::newRow("il faudrait 36 cm")
        << "9,6" << "150" << "250" << "12" << 0
        << QStringList{MessagePortee, QStringLiteral("Pour ce cas de charge, veuillez consulter notre bureau d'études.")}
        << QStringList() << QStringList{"9,60", "150", "250", "12"};
    // A start at 36 is above 35 before any check, so both messages follow and nothing is shown.
    QTest::newRow("départ à 36 cm")
        << "3" << "150" << "250" << "36" << 0
        << QStringList{MessageEpaisseur, QStringLiteral("Pour ce cas de charge, veuillez consulter notre bureau d'études.")}
        << QStringList() << QStringList{"3,00", "150", "250", "36"};
    // An enormous span finds no thickness up to 35 cm; the text is still reformatted with two
    // decimals.
    QTest::newRow("portée démesurée")
        << "999999" << "150" << "250" << "12" << 0
        << QStringList{MessagePortee, QStringLiteral("Pour ce cas de charge, veuillez consulter notre bureau d'études.")}
        << QStringList() << QStringList{"999999,00", "150", "250", "12"};
    // With Q at 0 only the surcharge message comes; G and the thickness are still filled as "0"
    // and "12".
    QTest::newRow("ni G ni Q")
        << "6" << "" << "0" << "" << 0 << QStringList{QStringLiteral("Vous devez entrer une valeurs de Surcharge")}
        << QStringList() << QStringList{"6,00", "0", "0", "12"};
    // An empty span and a span of 0 both give the span message and no result.
    QTest::newRow("pas de portée")
        << "" << "150" << "250" << "12" << 0 << QStringList{QStringLiteral("Vous devez entrer une valeurs de portée")}
        << QStringList() << QStringList{"", "150", "250", "12"};
    QTest::newRow("portée nulle")
        << "0" << "150" << "250" << "12" << 0 << QStringList{QStringLiteral("Vous devez entrer une valeurs de portée")}
        << QStringList() << QStringList{"0,00", "150", "250", "12"};
    // A G that is not a number gives only the conversion message; the calculation goes no further
    // and the text stays as typed.
    QTest::newRow("texte qui n'est pas un nombre")
        << "6" << "1..5" << "250" << "12" << 0
        << QStringList{QStringLiteral("« 1..5 » n'est pas une valeur numérique correcte.")} << QStringList()
        << QStringList{"6,00", "1..5", "250", "12"};
}

void TestFenetrePred::calculer()
{
    QFETCH(QString, portee);
    QFETCH(QString, g);
    QFETCH(QString, q);
    QFETCH(QString, epaisseur);
    QFETCH(int, continuite);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, lignes);
    QFETCH(QStringList, edits);

    TFPredalle f;
    // Created before the inputs so that every message of the entry and the calculation is caught.
    tavo::EnregistreurMessages rec;
    saisirEtCalculer(f, portee, g, q, epaisseur, continuite);
    QCOMPARE(rec.textes(), messages);
    // resultat() is true exactly for the rows with result lines.
    QCOMPARE(f.resultat(), !lignes.isEmpty());
    if (lignes.isEmpty()) {
        QVERIFY(resultatCache(f));
    } else {
        QVERIFY(resultatVisible(f));
        QCOMPARE((QStringList{f.LEpaisseur->text(), f.LEpaisseurTotale->text(), f.LPoidsPlancher->text(),
                              f.LFileEtaiement->text()}),
                 lignes);
    }
    QCOMPARE((QStringList{f.EPortee->text(), f.ECharge->text(), f.ESurcharge->text(), f.ELargeur->text()}), edits);
    QCOMPARE(f.valeurs().Continuite, continuite);

    // A second press gives the same answer: nothing of the first run is carried over.
    rec.vider();
    // The second run reads the reformatted texts ("6,20", "12"), which must give the same messages
    // and result.
    f.SBCalculer->click();
    QCOMPARE(rec.textes(), messages);
    QCOMPARE(f.resultat(), !lignes.isEmpty());
}

void TestFenetrePred::porteeAuDelaDe75GardeLaContinuite()
{
    // The span above 7.5 m sends the focus back to the span edit; the search must
    // still use the continuity chosen, and the result must stay on the screen.
    TFPredalle f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    f.EPortee->setFocus(Qt::MouseFocusReason);
    f.EPortee->setText(QStringLiteral("8"));
    f.ECharge->setFocus(Qt::MouseFocusReason);
    f.ECharge->setText(QStringLiteral("150"));
    // Focusing ECharge left the span edit at 8, which raised the message and sent the focus back.
    QTRY_VERIFY(f.EPortee->hasFocus()); // the span message brought it back
    f.ESurcharge->setFocus(Qt::MouseFocusReason);
    // Each further attempt to leave the span edit repeats this, so ESurcharge is filled without
    // ever holding the focus.
    QTRY_VERIFY(f.EPortee->hasFocus());
    f.ESurcharge->setText(QStringLiteral("250"));
    QTest::mouseClick(f.RBDeuxCote, Qt::LeftButton);
    QVERIFY(f.RBDeuxCote->isChecked());
    QCOMPARE(f.valeurs().Continuite, 2);
    // Drops the messages of the entry so that only those of Calculer are compared.
    rec.vider();

    QTest::mouseClick(f.SBCalculer, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Calculer raises the span message once more, and only it.
    QCOMPARE(rec.textes(), QStringList{MessagePortee});
    QVERIFY(f.RBDeuxCote->isChecked());
    QCOMPARE(f.valeurs().Continuite, 2);
    // Two sides set both support coefficients to 0.5; 20 cm matches the row "portée 8" of
    // calculer.
    QCOMPARE(f.valeurs().a2, 0.5);
    QCOMPARE(f.LEpaisseurTotale->text(), QStringLiteral("Soit une épaisseur totale de : 20 cm"));
    // The focus sent back by the message is not an entry that clears; after a short wait for
    // queued events the result is still shown.
    QTRY_VERIFY(f.EPortee->hasFocus());
    QTest::qWait(20);
    QVERIFY(f.resultat());
    QVERIFY(resultatVisible(f));
}

void TestFenetrePred::entreeDansUnControleEffaceLeResultat()
{
    TFPredalle f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    const auto avecResultat = [&] {
        saisirEtCalculer(f, QStringLiteral("6.2"), QStringLiteral("150"), QStringLiteral("250"), QStringLiteral("12"), 2);
        QVERIFY(f.resultat());
        QVERIFY(resultatVisible(f));
    };
    // Entering any of these controls by mouse must hide the result and bring the continuity back
    // to "Non".
    for (QWidget *w : std::initializer_list<QWidget *>{f.EPortee, f.ECharge, f.ESurcharge, f.ELargeur, f.RBAucunCote,
                                                       f.RBUnCote}) {
        avecResultat();
        f.SBCalculer->setFocus(); // somewhere else first (the buttons take no focus)
        f.LEpaisseur->setFocus();
        // The focus was moved to SBCalculer and LEpaisseur just before, so this is an entry and
        // not a focus already held.
        w->setFocus(Qt::MouseFocusReason);
        QVERIFY2(resultatCache(f), qPrintable(w->objectName()));
        QVERIFY(!f.resultat());
        QVERIFY(f.RBAucunCote->isChecked());
        QCOMPARE(f.valeurs().Continuite, 0);
    }
    // Clicking an option: the entry clears, then the click chooses.
    avecResultat();
    f.EPortee->setFocus(Qt::MouseFocusReason);
    // The focus entry into the option first clears and resets to "Non", then the click checks
    // option 2, so Continuite ends at 2.
    QTest::mouseClick(f.RBDeuxCote, Qt::LeftButton);
    QVERIFY(resultatCache(f));
    QVERIFY(f.RBDeuxCote->isChecked());
    QCOMPARE(f.valeurs().Continuite, 2);
}

void TestFenetrePred::boiteDeMessageNEffacePas()
{
    // A message box taking the focus for a while is not an entry into the edit.
    TFPredalle f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    saisirEtCalculer(f, QStringLiteral("6.2"), QStringLiteral("150"), QStringLiteral("250"), QStringLiteral("12"), 1);
    f.ECharge->setFocus(Qt::MouseFocusReason);
    f.RBUnCote->click();
    f.SBCalculer->click();
    QVERIFY(f.resultat());
    // Focus events with the active-window reason, as a message box would cause, are sent straight
    // to the edit: the window must keep the result and the continuity.
    QFocusEvent sortie(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QFocusEvent retour(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(f.ECharge, &sortie);
    QCoreApplication::sendEvent(f.ECharge, &retour);
    QVERIFY(f.resultat());
    QVERIFY(resultatVisible(f));
    QCOMPARE(f.valeurs().Continuite, 1);
    QVERIFY(rec.textes().isEmpty());
}

void TestFenetrePred::toucheEntree()
{
    TFPredalle f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    f.EPortee->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f.EPortee, QStringLiteral("6,2"));
    // Return and Enter both leave the edit for the next one; the span is reformatted on leaving.
    QTest::keyClick(f.EPortee, Qt::Key_Return);
    QTRY_VERIFY(f.ECharge->hasFocus());
    QCOMPARE(f.EPortee->text(), QStringLiteral("6,20"));
    QTest::keyClicks(f.ECharge, QStringLiteral("150"));
    QTest::keyClick(f.ECharge, Qt::Key_Enter);
    QTRY_VERIFY(f.ESurcharge->hasFocus());
    QTest::keyClicks(f.ESurcharge, QStringLiteral("250"));
    QTest::keyClick(f.ESurcharge, Qt::Key_Return);
    QTRY_VERIFY(f.ELargeur->hasFocus());
    // Return on the empty thickness fills 12 and moves to the "Non" option without calculating.
    QTest::keyClick(f.ELargeur, Qt::Key_Return);
    QTRY_VERIFY(f.RBAucunCote->hasFocus());
    QCOMPARE(f.ELargeur->text(), QStringLiteral("12"));
    QVERIFY(!f.resultat());
    // Enter on a continuity option runs "Calculer".
    f.RBUnCote->setFocus(Qt::TabFocusReason);
    f.RBUnCote->click();
    // Return on the option runs Calculer: 6,20 m with one side gives 17 cm, as in calculer, with
    // no message.
    QTest::keyClick(f.RBUnCote, Qt::Key_Return);
    QVERIFY(f.resultat());
    QCOMPARE(f.LEpaisseurTotale->text(), QStringLiteral("Soit une épaisseur totale de : 17 cm"));
    QVERIFY(rec.textes().isEmpty());
}

void TestFenetrePred::demarrage_data()
{
    // A stored level below 400, or none, is rewritten as 400; 401 is kept and makes the window ask
    // to quit.
    QTest::addColumn<QString>("niveauAvant"); // empty: no value stored
    QTest::addColumn<bool>("quitte");
    QTest::addColumn<QString>("niveauApres");
    QTest::newRow("premier démarrage") << "" << false << "400";
    QTest::newRow("399 mis à jour") << "399" << false << "400";
    QTest::newRow("400 inchangé") << "400" << false << "400";
    QTest::newRow("401: installation plus récente") << "401" << true << "401";
}

void TestFenetrePred::demarrage()
{
    QFETCH(QString, niveauAvant);
    QFETCH(bool, quitte);
    QFETCH(QString, niveauApres);
    // Writes the level before the window is built, since the window reads it in its constructor.
    if (!niveauAvant.isEmpty())
        tavo::EcrireValeurOutils(tavo::ValNiveauPredalle, niveauAvant);
    tavo::EnregistreurMessages rec;
    TFPredalle f;
    QCOMPARE(f.doitQuitter(), quitte);
    QString niveau;
    tavo::LireValeurOutils(tavo::ValNiveauPredalle, niveau);
    QCOMPARE(niveau, niveauApres);
    // Starting also stores a path value, whatever the level.
    QVERIFY(tavo::ValeurOutilsExiste(tavo::ValCheminPredalle));
    QVERIFY(rec.textes().isEmpty());
}

void TestFenetrePred::aide()
{
    TFPredalle f;
    // A help file must be set for the help buttons to build their addresses.
    tavo::DefinirFichierAide(tavo::test::DossierProgrammes() + QStringLiteral("/OUTILS TAVO.HLP"));
    QList<QUrl> ouvertes;
    // Captures each address instead of opening it; returning true reports the opening as done, so
    // no message follows.
    tavo::InstallerOuvreurAdresse([&](const QUrl &u) {
        ouvertes << u;
        return true;
    });
    tavo::EnregistreurMessages rec;
    f.SBAide->click();
    f.SBHypotheses->click();
    QCOMPARE(ouvertes.size(), 2);
    // Aide opens page 10 of the help folder and Hypotheses page 4.
    QVERIFY(ouvertes[0].toLocalFile().endsWith(QStringLiteral("/aide/10.html")));
    QVERIFY(ouvertes[1].toLocalFile().endsWith(QStringLiteral("/aide/4.html")));
    QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('\n')));
    // Replaces the capturing opener before the local list it refers to goes out of scope.
    tavo::InstallerOuvreurAdresse({});
}

// Creates the application and runs each private slot in turn, with init before each one.
QTEST_MAIN(TestFenetrePred)
#include "test_fenetre.moc"
