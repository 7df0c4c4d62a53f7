// The wide-slab tool: what differs from the hollow-core slab tool (its rules on
// the slab study, width, row family, fixed topping, texts, settings key, help
// topics, printed sheet), and its command line.
#include "Catalogue.h"
#include "EditNumerique.h"
#include "F_PN.h"
#include "Interface.h"
#include "Messages.h"
#include "OutilPN.h"
#include "R_PN.h"
#include "ReglagesOutils.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QXmlStreamReader>
#include <QtTest>

#include <clocale>
#include <memory>

using Saisie = tavo::dalle::EtudeDalle::Saisie;

// Drives a real TFPN window and its TFEditionPN sheet, built by creer() in each test that needs
// them. Messages are caught by the recorder created in init, so checks read the last text or the
// whole list.
class TstEcranPN : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void demarrage_data();
    void demarrage();
    void etatInitial();
    void regles_data();
    void regles();
    void solutions_data();
    void solutions();
    void largeurDeLaDalle();
    void aide();
    void etat();
    void ligneDeCommande_data();
    void ligneDeCommande();
    void portableEtDessins();
    void toronsDansLesDalles_data();
    void toronsDansLesDalles();

private:
    // Finds a child control of the window by object name. A missing one aborts the whole run with
    // qFatal rather than failing one test, so it must only be called after creer().
    template <class T>
    T *c(const char *nom) const
    {
        T *w = m_f->findChild<T *>(QString::fromLatin1(nom));
        if (!w)
            qFatal("contrôle %s introuvable", nom);
        return w;
    }
    QString texte(const char *nom) const { return c<QLineEdit>(nom)->text(); }
    void creer();
    void remplir(const QString &L, bool avecTable);

    std::unique_ptr<TFPN> m_f;
    std::unique_ptr<TFEditionPN> m_edition;
    std::unique_ptr<tavo::EnregistreurMessages> m_messages;
    // Previews opened through the window's print hook since the last creer().
    int m_apercus = 0;
};

void TstEcranPN::init()
{
    // Each test starts from empty settings, so start-up sees a first install unless the test
    // writes values beforehand.
    tavo::test::ViderConfiguration();
    // Created before any window, so messages raised while the window is being built are caught
    // too.
    m_messages = std::make_unique<tavo::EnregistreurMessages>();
}

void TstEcranPN::creer()
{
    // Constructing TFPN runs Portane's start-up, which reads and writes the update level and the
    // path.
    m_f = std::make_unique<TFPN>();
    m_edition = std::make_unique<TFEditionPN>(m_f->etude());
    m_apercus = 0;
    // The window's print step is routed here: it fills the sheet and counts the call, which etat()
    // checks.
    m_f->definirOuvertureEtat([this] {
        m_edition->Remplir();
        ++m_apercus;
    });
    m_f->show();
    // Waits until the window is really exposed, so the visibility and grab checks see real
    // geometry.
    QVERIFY(QTest::qWaitForWindowExposed(m_f.get()));
}

void TstEcranPN::cleanup()
{
    // The sheet was built from the window's study, so it is destroyed first. The recorder goes
    // last so that messages raised while closing are still caught.
    m_edition.reset();
    m_f.reset();
    m_messages.reset();
}

void TstEcranPN::remplir(const QString &L, bool avecTable)
{
    // EPorte is the span; 150 and 250 are the permanent and operating loads, the same as in the
    // command-line rows. The fragile work option is always chosen.
    c<QLineEdit>("EPorte")->setText(L);
    c<QLineEdit>("EChargePerm")->setText(QStringLiteral("150"));
    c<QLineEdit>("EChargeExpl")->setText(QStringLiteral("250"));
    c<QRadioButton>(avecTable ? "RBAvecDalle" : "RBSansDalle")->click();
    c<QRadioButton>("RBOuvFrag")->click();
}

void TstEcranPN::demarrage_data()
{
    // Update level before start-up and expected after it: missing or older is raised to 200, newer
    // is left alone.
    QTest::addColumn<QString>("niveauAvant");
    QTest::addColumn<QString>("niveauApres");
    QTest::newRow("première installation") << QString() << "200";
    QTest::newRow("niveau ancien") << "150"
                                   << "200";
    QTest::newRow("niveau plus récent") << "250"
                                        << "250";
}

