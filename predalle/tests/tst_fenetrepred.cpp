// The Predalle window: what only a window shows (controls, focus, showing and
// hiding the result, keys, start-up). The rules and the search are tested on
// the study itself (tst_etudepred.cpp).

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

// Drives a TFPredalle window the way a user would, through its edits, continuity options and
// buttons, and checks what it shows against the study it owns (f.etude()). Each slot builds a
// fresh window after init() has cleared the stored configuration, so no test sees values written
// by another. Most slots show the window with montrer() first so that focus changes deliver real
// focus events. saisirEtCalculer fills the inputs and presses Calculer, and resultatVisible and
// resultatCache check all six result widgets together. Messages shown are read from a
// tavo::EnregistreurMessages created before the action being watched.
const QString MessagePortee
    = QStringLiteral("Pour une portée supérieure à 7,5 mètres, veuillez contacter notre bureau d'études.");

// Types the inputs as a user would leave them, picks the continuity and presses "Calculer".
void saisirEtCalculer(TFPredalle &f, const QString &portee, const QString &g, const QString &q,
                      const QString &epaisseur, int continuite)
{
    f.EPortee->setText(portee);
    f.ECharge->setText(g);
    f.ESurcharge->setText(q);
    f.ELargeur->setText(epaisseur);
    // Indexed by continuity: 0 none, 1 one side, 2 both sides, as etude().continuite() reports in
    // calculer. continuite must be 0, 1 or 2.
    QRadioButton *options[] = {f.RBAucunCote, f.RBUnCote, f.RBDeuxCote};
    // click() checks the option and emits its signals without moving focus, so the edits keep
    // whatever focus they had.
    options[continuite]->click();
    f.SBCalculer->click();
}

bool resultatVisible(const TFPredalle &f)
{
    // True only when all six widgets are shown. resultatCache is not its negation: a half-shown
    // result fails both checks.
    return !f.LEpaisseur->isHidden() && !f.LEpaisseurTotale->isHidden() && !f.LPoidsPlancher->isHidden()
        && !f.LFileEtaiement->isHidden() && !f.IPlancher->isHidden() && !f.LCommentaire->isHidden();
}

bool resultatCache(const TFPredalle &f)
{
    // Requires every one of the six widgets to be hidden, the state a cleared or missing result
    // must leave.
    return f.LEpaisseur->isHidden() && f.LEpaisseurTotale->isHidden() && f.LPoidsPlancher->isHidden()
        && f.LFileEtaiement->isHidden() && f.IPlancher->isHidden() && f.LCommentaire->isHidden();
}

// Shows the window and waits until it is active, so that focus moves are real.
void montrer(TFPredalle &f)
{
    f.show();
    QApplication::setActiveWindow(&f);
    // QVERIFY returns from this helper only, so a failure here marks the test failed but the
    // caller goes on running.
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

} // namespace

class TestFenetrePred : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so stored values such as the level
    // written in demarrage never leak into the next test.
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
    void centreeDansUnPortable();
};

void TestFenetrePred::etatInitial()
{
    TFPredalle f;
    // A cleared configuration holds no newer level, so the constructor does not ask to quit
    // (compare the 401 row of demarrage).
    QVERIFY(!f.doitQuitter());
    // Every object name must be findable, since other tests look widgets up by name with
    // findChild.
    for (const char *nom : {"EPortee",        "ECharge",      "ESurcharge",   "ELargeur",         "RBAucunCote",
                            "RBUnCote",       "RBDeuxCote",   "SBCalculer",   "SBImprimer",       "SBFermer",
                            "SBAide",         "SBHypotheses", "LEpaisseur",   "LEpaisseurTotale", "LPoidsPlancher",
                            "LFileEtaiement", "IPlancher",    "LCommentaire", "LAvertissement",   "PopupMenu"})
        QVERIFY2(f.findChild<QObject *>(QLatin1String(nom)), nom);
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
    // Continuity 0 matches the checked RBAucunCote option.
    QCOMPARE(f.etude().continuite(), 0);

    QStringList menu;
    // Each action is flattened to text|shortcut. An action without a shortcut leaves an empty part
    // after the bar, as for Quitter.
    for (QAction *a : f.PopupMenu->actions())
        menu << a->text() + QLatin1Char('|') + a->shortcut().toString();
    QCOMPARE(menu,
             (QStringList{QStringLiteral("Calculer|Ctrl+C"), QStringLiteral("Imprimer|Ctrl+P"),
                          QStringLiteral("Quitter|")}));

    montrer(f);
    QCOMPARE(f.windowTitle(), QStringLiteral("Prédimensionnement Prédalles  Version 4,00"));
}

