// The hollow-core slab screen through its controls: the study's rules applied
// to the edits, key filter, Enter and focus, the search over the catalogue, the
// result states, "Imprimer" and the printed sheet, and the same results as the
// command line.
#include "Catalogue.h"
#include "EditNumerique.h"
#include "F_Dalle.h"
#include "Interface.h"
#include "Messages.h"
#include "R_Dalle.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QtTest>

#include <clocale>
#include <memory>
#include <optional>

using tavo::EditNumerique;

namespace {

// One statement on the test's catalogue through the catalogue layer, which
// names the tables and fields as the catalogue stores them on either driver.
bool executer(const QString &sql)
{
    // The query is built on the default connection, which the catalogue layer set up; the && means
    // a statement that fails to prepare is never executed, and either failure leaves its reason in
    // err.
    QSqlQuery q;
    QString err;
    const bool ok = tavo::Catalogue::preparer(q, sql, &err) && tavo::Catalogue::executer(q, &err);
    // A failure is only logged here; every caller wraps the call in QVERIFY, so the test fails at
    // its own line with this warning printed just above it.
    if (!ok)
        qWarning("%s", qPrintable(err));
    return ok;
}

} // namespace

// Each test function gets a new TFDalle, built and shown by init and destroyed by cleanup, so
// fields, radios and results never carry over. The catalogue is shared by all of them; the tests
// that rewrite it reset the configuration before they return.
class TstEcranDalle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void etatInitial();
    void regleDeLEdit();
    void filtreDesTouches();
    void toucheEntree();
    void coefficientsPredefinis();
    void montage();
    void arretDonneLeFocus();
    void memesResultatsQueLaLigneDeCommande_data();
    void memesResultatsQueLaLigneDeCommande();
    void solutions_data();
    void solutions();
    void resultatCacheParUneSaisie();
    void aucuneSolution();
    void imprimer();
    void etatSansTable();
    // QtTest calls the slots in their declared order, so this test and rechercheRapide, which
    // replace the CaractDA rows, run after the tests that expect the demonstration catalogue.
    void lignesIgnorees();
    void rechercheRapide();
    void portableDessinEtOptions();
    void impressionQuitteLaSaisieEnCours();

private:
    // Finds a control by object name anywhere under the window. A missing name stops the whole run
    // with qFatal instead of failing one test, because every later step would go through a null
    // pointer.
    template <class T>
    T *c(const char *nom) const
    {
        T *w = m_f->findChild<T *>(QString::fromLatin1(nom));
        if (!w)
            qFatal("contrôle %s introuvable", nom);
        return w;
    }
    // Returns a line edit's raw text, untrimmed, so expected values keep their padding, such as "
    // DA 16-4" or " 5 cm ".
    QString texte(const char *nom) const { return c<QLineEdit>(nom)->text(); }
    // table is 0 for no topping and 1 for a topping whose thickness goes into the list's edit; any
    // other value clicks neither build-up radio. The radios are clicked, not just checked, so the
    // window's click handlers run.
    void remplir(const QString &L, const QString &G, const QString &Q, int table, bool fragile,
                 const QString &epaisseur = QStringLiteral(" 5"));
    // Swaps each point in an expected value for the current locale's decimal point: "7.20" becomes
    // "7,20" under a comma locale. The window writes numbers in that locale, but the test data is
    // written with points.
    QString sep(QString t) const { return t.replace(QLatin1Char('.'), QLocale().decimalPoint()); }
    // Empties CaractDA, then inserts one row per string. Each string is the inside of a VALUES
    // list in the table's column order.
    void remplacerCatalogue(const QStringList &valeurs);

    // Rebuilt by init for each test and destroyed by cleanup.
    std::unique_ptr<TFDalle> m_f;
    // Reads the window's own study, so the sheet shows exactly what the window calculated. cleanup
    // destroys it before the window that owns that study.
    std::unique_ptr<TFEditionDalle> m_edition;
    // Collects the messages the code shows, so a test compares texts and no dialog stops the run.
    std::unique_ptr<tavo::EnregistreurMessages> m_messages;
    // Incremented by the report-opening hook installed in init, so it counts how many times
    // printing got as far as the preview.
    int m_apercus = 0;
};

// Only the stored configuration is reset here; the window connects the catalogue itself when it is
// shown.
void TstEcranDalle::initTestCase()
{
    tavo::test::ViderConfiguration();
}

void TstEcranDalle::init()
{
    // The recorder is created before the window, so messages raised while the window is built and
    // shown are caught. They are cleared at the end of init, so each test starts with none.
    m_messages = std::make_unique<tavo::EnregistreurMessages>();
    m_f = std::make_unique<TFDalle>();
    m_edition = std::make_unique<TFEditionDalle>(m_f->etude());
    m_apercus = 0;
    // The report is filled as the preview would fill it.
    m_f->definirOuvertureEtat([this] {
        m_edition->Remplir();
        ++m_apercus;
    });
    // The window must be shown and exposed before the checks: visibility and focus tests need a
    // mapped window.
    m_f->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f.get()));
    m_messages->vider();
}

void TstEcranDalle::cleanup()
{
    // The report goes first because it holds a reference to the study inside m_f.
    m_edition.reset();
    m_f.reset();
    m_messages.reset();
}

void TstEcranDalle::remplir(const QString &L, const QString &G, const QString &Q, int table, bool fragile,
                            const QString &epaisseur)
{
    c<QLineEdit>("EPorte")->setText(L);
    c<QLineEdit>("EChargePerm")->setText(G);
    c<QLineEdit>("EChargeExpl")->setText(Q);
    // Only table 0 or 1 picks a build-up; with any other value that choice is left unmade.
    if (table == 0)
        c<QRadioButton>("RBSansDalle")->click();
    else if (table == 1) {
        c<QRadioButton>("RBAvecDalle")->click();
        // setEditText writes into the list's editable line without choosing an item, so a
        // thickness the list does not offer can also be typed.
        c<QComboBox>("CBListeEp")->setEditText(epaisseur);
    }
    c<QRadioButton>(fragile ? "RBOuvFrag" : "RBOuvNFrag")->click();
}