void TstEcranPN::demarrage()
{
    QFETCH(QString, niveauAvant);
    QFETCH(QString, niveauApres);
    // Points the settings layer at Portane's own key, where start-up reads and writes.
    tavo::UtiliserDispositionPortane(true);
    if (!niveauAvant.isEmpty())
        QVERIFY(tavo::EcrireValeurOutils(tavo::ValNiveauPortane, niveauAvant));
    // Written under the literal name but read back below through ValCheminPortane, so both must
    // name the same value.
    QVERIFY(tavo::EcrireValeurOutils(QStringLiteral("CheminPortane"), QStringLiteral("/ancien/Portane")));
    creer();
    QVERIFY(m_messages->textes().isEmpty());
    QString t;
    tavo::LireValeurOutils(tavo::ValNiveauPortane, t);
    QCOMPARE(t, niveauApres);
    // An existing path is never overwritten.
    tavo::LireValeurOutils(tavo::ValCheminPortane, t);
    QCOMPARE(t, QStringLiteral("/ancien/Portane"));
    // Nothing is written under the suite's own key.
    tavo::UtiliserDispositionPortane(false);
    QVERIFY(!tavo::ValeurOutilsExiste(tavo::ValNiveauPortane));
    QVERIFY(!tavo::ValeurOutilsExiste(tavo::ValCheminPortane));
}

// No thickness list: a label shows the fixed 5 cm topping, enabled only while the topping option
// is chosen.
void TstEcranPN::etatInitial()
{
    creer();
    QCOMPARE(m_f->windowTitle(), QStringLiteral("Prédimentionnement d'un Plancher en Portanes Version 2.00"));
    QVERIFY(!m_f->findChild<QComboBox *>(QStringLiteral("CBListeEp")));
    auto *ep = c<QLabel>("LEpTable");
    QCOMPARE(ep->text(), QStringLiteral("de 5 cm d'épaisseur"));
    QVERIFY(!ep->isEnabled());
    c<QRadioButton>("RBAvecDalle")->click();
    QVERIFY(ep->isEnabled());
    QVERIFY(c<QLabel>("IDalleAT")->isVisible());
    QVERIFY(!c<QLabel>("IDalleAT")->pixmap().isNull());
    c<QRadioButton>("RBSansDalle")->click();
    QVERIFY(!ep->isEnabled());
    QVERIFY(c<QLabel>("IDalleST")->isVisible());

    // Calculating an empty form stops at the span, with Portane's own message.
    m_f->SBCalculerClick();
    QCOMPARE(m_messages->dernierTexte(), QStringLiteral("Entrez la portée du plancher (de 1.00 à 8.50 m)"));
}

// Portane's own rules, on the slab study with Portane's parameters (no window).
void TstEcranPN::regles_data()
{
    QTest::addColumn<int>("saisie"); // EtudeDalle::Saisie
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("accepte");
    QTest::addColumn<QString>("message");
    const int portee = int(Saisie::Portee), psi2 = int(Saisie::Psi2);
    QTest::newRow("8.50") << portee << "8.50" << true << QString();
    QTest::newRow("8.51") << portee << "8.51" << false
                          << "Pour des portées supérieures à 8.50 m consultez notre burau d'études";
    QTest::newRow("0") << portee << "0" << false << "Entrez la portée du plancher (de 1.00 à 8.50 m)";
    QTest::newRow("3") << portee << "3" << true << QString();
    // Portane's ψ2 message has no closing parenthesis.
    QTest::newRow("psi2 1.01") << psi2 << "1.01" << false << "Entrez le coefficient Psi 2 (voir la norme NF P 006-01";
}

// The study alone, with Portane's parameters and no window: one field is entered, then checked. An
// accepted entry must leave no message. For example, 8.51 is above the 8.5 m maximum and is
// refused.
void TstEcranPN::regles()
{
    QFETCH(int, saisie);
    QFETCH(QString, texte);
    QFETCH(bool, accepte);
    QFETCH(QString, message);
    tavo::dalle::EtudeDalle etude(tavo::portane::ParametresPortanes());
    etude.saisir(Saisie(saisie), texte);
    QCOMPARE(etude.controler(Saisie(saisie)), accepte);
    QCOMPARE(m_messages->dernierTexte(), message);
}