void TestFenetrePred::filtreClavier()
{
    TFPredalle f;
    montrer(f);
    f.ELargeur->setFocus();
    // Trace: 1 kept, a refused, - refused, 2 kept, space refused, comma and 5 kept, giving 12,5.
    QTest::keyClicks(f.ELargeur, QStringLiteral("1a-2 ,5"));
    QCOMPARE(f.ELargeur->text(), QStringLiteral("12,5"));
}

void TestFenetrePred::sortieDesEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QString>("texte"); // text shown after leaving
    QTest::addColumn<int>("messages");  // number of messages shown
    QTest::addColumn<bool>("revient");  // focus comes back to the edit

    // A dotted span is rewritten with a comma and two decimals (6.2 → 6,20). No message, and focus
    // moves on.
    QTest::newRow("portée 6.2") << "EPortee"
                                << "6.2"
                                << "6,20" << 0 << false;
    // 8 m is above 7,5 m: one message, the value is still formatted, and focus is pulled back to
    // the span.
    QTest::newRow("portée 8") << "EPortee"
                              << "8"
                              << "8,00" << 1 << true;
    // Blank text stays as typed, with no message and no return.
    QTest::newRow("portée vide") << "EPortee"
                                 << "  "
                                 << "  " << 0 << false;
    // Not a number: the text is left untouched, one message is shown and focus returns.
    QTest::newRow("portée pas un nombre") << "EPortee"
                                          << "6,2,1"
                                          << "6,2,1" << 1 << true;
    // The charge is rounded to a whole number: 150.6 → 151.
    QTest::newRow("charge arrondie") << "ECharge"
                                     << "150.6"
                                     << "151" << 0 << false;
    QTest::newRow("surcharge pas un nombre") << "ESurcharge"
                                             << "."
                                             << "." << 1 << true;
    // An empty thickness is filled with 12.
    QTest::newRow("épaisseur vide: 12") << "ELargeur"
                                        << ""
                                        << "12" << 0 << false;
    // 10 is kept as typed yet gives one message, and focus is not pulled back.
    QTest::newRow("épaisseur 10 gardée") << "ELargeur"
                                         << "10"
                                         << "10" << 1 << false;
}

void TestFenetrePred::sortieDesEdits()
{
    QFETCH(QString, edit);
    QFETCH(QString, saisie);
    QFETCH(QString, texte);
    QFETCH(int, messages);
    QFETCH(bool, revient);

    TFPredalle f;
    montrer(f);
    auto *e = f.findChild<tavo::EditNumerique *>(edit);
    QVERIFY(e);
    // MouseFocusReason imitates a click. The focus may only settle after the event loop runs,
    // hence QTRY_VERIFY.
    e->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(e->hasFocus());
    e->setText(saisie);

    // Created after the edit has focus, so only messages caused by leaving it are counted.
    tavo::EnregistreurMessages rec;
    // Leave it for the option "Non", as a click would.
    f.RBAucunCote->setFocus(Qt::MouseFocusReason);
    // Lets the leave handling run before messages and text are checked.
    QCoreApplication::processEvents();
    QCOMPARE(rec.textes().size(), messages);
    QCOMPARE(e->text(), texte);
    QTRY_COMPARE(e->hasFocus(), revient);
}

void TestFenetrePred::calculer_data()
{
    QTest::addColumn<QString>("portee");
    QTest::addColumn<QString>("g");
    QTest::addColumn<QString>("epaisseur");
    QTest::addColumn<int>("continuite");
    QTest::addColumn<QStringList>("edits"); // the four edits afterwards
    QTest::addColumn<QString>("focus");     // the edit that takes the focus back, if any

    // The surcharge is fixed at 250 by calculer, hence the third edit in every row. An empty
    // thickness comes back as 12.
    QTest::newRow("trouvé") << "6.2"
                            << "150"
                            << "" << 1 << QStringList{"6,20", "150", "250", "12"} << "";
    // Above 7,5 m a result is still found, but focus goes back to EPortee.
    QTest::newRow("portée 8: trouvé, retour à la portée")
        << "8"
        << "150"
        << "12" << 2 << QStringList{"8,00", "150", "250", "12"} << "EPortee";
    // The search cannot reach a thickness for 9,6 m, so there is no result. Focus still returns to
    // the span.
    QTest::newRow("il faudrait 36 cm") << "9,6"
                                       << "150"
                                       << "12" << 0 << QStringList{"9,60", "150", "250", "12"} << "EPortee";
    // With no span nothing is computed, the span stays empty and takes the focus.
    QTest::newRow("pas de portée") << ""
                                   << "150"
                                   << "12" << 0 << QStringList{"", "150", "250", "12"} << "EPortee";
    // A charge that is not a number keeps its text and takes the focus back.
    QTest::newRow("charge qui n'est pas un nombre")
        << "6"
        << "1..5"
        << "12" << 0 << QStringList{"6,00", "1..5", "250", "12"} << "ECharge";
}

