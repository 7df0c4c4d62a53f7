// The quote window, the surface calculator and the two printed copies over
// the test's own catalogue: the search filters, the Escape chain, Insert on
// the transport tab, the forfait priced when its zone is chosen and carried
// into the stored total, the caption; a calculator round trip; the pages of
// both copies, a long quote over several pages, and the PDF of the command line.

#include "BaseDevis.h"
#include "F_CalculSurface.h"
#include "F_Devis.h"
#include "Fixture.h"
#include "R_Devis.h"

#include "Catalogue.h"
#include "Formatage.h"
#include "Interface.h"
#include "Messages.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;
using namespace tavo::chiffrage;
using essai::Executer;
using essai::Lire;

namespace {

template <typename T>
T *controle(QWidget &w, const char *nom)
{
    T *c = w.findChild<T *>(QString::fromLatin1(nom));
    if (!c)
        qWarning("contrôle introuvable : %s", nom);
    return c;
}

void choisir(QComboBox *c, const QString &texte)
{
    const int i = c->findText(texte);
    QVERIFY2(i >= 0, qPrintable(texte));
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// Screens and pages looked at during development (TAVO_CAPTURES=folder).
void capturer(QWidget *w, const QString &nom)
{
    const QString dossier = qEnvironmentVariable("TAVO_CAPTURES");
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    w->grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

void capturerPages(const DocumentEtat &d, const QString &nom)
{
    const QString dossier = qEnvironmentVariable("TAVO_CAPTURES");
    if (dossier.isEmpty())
        return;
    for (int i = 0; i < d.pages().size(); ++i) {
        QImage img(QSize(1240, 1754), QImage::Format_RGB32);
        img.fill(Qt::white);
        img.setDotsPerMeterX(int(150 / 0.0254));
        img.setDotsPerMeterY(int(150 / 0.0254));
        QPainter p(&img);
        d.pages()[i].dessiner(p);
        p.end();
        img.save(dossier + QStringLiteral("/%1-%2.png").arg(nom).arg(i + 1));
    }
}

// The worked span of 20 m² typed in the window, saved.
void saisirTraveeType(TFDevis &f)
{
    f.afficherOnglet(TFDevis::OngletPlancher);
    controle<QPushButton>(f, "BNewTravee")->click();
    QTest::keyClicks(controle<QLineEdit>(f, "DBETravee"), QStringLiteral("Sejour"));
    controle<QLineEdit>(f, "DBESurface")->selectAll(); // as a click into the field does
    QTest::keyClicks(controle<QLineEdit>(f, "DBESurface"), QStringLiteral("20"));
    QCOMPARE(f.etude().travee().Surface, 20.0);
    choisir(controle<QComboBox>(f, "DBCBPoutrelle"), QStringLiteral("P100"));
    choisir(controle<QComboBox>(f, "DBCBEntrevous"), QStringLiteral("B50"));
    controle<QPushButton>(f, "BValiderPoutrelle")->click();
}

int pagesPdf(const QString &fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.readAll();
    if (!b.startsWith("%PDF"))
        return -1;
    return int(QString::fromLatin1(b).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// The texts of a PDF file as a reader sees them (pdftotext, from poppler-utils);
// empty when the reader is missing.
QString textePdf(const QString &fichier)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fichier, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

DonneesEdition devisLong(int n)
{
    DonneesEdition d;
    d.entete.NumeroDevis = QStringLiteral("24030501");
    d.entete.Chantier = QStringLiteral("RESIDENCE DES TILLEULS");
    d.societe.RaisonSociale = QStringLiteral("Béton Vordane");
    d.societe.Adresse1 = QStringLiteral("12 rue des Carrières");
    d.LTPF = LibelleTaux(QStringLiteral("TPF"), 0.5);
    d.LTVA = LibelleTaux(QStringLiteral("TVA"), 19.6);
    for (int i = 1; i <= n; ++i) {
        LigneTravee t;
        t.NomTravee = QStringLiteral("T%1").arg(i);
        t.Surface = 10;
        t.TypePoutrelle = QStringLiteral("P100");
        t.TypeEntrevous = QStringLiteral("B50");
        t.PrixHT = 100;
        d.travees << t;
    }
    return d;
}

} // namespace

class TestFDevis : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QString err;
        QVERIFY2(essai::PreparerCatalogue(&err), qPrintable(err));
        DefinirZoneEcran(QRect(0, 0, 1366, 728));
    }

    void legendeEtFiltres()
    {
        for (const auto &[n, c] : {std::pair{"24030501", "MAISON DUPONT"}, std::pair{"24030502", "GARAGE"},
                                   std::pair{"25010101", "MAISON MARTIN"}, std::pair{"25010102", "maison basse"}})
            QVERIFY(Executer(QStringLiteral("INSERT INTO Devis (NumeroDevis, Chantier, Lieu, Entreprise) "
                                            "VALUES (?, ?, 'LYON', 'BTP')"),
                             {QString::fromLatin1(n), QString::fromUtf8(c)}));
        EnregistreurMessages rec;
        TFDevis f;
        f.show();
        QCOMPARE(f.windowTitle(),
                 QStringLiteral("Saisie d'une étude de prix Plancher Poutrelles Hourdis") + QStringLiteral("  Version ")
                     + FormatFloat(QStringLiteral("0.00"), 4));
        // The window fits a 1366 x 768 laptop.
        QVERIFY(f.frameGeometry().height() <= 728 + 1);
        capturer(&f, QStringLiteral("recherche"));
        QCOMPARE(f.nombreDevisAffiches(), 4);

        auto *numero = controle<QLineEdit>(f, "ENumero");
        auto *chantier = controle<QLineEdit>(f, "EChantier");
        QTest::keyClicks(numero, QStringLiteral("24"));
        QCOMPARE(f.nombreDevisAffiches(), 2);
        QCOMPARE(f.numeroDevisAffiche(1), QStringLiteral("24030502"));
        // Typing in the site empties the number; upper case, begins with, capitals as stored.
        QTest::keyClicks(chantier, QStringLiteral("mais"));
        QCOMPARE(numero->text(), QString());
        QCOMPARE(chantier->text(), QStringLiteral("MAIS"));
        QCOMPARE(f.nombreDevisAffiches(), 2);
        QCOMPARE(f.numeroDevisAffiche(1), QStringLiteral("25010101"));
        QTest::keyClicks(chantier, QStringLiteral("ON M"));
        QCOMPARE(f.nombreDevisAffiches(), 1);
        // Back from the quote tab: the filters are empty, every quote shows.
        f.afficherOngletPrincipal(1);
        f.afficherOngletPrincipal(0);
        QCOMPARE(chantier->text(), QString());
        QCOMPARE(f.nombreDevisAffiches(), 4);
        // A double click opens the quote.
        f.ouvrirDevis(2);
        QCOMPARE(f.etude().entete().NumeroDevis, QStringLiteral("25010101"));
        QCOMPARE(controle<QLineEdit>(f, "DBEChantier")->text(), QStringLiteral("MAISON MARTIN"));
        QVERIFY(rec.textes().isEmpty());
    }

    void milliersDeDevis()
    {
        // The grid reads its rows as they scroll into view; saves made meanwhile
        // on the same catalogue leave the rest of the list readable.
        QVERIFY(Catalogue::base().transaction());
        for (int i = 1; i <= 3000; ++i)
            QVERIFY(Executer(QStringLiteral("INSERT INTO Devis (NumeroDevis, Chantier) VALUES (?, ?)"),
                             {QStringLiteral("%1").arg(10000000 + i), QStringLiteral("CHANTIER %1").arg(i)}));
        QVERIFY(Catalogue::base().commit());
        EnregistreurMessages rec;
        TFDevis f;
        f.show();
        f.ouvrirDevis(0);
        QTest::keyClicks(controle<QLineEdit>(f, "DBEChantier"), QStringLiteral("X"));
        QVERIFY(f.etude().EnregistrerEnAttente(TableDevis::Entete));
        QTest::keyClick(&f, Qt::Key_F3);
        QCOMPARE(f.etude().entete().NumeroDevis, QStringLiteral("10000002"));
        QCOMPARE(f.nombreDevisAffiches(), 3000);
        QCOMPARE(f.numeroDevisAffiche(2999), QStringLiteral("10003000"));
        QTest::keyClick(&f, Qt::Key_F2);
        QCOMPARE(f.etude().entete().NumeroDevis, QStringLiteral("10000001"));
        QCOMPARE(f.etude().entete().Chantier, QStringLiteral("CHANTIER 1X"));
        QVERIFY(rec.textes().isEmpty());
    }

    void toucheEchapEtInsert()
    {
        EnregistreurMessages rec;
        TFDevis f;
        f.show();
        f.SBAjoutClick();
        saisirTraveeType(f);
        const QString numero = f.etude().entete().NumeroDevis;
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM DPoutrel WHERE NumeroDevis = ?"), {numero}).toInt(), 1);

        // Insert on the transport tab adds nothing.
        QVERIFY(f.afficherOnglet(TFDevis::OngletTransport));
        QTest::keyClick(&f, Qt::Key_Insert);
        QCOMPARE(f.etude().etatTravees(), EtatTable::Parcours);
        QCOMPARE(f.etude().etatLignes(Lineaire::Poutre), EtatTable::Parcours);
        QCOMPARE(f.etude().travees().size(), 1);
        // Insert on the beam tab starts a beam line.
        QVERIFY(f.afficherOnglet(TFDevis::OngletPoutres));
        QTest::keyClick(&f, Qt::Key_Insert);
        QCOMPARE(f.etude().etatLignes(Lineaire::Poutre), EtatTable::Insertion);
        choisir(controle<QComboBox>(f, "DBCBPoutre"), QStringLiteral("PR30"));
        QTest::keyClicks(controle<QLineEdit>(f, "DBENbPoutre"), QStringLiteral("2"));
        capturer(&f, QStringLiteral("poutres"));

        // A beam line and the header both being edited.
        QTest::keyClicks(controle<QLineEdit>(f, "DBELongueurPoutre"), QStringLiteral("5"));
        QTest::keyClicks(controle<QLineEdit>(f, "DBEChantier"), QStringLiteral("x"));
        QCOMPARE(f.etude().etatEntete(), EtatTable::Edition);
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(f.etude().etatLignes(Lineaire::Poutre), EtatTable::Parcours);
        QCOMPARE(f.etude().etatEntete(), EtatTable::Edition);
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(f.etude().etatEntete(), EtatTable::Parcours);
        QCOMPARE(controle<QLineEdit>(f, "DBEChantier")->text(), QString());
        QVERIFY(f.isVisible());
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('|')));
    }