void TstEcranPN::solutions_data()
{
    // Expected catalogue row for each span and topping choice, with the 150/250 loads.
    QTest::addColumn<QString>("L");
    QTest::addColumn<bool>("avecTable");
    QTest::addColumn<QString>("type");
    QTest::newRow("5 m sans table") << "5" << false << "PN 12-3";
    QTest::newRow("7 m avec table") << "7" << true << "PN 20-3";
    QTest::newRow("8.50 m avec table") << "8.5" << true << "PN 20-5";
}

void TstEcranPN::solutions()
{
    QFETCH(QString, L);
    QFETCH(bool, avecTable);
    QFETCH(QString, type);
    creer();
    remplir(L, avecTable);
    m_f->SBCalculerClick();
    // Any message at all fails the test; the list is printed joined by '|'.
    QVERIFY2(m_messages->textes().isEmpty(), qPrintable(m_messages->textes().join('|')));
    QCOMPARE(texte("ETypeDalle"), type);
    // Both the study's input and the chosen row carry 5 cm with the topping and 0 without it.
    QCOMPARE(m_f->etude().donnees().EpTable, avecTable ? 5.0 : 0.0);
    QCOMPARE(m_f->etude().ligne().Ep_Table, avecTable ? 5.0 : 0.0);
    if (avecTable)
        QCOMPARE(texte("EResEpTable"), QStringLiteral("5 cm"));
    else
        QVERIFY(c<QLabel>("LResSTable")->isVisible());
    // Memo2 shows the five-entry note, the empty entry included, as five lines.
    QCOMPARE(c<QLabel>("Memo2")->text().split('\n').size(), 5);
}

void TstEcranPN::largeurDeLaDalle()
{
    // Only "PN" rows, computed 0.60 m wide: half the moments and shear of a 1.20 m slab.
    creer();
    // Through the catalogue layer: the names as the catalogue stores them on either driver.
    QSqlQuery q;
    QString err;
    // Gives a 6 cm topping to every even-numbered PN row at 5 cm. The chosen row must still show
    // 5, so rows with another topping are never picked.
    QVERIFY2(tavo::Catalogue::preparer(q,
                                       QStringLiteral("UPDATE CaractDA SET Ep_Table = 6 WHERE Type LIKE 'PN%' "
                                                      "AND Ep_Table = 5 AND Num_Ordre % 2 = 0"),
                                       &err)
                 && tavo::Catalogue::executer(q, &err),
             qPrintable(err));
    remplir(QStringLiteral("6"), true);
    m_f->SBCalculerClick();
    const auto &l = m_f->etude().ligne();
    QVERIFY(QString::fromStdString(l.Type).contains(QStringLiteral("PN")));
    QCOMPARE(l.Ep_Table, 5.0);
    tavo::dalle::ValeursDalle large;
    // Recomputes the same row and data at width 1.2. Mu, MraI and Vu must each be exactly twice
    // the 0.60 m result.
    QVERIFY(tavo::dalle::EffectuerLesCalculs(m_f->etude().donnees(), l, 1.2, large));
    QCOMPARE(m_f->etude().valeurs().Mu * 2, large.Mu);
    QCOMPARE(m_f->etude().valeurs().MraI * 2, large.MraI);
    QCOMPARE(m_f->etude().valeurs().Vu * 2, large.Vu);
}

void TstEcranPN::aide()
{
    creer();
    QList<QUrl> ouvertes;
    // Replaces the URL opener with one that only records. The previous opener is restored before
    // any check can fail.
    const auto precedent = tavo::InstallerOuvreurAdresse([&](const QUrl &u) {
        ouvertes << u;
        return true;
    });
    // With a help file present, the two buttons must open pages 8 and 2, the window's help and
    // hypotheses topics.
    tavo::DefinirFichierAide(tavo::test::DossierProgrammes() + QStringLiteral("/OUTILS TAVO.HLP"));
    QMetaObject::invokeMethod(m_f.get(), "SBAideClick");
    QMetaObject::invokeMethod(m_f.get(), "SBHypothesesClick");
    tavo::InstallerOuvreurAdresse(precedent);
    QVERIFY2(m_messages->textes().isEmpty(), qPrintable(m_messages->textes().join('|')));
    QCOMPARE(ouvertes.size(), 2);
    QVERIFY(ouvertes[0].toLocalFile().endsWith(QStringLiteral("/aide/8.html")));
    QVERIFY(ouvertes[1].toLocalFile().endsWith(QStringLiteral("/aide/2.html")));
}