void TstEcranDalle::remplacerCatalogue(const QStringList &valeurs)
{
    // QVERIFY inside this helper returns only from the helper. The calling test carries on, but
    // the failure is already recorded, and a failed row prints its own text.
    QVERIFY(executer(QStringLiteral("DELETE FROM CaractDA")));
    for (const QString &v : valeurs)
        QVERIFY2(executer(QStringLiteral("INSERT INTO CaractDA VALUES (%1)").arg(v)), qPrintable(v));
}

void TstEcranDalle::etatInitial()
{
    QVERIFY(m_f->windowTitle().startsWith(QStringLiteral("Prédimentionnement d'un Plancher en Dalles Alvéolées")));
    // The version number in the title also uses the locale's decimal point.
    QVERIFY(m_f->windowTitle().endsWith(QStringLiteral("  Version ") + sep(QStringLiteral("4.00"))));
    for (const char *e : {"EPorte", "EChargePerm", "EChargeExpl"})
        QCOMPARE(texte(e), QString());
    // The two coefficient edits start at 1.00, padded with a leading space and written in the
    // locale.
    QCOMPARE(texte("ECoef1"), sep(QStringLiteral(" 1.00")));
    QCOMPARE(texte("ECoef2"), sep(QStringLiteral(" 1.00")));
    // No radio starts checked, so a first "Calculer" has to stop on the build-up and
    // supported-works choices. The count pins down how many radios the window has.
    for (QRadioButton *rb : m_f->findChildren<QRadioButton *>())
        QVERIFY2(!rb->isChecked(), qPrintable(rb->objectName()));
    QCOMPARE(m_f->findChildren<QRadioButton *>().size(), 11);
    QVERIFY(!c<QLabel>("LEpTable")->isEnabled());
    QVERIFY(c<QComboBox>("CBListeEp")->isHidden());
    // The thickness list is hidden at first but already holds its six values; its edit shows " 5",
    // with the space, and the last entry is "10".
    QCOMPARE(c<QComboBox>("CBListeEp")->currentText(), QStringLiteral(" 5"));
    QCOMPARE(c<QComboBox>("CBListeEp")->count(), 6);
    QCOMPARE(c<QComboBox>("CBListeEp")->itemText(5), QStringLiteral("10"));
    for (const char *n : {"IDalleST", "IDalleAT", "LTypeDalle", "ETypeDalle", "LResEpTable", "EResEpTable",
                          "LResSTable", "Memo2", "LBCommentaire", "Memo1"})
        QVERIFY2(c<QWidget>(n)->isHidden(), n);
    // The drawing without a topping is hidden, but its pixmap is already loaded.
    QVERIFY(!c<QLabel>("IDalleST")->pixmap().isNull());
    QCOMPARE(c<QPushButton>("SBCalculer")->toolTip(), QStringLiteral("Calcule le prédimensionnement"));
    QCOMPARE(c<QPushButton>("SBImprimer")->toolTip(), QStringLiteral("Imprime le résultat"));
    QCOMPARE(c<QPushButton>("SBFermer")->toolTip(), QStringLiteral("Ferme la fiche"));
    QCOMPARE(c<QLabel>("LAvertissement")->text(), QStringLiteral("Veuillez consulter les hypothèses de calcul"));
    // The window carries three actions, and the first one is bound to Ctrl+C.
    QCOMPARE(m_f->actions().size(), 3);
    QCOMPARE(m_f->actions().at(0)->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
}

void TstEcranDalle::filtreDesTouches()
{
    // The window is made active so that the typed keys and focus moves reach its widgets.
    QApplication::setActiveWindow(m_f.get());
    auto *e = c<QLineEdit>("EPorte");
    e->setFocus();
    // The key filter drops the letter, the minus sign, the space and the second point as they are
    // typed, so "a-1 2.5.3" leaves "12.53".
    QTest::keyClicks(e, QStringLiteral("a-1 2.5.3"));
    QCOMPARE(e->text(), QStringLiteral("12.53"));
    // A comma is never dropped: a value with two separators is refused when
    // left, as in every window, not read as another number.
    for (const QString &tape : {QStringLiteral("4,5,6"), QStringLiteral("4,5.6")}) {
        e->clear();
        m_messages->vider();
        QTest::keyClicks(e, tape);
        QCOMPARE(e->text(), tape);
        // A tab-reason focus move to the next edit runs the span's leaving check. A refused value
        // pulls the focus back, possibly through later events, so QTRY waits for it.
        c<QWidget>("EChargePerm")->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e));
        QCOMPARE(m_messages->textes(),
                 QStringList{QStringLiteral("« %1 » n'est pas une valeur numérique correcte.").arg(tape)});
        QCOMPARE(e->text(), tape);
    }
    e->clear();

    // On a coefficient radio the rule looks at its coefficient edit.
    auto *coef = c<QLineEdit>("ECoef1");
    // The edit holds one point already, so a point typed on its radio is refused: the filter
    // checks the coefficient's text, not the radio's.
    coef->setText(QStringLiteral("0.5"));
    auto *rb = c<QRadioButton>("RBAutres1");
    QTest::keyClick(rb, '.');
    QCOMPARE(coef->text(), QStringLiteral("0.5"));

    // The thickness list takes one typed character at most.
    c<QRadioButton>("RBAvecDalle")->click();
    // With all the text selected, typing "78" replaces it with "7" and drops the "8", because the
    // list's edit takes one character at most.
    auto *cb = c<QComboBox>("CBListeEp");
    cb->lineEdit()->selectAll();
    QTest::keyClicks(cb->lineEdit(), QStringLiteral("78"));
    QCOMPARE(cb->currentText(), QStringLiteral("7"));
}