void TestFenetrePred::calculer()
{
    QFETCH(QString, portee);
    QFETCH(QString, g);
    QFETCH(QString, epaisseur);
    QFETCH(int, continuite);
    QFETCH(QStringList, edits);
    QFETCH(QString, focus);

    TFPredalle f;
    montrer(f);
    // Focus starts on ESurcharge so that rows with an empty focus column can check it never moved:
    // setText and click do not move it.
    f.ESurcharge->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(f.ESurcharge->hasFocus());
    tavo::EnregistreurMessages rec;
    saisirEtCalculer(f, portee, g, QStringLiteral("250"), epaisseur, continuite);
    // The edits and the labels show the study; the result is shown only when found.
    QCOMPARE((QStringList{f.EPortee->text(), f.ECharge->text(), f.ESurcharge->text(), f.ELargeur->text()}), edits);
    // The window's result flag must follow the study's in every row, found or not.
    QCOMPARE(f.resultat(), f.etude().resultat());
    if (f.resultat()) {
        QVERIFY(resultatVisible(f));
        // The four labels must equal the study's lines in order: thickness, total thickness,
        // weight, props.
        QCOMPARE((QStringList{f.LEpaisseur->text(), f.LEpaisseurTotale->text(), f.LPoidsPlancher->text(),
                              f.LFileEtaiement->text()}),
                 f.etude().lignesResultat());
    } else {
        QVERIFY(resultatCache(f));
    }
    QCOMPARE(f.etude().continuite(), continuite);
    if (!focus.isEmpty())
        QTRY_VERIFY(f.findChild<QWidget *>(focus)->hasFocus());
    else
        QVERIFY(f.ESurcharge->hasFocus());

    // A second press gives the same answer.
    const QStringList messages = rec.textes();
    // Cleared so that only the second press's messages are compared with the first press's.
    rec.vider();
    f.SBCalculer->click();
    QCOMPARE(rec.textes(), messages);
    QCOMPARE(f.resultat(), f.etude().resultat());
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
    // Leaving the 8 m span shows the span message and pulls focus back to EPortee.
    f.ECharge->setFocus(Qt::MouseFocusReason);
    f.ECharge->setText(QStringLiteral("150"));
    QTRY_VERIFY(f.EPortee->hasFocus()); // the span message brought it back
    // Leaving again gives the same pull-back, because the span is still above 7,5 m.
    f.ESurcharge->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(f.EPortee->hasFocus());
    f.ESurcharge->setText(QStringLiteral("250"));
    // A mouse click on the option puts continuity 2 into the study at once, before any
    // calculation.
    QTest::mouseClick(f.RBDeuxCote, Qt::LeftButton);
    QVERIFY(f.RBDeuxCote->isChecked());
    QCOMPARE(f.etude().valeurs().Continuite, 2);
    // Drops the span messages from the focus moves, so only Calculer's messages are compared.
    rec.vider();

    QTest::mouseClick(f.SBCalculer, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(rec.textes(), QStringList{MessagePortee});
    QVERIFY(f.RBDeuxCote->isChecked());
    QCOMPARE(f.etude().valeurs().Continuite, 2);
    QCOMPARE(f.etude().valeurs().a2, 0.5);
    QCOMPARE(f.LEpaisseurTotale->text(), QStringLiteral("Soit une épaisseur totale de : 20 cm"));
    QTRY_VERIFY(f.EPortee->hasFocus());
    // A short wait lets late focus events arrive. Focus returning to EPortee must not count as an
    // entry that clears the result.
    QTest::qWait(20);
    QVERIFY(f.resultat());
    QVERIFY(resultatVisible(f));
}

void TestFenetrePred::entreeDansUnControleEffaceLeResultat()
{
    TFPredalle f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    // Computes with continuity 2 so that the reset to RBAucunCote after each entry can be seen.
    const auto avecResultat = [&] {
        saisirEtCalculer(f, QStringLiteral("6.2"), QStringLiteral("150"), QStringLiteral("250"), QStringLiteral("12"),
                         2);
        QVERIFY(f.resultat());
        QVERIFY(resultatVisible(f));
    };
    // The four edits and the two options that are not checked after avecResultat.
    for (QWidget *w :
         std::initializer_list<QWidget *>{f.EPortee, f.ECharge, f.ESurcharge, f.ELargeur, f.RBAucunCote, f.RBUnCote}) {
        avecResultat();
        f.SBCalculer->setFocus(); // somewhere else first (the buttons take no focus)
        f.LEpaisseur->setFocus();
        // A mouse-reason entry is a user entry: the result hides, resultat() turns false and
        // continuity goes back to 0.
        w->setFocus(Qt::MouseFocusReason);
        QVERIFY2(resultatCache(f), qPrintable(w->objectName()));
        QVERIFY(!f.resultat());
        QVERIFY(f.RBAucunCote->isChecked());
        QCOMPARE(f.etude().valeurs().Continuite, 0);
    }
    // Clicking an option: the entry clears, then the click chooses.
    avecResultat();
    // Focus is on an edit first, so clicking the option is an entry from another control.
    f.EPortee->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(f.RBDeuxCote, Qt::LeftButton);
    QVERIFY(resultatCache(f));
    QVERIFY(f.RBDeuxCote->isChecked());
    QCOMPARE(f.etude().valeurs().Continuite, 2);
}

void TestFenetrePred::boiteDeMessageNEffacePas()
{
    // A message box taking the focus for a while is not an entry into the edit.
    TFPredalle f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    saisirEtCalculer(f, QStringLiteral("6.2"), QStringLiteral("150"), QStringLiteral("250"), QStringLiteral("12"), 1);
    f.ECharge->setFocus(Qt::MouseFocusReason);
    // Moving to one side and computing again makes continuity 1 the value that must survive the
    // focus pair below.
    f.RBUnCote->click();
    f.SBCalculer->click();
    QVERIFY(f.resultat());
    // ActiveWindowFocusReason marks focus lost and regained through window activation, as around a
    // message box. The pair must clear nothing.
    QFocusEvent sortie(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QFocusEvent retour(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    // sendEvent delivers the events directly without changing the real focus.
    QCoreApplication::sendEvent(f.ECharge, &sortie);
    QCoreApplication::sendEvent(f.ECharge, &retour);
    QVERIFY(f.resultat());
    QVERIFY(resultatVisible(f));
    QCOMPARE(f.etude().valeurs().Continuite, 1);
    QVERIFY(rec.textes().isEmpty());
}

void TestFenetrePred::toucheEntree()
{
    TFPredalle f;
    montrer(f);
    tavo::EnregistreurMessages rec;
    f.EPortee->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f.EPortee, QStringLiteral("6,2"));
    // Return leaves the edit as Tab would: the span is formatted to 6,20 and focus moves to the
    // next edit.
    QTest::keyClick(f.EPortee, Qt::Key_Return);
    QTRY_VERIFY(f.ECharge->hasFocus());
    QCOMPARE(f.EPortee->text(), QStringLiteral("6,20"));
    QTest::keyClicks(f.ECharge, QStringLiteral("150"));
    // The keypad Enter key acts like Return.
    QTest::keyClick(f.ECharge, Qt::Key_Enter);
    QTRY_VERIFY(f.ESurcharge->hasFocus());
    QTest::keyClicks(f.ESurcharge, QStringLiteral("250"));
    QTest::keyClick(f.ESurcharge, Qt::Key_Return);
    QTRY_VERIFY(f.ELargeur->hasFocus());
    // Return on an empty thickness fills in 12 and moves to the first option without computing.
    QTest::keyClick(f.ELargeur, Qt::Key_Return);
    QTRY_VERIFY(f.RBAucunCote->hasFocus());
    QCOMPARE(f.ELargeur->text(), QStringLiteral("12"));
    QVERIFY(!f.resultat());
    // Enter on a continuity option runs "Calculer".
    f.RBUnCote->setFocus(Qt::TabFocusReason);
    // The option is chosen before Return, so the calculation runs with continuity 1.
    f.RBUnCote->click();
    QTest::keyClick(f.RBUnCote, Qt::Key_Return);
    QVERIFY(f.resultat());
    // With one side continuous, 6,2 m gives 17 cm. The command-line test finds 19 cm with none.
    QCOMPARE(f.LEpaisseurTotale->text(), QStringLiteral("Soit une épaisseur totale de : 17 cm"));
    QVERIFY(rec.textes().isEmpty());
}

void TestFenetrePred::demarrage_data()
{
    QTest::addColumn<QString>("niveauAvant"); // empty: no value stored
    QTest::addColumn<bool>("quitte");
    QTest::addColumn<QString>("niveauApres");
    // Trace: no value or 399 becomes 400, and 400 stays. 401 is kept and makes doitQuitter() true.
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
    if (!niveauAvant.isEmpty())
        tavo::EcrireValeurOutils(tavo::ValNiveauPredalle, niveauAvant);
    tavo::EnregistreurMessages rec;
    TFPredalle f;
    QCOMPARE(f.doitQuitter(), quitte);
    QString niveau;
    tavo::LireValeurOutils(tavo::ValNiveauPredalle, niveau);
    QCOMPARE(niveau, niveauApres);
    // Every row, including the one that quits, must leave the path value written.
    QVERIFY(tavo::ValeurOutilsExiste(tavo::ValCheminPredalle));
    // No start-up path shows a message, not even the one that asks to quit.
    QVERIFY(rec.textes().isEmpty());
}

void TestFenetrePred::aide()
{
    TFPredalle f;
    tavo::DefinirFichierAide(tavo::test::DossierProgrammes() + QStringLiteral("/OUTILS TAVO.HLP"));
    QList<QUrl> ouvertes;
    // Replaces opening with a recorder that accepts every URL, so nothing is really launched.
    tavo::InstallerOuvreurAdresse([&](const QUrl &u) {
        ouvertes << u;
        return true;
    });
    tavo::EnregistreurMessages rec;
    f.SBAide->click();
    f.SBHypotheses->click();
    QCOMPARE(ouvertes.size(), 2);
    // SBAide opens page 10 and SBHypotheses page 4, in click order.
    QVERIFY(ouvertes[0].toLocalFile().endsWith(QStringLiteral("/aide/10.html")));
    QVERIFY(ouvertes[1].toLocalFile().endsWith(QStringLiteral("/aide/4.html")));
    QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('\n')));
    // Removed before ouvertes, captured by reference, goes out of scope.
    tavo::InstallerOuvreurAdresse({});
}