void TstEcranPN::etat()
{
    creer();
    remplir(QStringLiteral("7"), true);
    // Printing runs the print hook set in creer exactly once.
    m_f->SBImprimerClick();
    QCOMPARE(m_apercus, 1);
    const tavo::PageEtat &p = m_edition->page();
    QVERIFY(p.textes().contains(QStringLiteral("Prédimensionnement d'un Plancher en Portanes")));
    QCOMPARE(p.element(QStringLiteral("LDalleType"))->texte, QStringLiteral("Dalle Alvéolée type"));
    QCOMPARE(p.element(QStringLiteral("LType"))->texte, QStringLiteral("PN 20-3"));
    QCOMPARE(p.element(QStringLiteral("LEpTable"))->texte, QStringLiteral("5"));
    // The assembly drawing on the sheet is the window's with-topping image, compared by size.
    QCOMPARE(p.element(QStringLiteral("IMontage"))->image.size(), m_f->imageAvecTable().size());
    // Drawn slightly smaller than the hollow-core sheet.
    QVERIFY(p.element(QStringLiteral("LTitre"))->police.pointSizeF() < 16);

    // A second print without the topping leaves the thickness blank and greys its caption.
    remplir(QStringLiteral("7"), false);
    m_f->SBImprimerClick();
    QCOMPARE(m_edition->page().element(QStringLiteral("LEpTable"))->texte, QStringLiteral(" "));
    QVERIFY(m_edition->page().element(QStringLiteral("LEpTableLib"))->grise);
}

void TstEcranPN::ligneDeCommande_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("type"); // empty: no solution
    QTest::addColumn<QString>("message");

    // Exit code 0 whenever a calculation ran, even with no solution; 2 when the input is refused.
    const QStringList base = {"--calcul", "--g",    "150",  "--q",       "250",     "--psi1",
                              "0.75",     "--psi2", "0.65", "--ouvrage", "fragile", "--json"};
    QTest::newRow("avec table") << (base + QStringList{"--portee", "7", "--table", "avec"}) << 0 << "PN 20-3"
                                << QString();
    QTest::newRow("sans table") << (base + QStringList{"--portee", "5", "--table", "sans"}) << 0 << "PN 12-3"
                                << QString();
    QTest::newRow("trop longue") << (base + QStringList{"--portee", "8.51", "--table", "sans"}) << 2 << QString()
                                 << "Pour des portées supérieures à 8.50 m consultez notre burau d'études";
    // --epaisseur is refused because Portane has a fixed topping. The error goes to stderr and
    // names the option, with no JSON on stdout.
    QTest::newRow("pas d'épaisseur") << (base + QStringList{"--portee", "7", "--table", "avec", "--epaisseur", "6"})
                                     << 2 << QString() << QString();
    // Loads of 300/500 at 8.5 m, without --psi1 or --psi2: no row fits.
    QTest::newRow("sans solution")
        << QStringList{"--calcul", "--portee", "8.5",  "--g",       "300",     "--q",
                       "500",      "--table",  "avec", "--ouvrage", "fragile", "--json"}
        << 0 << QString()
        << "Aucune solution n'est possible avec ces hypothèses. Modifiez les ou contactez notre bureau d'études";
}

void TstEcranPN::ligneDeCommande()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, type);
    QFETCH(QString, message);
    QProcess p;
    // Runs the built Portane program as a separate process and allows it 30 s to finish.
    p.start(tavo::test::DossierProgrammes() + QStringLiteral("/Portane"), arguments);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), code);
    if (arguments.contains(QStringLiteral("--epaisseur"))) {
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("--epaisseur")));
        return;
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    QVERIFY(o.contains(QStringLiteral("messages")));
    if (type.isEmpty()) {
        QVERIFY(o.value(QStringLiteral("solution")).isNull());
        // With no solution, the last message gives the reason: a refusal or no row fitting.
        QCOMPARE(o.value(QStringLiteral("messages")).toArray().last().toString(), message);
    } else {
        const QJsonObject s = o.value(QStringLiteral("solution")).toObject();
        QCOMPARE(s.value(QStringLiteral("Type")).toString(), type);
        QCOMPARE(s.value(QStringLiteral("ETypeDalle")).toString(), type);
        const bool avec = arguments.contains(QStringLiteral("avec"));
        QCOMPARE(s.value(QStringLiteral("Ep_Table")).toDouble(), avec ? 5.0 : 0.0);
        if (avec)
            QCOMPARE(s.value(QStringLiteral("EResEpTable")).toString(), QStringLiteral("5 cm"));
        const QJsonObject v = o.value(QStringLiteral("valeurs")).toObject();
        // Exactly 15 computed values, and the allowed deflection must exceed f1.
        QCOMPARE(v.size(), 15);
        QVERIFY(v.value(QStringLiteral("fadm")).toDouble() > v.value(QStringLiteral("f1")).toDouble());
    }
}