void TstEcranDalle::toucheEntree()
{
    QApplication::setActiveWindow(m_f.get());
    QVERIFY(QTest::qWaitForWindowActive(m_f.get()));
    // Each pair is a control and the control that Enter moves the focus to. Both build-up radios
    // lead on to RBOuvFrag.
    const QList<QPair<const char *, const char *>> chaine
        = {{"EPorte", "EChargePerm"}, {"EChargePerm", "EChargeExpl"}, {"EChargeExpl", "ECoef1"},   {"ECoef1", "ECoef2"},
           {"ECoef2", "RBSansDalle"}, {"RBSansDalle", "RBOuvFrag"},   {"RBAvecDalle", "RBOuvFrag"}};
    for (const auto &[de, vers] : chaine) {
        c<QWidget>(de)->setFocus();
        QTest::keyClick(c<QWidget>(de), Qt::Key_Return);
        // The focus moves through queued events, so the comparison is retried until it holds or
        // times out.
        QTRY_COMPARE(QApplication::focusWidget(), c<QWidget>(vers));
    }
    // Leaving the span by Enter runs its check, and a refused value keeps the focus.
    auto *portee = c<QLineEdit>("EPorte");
    portee->setFocus();
    // "18" is above the span limit: Enter runs the leaving check, the message is recorded and the
    // focus stays on the span.
    portee->setText(QStringLiteral("18"));
    QTest::keyClick(portee, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(portee));
    QVERIFY(m_messages->dernierTexte().startsWith(QStringLiteral("Pour des portées supérieures")));

    // Enter on a supported-works radio runs "Calculer".
    m_messages->vider();
    // With a valid span and an empty permanent load, the calculation run by Enter stops on the
    // zero-load warning, and that warning is the last message.
    portee->setText(QStringLiteral("6"));
    c<QRadioButton>("RBOuvFrag")->setFocus();
    QTest::keyClick(c<QWidget>("RBOuvFrag"), Qt::Key_Return);
    QCOMPARE(m_messages->dernierTexte(),
             QStringLiteral("ATTENTION\nLe calcul est fait avec des charges permanentes égales à Zéro"));
}