    void forfaitPriceALaZone()
    {
        QVERIFY(Executer(
            QStringLiteral("INSERT INTO PTRANSP (Designation, Tonnage, Prix_Zone3) VALUES ('A200', 12, 200)")));
        EnregistreurMessages rec;
        TFDevis f;
        f.show();
        f.SBAjoutClick();
        QTest::keyClicks(controle<QLineEdit>(f, "DBEChantier"), QStringLiteral("ecole"));
        QCOMPARE(controle<QLineEdit>(f, "DBEChantier")->text(), QStringLiteral("ECOLE"));
        // The site is stored as soon as its field is left.
        emit controle<QLineEdit>(f, "DBEChantier")->editingFinished();
        QCOMPARE(
            Lire(QStringLiteral("SELECT Chantier FROM Devis WHERE NumeroDevis = ?"), {f.etude().entete().NumeroDevis})
                .toString(),
            QStringLiteral("ECOLE"));
        QCOMPARE(f.etude().etatEntete(), EtatTable::Parcours);
        saisirTraveeType(f);
        const QString numero = f.etude().entete().NumeroDevis;
        capturer(&f, QStringLiteral("plancher"));

        QVERIFY(f.afficherOnglet(TFDevis::OngletTransport));
        // The forfaits' grid lists the table in its order.
        const QAbstractItemModel *grille = controle<QTableView>(f, "DBGTransport")->model();
        QCOMPARE(grille->rowCount(), 2);
        QCOMPARE(grille->index(0, 1).data().toString(), QStringLiteral("F150"));
        QCOMPARE(grille->index(1, 1).data().toString(), QStringLiteral("A200"));
        auto *forfait = controle<QComboBox>(f, "DBCBForfait");
        QVERIFY(!forfait->isEnabled());
        controle<QRadioButton>(f, "RBForfaitaire")->click();
        QVERIFY(forfait->isEnabled());
        QVERIFY(!controle<QLineEdit>(f, "DBEPrixTonne")->isEnabled());
        QCOMPARE(controle<QLineEdit>(f, "EChoix")->text(), QStringLiteral("Forfait"));
        QCOMPARE(f.etude().entete().PrixTonneTransp, 0.0);
        QCOMPARE(f.etude().entete().TotalTransp, 0.0);
        choisir(forfait, QStringLiteral("F150"));
        QCOMPARE(f.etude().entete().TotalTransp, 0.0);
        choisir(controle<QComboBox>(f, "DBCBZone"), QStringLiteral("Zone 3"));
        QCOMPARE(f.etude().entete().TotalTransp, 150.0);
        capturer(&f, QStringLiteral("transport"));
        // The header saved at that moment carries the forfait in its total.
        QCOMPARE(Lire(QStringLiteral("SELECT TotalTransp FROM Devis WHERE NumeroDevis = ?"), {numero}).toDouble(),
                 150.0);
        QCOMPARE(Lire(QStringLiteral("SELECT TotalHT FROM Devis WHERE NumeroDevis = ?"), {numero}).toDouble(), 525.0);
        QCOMPARE(Lire(QStringLiteral("SELECT TotalTTC FROM Devis WHERE NumeroDevis = ?"), {numero}).toDouble(), 630.15);
        QVERIFY(f.afficherOnglet(TFDevis::OngletRecapitulatif));
        QCOMPARE(controle<QLineEdit>(f, "DBETotalTTC")->text(), FormatFloat(QStringLiteral("0.00"), 630.15));
        QCOMPARE(controle<QLabel>(f, "LTPF")->text(), LibelleTaux(QStringLiteral("TPF"), 0.5));
        capturer(&f, QStringLiteral("recapitulatif"));
        QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('|')));
    }

    void calculatriceAllerRetour()
    {
        EnregistreurMessages rec;
        TFDevis f;
        f.show();
        f.SBAjoutClick();
        saisirTraveeType(f);
        const QString numero = f.etude().entete().NumeroDevis;
        {
            TFCalculSurface c(&f, numero, QStringLiteral("1"), QStringLiteral("ÉCOLE"), QStringLiteral("Séjour"),
                              QStringLiteral("BTP"), QStringLiteral("LYON"));
            c.show();
            controle<QRadioButton>(c, "RBForme0")->click();
            QVERIFY(c.cote(1)->isVisible() && c.cote(2)->isVisible() && !c.cote(3)->isVisible());
            c.cote(1)->selectAll();
            QTest::keyClicks(c.cote(1), QStringLiteral("4a,")); // letters and commas refused
            QCOMPARE(c.cote(1)->text(), QStringLiteral("4"));
            c.cote(2)->selectAll();
            QTest::keyClicks(c.cote(2), QStringLiteral("5"));
            c.BCalculerClick();
            QCOMPARE(c.findChild<QLineEdit *>(QStringLiteral("ESurface"))->text(), QStringLiteral("20.91"));
            c.BCalculerClick(); // the same shape again: replaced, not added
            QCOMPARE(c.etude().formes().size(), 1);
            c.BNouvelleClick();
            controle<QRadioButton>(c, "RBForme4")->click();
            c.cote(3)->selectAll();
            QTest::keyClicks(c.cote(3), QStringLiteral("2"));
            c.BCalculerClick();
            QCOMPARE(c.etude().formes().size(), 2);
            QCOMPARE(c.findChild<QLineEdit *>(QStringLiteral("ETotal"))->text(), QStringLiteral("24.37"));
            capturer(&c, QStringLiteral("calcul-surface"));
            // An empty dimension: a clear message, nothing stored.
            c.cote(3)->clear();
            c.etude().saisirCote(3, QString());
            c.BCalculerClick();
            QCOMPARE(rec.textes().value(0), TexteCoteVide(3));
            QCOMPARE(c.etude().formes().size(), 2);
            QCOMPARE(c.etude().surfaceRetournee(), 24.37);
            // An L shape refused: two lines, the second empty; nothing stored.
            c.BNouvelleClick();
            controle<QRadioButton>(c, "RBForme6")->click();
            QVERIFY(c.cote(4)->isVisible());
            for (const auto &[i, v] : {std::pair{1, "2"}, std::pair{2, "1"}, std::pair{3, "2"}, std::pair{4, "6"}}) {
                c.cote(i)->selectAll();
                QTest::keyClicks(c.cote(i), QString::fromLatin1(v));
            }
            capturer(&c, QStringLiteral("calcul-en-l"));
            c.BCalculerClick();
            QCOMPARE(rec.textes().last(), QStringLiteral("L3 doit être plus grand que L1\n"));
            QCOMPARE(c.etude().formes().size(), 2);
            controle<QRadioButton>(c, "RBForme5")->click();
            capturer(&c, QStringLiteral("calcul-demi-cercle"));
        }
        // Opened again on the same span: the shapes and their total.
        TFCalculSurface c2(&f, numero, QStringLiteral("1"), {}, {}, {}, {});
        QCOMPARE(c2.etude().formes().size(), 2);
        QCOMPARE(c2.findChild<QLineEdit *>(QStringLiteral("ETotal"))->text(), QStringLiteral("24.37"));

        // "Calcul graphique" writes the validated total into the span's surface.
        const auto avant
            = TFDevis::InstallerCalculSurface([](QWidget *, const QString &, const QString &ligne, const QString &,
                                                 double &s, const QString &, const QString &, const QString &) {
                  s = ligne == QStringLiteral("1") ? 24.37 : -1;
                  return true;
              });
        f.SBCalculGraphiqueClick();
        TFDevis::InstallerCalculSurface(avant);
        QCOMPARE(f.etude().travee().Surface, 24.37);
        QCOMPARE(f.etude().etatTravees(), EtatTable::Edition);
        QCOMPARE(rec.textes().last(), TexteModifierLigne());
    }

    void exemplairesClientEtNegociant()
    {
        EnregistreurMessages rec;
        TFDevis f;
        f.show();
        f.SBAjoutClick();
        saisirTraveeType(f);
        f.etude().choisirJumelee(true);
        f.etude().saisirRemiseEntrevous(3);
        QVERIFY(f.etude().enregistrerTravee());
        DonneesEdition d;
        QString err;
        QVERIFY2(DonneesDeLEtude(f.etude(), d, &err), qPrintable(err));
        TFEditionDevis client;
        TFEditionDevisNeg negociant;
        client.remplir(d);
        negociant.remplir(d);
        capturerPages(client.document(), QStringLiteral("client"));
        capturerPages(negociant.document(), QStringLiteral("negociant"));
        const QStringList c = client.document().textes();
        const QStringList n = negociant.document().textes();
        QVERIFY(c.contains(QStringLiteral("ETUDE DE PRIX")));
        QVERIFY(n.contains(QStringLiteral("ETUDE DE PRIX - Edition négociant")));
        QVERIFY(c.contains(QStringLiteral("P137_J")) || c.contains(QStringLiteral("P100_J")));
        for (const QString &t :
             {QStringLiteral("PLANCHERS"), QStringLiteral("POUTRES DE STOCK"), QStringLiteral("PRELINTEAUX"),
              QStringLiteral("RECAPITULATIF"), LibelleTaux(QStringLiteral("TPF"), 0.5), QStringLiteral("Total TTC :")})
            QVERIFY2(c.contains(t) && n.contains(t), qPrintable(t));
        // Beam and lintel sections print their total of zeros.
        QCOMPARE(c.count(QStringLiteral("Total")), 3);
        // Discounts only on the dealer copy, each followed by "%".
        const QString remP = FormatFloat(QStringLiteral("0.00"), 10) + QStringLiteral("%");
        const QString remE = FormatFloat(QStringLiteral("0.00"), 3) + QStringLiteral("%");
        QVERIFY(n.contains(remP) && n.contains(remE) && n.contains(QStringLiteral("Remise")));
        QVERIFY(!c.contains(remP) && !c.contains(remE) && !c.contains(QStringLiteral("Remise")));
        QCOMPARE(client.document().pages().size(), 1);
        // The command line's pages of the stored quote are the window's.
        DonneesEdition stockees;
        bool trouve = false;
        QVERIFY(DonneesDuDevis(f.etude().entete().NumeroDevis, stockees, trouve, &err) && trouve);
        stockees.date = d.date;
        TFEditionDevis ligneDeCommande;
        ligneDeCommande.remplir(stockees);
        QCOMPARE(ligneDeCommande.document().textes(), c);
    }

    void devisLongSurPlusieursPages()
    {
        TFEditionDevisNeg e;
        e.remplir(devisLong(80));
        capturerPages(e.document(), QStringLiteral("long"));
        const auto &pages = e.document().pages();
        QVERIFY(pages.size() >= 2);
        for (const PageEtat &p : pages) {
            const QStringList t = p.textes();
            QVERIFY(t.contains(QStringLiteral("ETUDE DE PRIX - Edition négociant")));
            QVERIFY(t.contains(QStringLiteral("Adresse : ")));
            QVERIFY(t.contains(QStringLiteral("Travée")));
        }
        const QStringList tout = e.document().textes();
        for (int i = 1; i <= 80; ++i)
            QCOMPARE(tout.count(QStringLiteral("T%1").arg(i)), 1);
        QVERIFY(pages.last().textes().contains(QStringLiteral("RECAPITULATIF")));
        QVERIFY(tout.contains(FormatFloat(QStringLiteral("### ### ### ##0.00"), 8000).trimmed()));
    }

    void pdfEnLigneDeCommande()
    {
        QTemporaryDir dossier;
        const QString programme = test::DossierProgrammes() + QStringLiteral("/Chiffrage");
        auto lancer = [&](const QStringList &args, const QByteArray &entree = {}) {
            QProcess p;
            p.start(programme, args);
            if (!entree.isEmpty()) {
                p.write(entree);
                p.closeWriteChannel();
            }
            p.waitForFinished(60000);
            return p.exitCode();
        };
        const QString client = dossier.filePath(QStringLiteral("client.pdf"));
        const QString neg = dossier.filePath(QStringLiteral("negociant.pdf"));
        QCOMPARE(lancer({QStringLiteral("--calcul"), QStringLiteral("-"), QStringLiteral("--enregistrer"),
                         QStringLiteral("--pdf"), client},
                        essai::EnJson(essai::DocumentLong(90))),
                 0);
        QVERIFY(pagesPdf(client) >= 2);
        const QString numero = Lire(QStringLiteral("SELECT MAX(NumeroDevis) FROM Devis")).toString();
        QCOMPARE(
            lancer({QStringLiteral("--devis"), numero, QStringLiteral("--pdf"), neg, QStringLiteral("--negociant")}),
            0);
        QVERIFY(pagesPdf(neg) >= 2);
        // Read back from the files: the company on each page, the sections,
        // the discounts followed by "%" on the dealer copy only.
        const QString texteClient = textePdf(client), texteNeg = textePdf(neg);
        if (texteClient.isEmpty() || texteNeg.isEmpty())
            QSKIP("pdftotext (poppler-utils) n'est pas installé : les pages ne sont pas relues");
        for (const QString &t : {texteClient, texteNeg}) {
            for (const char *attendu :
                 {"ETUDE DE PRIX", "PLANCHERS", "POUTRES DE STOCK", "PRELINTEAUX", "RECAPITULATIF", "Page 2"})
                QVERIFY2(t.contains(QString::fromUtf8(attendu)), attendu);
            const QString societe = Lire(QStringLiteral("SELECT \"Raison Sociale\" FROM PSOCIETE")).toString();
            QVERIFY(!societe.isEmpty());
            QVERIFY(t.count(societe) >= 2);
        }
        static const QRegularExpression remise(QStringLiteral("\\d[.,]\\d\\d%"));
        QVERIFY(!texteClient.contains(QStringLiteral("Remise")));
        QVERIFY(!texteClient.contains(remise));
        QVERIFY(texteNeg.contains(QStringLiteral("Remise")));
        QVERIFY(texteNeg.contains(remise));
        QCOMPARE(lancer({QStringLiteral("--devis"), QStringLiteral("99999999"), QStringLiteral("--pdf"), neg}), 2);
        QCOMPARE(lancer({QStringLiteral("--devis"), numero, QStringLiteral("--negociant")}), 2);
    }
};

QTEST_MAIN(TestFDevis)
#include "tst_fdevis.moc"