void TestFenetrePred::centreeDansUnPortable()
{
    // A 1366 x 768 laptop with its task bar: the window opens whole and
    // centred, not in the screen's corner over the palette.
    const QRect portable(0, 0, 1366, 728);
    tavo::DefinirZoneEcran(portable);
    TFPredalle f;
    montrer(f);
    // Put back right after showing, so later windows see the real screen.
    tavo::DefinirZoneEcran(QRect());
    // pos() of a top-level widget is its frame corner, and the size is grown by the usual borders,
    // so the whole framed window must fit.
    const QRect cadre(f.pos(), f.size().grownBy(tavo::MargesCadreHabituelles));
    QVERIFY2(portable.contains(cadre), qPrintable(QStringLiteral("%1 x %2").arg(f.width()).arg(f.height())));
    // Centres may differ by 1 pixel, from halving odd sizes.
    QVERIFY2(qAbs(cadre.center().x() - portable.center().x()) <= 1
                 && qAbs(cadre.center().y() - portable.center().y()) <= 1,
             qPrintable(QStringLiteral("%1, %2").arg(f.x()).arg(f.y())));
    // The result appears in the room kept for it: the window keeps its size
    // and nothing above the result moves.
    const QSize avant = f.size();
    const QRect options = f.RBAucunCote->geometry(), bouton = f.SBCalculer->geometry();
    // A 5 m span with an 18 cm start gives a result to show.
    saisirEtCalculer(f, QStringLiteral("5"), QStringLiteral("150"), QStringLiteral("250"), QStringLiteral("18"), 0);
    QVERIFY(resultatVisible(f));
    // Lets any layout change from showing the labels happen before sizes are compared.
    QCoreApplication::processEvents();
    QCOMPARE(f.size(), avant);
    QCOMPARE(f.RBAucunCote->geometry(), options);
    QCOMPARE(f.SBCalculer->geometry(), bouton);
}

QTEST_MAIN(TestFenetrePred)
#include "tst_fenetrepred.moc"