void TstEcranDalle::coefficientsPredefinis()
{
    // Each radio, the coefficient edit it writes, and the value it writes there before locale
    // conversion.
    const QList<QPair<const char *, QPair<const char *, QString>>> cas
        = {{"RBSalleReunion", {"ECoef1", "0.65"}}, {"RBArchives1", {"ECoef1", "0.90"}},
           {"RBAutres1", {"ECoef1", "0.75"}},      {"RBHalles", {"ECoef2", "0.25"}},
           {"RBArchives2", {"ECoef2", "0.80"}},    {"RBSallesClasses", {"ECoef2", "0.40"}},
           {"RBAutres2", {"ECoef2", "0.65"}}};
    for (const auto &[radio, effet] : cas) {
        auto *rb = c<QRadioButton>(radio);
        // The enter event is sent directly, with no real mouse, and it is enough to show the hint
        // in Memo1. The click then hides the hint and writes the preset.
        QEnterEvent entree(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(rb, &entree);
        QVERIFY(c<QLabel>("Memo1")->isVisible());
        rb->click();
        QVERIFY(c<QLabel>("Memo1")->isHidden());
        QCOMPARE(texte(effet.first), sep(effet.second));
        // The preset is read back as a number.
        QVERIFY(c<EditNumerique>(effet.first)->controler());
    }
    QCOMPARE(c<QRadioButton>("RBArchives1")->text(), QStringLiteral("Achives"));

    // Hovering shows the hint in the floating box; the panel hides it again.
    auto *rb = c<QRadioButton>("RBHalles");
    // The same enter event, reused for the radio and for its panel: entering the PCoef2 panel
    // counts as leaving the radio, which drops the hint and the radio's filled background.
    QEnterEvent entree(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(rb, &entree);
    QVERIFY(c<QLabel>("Memo1")->text().startsWith(QStringLiteral("Halles diverses, Salle d'exposition")));
    QVERIFY(rb->autoFillBackground());
    QApplication::sendEvent(c<QWidget>("PCoef2"), &entree);
    QVERIFY(c<QLabel>("Memo1")->isHidden());
    QVERIFY(!rb->autoFillBackground());
}

void TstEcranDalle::montage()
{
    // The topping radio enables the thickness label, shows the list and swaps the drawing; the
    // radio without a topping reverses all four.
    c<QRadioButton>("RBAvecDalle")->click();
    QVERIFY(c<QLabel>("LEpTable")->isEnabled());
    QVERIFY(c<QComboBox>("CBListeEp")->isVisible());
    QVERIFY(c<QLabel>("IDalleAT")->isVisible());
    QVERIFY(c<QLabel>("IDalleST")->isHidden());
    c<QRadioButton>("RBSansDalle")->click();
    QVERIFY(!c<QLabel>("LEpTable")->isEnabled());
    QVERIFY(c<QComboBox>("CBListeEp")->isHidden());
    QVERIFY(c<QLabel>("IDalleST")->isVisible());
    QVERIFY(c<QLabel>("IDalleAT")->isHidden());
}

// The rules themselves are the study's (tst_etudedalle.cpp); the window gives
// them the edit's text and shows the text they write.
void TstEcranDalle::regleDeLEdit()
{
    // EPorte is the window's numeric edit, and controler runs the study's rule on its text. The
    // comma in "7,2" is accepted and the edit is rewritten as "7.20" in the locale.
    auto *portee = c<EditNumerique>("EPorte");
    portee->setText(QStringLiteral("7,2"));
    QVERIFY(portee->controler());
    QCOMPARE(portee->text(), sep(QStringLiteral("7.20")));
    portee->setText(QStringLiteral("17.01"));
    QVERIFY(!portee->controler());
    QCOMPARE(portee->text(), QStringLiteral("17.01"));
    QCOMPARE(m_messages->dernierTexte(),
             QStringLiteral("Pour des portées supérieures à 17.00 m consultez notre burau d'études"));
    auto *psi1 = c<EditNumerique>("ECoef1");
    // An empty Psi 1 is read as "0", refused, and left as "0" both in the edit and in the study,
    // which shows the edit and the study share one text.
    psi1->clear();
    QVERIFY(!psi1->controler());
    QCOMPARE(psi1->text(), QStringLiteral("0"));
    QCOMPARE(m_f->etude().texte(tavo::dalle::EtudeDalle::Saisie::Psi1), QStringLiteral("0"));
}

// "Calculer" stopped by an input gives that input the focus; an empty
// permanent load is written "0" in its edit and keeps no focus.
void TstEcranDalle::arretDonneLeFocus()
{
    QApplication::setActiveWindow(m_f.get());
    QVERIFY(QTest::qWaitForWindowActive(m_f.get()));
    // The focus is first moved to SBFermer, so when the calculation gives no input the focus, the
    // function returns SBFermer.
    auto calculer = [this] {
        c<QWidget>("SBFermer")->setFocus(); // somewhere else first
        m_f->SBCalculerClick();
        return QApplication::focusWidget();
    };
    QCOMPARE(calculer(), c<QWidget>("EPorte"));
    c<QLineEdit>("EPorte")->setText(QStringLiteral("6"));
    // With only a span, the stop is the empty permanent load: a warning, "0" written into the
    // edit, and the focus left on SBFermer.
    QCOMPARE(calculer(), c<QWidget>("SBFermer"));
    QCOMPARE(texte("EChargePerm"), QStringLiteral("0"));
    QCOMPARE(calculer(), c<QWidget>("EChargeExpl"));
    c<QLineEdit>("EChargeExpl")->setText(QStringLiteral("250"));
    // No build-up chosen yet: the focus goes to the first build-up radio.
    QCOMPARE(calculer(), c<QWidget>("RBSansDalle"));
    c<QRadioButton>("RBAvecDalle")->click();
    // "x" in the thickness edit is refused by the calculation, which gives the list the focus.
    c<QComboBox>("CBListeEp")->setEditText(QStringLiteral("x"));
    QCOMPARE(calculer(), c<QWidget>("CBListeEp"));
    c<QComboBox>("CBListeEp")->setEditText(QStringLiteral("5"));
    // With every value accepted, the missing supported-works choice gets the focus; once it is
    // made, the calculation finds a solution and moves the focus nowhere.
    QCOMPARE(calculer(), c<QWidget>("RBOuvFrag"));
    c<QRadioButton>("RBOuvFrag")->click();
    QCOMPARE(calculer(), c<QWidget>("SBFermer"));
    QVERIFY(m_f->etude().solutionTrouvee());
    QCOMPARE(m_f->etude().donnees().EpTable, 5.0);
}

void TstEcranDalle::memesResultatsQueLaLigneDeCommande_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QStringList charges = {"--g", "150", "--q", "250", "--psi1", "0.75", "--psi2", "0.65"};
    QTest::newRow("sans table") << (charges
                                    + QStringList{"--portee", "7.20", "--table", "sans", "--ouvrage", "fragile"});
    QTest::newRow("table de 7, non fragile")
        << (charges + QStringList{"--portee", "8", "--table", "avec", "--epaisseur", "7", "--ouvrage", "non-fragile"});
    // No --epaisseur: the window keeps its list's starting " 5", and the command line has to reach
    // the same result.
    QTest::newRow("table de 5 par défaut")
        << QStringList{"--portee", "6", "--g", "150", "--q", "250", "--table", "avec", "--ouvrage", "fragile"};
    // A 17 m span with a topping gives no solution; aucuneSolution checks the message for the same
    // case.
    QTest::newRow("sans solution") << (charges
                                       + QStringList{"--portee", "17", "--table", "avec", "--ouvrage", "fragile"});
    // 17.01 m is refused when the span edit is left, so the window never presses "Calculer" for
    // this row.
    QTest::newRow("portée refusée") << (charges
                                        + QStringList{"--portee", "17.01", "--table", "sans", "--ouvrage", "fragile"});
    QTest::newRow("G absente") << QStringList{"--portee", "6", "--q", "250", "--table", "sans", "--ouvrage", "fragile"};
    QTest::newRow("sans ouvrage") << (charges + QStringList{"--portee", "6", "--table", "sans"});
}

// The window and the command line drive the same study: same messages, same
// labels, same values to the last digit.
void TstEcranDalle::memesResultatsQueLaLigneDeCommande()
{
    QFETCH(QStringList, arguments);
    // Returns the argument after "--name", or nothing when the name is absent. If the name is the
    // last argument, value gives an empty string.
    auto option = [&](const char *nom) {
        const int i = arguments.indexOf(QStringLiteral("--") + QLatin1String(nom));
        return i < 0 ? std::optional<QString>() : std::optional<QString>(arguments.value(i + 1));
    };
    // The window, filled and left edit by edit as a user would.
    bool accepte = true;
    for (const auto &[nom, edit] : {std::pair{"portee", "EPorte"},
                                    {"g", "EChargePerm"},
                                    {"q", "EChargeExpl"},
                                    {"psi1", "ECoef1"},
                                    {"psi2", "ECoef2"}}) {
        auto *e = c<EditNumerique>(edit);
        if (const auto v = option(nom))
            e->setText(*v);
        // Empty edits are not checked here and are left to the calculation's own stops. After a
        // refusal the remaining edits are still filled but not checked, and "Calculer" is not
        // pressed, as a user held on the refused edit would not reach it.
        if (accepte && !e->text().isEmpty())
            accepte = e->controler();
    }
    if (const auto t = option("table"))
        c<QRadioButton>(*t == QLatin1String("sans") ? "RBSansDalle" : "RBAvecDalle")->click();
    if (const auto ep = option("epaisseur"))
        c<QComboBox>("CBListeEp")->setEditText(*ep);
    if (const auto o = option("ouvrage"))
        c<QRadioButton>(*o == QLatin1String("fragile") ? "RBOuvFrag" : "RBOuvNFrag")->click();
    if (accepte)
        m_f->SBCalculerClick();

    QProcess p;
    // Runs the command-line program from the test programs' folder with the same arguments and
    // JSON output, allowing it up to 30 seconds.
    p.start(tavo::test::DossierProgrammes() + QStringLiteral("/Dalle"), QStringList{"--calcul", "--json"} + arguments);
    QVERIFY(p.waitForFinished(30000));
    // Output that is not JSON gives an empty object: no messages and no solution, so the
    // comparisons below fail instead of crashing.
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    QStringList messages;
    for (const QJsonValue &m : o.value(QStringLiteral("messages")).toArray())
        messages << m.toString();
    // The command line must produce the window's messages, in the same order and with the same
    // words.
    QCOMPARE(messages, m_messages->textes());
    // A refused input counts as no solution even if an earlier calculation had found one. The JSON
    // "solution" object, the shown type and the window's outcome must all agree.
    const bool solution = accepte && m_f->etude().solutionTrouvee();
    QCOMPARE(o.value(QStringLiteral("solution")).isObject(), solution);
    QCOMPARE(c<QWidget>("ETypeDalle")->isVisible(), solution);
    if (!solution)
        return;
    const QJsonObject s = o.value(QStringLiteral("solution")).toObject();
    QCOMPARE(s.value(QStringLiteral("ETypeDalle")).toString(), texte("ETypeDalle"));
    // When the window hides the topping thickness, the JSON must hold null for it rather than an
    // empty string.
    if (c<QWidget>("EResEpTable")->isVisible())
        QCOMPARE(s.value(QStringLiteral("EResEpTable")).toString(), texte("EResEpTable"));
    else
        QVERIFY(s.value(QStringLiteral("EResEpTable")).isNull());
    const QJsonObject v = o.value(QStringLiteral("valeurs")).toObject();
    const auto &w = m_f->etude().valeurs();
    const std::pair<const char *, double> champs[]
        = {{"Mu", w.Mu},   {"Me", w.Me},     {"MraS", w.MraS}, {"MraE", w.MraE}, {"MraI", w.MraI},
           {"Mfr", w.Mfr}, {"Mqp", w.Mqp},   {"Mp", w.Mp},     {"Vu", w.Vu},     {"f1", w.f1},
           {"f2", w.f2},   {"fadm", w.fadm}, {"k0", w.k0},     {"k1", w.k1},     {"k2", w.k2}};
    // The JSON values object must hold exactly these fifteen fields, no more and no fewer.
    QCOMPARE(v.size(), int(std::size(champs)));
    for (const auto &[nom, x] : champs)
        QVERIFY2(v.value(QLatin1String(nom)).toDouble() == x, nom); // bit for bit
}

void TstEcranDalle::solutions_data()
{
    QTest::addColumn<QString>("L");
    QTest::addColumn<QString>("G");
    QTest::addColumn<QString>("Q");
    QTest::addColumn<int>("table"); // 0 without topping, else the thickness
    QTest::addColumn<bool>("fragile");
    QTest::addColumn<QString>("type");

    QTest::newRow("6 m sans table") << "6"
                                    << "150"
                                    << "250" << 0 << true << "DA 16-4";
    QTest::newRow("7.20 m sans table") << "7.20"
                                       << "150"
                                       << "250" << 0 << true << "DA 16-6";
    QTest::newRow("10 m sans table") << "10"
                                     << "150"
                                     << "250" << 0 << true << "DA 25-8";
    QTest::newRow("8 m table de 7") << "8"
                                    << "150"
                                    << "250" << 7 << true << "DA 20-9";
    QTest::newRow("12 m table de 10, non fragile") << "12"
                                                   << "300"
                                                   << "500" << 10 << false << "DA 40-13";
}

void TstEcranDalle::solutions()
{
    QFETCH(QString, L);
    QFETCH(QString, G);
    QFETCH(QString, Q);
    QFETCH(int, table);
    QFETCH(bool, fragile);
    QFETCH(QString, type);

    // The thickness is passed as a number: for a row without a topping, "0" is given but never
    // written, since remplir uses it only when table is 1.
    remplir(L, G, Q, table ? 1 : 0, fragile, QString::number(table));
    c<QLineEdit>("ECoef1")->setText(sep(QStringLiteral("0.75")));
    c<QLineEdit>("ECoef2")->setText(sep(QStringLiteral("0.65")));
    m_f->SBCalculerClick();
    // Any message fails the row, and the recorded texts are joined with "|" in the report.
    QVERIFY2(m_messages->textes().isEmpty(), qPrintable(m_messages->textes().join('|')));
    QVERIFY(m_f->etude().solutionTrouvee());
    QVERIFY(m_f->etude().resultatAffiche());
    // The type is shown behind three spaces of padding.
    QCOMPARE(texte("ETypeDalle"), QStringLiteral("   ") + type);
    // The chosen row's topping thickness equals the one asked for, 0 when there is none.
    QCOMPARE(m_f->etude().ligne().Ep_Table, double(table));
    QVERIFY(c<QWidget>("Memo2")->isVisible());
    QVERIFY(c<QWidget>("LBCommentaire")->isVisible());
    // The comment under the result runs to exactly four lines.
    QCOMPARE(c<QLabel>("Memo2")->text().split('\n').size(), 4);
    if (table) {
        QCOMPARE(texte("EResEpTable"), QStringLiteral(" %1 cm ").arg(table));
        QVERIFY(c<QWidget>("EResEpTable")->isVisible());
        QVERIFY(c<QWidget>("LResSTable")->isHidden());
    } else {
        QVERIFY(c<QWidget>("LResSTable")->isVisible());
        QVERIFY(c<QWidget>("EResEpTable")->isHidden());
    }
    // The values kept are those of the row shown, and it passes the acceptance test.
    QVERIFY(tavo::dalle::VoirSiLaDalleEstBonne(m_f->etude().donnees(), m_f->etude().ligne(), m_f->etude().valeurs(),
                                               tavo::dalle::Famille::DallesAlveolees));
}

void TstEcranDalle::resultatCacheParUneSaisie()
{
    remplir(QStringLiteral("6"), QStringLiteral("150"), QStringLiteral("250"), 0, true);
    m_f->SBCalculerClick();
    QVERIFY(m_f->etude().resultatAffiche());
    // Setting the text alone, without leaving the edit, already hides the result.
    c<QLineEdit>("ECoef2")->setText(QStringLiteral("0,5"));
    QVERIFY(!m_f->etude().resultatAffiche());
    QVERIFY(c<QWidget>("ETypeDalle")->isHidden());
    QVERIFY(c<QWidget>("Memo2")->isHidden());
    // The outcome of the last calculation is still known.
    QVERIFY(m_f->etude().solutionTrouvee());

    // Entering a radio hides it too; the thickness list does not.
    m_f->SBCalculerClick();
    QVERIFY(m_f->etude().resultatAffiche());
    QApplication::setActiveWindow(m_f.get());
    // Giving the focus to the thickness list keeps the result shown; giving it to a radio hides
    // it, and that may happen a few events later, hence QTRY.
    c<QWidget>("CBListeEp")->setFocus();
    QVERIFY(m_f->etude().resultatAffiche());
    c<QWidget>("RBOuvNFrag")->setFocus();
    QTRY_VERIFY(!m_f->etude().resultatAffiche());
}

void TstEcranDalle::aucuneSolution()
{
    remplir(QStringLiteral("17"), QStringLiteral("150"), QStringLiteral("250"), 1, true);
    // "Imprimer" runs the calculation itself. With 17 m and the list's starting thickness no row
    // fits, so only the message is shown and the preview never opens.
    m_f->SBImprimerClick();
    QCOMPARE(m_messages->textes(),
             QStringList{QStringLiteral("Aucune solution n'est possible avec ces hypothèses. Modifiez les ou "
                                        "contactez notre bureau d'études")});
    QVERIFY(!m_f->etude().solutionTrouvee());
    QVERIFY(!m_f->etude().resultatAffiche());
    QCOMPARE(m_apercus, 0);

    // A stopped calculation leaves nothing to print either.
    c<QLineEdit>("EPorte")->setText(QStringLiteral("6"));
    // Span 6 gives a solution and the preview opens once. Emptying the working load then stops the
    // calculation, and the count stays at 1.
    m_f->SBImprimerClick();
    QCOMPARE(m_apercus, 1);
    c<QLineEdit>("EChargeExpl")->clear();
    m_f->SBImprimerClick();
    QCOMPARE(m_apercus, 1);
}

void TstEcranDalle::imprimer()
{
    // The span is checked through its edit, so it prints "7.20". The permanent load is never left
    // and prints as typed.
    remplir(QStringLiteral("7.2"), QStringLiteral("150"), QStringLiteral("250"), 1, false, QStringLiteral(" 7"));
    c<EditNumerique>("EPorte")->controler();
    // This radio writes 0.65 into Psi 1; Psi 2 keeps its starting value.
    c<QRadioButton>("RBSalleReunion")->click();
    m_f->SBImprimerClick();
    QCOMPARE(m_apercus, 1);
    const tavo::PageEtat &p = m_edition->page();
    const QStringList t = p.textes();
    // The sheet's texts are in page order: the span's label, its value, then the unit.
    const int i = t.indexOf(QStringLiteral("Portées entre appuis :"));
    QVERIFY(i >= 0);
    QCOMPARE(t.mid(i, 3),
             (QStringList{QStringLiteral("Portées entre appuis :"), sep(QStringLiteral("7.20")), QStringLiteral("m")}));
    QCOMPARE(p.element(QStringLiteral("LChargePerm"))->texte, QStringLiteral("150")); // never left: raw text
    QCOMPARE(p.element(QStringLiteral("LCoef1"))->texte, sep(QStringLiteral("0.65")));
    QCOMPARE(p.element(QStringLiteral("LCoef2"))->texte, sep(QStringLiteral(" 1.00")));
    QCOMPARE(p.element(QStringLiteral("LOuvrage"))->texte, QStringLiteral("non fragile"));
    QCOMPARE(p.element(QStringLiteral("LType"))->texte, QString::fromStdString(m_f->etude().ligne().Type));
    QCOMPARE(p.element(QStringLiteral("LMontageRes"))->texte, QStringLiteral("avec table de compression"));
    QCOMPARE(p.element(QStringLiteral("LEpTable"))->texte, QStringLiteral("7"));
    QVERIFY(!p.element(QStringLiteral("LEpTableLib"))->grise);
    // The weight printed is G1 + G2 of the chosen row, formatted in the locale with up to 15
    // significant digits.
    QCOMPARE(p.element(QStringLiteral("LPoids"))->texte,
             QLocale().toString(m_f->etude().ligne().G1 + m_f->etude().ligne().G2, 'g', 15));
    QVERIFY(!p.element(QStringLiteral("IMontage"))->image.isNull());
    QVERIFY(t.contains(QStringLiteral("Prédimensionnement d'un Plancher en Dalles Alvéolées")));
    QVERIFY(t.contains(QStringLiteral("Bureau d'études TAVO")));
    QVERIFY(t.contains(QStringLiteral("doivent être confirmés par notre bureau d'études.")));
    // Everything fits on the page.
    for (const tavo::ElementEtat &e : p.elements())
        QVERIFY2(e.rect.top() < 277, qPrintable(e.nom));

    QTemporaryDir dossier;
    QString erreur;
    // The PDF is written into a temporary folder that is deleted with it; a size over 1000 bytes
    // shows that the sheet was actually drawn.
    QVERIFY2(m_edition->EcrirePdf(dossier.filePath(QStringLiteral("fiche.pdf")), &erreur), qPrintable(erreur));
    QVERIFY(QFileInfo(dossier.filePath(QStringLiteral("fiche.pdf"))).size() > 1000);
}

void TstEcranDalle::etatSansTable()
{
    remplir(QStringLiteral("6"), QStringLiteral("150"), QStringLiteral("250"), 0, true);
    m_f->SBImprimerClick();
    QCOMPARE(m_apercus, 1);
    const tavo::PageEtat &p = m_edition->page();
    QCOMPARE(p.element(QStringLiteral("LOuvrage"))->texte, QStringLiteral("fragile"));
    QCOMPARE(p.element(QStringLiteral("LMontageRes"))->texte, QStringLiteral("sans table de compression"));
    // Without a topping the thickness prints as one space, and its label and unit are greyed.
    QCOMPARE(p.element(QStringLiteral("LEpTable"))->texte, QStringLiteral(" "));
    QVERIFY(p.element(QStringLiteral("LEpTableLib"))->grise);
    QVERIFY(p.element(QStringLiteral("LEpTableUnite"))->grise);
    // The sheet's build-up drawing is the window's picture without a topping, compared by size.
    QCOMPARE(p.element(QStringLiteral("IMontage"))->image.size(), m_f->imageSansTable().size());
}

void TstEcranDalle::lignesIgnorees()
{
    // Columns: Num_Ordre, Type, G1, G2, AlphaI, AlphaE, MuR, MeR, MraRs, MraRe, MraRi, MfrR,
    // MqpR, MpR, Vu2, Vu3, Evd, Id, Evm, Im, Fe, M, Ki, Ep_Table
    const QString fort = QStringLiteral("1e6, 1e6, 1e6, 1e6, 1e6, 1e6, 1e6, 1e6, 1e6");
    // Rows 1 to 4 each differ from row 5 in one field: a MuR of 10, an Id of 0, the type's name,
    // and an Ep_Table of 6 although no topping is asked for. The calculation passes over all four
    // without a message.
    remplacerCatalogue(
        {QStringLiteral("1, 'DA faible', 250, 10, 1, 1, 10, %1, 13000, 50000, 13000, 50000, 0, 0, 1, 0").arg(fort),
         // Id = 0: the deflection fails, the row is passed over without a word.
         QStringLiteral("2, 'DA sans inertie', 250, 10, 1, 1, 1e6, %1, 13000, 0, 13000, 50000, 0, 0, 1, 0").arg(fort),
         QStringLiteral("3, 'PN 20-9', 250, 10, 1, 1, 1e6, %1, 13000, 50000, 13000, 50000, 0, 0, 1, 0").arg(fort),
         QStringLiteral("4, 'DA table 6', 250, 10, 1, 1, 1e6, %1, 13000, 50000, 13000, 50000, 0, 0, 1, 6").arg(fort),
         QStringLiteral("5, 'DA bonne', 250, 10, 1, 1, 1e6, %1, 13000, 50000, 13000, 50000, 0, 0, 1, 0").arg(fort),
         QStringLiteral("6, 'DA suivante', 250, 10, 1, 1, 1e6, %1, 13000, 50000, 13000, 50000, 0, 0, 1, 0").arg(fort)});
    // Rows are met in Num_Ordre order whatever the order of insertion.
    QVERIFY(executer(QStringLiteral("UPDATE CaractDA SET Num_Ordre = 0 WHERE Type = 'DA suivante'")));
    // The row moved to Num_Ordre 0 is met first but fails on its MuR of 1, so row 5 is still the
    // one chosen.
    QVERIFY(executer(QStringLiteral("UPDATE CaractDA SET MuR = 1 WHERE Type = 'DA suivante'")));
    remplir(QStringLiteral("6"), QStringLiteral("150"), QStringLiteral("250"), 0, true);
    m_f->SBCalculerClick();
    QVERIFY(m_messages->textes().isEmpty());
    QCOMPARE(texte("ETypeDalle"), QStringLiteral("   DA bonne"));
    QCOMPARE(m_f->etude().ligne().Num_Ordre, 5);

    // A missing field is a database error, shown, and nothing is calculated.
    QVERIFY(executer(QStringLiteral("ALTER TABLE CaractDA DROP COLUMN Ki")));
    m_f->SBCalculerClick();
    QCOMPARE(m_messages->textes().size(), 1);
    QVERIFY(m_messages->dernierTexte().contains(QStringLiteral("Ki")));
    QCOMPARE(m_f->etude().issue(), tavo::dalle::EtudeDalle::Issue::ErreurBase);

    // Back to the demonstration catalogue for the tests that follow.
    tavo::test::ViderConfiguration();
    tavo::Catalogue::ConnecterCatalogue();
}

void TstEcranDalle::rechercheRapide()
{
    // 10 000 rows, the only passing one last.
    QVERIFY(executer(QStringLiteral("DELETE FROM CaractDA")));
    // A single transaction for the 10 000 inserts, which commits them together instead of one by
    // one.
    QVERIFY(tavo::Catalogue::base().transaction());
    QSqlQuery q;
    QString err;
    // Prepared once with three placeholders: Num_Ordre, Type and MuR. The other columns are the
    // same for every row.
    QVERIFY2(tavo::Catalogue::preparer(q,
                                       QStringLiteral("INSERT INTO CaractDA VALUES (?, ?, 250, 10, 1, 1, ?, 1e6, 1e6, "
                                                      "1e6, 1e6, 1e6, 1e6, 1e6, 1e6, 1e6, 13000, 50000, 13000, 50000, "
                                                      "0, 0, 1, 0)"),
                                       &err),
             qPrintable(err));
    for (int i = 1; i <= 10000; ++i) {
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("DA %1").arg(i));
        // Only the last row gets a MuR of 1e6; all the others have 10 and fail, so the search has
        // to read the whole table.
        q.addBindValue(i == 10000 ? 1e6 : 10.0);
        QVERIFY2(tavo::Catalogue::executer(q, &err), qPrintable(err));
    }
    QVERIFY(tavo::Catalogue::base().commit());
    remplir(QStringLiteral("6"), QStringLiteral("150"), QStringLiteral("250"), 0, true);
    m_f->SBCalculerClick(); // first reading warms the file cache
    // The best of three runs, so that another program busy on the machine does not count.
    qint64 ms = 1000;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer chrono;
        chrono.start();
        m_f->SBCalculerClick();
        ms = std::min(ms, chrono.elapsed());
    }
    qInfo("recherche sur 10 000 lignes : %lld ms", ms);
    QCOMPARE(texte("ETypeDalle"), QStringLiteral("   DA 10000"));
    // The time limit is checked by the benchmark run (ctest -L bench) only.
    if (qEnvironmentVariableIsSet("TAVO_BANC_ESSAI"))
        QVERIFY2(ms < 50, qPrintable(QString::number(ms)));
    // Resets the configuration after the 10 000 rows.
    tavo::test::ViderConfiguration();
}