void TstEcranPN::portableEtDessins()
{
    // A 1366 x 768 laptop: the window opens on the screen, and the wide-slab
    // drawings lie on the window's grey with no white patch behind them.
    const QRect portable(0, 0, 1366, 728);
    // Forces the usable screen area only while the window is created, then clears it.
    tavo::DefinirZoneEcran(portable);
    creer();
    tavo::DefinirZoneEcran(QRect());
    const QMargins m = tavo::MargesCadreHabituelles;
    // The window's frame, grown by the usual margins, must fit inside the area.
    QVERIFY(portable.contains(QRect(m_f->pos(), m_f->size().grownBy(m))));
    const QColor fond = m_f->palette().color(QPalette::Window);
    for (const auto &[option, nom] : {std::pair{"RBSansDalle", "IDalleST"}, {"RBAvecDalle", "IDalleAT"}}) {
        c<QRadioButton>(option)->click();
        auto *dessin = c<QLabel>(nom);
        QVERIFY(dessin->isVisible() && !dessin->pixmap().isNull());
        const QImage image = dessin->grab().toImage();
        // The pixmap is centred in its label; cadre is its rectangle in label coordinates. For
        // example, a 200-wide pixmap in a 260-wide label starts at x 30.
        const QRect cadre = dessin->pixmap().rect().translated((dessin->width() - dessin->pixmap().width()) / 2,
                                                               (dessin->height() - dessin->pixmap().height()) / 2);
        // Three points 2 px inside the drawing's top edge (left, centre, right) must show the
        // window's colour.
        for (const QPoint &p : {cadre.topLeft() + QPoint(2, 2), QPoint(cadre.center().x(), cadre.top() + 2),
                                cadre.topRight() + QPoint(-2, 2)})
            QCOMPARE(image.pixelColor(p), fond);
    }
}

void TstEcranPN::toronsDansLesDalles_data()
{
    QTest::addColumn<QString>("dessin");
    QTest::newRow("sans table") << QFINDTESTDATA("../dessins/portane_sans_table.svg");
    QTest::newRow("avec table") << QFINDTESTDATA("../dessins/portane_avec_table.svg");
}

void TstEcranPN::toronsDansLesDalles()
{
    // The strands of each wide slab are drawn inside it, evenly across its
    // width: none on a joint, none beyond the last slab.
    QFETCH(QString, dessin);
    QFile f(dessin);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(dessin));
    QList<QPair<double, double>> dalles; // left edge, width
    QList<QPair<double, double>> torons; // centre, radius
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        // Slabs are rects 50 high and strands are circles of radius 2; every other shape is
        // ignored.
        if (xml.name() == QLatin1String("rect") && a.value(QLatin1String("height")).toDouble() == 50)
            dalles.append({a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("width")).toDouble()});
        else if (xml.name() == QLatin1String("circle") && a.value(QLatin1String("r")).toDouble() == 2)
            torons.append({a.value(QLatin1String("cx")).toDouble(), 2.0});
    }
    QVERIFY(!xml.hasError());
    QCOMPARE(dalles.size(), 5);
    // Five slabs with two strands each.
    QCOMPARE(torons.size(), 2 * dalles.size());
    for (const auto &[x, largeur] : std::as_const(dalles)) {
        QList<double> dedans;
        for (const auto &[cx, r] : std::as_const(torons))
            if (cx - r > x && cx + r < x + largeur)
                dedans << cx;
        QCOMPARE(dedans.size(), 2);
        std::sort(dedans.begin(), dedans.end());
        // Strands must sit at a third and two thirds of the width, within 0.5. A slab at x 100
        // that is 60 wide wants them near 120 and 140.
        const double pas = largeur / 3;
        QVERIFY2(qAbs(dedans[0] - x - pas) < 0.5 && qAbs(dedans[1] - x - 2 * pas) < 0.5,
                 qPrintable(QStringLiteral("dalle en %1 : torons en %2 et %3").arg(x).arg(dedans[0]).arg(dedans[1])));
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // as the programs do
    TstEcranPN t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_fenetrepn.moc"