void TstEcranDalle::portableDessinEtOptions()
{
    // A 1366 x 768 laptop with its task bar: the window opens on the screen.
    const QRect portable(0, 0, 1366, 728);
    // Sets the screen area the window places itself in. It is set back to an empty rectangle once
    // the window is shown, so later windows are not affected.
    tavo::DefinirZoneEcran(portable);
    TFDalle f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    tavo::DefinirZoneEcran(QRect());
    const QMargins m = tavo::MargesCadreHabituelles;
    // The window plus its usual frame margins must lie inside the laptop area.
    QVERIFY2(portable.contains(QRect(f.pos(), f.size().grownBy(m))),
             qPrintable(QStringLiteral("%1 x %2").arg(f.width()).arg(f.height())));

    // The drawings lie on the window's grey, with no white patch behind them.
    auto *dessinSans = f.findChild<QLabel *>(QStringLiteral("IDalleST"));
    auto *dessinAvec = f.findChild<QLabel *>(QStringLiteral("IDalleAT"));
    const QColor fond = f.palette().color(QPalette::Window);
    // The window's grey must differ from white, or the pixel checks below could not tell a white
    // patch from the background.
    QVERIFY(fond != QColor(Qt::white));
    for (const auto &[option, dessin] : {std::pair{"RBSansDalle", dessinSans}, {"RBAvecDalle", dessinAvec}}) {
        f.findChild<QRadioButton *>(QString::fromLatin1(option))->click();
        QVERIFY(dessin->isVisible());
        const QImage image = dessin->grab().toImage();
        // The pixmap is centred in its label: a 300-pixel-wide label holding a 200-pixel pixmap
        // puts the frame 50 pixels from the left edge.
        const QRect cadre = dessin->pixmap().rect().translated((dessin->width() - dessin->pixmap().width()) / 2,
                                                               (dessin->height() - dessin->pixmap().height()) / 2);
        // The top corners and the middle of the top edge are bare background.
        for (const QPoint &p : {cadre.topLeft() + QPoint(2, 2), QPoint(cadre.center().x(), cadre.top() + 2),
                                cadre.topRight() + QPoint(-2, 2)})
            QCOMPARE(image.pixelColor(p), fond);
        // When TAVO_CAPTURES names a folder, a picture of the window is saved there for each
        // build-up.
        if (qEnvironmentVariableIsSet("TAVO_CAPTURES"))
            f.grab().save(qEnvironmentVariable("TAVO_CAPTURES")
                          + QStringLiteral("/dalle-%1.png").arg(QLatin1String(option)));
    }

    // The coefficient under the mouse on the tooltip colour, the others plain.
    auto couleur = [](QRadioButton *r) { return r->grab().toImage().pixelColor(r->width() - 2, r->height() / 2); };
    auto *halles = f.findChild<QRadioButton *>(QStringLiteral("RBHalles"));
    auto *archives = f.findChild<QRadioButton *>(QStringLiteral("RBArchives2"));
    QEnterEvent entree(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(halles, &entree);
    QCOMPARE(couleur(halles), QApplication::palette().color(QPalette::ToolTipBase));
    QCOMPARE(couleur(archives), fond);
    QApplication::sendEvent(f.findChild<QWidget *>(QStringLiteral("PCoef2")), &entree);
    QCOMPARE(couleur(halles), fond);

    // Enter from ψ2 moves into the build-up group: the option holding the focus shows it.
    auto *coef2 = f.findChild<EditNumerique *>(QStringLiteral("ECoef2"));
    auto *sans = f.findChild<QRadioButton *>(QStringLiteral("RBSansDalle"));
    // The mouse focus reason gives the edit the focus without the keyboard focus frame, so the
    // image taken before Enter is the radio's plain look.
    coef2->setFocus(Qt::MouseFocusReason);
    const QImage avant = sans->grab().toImage();
    QTest::keyClick(coef2, Qt::Key_Return);
    QVERIFY(sans->hasFocus());
    // After Enter the build-up radio has the focus, and its image differs, so the focus is
    // visible.
    QVERIFY(sans->grab().toImage() != avant);
}

void TstEcranDalle::impressionQuitteLaSaisieEnCours()
{
    // The permanent load typed and "Imprimer" pressed at once: the load is
    // left first and printed as its leaving rule writes it.
    remplir(QStringLiteral("7.2"), QString(), QStringLiteral("250"), 1, false, QStringLiteral(" 7"));
    QApplication::setActiveWindow(m_f.get());
    QVERIFY(QTest::qWaitForWindowActive(m_f.get()));
    auto *g = c<EditNumerique>("EChargePerm");
    g->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(g, QStringLiteral("150"));
    // The focus is still in the load's edit when "Imprimer" is pressed. The edit is left first, so
    // the load is rewritten as "  150" and printed that way.
    m_f->SBImprimerClick();
    QCOMPARE(m_apercus, 1);
    QCOMPARE(m_edition->page().element(QStringLiteral("LChargePerm"))->texte, QStringLiteral("  150"));
    QCOMPARE(texte("EChargePerm"), QStringLiteral("  150"));
}

int main(int argc, char **argv)
{
    // A QApplication is needed for the window and its widgets.
    QApplication app(argc, argv);
    // Only the C library's numeric conversions switch to the point; QLocale keeps the system's,
    // hence sep in the expected texts.
    std::setlocale(LC_NUMERIC, "C"); // as the programs do
    TstEcranDalle t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_fenetredalle.moc"
