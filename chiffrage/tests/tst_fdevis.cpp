// The quote window, the surface calculator and the two printed copies over
// the test's own catalogue: the search filters, the Escape chain, Insert on
// the transport tab, the forfait priced when its zone is chosen and carried
// into the stored total, the caption; numbers typed as a dealer types them
// (keys on the real fields, a real modal window for the questions, French
// and C locales); the delete and close questions; a calculator round trip,
// its numbers and its cancellation; the pages of both copies, a long quote
// over several pages, and the PDF of the command line.

#include "BaseDevis.h"
#include "ContourTravee.h"
#include "EtudeSurface.h"
#include "F_CalculSurface.h"
#include "F_Devis.h"
#include "F_PlanPose.h"
#include "Fixture.h"
#include "R_Devis.h"
#include "UCalculDevis.h"

#include "Catalogue.h"
#include "Formatage.h"
#include "Interface.h"
#include "Messages.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace tavo;
using namespace tavo::chiffrage;
using essai::Executer;
using essai::Lire;

namespace {

// Looks the child up by object name at any depth below w and returns null, after a warning that
// names it, when no child of type T carries that name. The warning reaches the log before the
// caller uses the result, so a renamed or missing widget shows up there by name.
template <typename T>
T *controle(QWidget &w, const char *nom)
{
    T *c = w.findChild<T *>(QString::fromLatin1(nom));
    if (!c)
        qWarning("contrôle introuvable : %s", nom);
    return c;
}

// Messages answered in a real modal window, as the dealer meets them: while
// it is open it takes the focus from the field being typed.
class BoitesModales {
public:
    // Keeps the handler that was installed before and puts it back in the destructor, so instances
    // must be destroyed in the reverse order of their creation. While this one is installed, every
    // message goes to afficher.
    BoitesModales()
    {
        m_avant = InstallerGestionnaireMessages([this](const Message &m) { return afficher(m); });
    }
    ~BoitesModales() { InstallerGestionnaireMessages(m_avant); }
    // Answers are queued and used first in, first out, one per message; once the queue is empty,
    // each message gets its own default button.
    void repondre(Bouton b) { m_reponses << b; }
    // The texts of every message received so far, in the order they arrived, including those
    // answered by default.
    QStringList textes() const
    {
        QStringList t;
        for (const Message &m : m_messages)
            t << m.texte;
        return t;
    }

private:
    // Records the message, then opens an empty modal dialog over the window that was active and
    // waits up to two seconds for it to take the activation. Once the dialog is gone it gives the
    // activation back to that window and waits again, so typing can resume in the field that lost
    // the focus.
    Bouton afficher(const Message &m)
    {
        m_messages << m;
        QWidget *fenetre = QApplication::activeWindow();
        {
            // The inner block destroys the dialog before the old window is reactivated; if the
            // dialog still existed, the wait on the old window could not succeed.
            QDialog boite(fenetre);
            boite.setModal(true);
            boite.show();
            boite.activateWindow();
            (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &boite; }, 2000);
        }
        // With no window active when the message arrived, there is nothing to give the focus back
        // to.
        if (fenetre) {
            fenetre->activateWindow();
            (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == fenetre; }, 2000);
        }
        // A queued answer wins over the message's default; for example, repondre(BoutonOui)
        // followed by two messages gives Oui and then the second message's default.
        return m_reponses.isEmpty() ? m.defaut : m_reponses.takeFirst();
    }

    // The handler in place before construction, put back by the destructor.
    GestionnaireMessages m_avant;
    QList<Message> m_messages;
    QList<Bouton> m_reponses;
};

// The locale a test row runs in, for the numbers shown.
class LocaleEssai {
public:
    // QLocale() taken before setDefault is the previous default, which the destructor puts back so
    // one data row's locale, such as "fr_FR", does not carry over into the next row running in
    // "C".
    explicit LocaleEssai(const QString &nom) : m_avant(QLocale()) { QLocale::setDefault(QLocale(nom)); }
    ~LocaleEssai() { QLocale::setDefault(m_avant); }

private:
    QLocale m_avant;
};

// findText matches the whole text exactly, and a failed QVERIFY2 returns from this helper only.
// activated is emitted by hand because setCurrentIndex does not emit it; slots tied to the
// dealer's choice would otherwise never run.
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
    // An unset or empty variable turns every capture off; otherwise the folder is created with any
    // missing parents and the shot is saved as nom.png.
    const QString dossier = qEnvironmentVariable("TAVO_CAPTURES");
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    w->grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

// Each page is drawn into its own white image and saved as nom-1.png, nom-2.png and so on,
// numbered from 1; nothing happens without TAVO_CAPTURES.
void capturerPages(const DocumentEtat &d, const QString &nom)
{
    const QString dossier = qEnvironmentVariable("TAVO_CAPTURES");
    if (dossier.isEmpty())
        return;
    for (int i = 0; i < d.pages().size(); ++i) {
        QImage img(QSize(1240, 1754), QImage::Format_RGB32);
        img.fill(Qt::white);
        // 150 dots per inch divided by 0.0254 metres per inch is about 5905.5 dots per metre,
        // truncated by int() to 5905; the resolution is recorded in the image along with its size
        // in pixels.
        img.setDotsPerMeterX(int(150 / 0.0254));
        img.setDotsPerMeterY(int(150 / 0.0254));
        QPainter p(&img);
        d.pages()[i].dessiner(p);
        // The painter is ended before saving so that all drawing has reached the image.
        p.end();
        img.save(dossier + QStringLiteral("/%1-%2.png").arg(nom).arg(i + 1));
    }
}

// The worked span of 20 m² typed in the window, saved.
void saisirTraveeType(TFDevis &f)
{
    // selectAll before typing replaces the field's text instead of adding to it, and Return
    // commits the value, which the QCOMPARE then reads back as 20. Because QCOMPARE returns from
    // this helper only, a failure here does not stop the calling test, which carries on with the
    // span as it stands.
    f.afficherOnglet(TFDevis::OngletPlancher);
    controle<QPushButton>(f, "BNewTravee")->click();
    QTest::keyClicks(controle<QLineEdit>(f, "DBETravee"), QStringLiteral("Sejour"));
    controle<QLineEdit>(f, "DBESurface")->selectAll(); // as a click into the field does
    QTest::keyClicks(controle<QLineEdit>(f, "DBESurface"), QStringLiteral("20"));
    QTest::keyClick(controle<QLineEdit>(f, "DBESurface"), Qt::Key_Return);
    QCOMPARE(f.etude().travee().Surface, 20.0);
    choisir(controle<QComboBox>(f, "DBCBPoutrelle"), QStringLiteral("P100"));
    choisir(controle<QComboBox>(f, "DBCBEntrevous"), QStringLiteral("B50"));
    controle<QPushButton>(f, "BValiderPoutrelle")->click();
}

// The span's shapes as stored.
QStringList formesStockees()
{
    // Builds one string per stored shape: its nine columns joined with '|', in the order quote,
    // line and then shape number, so two lists compare equal only when the same shapes are stored.
    // For example: "24000001|1|1|Rectangle|4,5|5|0|0|23.46".
    QSqlQuery q = test::RequeteCatalogue(QStringLiteral(
        "SELECT NumDevis, NumLigne, NumForme, Forme, L1, L2, L3, L4, Surface FROM TmpForme ORDER BY NumDevis, NumLigne, "
        "NumForme"));
    QStringList lignes;
    while (q.next()) {
        QStringList l;
        for (int i = 0; i < 9; ++i)
            l << q.value(i).toString();
        lignes << l.join(QLatin1Char('|'));
    }
    return lignes;
}

// Returns -1 when the file cannot be read or does not begin with "%PDF". Otherwise it counts
// "/Type /Page" entries that are not followed by "s", so the "/Type /Pages" nodes of the page tree
// are left out of the count. Reading the bytes as Latin-1 turns each byte into exactly one
// character.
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
    // Runs pdftotext with -layout and writes its text to standard output ("-"), waiting at most 60
    // seconds. A tool that is missing, a timeout, a crash or a non-zero exit code all give the
    // same empty string, which the caller treats as the reader being absent.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fichier, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Spans T1 to Tn, each 10 m² at 100 excluding tax, with a matching summary. For n = 80 the floors
// come to a quantity of 800 and a total of 8000, the figure devisLongSurPlusieursPages looks for.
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
    // The copies print the priced quote's summary.
    d.recap[RecapPlanchers].QTE = 10.0 * n;
    d.recap[RecapPlanchers].PRIXTOTAL = 100.0 * n;
    return d;
}

} // namespace

// Each private slot is one test; init runs before every one of them, so no test depends on what
// another left in the catalogue.
class TestFDevis : public QObject {
    Q_OBJECT

private slots:
    // The catalogue is prepared again before each test, and the screen area is fixed at 1366 ×
    // 728, the area that the window's placement is checked against in legendeEtFiltres.
    void init()
    {
        QString err;
        QVERIFY2(essai::PreparerCatalogue(&err), qPrintable(err));
        DefinirZoneEcran(QRect(0, 0, 1366, 728));
    }

    // The five quotes are chosen so that two numbers begin with "24", three sites begin with
    // "maison" in varied cases, and one site carries accents.
    void legendeEtFiltres()
    {
        for (const auto &[n, c] : {std::pair{"24030501", "MAISON DUPONT"}, std::pair{"24030502", "GARAGE"},
                                   std::pair{"25010101", "MAISON MARTIN"}, std::pair{"25010102", "maison basse"},
                                   std::pair{"25010103", "Béton armé"}})
            QVERIFY(Executer(QStringLiteral("INSERT INTO Devis (NumeroDevis, Chantier, Lieu, Entreprise) "
                                            "VALUES (?, ?, 'LYON', 'BTP')"),
                             {QString::fromLatin1(n), QString::fromUtf8(c)}));
        // The recorder collects every message the window raises; none is expected in this test, as
        // the last check confirms.
        EnregistreurMessages rec;
        TFDevis f;
        f.show();
        // The title ends with version 4 written through FormatFloat with "0.00", so the decimal
        // separator follows the current locale.
        QCOMPARE(f.windowTitle(),
                 QStringLiteral("Saisie d'une étude de prix Plancher Poutrelles Hourdis") + QStringLiteral("  Version ")
                     + FormatFloat(QStringLiteral("0.00"), 4));
        // The window, its title bar and frame counted, fits a 1366 x 768
        // laptop above its task bar, centred; it cannot be made taller.
        const QMargins m = MargesCadreFenetre(&f);
        // The frame rectangle is the window's position with its size grown by the title bar and
        // borders.
        const QRect cadre(f.pos(), f.size().grownBy(m));
        QVERIFY(QRect(0, 0, 1366, 728).contains(cadre));
        // QRect::right() is left + width - 1, so the gap on the right is 1366 - 1 - right. With
        // left at 183 and width 1000, right is 1182 and both gaps are 183; a difference of one
        // pixel is allowed for odd remainders.
        QVERIFY(std::abs(cadre.left() - (1366 - 1 - cadre.right())) <= 1);
        QVERIFY(std::abs(cadre.top() - (728 - 1 - cadre.bottom())) <= 1);
        // The smallest height the layout accepts, frame included, must still fit in 728, or the
        // window could not be kept within the screen.
        QVERIFY(f.minimumSizeHint().height() + m.top() + m.bottom() <= 728);
        // Headings in French with their units: no field names, no francs.
        static const QRegularExpression nomDeChamp(QStringLiteral("^[A-Z][a-z]+[A-Z]|_|\\(F/"));
        for (QTableView *grille : f.findChildren<QTableView *>()) {
            const QAbstractItemModel *m = grille->model();
            // The `m &&` test skips a grid that has no model yet.
            for (int c = 0; m && c < m->columnCount(); ++c) {
                const QString titre = m->headerData(c, Qt::Horizontal).toString();
                QVERIFY2(!titre.contains(nomDeChamp), qPrintable(grille->objectName() + QLatin1Char(' ') + titre));
            }
        }
        capturer(&f, QStringLiteral("recherche"));
        // With empty filters, all five inserted quotes are listed.
        QCOMPARE(f.nombreDevisAffiches(), 5);

        auto *numero = controle<QLineEdit>(f, "ENumero");
        auto *chantier = controle<QLineEdit>(f, "EChantier");
        // "24" keeps 24030501 and 24030502, and the second row shown is 24030502.
        QTest::keyClicks(numero, QStringLiteral("24"));
        QCOMPARE(f.nombreDevisAffiches(), 2);
        QCOMPARE(f.numeroDevisAffiche(1), QStringLiteral("24030502"));
        // Typing in the site empties the number; upper case, begins with,
        // whatever the capitals and accents stored or typed.
        QTest::keyClicks(chantier, QStringLiteral("mais"));
        QCOMPARE(numero->text(), QString());
        QCOMPARE(chantier->text(), QStringLiteral("MAIS"));
        QCOMPARE(f.nombreDevisAffiches(), 3);
        QCOMPARE(f.numeroDevisAffiche(1), QStringLiteral("25010101"));
        // Appended to the text already there, this gives "MAISON M", which only MAISON MARTIN
        // begins with.
        QTest::keyClicks(chantier, QStringLiteral("ON M"));
        QCOMPARE(f.nombreDevisAffiches(), 1);
        // The three spellings (without accents, upper case with accents, and a lower-case start)
        // all select "Béton armé" and nothing else.
        for (const QString &texte : {QStringLiteral("beton a"), QStringLiteral("BÉTON ARMÉ"), QStringLiteral("bét")}) {
            f.saisirFiltre(1, texte);
            QCOMPARE(f.nombreDevisAffiches(), 1);
            QCOMPARE(f.numeroDevisAffiche(0), QStringLiteral("25010103"));
        }
        // Back from the quote tab: the filters are empty, every quote shows.
        f.afficherOngletPrincipal(1);
        f.afficherOngletPrincipal(0);
        QCOMPARE(chantier->text(), QString());
        QCOMPARE(f.nombreDevisAffiches(), 5);
        // A double click opens the quote.
        f.ouvrirDevis(2);
        QCOMPARE(f.etude().entete().NumeroDevis, QStringLiteral("25010101"));
        QCOMPARE(controle<QLineEdit>(f, "DBEChantier")->text(), QStringLiteral("MAISON MARTIN"));
        QVERIFY(rec.textes().isEmpty());
    }

    // The 3000 inserts are run in one transaction, so they are committed together before the
    // window reads the list.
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
        // Row 0 is 10000001; the typed "X" goes after the existing site text, which gives
        // "CHANTIER 1X" once the header is saved.
        f.ouvrirDevis(0);
        QTest::keyClicks(controle<QLineEdit>(f, "DBEChantier"), QStringLiteral("X"));
        QVERIFY(f.etude().EnregistrerEnAttente(TableDevis::Entete));
        // F3 moves on to 10000002 and F2 comes back to 10000001, as the checks show; between the
        // two, the list still counts 3000 rows and its last row can still be read.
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
        // The worked span is stored under the new quote's number before the keys are tested.
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM DPoutrel WHERE NumeroDevis = ?"), {numero}).toInt(), 1);

        // Insert on the transport tab adds nothing.
        QVERIFY(f.afficherOnglet(TFDevis::OngletTransport));
        // On the transport tab, Insert leaves both the spans and the beam lines being browsed, and
        // the span count stays at 1.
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
        // Each Escape drops one record, the dealer having said yes.
        rec.repondre(BoutonOui);
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(f.etude().etatLignes(Lineaire::Poutre), EtatTable::Parcours);
        QCOMPARE(f.etude().etatEntete(), EtatTable::Edition);
        rec.repondre(BoutonOui);
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(f.etude().etatEntete(), EtatTable::Parcours);
        QCOMPARE(controle<QLineEdit>(f, "DBEChantier")->text(), QString());
        QVERIFY(f.isVisible());
        // With nothing left being edited, Escape closes the window without a question, which is
        // why the recorder holds only two texts.
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(rec.textes(),
                 QStringList({QStringLiteral("Abandonner la saisie de la poutre en cours ?"),
                              QStringLiteral("Abandonner les modifications de l'étude en cours ?")}));
    }

    void forfaitPriceALaZone()
    {
        // A200, priced only for zone 3, is added after the catalogue's own F150, so the grid must
        // list two forfaits in table order.
        QVERIFY(Executer(
            QStringLiteral("INSERT INTO PTRANSP (Designation, Tonnage, Prix_Zone3) VALUES ('A200', 12, 200)")));
        EnregistreurMessages rec;
        TFDevis f;
        f.show();
        f.SBAjoutClick();
        // The site is typed in lower case and shown in upper case.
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
        // The forfait list stays disabled until the forfait option is chosen; after that, the
        // price per tonne is disabled and the choice field reads "Forfait".
        QVERIFY(!forfait->isEnabled());
        controle<QRadioButton>(f, "RBForfaitaire")->click();
        QVERIFY(forfait->isEnabled());
        QVERIFY(!controle<QLineEdit>(f, "DBEPrixTonne")->isEnabled());
        QCOMPARE(controle<QLineEdit>(f, "EChoix")->text(), QStringLiteral("Forfait"));
        QCOMPARE(f.etude().entete().PrixTonneTransp, 0.0);
        QCOMPARE(f.etude().entete().TotalTransp, 0.0);
        // A forfait with no zone prices nothing; choosing Zone 3 then gives F150's price of 150.
        choisir(forfait, QStringLiteral("F150"));
        QCOMPARE(f.etude().entete().TotalTransp, 0.0);
        choisir(controle<QComboBox>(f, "DBCBZone"), QStringLiteral("Zone 3"));
        QCOMPARE(f.etude().entete().TotalTransp, 150.0);
        capturer(&f, QStringLiteral("transport"));
        // The header saved at that moment carries the forfait in its total.
        QCOMPARE(Lire(QStringLiteral("SELECT TotalTransp FROM Devis WHERE NumeroDevis = ?"), {numero}).toDouble(),
                 150.0);
        // The stored TotalHT of 525 is the 150 forfait added to the 375 of the 20 m² span.
        QCOMPARE(Lire(QStringLiteral("SELECT TotalHT FROM Devis WHERE NumeroDevis = ?"), {numero}).toDouble(), 525.0);
        QCOMPARE(Lire(QStringLiteral("SELECT TotalTTC FROM Devis WHERE NumeroDevis = ?"), {numero}).toDouble(), 630.15);
        QVERIFY(f.afficherOnglet(TFDevis::OngletRecapitulatif));
        // The recap shows TTC through the same FormatFloat call, so the expected text carries the
        // separator of the current locale.
        QCOMPARE(controle<QLineEdit>(f, "DBETotalTTC")->text(), FormatFloat(QStringLiteral("0.00"), 630.15));
        // The TPF label is built by LibelleTaux from the rate of 0.5.
        QCOMPARE(controle<QLabel>(f, "LTPF")->text(), LibelleTaux(QStringLiteral("TPF"), 0.5));
        capturer(&f, QStringLiteral("recapitulatif"));
        QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('|')));
    }

    // "Dupliquer" stores a copy under a new number and shows it; "Actualiser
    // les prix" shows the differences first: Annuler leaves the quote as it
    // was, OK stores it at today's prices.
    void dupliquerEtActualiserLesPrix()
    {
        EnregistreurMessages rec;
        TFDevis f;
        f.show();
        f.SBAjoutClick();
        QTest::keyClicks(controle<QLineEdit>(f, "DBEChantier"), QStringLiteral("ecole"));
        emit controle<QLineEdit>(f, "DBEChantier")->editingFinished();
        saisirTraveeType(f);
        const QString numero = f.etude().entete().NumeroDevis;
        // The total is kept from before duplication so that the copy, and later a cancelled price
        // refresh, can be compared with it.
        const double totalTTC = f.etude().entete().TotalTTC;

        QTest::mouseClick(controle<QPushButton>(f, "BDupliquer"), Qt::LeftButton);
        const QString copie = f.etude().entete().NumeroDevis;
        // The copy takes a new number and becomes the current quote, with the same site, span and
        // TTC; there are then two quotes, and one span row belongs to the copy.
        QVERIFY(copie != numero);
        QCOMPARE(controle<QLineEdit>(f, "DBENumero")->text(), copie);
        QCOMPARE(f.etude().entete().Chantier, QStringLiteral("ECOLE"));
        QCOMPARE(f.etude().travees().size(), 1);
        QCOMPARE(f.etude().entete().TotalTTC, totalTTC);
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM Devis")).toInt(), 2);
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM DPoutrel WHERE NumeroDevis = ?"), {copie}).toInt(), 1);

        // Raising P100 to 6 in the catalogue gives the refresh a difference to report on the span.
        QVERIFY(Executer(QStringLiteral("UPDATE PPOUTREL SET Prix = 6 WHERE Type = 'P100'")));
        // With Annuler, the message lists the span's unit price difference, and neither the quote
        // in memory nor the stored copy changes.
        rec.repondre(BoutonAnnuler);
        QTest::mouseClick(controle<QPushButton>(f, "BActualiser"), Qt::LeftButton);
        QVERIFY2(rec.dernierTexte().contains(QStringLiteral("Travée 1 (P100 / B50) : prix unitaire")),
                 qPrintable(rec.dernierTexte()));
        QCOMPARE(f.etude().entete().TotalTTC, totalTTC);
        QCOMPARE(Lire(QStringLiteral("SELECT TotalTTC FROM Devis WHERE NumeroDevis = ?"), {copie}).toDouble(),
                 totalTTC);

        rec.repondre(BoutonOk);
        QTest::mouseClick(controle<QPushButton>(f, "BActualiser"), Qt::LeftButton);
        // (5.4 + 6.0) × 100 / 56 = 1140 / 56 ≈ 20.357 per m²; for 20 m² that is 407.1428, rounded
        // by Arrondir to 407.14, both in memory and as stored.
        const double prixM2 = (5.4 + 6.0) * 100 / 56;
        QCOMPARE(f.etude().travees()[0].PrixUnitaire, prixM2);
        QCOMPARE(f.etude().entete().TotalHT, Arrondir(prixM2 * 20, 2));
        QCOMPARE(Lire(QStringLiteral("SELECT TotalHT FROM Devis WHERE NumeroDevis = ?"), {copie}).toDouble(),
                 Arrondir(prixM2 * 20, 2));
        QCOMPARE(Lire(QStringLiteral("SELECT PuPoutrelle FROM DPoutrel WHERE NumeroDevis = ?"), {copie}).toDouble(),
                 6.0);
        // The original kept its prices.
        QCOMPARE(Lire(QStringLiteral("SELECT TotalTTC FROM Devis WHERE NumeroDevis = ?"), {numero}).toDouble(),
                 totalTTC);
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
            // The calculator is opened over the window for the worked span, line "1". The block
            // destroys it before it is opened again further down.
            TFCalculSurface c(&f, numero, QStringLiteral("1"), QStringLiteral("ÉCOLE"), QStringLiteral("Séjour"),
                              QStringLiteral("BTP"), QStringLiteral("LYON"));
            c.show();
            // The first shape shows two dimensions and hides the third.
            controle<QRadioButton>(c, "RBForme0")->click();
            QVERIFY(c.cote(1)->isVisible() && c.cote(2)->isVisible() && !c.cote(3)->isVisible());
            c.cote(1)->selectAll();
            // Only the "4" gets in: the field takes neither the letter nor the minus sign.
            QTest::keyClicks(c.cote(1), QStringLiteral("4a-")); // letters and signs refused
            QCOMPARE(c.cote(1)->text(), QStringLiteral("4"));
            c.cote(2)->selectAll();
            QTest::keyClicks(c.cote(2), QStringLiteral("5"));
            // 4 by 5 gives 20.91, which equals 4.10 × 5.10.
            c.BCalculerClick();
            QCOMPARE(c.findChild<QLineEdit *>(QStringLiteral("ESurface"))->text(), QStringLiteral("20.91"));
            c.BCalculerClick(); // the same shape again: replaced, not added
            QCOMPARE(c.etude().formes().size(), 1);
            // A new shape with its third dimension set to 2 adds 3.46, taking the total from 20.91
            // to 24.37.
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
            // The half-circle shape is chosen only so that it can be captured.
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
        // The surface is written into the span, which moves into edit and first asks whether the
        // stored line may be changed.
        QCOMPARE(f.etude().travee().Surface, 24.37);
        QCOMPARE(f.etude().etatTravees(), EtatTable::Edition);
        QCOMPARE(rec.textes().last(), TexteModifierLigne());
    }

    // "Plan de pose" on a stored span: the dialog opens on the span's products
    // and on its calculator rectangle; "Reporter la surface" types the plan's
    // surface to price into the span (re-priced at once), and the outline is
    // stored with the span when it is validated. Opened again, the dialog
    // shows the stored outline with its opening and bearing side.
    void planDePoseDeLaTravee()
    {
        EnregistreurMessages rec;
        TFDevis f;
        f.show();
        f.SBAjoutClick();
        saisirTraveeType(f);
        const QString numero = f.etude().entete().NumeroDevis;
        {
            EtudeSurface s;
            QVERIFY(s.ouvrir(numero, 1));
            s.choisirForme(Forme::Rectangle);
            s.saisirCote(1, QStringLiteral("4"));
            s.saisirCote(2, QStringLiteral("5,2"));
            QVERIFY(s.calculerSurface());
        }
        QString vu;
        // The hook replaces the modal run: it reads the four corners and the two products, types
        // an opening, and clicks the report button, with `vu` carrying what it saw back to the
        // test.
        const auto avant = TFDevis::InstallerPlanPose([&](TFPlanPose &d) {
            d.show();
            // The four empty points the dialog opened with go at the next turn
            // of the event loop, as a modal dialog's would.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QStringList points;
            for (int i = 1; i <= 4; ++i)
                points << d.findChild<QLineEdit *>(QStringLiteral("EPoint%1x").arg(i))->text() + QLatin1Char(' ')
                        + d.findChild<QLineEdit *>(QStringLiteral("EPoint%1y").arg(i))->text();
            vu = points.join(QStringLiteral("; ")) + QStringLiteral(" / ")
                + d.findChild<QComboBox *>(QStringLiteral("CBPoutrelle"))->currentText() + QLatin1Char(' ')
                + d.findChild<QComboBox *>(QStringLiteral("CBEntrevous"))->currentText();
            // An opening of 1.20 × 2.40 typed into the dialog, then reported.
            for (QPushButton *b : d.findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("Ajouter une trémie"))
                    QTest::mouseClick(b, Qt::LeftButton);
            // The opening's values mix "," and "." on purpose, since both must be read as decimal
            // separators.
            const char *tremie[4][2] = {{"x", "1"}, {"y", "1,5"}, {"Largeur", "1,2"}, {"Longueur", "2.4"}};
            for (const auto &[champ, valeur] : tremie) {
                QLineEdit *e = d.findChild<QLineEdit *>(QStringLiteral("ETremie1") + QLatin1String(champ));
                QVERIFY(e);
                e->selectAll();
                QTest::keyClicks(e, QLatin1String(valeur));
            }
            for (QPushButton *b : d.findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("Reporter la surface"))
                    QTest::mouseClick(b, Qt::LeftButton);
            capturer(&d, QStringLiteral("plan-de-pose-travee"));
        });
        // Yes is queued for the question that the report raises about changing the stored span.
        rec.repondre(BoutonOui);
        QTest::mouseClick(controle<QPushButton>(f, "BPlanPose"), Qt::LeftButton);
        // The dialog writes its numbers with the user's decimal separator.
        QCOMPARE(vu.replace(QLatin1Char(','), QLatin1Char('.')), QStringLiteral("0 0; 4 0; 4 5.2; 0 5.2 / P100 B50"));
        // 4.10 × 5.30 less the opening.
        QCOMPARE(f.etude().travee().Surface, 18.85);
        QCOMPARE(f.etude().etatTravees(), EtatTable::Edition);
        // 18.75 × 18.85 = 353.4375, and the tolerance of 0.006 allows the price to be rounded to
        // cents.
        QVERIFY(qAbs(f.etude().travee().PrixHT - 18.75 * 18.85) < 0.006);
        QCOMPARE(controle<QLineEdit>(f, "DBESurface")->text().replace(QLatin1Char(','), QLatin1Char('.')),
                 QStringLiteral("18.85"));
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM DContour")).toInt(), 0);
        QTest::mouseClick(controle<QPushButton>(f, "BValiderPoutrelle"), Qt::LeftButton);
        QCOMPARE(
            Lire(QStringLiteral("SELECT \"Surface\" FROM DPoutrel WHERE \"NumeroDevis\" = ?"), {numero}).toDouble(),
            18.85);
        DocumentContour c;
        QString err;
        QVERIFY2(LireTexteContour(Lire(QStringLiteral("SELECT \"Contour\" FROM DContour WHERE \"NumeroDevis\" = ? "
                                                      "AND \"NumeroLigne\" = 1"),
                                       {numero})
                                      .toString(),
                                  c, err),
                 qPrintable(err));
        QCOMPARE(c.tremies, QList<QRectF>{QRectF(1, 1.5, 1.2, 2.4)});
        QCOMPARE(c.contour.size(), 4);

        // Opened again: the stored outline, closed without reporting.
        TFDevis::InstallerPlanPose([&](TFPlanPose &d) {
            vu = d.findChild<QLineEdit *>(QStringLiteral("ETremie1Longueur"))->text();
            d.reject();
        });
        QTest::mouseClick(controle<QPushButton>(f, "BPlanPose"), Qt::LeftButton);
        TFDevis::InstallerPlanPose(avant);
        QCOMPARE(vu.replace(QLatin1Char(','), QLatin1Char('.')), QStringLiteral("2.4"));
        QCOMPARE(f.etude().etatTravees(), EtatTable::Parcours);
        QCOMPARE(f.etude().travee().Surface, 18.85);
    }

    // Numbers typed into the fields of stored lines, key by key: the line asks
    // once whether to change it (in a real modal window, which takes the focus
    // meanwhile), the field then holds exactly what was typed, "," and "." are
    // both decimal separators, and a text that is not a number is refused where
    // it was typed, marked, with nothing stored.
    void nombresTapes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<double>("attendu");  // not a number: refused
        QTest::addColumn<QString>("message"); // beginning of the refusal
        // A NaN marks a refused row. It is tested with std::isnan because a NaN never compares
        // equal, even to itself.
        const double refus = std::nan("");
        // Each of the two locales gets the same eight cases, sixteen rows in all.
        for (const char *locale : {"fr_FR", "C"}) {
            // When no message is given, the default is empty and is never read, because the row is
            // accepted.
            auto ligne
                = [&](const char *cas, const char *champ, const char *texte, double attendu, const char *message = "") {
                      QTest::addRow("%s %s", locale, cas)
                          << QString::fromLatin1(locale) << QString::fromLatin1(champ) << QString::fromUtf8(texte)
                          << attendu << QString::fromUtf8(message);
                  };
            ligne("surface retapée", "DBESurface", "45", 45);
            ligne("virgule", "DBESurface", "4,5", 4.5);
            ligne("point", "DBESurface", "4.5", 4.5);
            ligne("deux virgules", "DBESurface", "4,5,6", refus, "« 4,5,6 » tapé dans « Surface » n'est pas un nombre");
            ligne("vide", "DBESurface", "", refus, "Le champ « Surface » est vide");
            ligne("remise", "DBERemisePout", "12,5", 12.5);
            ligne("nombre", "DBENbPoutre", "3", 3);
            ligne("nombre non entier", "DBENbPoutre", "2,5", refus,
                  "« 2,5 » tapé dans « Nombre » n'est pas un nombre entier");
        }
    }

    // A stored span and a stored beam line are set up first, then the field named by the row is
    // retyped and validated, with the message count taken just before typing as the baseline.
    void nombresTapes()
    {
        QFETCH(QString, locale);
        QFETCH(QString, champ);
        QFETCH(QString, texte);
        QFETCH(double, attendu);
        QFETCH(QString, message);
        const LocaleEssai enLocale(locale);
        BoitesModales boites;
        TFDevis f;
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.SBAjoutClick();
        saisirTraveeType(f);
        QVERIFY(f.afficherOnglet(TFDevis::OngletPoutres));
        controle<QPushButton>(f, "BNewPoutre")->click();
        choisir(controle<QComboBox>(f, "DBCBPoutre"), QStringLiteral("PR30"));
        // Return after each value commits it before the beam line is validated.
        for (const auto &[nom, valeur] : {std::pair{"DBELongueurPoutre", "5"}, std::pair{"DBENbPoutre", "2"}}) {
            QTest::keyClicks(controle<QLineEdit>(f, nom), QString::fromLatin1(valeur));
            QTest::keyClick(controle<QLineEdit>(f, nom), Qt::Key_Return);
        }
        controle<QPushButton>(f, "BValiderPoutre")->click();
        QCOMPARE(f.etude().lignes(Lineaire::Poutre).size(), 1);

        // Only the count field lives on the beam tab; the surface and the discount are on the
        // floor tab, and each field has its own query.
        const bool poutre = champ == QStringLiteral("DBENbPoutre");
        QVERIFY(f.afficherOnglet(poutre ? TFDevis::OngletPoutres : TFDevis::OngletPlancher));
        const QString numero = f.etude().entete().NumeroDevis;
        const QString requete = poutre ? QStringLiteral("SELECT NbPoutre FROM DPoutre WHERE NumeroDevis = ?")
            : champ == QStringLiteral("DBESurface")
            ? QStringLiteral("SELECT Surface FROM DPoutrel WHERE NumeroDevis = ?")
            : QStringLiteral("SELECT RemisePoutrelle FROM DPoutrel WHERE NumeroDevis = ?");
        // The stored value from before typing, which a refused row must leave untouched.
        const double avant = Lire(requete, {numero}).toDouble();
        const int dejaDits = int(boites.textes().size());

        auto *e = controle<QLineEdit>(f, qPrintable(champ));
        e->setFocus();
        e->selectAll(); // as a click into the field does
        // For the empty row, a single Backspace clears the selected text; that key is still the
        // edit that raises the question.
        if (texte.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, texte);
        // Exactly one question was asked for the whole typed text, not one for each key.
        QCOMPARE(boites.textes().mid(dejaDits), QStringList{TexteModifierLigne()});
        QCOMPARE(e->text(), texte);
        // The data tag with its spaces turned into dashes names the capture, e.g.
        // "saisie-fr_FR-virgule".
        capturer(&f, QStringLiteral("saisie-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));

        controle<QPushButton>(f, poutre ? "BValiderPoutre" : "BValiderPoutrelle")->click();
        if (std::isnan(attendu)) {
            // A refusal adds a second message, whose start must be the expected text; the field is
            // marked and keeps its text, nothing is stored, and the line stays in edit.
            QCOMPARE(int(boites.textes().size()), dejaDits + 2);
            QVERIFY2(boites.textes().last().startsWith(message), qPrintable(boites.textes().last()));
            QVERIFY(SaisieRefusee(e));
            QCOMPARE(e->text(), texte);
            QCOMPARE(Lire(requete, {numero}).toDouble(), avant);
            QCOMPARE(poutre ? f.etude().etatLignes(Lineaire::Poutre) : f.etude().etatTravees(), EtatTable::Edition);
        } else {
            // Accepted: no message after the question, the stored value is the expected one, and
            // the field is not marked.
            QCOMPARE(int(boites.textes().size()), dejaDits + 1);
            QCOMPARE(Lire(requete, {numero}).toDouble(), attendu);
            QVERIFY(!SaisieRefusee(e));
        }
    }

    // A number typed is taken before a save even when the field was never
    // told it was left: another window was active while the focus moved.
    void nombreTapeSansSortieDuChamp()
    {
        EnregistreurMessages rec;
        TFDevis f;
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.SBAjoutClick();
        saisirTraveeType(f);
        auto *surface = controle<QLineEdit>(f, "DBESurface");
        surface->setFocus();
        surface->selectAll();
        QTest::keyClicks(surface, QStringLiteral("45"));
        // A second window takes the activation, so moving the focus afterwards does not reach the
        // field as a normal exit from it.
        QWidget autre;
        autre.show();
        autre.activateWindow();
        // qWaitFor's default timeout is five seconds.
        QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &autre; }));
        controle<QComboBox>(f, "DBCBPoutrelle")->setFocus();
        controle<QPushButton>(f, "BValiderPoutrelle")->click();
        // The 45 is stored even without the field being left, and the question was asked only
        // once.
        QCOMPARE(
            Lire(QStringLiteral("SELECT Surface FROM DPoutrel WHERE NumeroDevis = ?"), {f.etude().entete().NumeroDevis})
                .toDouble(),
            45.0);
        QCOMPARE(rec.textes(), QStringList{TexteModifierLigne()});
    }

    // Deleting asks with No as the default answer; Escape while a line is
    // being typed asks before dropping it and never closes the window then;
    // closing with a line being typed asks whether to save it.
    void questionsDeSuppressionEtDeFermeture()
    {
        EnregistreurMessages rec;
        TFDevis f;
        f.show();
        f.SBAjoutClick();
        saisirTraveeType(f);
        const QString numero = f.etude().entete().NumeroDevis;
        // The beam line is built through the study rather than the widgets; the header is then
        // validated and everything is shown, so the three delete buttons can be enabled.
        f.etude().nouvelleLigne(Lineaire::Poutre);
        f.etude().choisirType(Lineaire::Poutre, QStringLiteral("PR30"));
        f.etude().saisirLongueur(Lineaire::Poutre, 5);
        f.etude().saisirNombre(Lineaire::Poutre, 2);
        QVERIFY(f.etude().enregistrerLigne(Lineaire::Poutre));
        f.SBValiderClick();
        f.afficherTout();
        // With no answer queued, each question gets its default of No, so none of the three
        // deletes goes ahead, as the counts after the loop show.
        for (const auto &[bouton, question] :
             {std::pair{"BSupprimerPoutrelle", "Supprimer l'enregistrement ?"},
              std::pair{"BSupprimerPoutre", "Supprimer l'enregistrement ?"},
              std::pair{"SBSupprimer", "Voulez-vous réellement supprimer l'études ?"}}) {
            rec.vider();
            auto *b = controle<QPushButton>(f, bouton);
            QVERIFY2(b->isEnabled(), bouton);
            b->click();
            QCOMPARE(rec.textes(), QStringList{QString::fromUtf8(question)});
            QCOMPARE(rec.messages().first().defaut, BoutonNon);
        }
        QVERIFY(f.etude().aUnDevis());
        QCOMPARE(f.etude().travees().size(), 1);
        QCOMPARE(f.etude().lignes(Lineaire::Poutre).size(), 1);

        // Escape in the surface field after "30" asks once; answered No by default, the span stays
        // in edit with its text and the window stays open.
        QVERIFY(f.afficherOnglet(TFDevis::OngletPlancher));
        auto *surface = controle<QLineEdit>(f, "DBESurface");
        surface->setFocus();
        surface->selectAll();
        QTest::keyClicks(surface, QStringLiteral("30"));
        rec.vider();
        QTest::keyClick(surface, Qt::Key_Escape);
        QCOMPARE(rec.textes(), QStringList{QStringLiteral("Abandonner la saisie de la travée en cours ?")});
        QCOMPARE(rec.messages().first().defaut, BoutonNon);
        QVERIFY(f.isVisible());
        QCOMPARE(f.etude().etatTravees(), EtatTable::Edition);
        QCOMPARE(surface->text(), QStringLiteral("30"));

        // Annuler stops the close and keeps the typed 30; Non then closes without saving, so the
        // stored surface is still 20.
        const QString fermer
            = QStringLiteral("Une saisie est en cours. Voulez-vous l'enregistrer avant de fermer la fenêtre ?");
        rec.vider();
        rec.repondre(BoutonAnnuler);
        QVERIFY(!f.close());
        QVERIFY(f.isVisible());
        QCOMPARE(surface->text(), QStringLiteral("30"));
        rec.repondre(BoutonNon);
        QVERIFY(f.close());
        QVERIFY(!f.isVisible());
        QCOMPARE(rec.textes(), QStringList({fermer, fermer}));
        QCOMPARE(Lire(QStringLiteral("SELECT Surface FROM DPoutrel WHERE NumeroDevis = ?"), {numero}).toDouble(), 20.0);
    }

    // A new span dropped after its surface was drawn leaves no shapes behind:
    // the next new span takes its line number and would otherwise open the
    // calculator on the dropped span's shapes and total. The stored span's
    // shapes stay.
    void traveeAbandonneeSansSesFormes_data()
    {
        QTest::addColumn<bool>("parEchap");
        QTest::newRow("Échap, Oui") << true;
        QTest::newRow("fermeture, Non") << false;
    }

    // The first span's shape is drawn without a parent window. The new span, given line "2", is
    // drawn through the hook with the same rectangle, 20.91, so two shapes are stored before the
    // span is dropped.
    void traveeAbandonneeSansSesFormes()
    {
        QFETCH(bool, parEchap);
        EnregistreurMessages rec;
        TFDevis f;
        f.show();
        f.SBAjoutClick();
        saisirTraveeType(f);
        const QString numero = f.etude().entete().NumeroDevis;
        // The dimensions are set with setText, without keys, and the first shape is chosen through
        // choisirForme(0).
        auto dessiner = [](QWidget *parent, const QString &devis, const QString &ligne, double &surface) {
            TFCalculSurface c(parent, devis, ligne, {}, {}, {}, {});
            c.choisirForme(0);
            c.cote(1)->setText(QStringLiteral("4"));
            c.cote(2)->setText(QStringLiteral("5"));
            c.BCalculerClick();
            surface = c.etude().surfaceRetournee();
        };
        double s = 0;
        dessiner(nullptr, numero, QStringLiteral("1"), s);
        const QStringList duPremier = formesStockees();
        QCOMPARE(duPremier.size(), 1);

        controle<QPushButton>(f, "BNewTravee")->click();
        QTest::keyClicks(controle<QLineEdit>(f, "DBETravee"), QStringLiteral("Garage"));
        QString ligneOuverte;
        const auto avant = TFDevis::InstallerCalculSurface([&](QWidget *parent, const QString &devis,
                                                               const QString &ligne, const QString &, double &surface,
                                                               const QString &, const QString &, const QString &) {
            ligneOuverte = ligne;
            dessiner(parent, devis, ligne, surface);
            return true;
        });
        f.SBCalculGraphiqueClick();
        TFDevis::InstallerCalculSurface(avant);
        QCOMPARE(ligneOuverte, QStringLiteral("2"));
        QCOMPARE(f.etude().travee().Surface, 20.91);
        QCOMPARE(formesStockees().size(), 2);

        if (parEchap) {
            rec.repondre(BoutonOui);
            QTest::keyClick(controle<QLineEdit>(f, "DBETravee"), Qt::Key_Escape);
            QCOMPARE(f.etude().etatTravees(), EtatTable::Parcours);
        } else {
            rec.repondre(BoutonNon);
            QVERIFY(f.close());
        }
        QCOMPARE(f.etude().travees().size(), 1);
        QCOMPARE(formesStockees(), duPremier);
    }

    // The dimensions of the calculator are read as every number: "," or ".";
    // a dimension that is not a number stops the calculation with a message
    // and marks its field.
    void cotesDeLaCalculatrice_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("message"); // empty: computed
        // Each locale gets four rows: a comma, a point, two commas, and an empty field.
        for (const char *locale : {"fr_FR", "C"}) {
            const QString l = QString::fromLatin1(locale);
            QTest::addRow("%s virgule", locale) << l << QStringLiteral("4,5") << QString();
            QTest::addRow("%s point", locale) << l << QStringLiteral("4.5") << QString();
            QTest::addRow("%s deux virgules", locale)
                << l << QStringLiteral("4,5,6") << TexteCoteIllisible(1, QStringLiteral("4,5,6"));
            QTest::addRow("%s vide", locale) << l << QString() << TexteCoteVide(1);
        }
    }

    // The calculator is opened alone, with no parent, on quote 24000001, line "1".
    void cotesDeLaCalculatrice()
    {
        QFETCH(QString, locale);
        QFETCH(QString, texte);
        QFETCH(QString, message);
        const LocaleEssai enLocale(locale);
        EnregistreurMessages rec;
        TFCalculSurface c(nullptr, QStringLiteral("24000001"), QStringLiteral("1"), {}, {}, {}, {});
        c.show();
        controle<QRadioButton>(c, "RBForme0")->click();
        c.cote(1)->selectAll();
        if (texte.isEmpty())
            QTest::keyClick(c.cote(1), Qt::Key_Backspace);
        else
            QTest::keyClicks(c.cote(1), texte);
        c.cote(2)->selectAll();
        QTest::keyClicks(c.cote(2), QStringLiteral("5"));
        // The field keeps the text exactly as it was typed, whichever separator was used.
        QCOMPARE(c.cote(1)->text(), texte);
        controle<QPushButton>(c, "BCalculer")->click();
        if (message.isEmpty()) {
            QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('|')));
            // 4.5 by 5 gives 23.46, which equals 4.60 × 5.10, and the stored row keeps the
            // dimension as it was typed, "4,5" or "4.5".
            QCOMPARE(c.findChild<QLineEdit *>(QStringLiteral("ESurface"))->text(), QStringLiteral("23.46"));
            QCOMPARE(formesStockees(), QStringList{QStringLiteral("24000001|1|1|Rectangle|%1|5|0|0|23.46").arg(texte)});
        } else {
            // A refusal shows its one message, marks only the first dimension, and stores no
            // shape.
            QCOMPARE(rec.textes(), QStringList{message});
            QVERIFY(SaisieRefusee(c.cote(1)));
            QVERIFY(!SaisieRefusee(c.cote(2)));
            QVERIFY(formesStockees().isEmpty());
        }
    }

    // Opened again, the calculator shows the span's current shape with its
    // dimensions; whatever is changed, "Annuler" puts the shapes back exactly.
    void calculatriceRouverteEtAnnulee()
    {
        EnregistreurMessages rec;
        const QString numero = QStringLiteral("24000002");
        {
            TFCalculSurface c(nullptr, numero, QStringLiteral("1"), {}, {}, {}, {});
            c.show();
            controle<QRadioButton>(c, "RBForme0")->click();
            for (const auto &[i, v] : {std::pair{1, "4"}, std::pair{2, "5,5"}}) {
                c.cote(i)->selectAll();
                QTest::keyClicks(c.cote(i), QString::fromLatin1(v));
            }
            c.BCalculerClick();
            c.BNouvelleClick();
            controle<QRadioButton>(c, "RBForme4")->click();
            c.cote(3)->selectAll();
            QTest::keyClicks(c.cote(3), QStringLiteral("2"));
            c.BCalculerClick();
            controle<QPushButton>(c, "BValider")->click();
            QCOMPARE(c.result(), int(QDialog::Accepted));
        }
        const QStringList avant = formesStockees();
        QCOMPARE(avant.size(), 2);
        {
            TFCalculSurface c(nullptr, numero, QStringLiteral("1"), {}, {}, {}, {});
            c.show();
            // Reopening selects the first shape, shows its dimensions as typed, "5,5" included,
            // and gives a total of 26.42, that is 22.96 + 3.46.
            QVERIFY(controle<QRadioButton>(c, "RBForme0")->isChecked());
            QCOMPARE(c.cote(1)->text(), QStringLiteral("4"));
            QCOMPARE(c.cote(2)->text(), QStringLiteral("5,5"));
            QCOMPARE(c.findChild<QLineEdit *>(QStringLiteral("ETotal"))->text(), QStringLiteral("26.42"));
            // The current shape changed, one added, then the first deleted.
            c.cote(1)->selectAll();
            QTest::keyClicks(c.cote(1), QStringLiteral("7"));
            c.BCalculerClick();
            c.BNouvelleClick();
            controle<QRadioButton>(c, "RBForme3")->click();
            for (int i : {2, 3}) {
                c.cote(i)->selectAll();
                QTest::keyClicks(c.cote(i), QStringLiteral("1"));
            }
            c.BCalculerClick();
            // Going back to the first shape and deleting it changes the stored table while the
            // dialog is still open, as the next check shows.
            c.allerAForme(0);
            c.BSupprimerClick();
            QVERIFY(formesStockees() != avant);
            // Annuler must put back the exact rows stored before this session.
            controle<QPushButton>(c, "BAnnuler")->click();
            QCOMPARE(c.result(), int(QDialog::Rejected));
        }
        QCOMPARE(formesStockees(), avant);
        QVERIFY2(rec.textes().isEmpty(), qPrintable(rec.textes().join('|')));
    }

    void exemplairesClientEtNegociant()
    {
        EnregistreurMessages rec;
        TFDevis f;
        f.show();
        f.SBAjoutClick();
        saisirTraveeType(f);
        // Setting the joist as jumelée and a block discount of 3, then saving the span, gives the
        // two copies their suffixed product and a second discount.
        f.etude().choisirJumelee(true);
        f.etude().saisirRemiseEntrevous(3);
        QVERIFY(f.etude().enregistrerTravee());
        DonneesEdition d;
        QString err;
        QVERIFY2(DonneesDeLEtude(f.etude(), d, &err), qPrintable(err));
        TFEditionDevis client;
        TFEditionDevisNeg negociant;
        // Both copies are filled from the same data, so any difference between them comes from the
        // copy itself.
        client.remplir(d);
        negociant.remplir(d);
        capturerPages(client.document(), QStringLiteral("client"));
        capturerPages(negociant.document(), QStringLiteral("negociant"));
        const QStringList c = client.document().textes();
        const QStringList n = negociant.document().textes();
        QVERIFY(c.contains(QStringLiteral("ETUDE DE PRIX")));
        QVERIFY(n.contains(QStringLiteral("ETUDE DE PRIX - Edition négociant")));
        // The jumelée product is printed with a "_J" suffix.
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
        // This short quote fits on a single client page.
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
        // Eighty spans at 10 m² and 100 each are enough to run onto more than one page.
        e.remplir(devisLong(80));
        capturerPages(e.document(), QStringLiteral("long"));
        const auto &pages = e.document().pages();
        QVERIFY(pages.size() >= 2);
        // Every page repeats the heading, the address label and the span column heading.
        for (const PageEtat &p : pages) {
            const QStringList t = p.textes();
            QVERIFY(t.contains(QStringLiteral("ETUDE DE PRIX - Edition négociant")));
            QVERIFY(t.contains(QStringLiteral("Adresse : ")));
            QVERIFY(t.contains(QStringLiteral("Travée")));
        }
        const QStringList tout = e.document().textes();
        // Each span name appears exactly once across all the pages; since the match is on whole
        // items, "T1" is not counted inside "T10".
        for (int i = 1; i <= 80; ++i)
            QCOMPARE(tout.count(QStringLiteral("T%1").arg(i)), 1);
        // The summary comes on the last page, with 8000 formatted through the grouping pattern and
        // then trimmed of leading spaces.
        QVERIFY(pages.last().textes().contains(QStringLiteral("RECAPITULATIF")));
        QVERIFY(tout.contains(FormatFloat(QStringLiteral("### ### ### ##0.00"), 8000).trimmed()));
    }

    void pdfEnLigneDeCommande()
    {
        QTemporaryDir dossier;
        const QString programme = test::DossierProgrammes() + QStringLiteral("/Chiffrage");
        // Starts the program with the given arguments, writes `entree` to its standard input and
        // closes it so that the program sees the end of input, waits up to 60 seconds and returns
        // the exit code.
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
        // The JSON of a 90-span document is passed on standard input together with the "-"
        // argument, stored, and written as the client PDF.
        QCOMPARE(lancer({QStringLiteral("--calcul"), QStringLiteral("-"), QStringLiteral("--enregistrer"),
                         QStringLiteral("--pdf"), client},
                        essai::EnJson(essai::DocumentLong(90))),
                 0);
        QVERIFY(pagesPdf(client) >= 2);
        // The highest stored number is taken to be the quote that the first run stored.
        const QString numero = Lire(QStringLiteral("SELECT MAX(NumeroDevis) FROM Devis")).toString();
        QCOMPARE(
            lancer({QStringLiteral("--devis"), numero, QStringLiteral("--pdf"), neg, QStringLiteral("--negociant")}),
            0);
        QVERIFY(pagesPdf(neg) >= 2);
        // Read back from the files: the company on each page, the sections,
        // the discounts followed by "%" on the dealer copy only.
        const QString texteClient = textePdf(client), texteNeg = textePdf(neg);
        // textePdf is empty on any failure of the reader, and either file coming back empty skips
        // the rest of the test.
        if (texteClient.isEmpty() || texteNeg.isEmpty())
            QSKIP("pdftotext (poppler-utils) n'est pas installé : les pages ne sont pas relues");
        for (const QString &t : {texteClient, texteNeg}) {
            for (const char *attendu :
                 {"ETUDE DE PRIX", "PLANCHERS", "POUTRES DE STOCK", "PRELINTEAUX", "RECAPITULATIF", "Page 2"})
                QVERIFY2(t.contains(QString::fromUtf8(attendu)), attendu);
            const QString societe = Lire(QStringLiteral("SELECT \"Raison Sociale\" FROM PSOCIETE")).toString();
            QVERIFY(!societe.isEmpty());
            // The company name appears at least twice, at least once on each of two pages.
            QVERIFY(t.count(societe) >= 2);
        }
        // A digit, "." or ",", two digits and "%", e.g. "10,00%".
        static const QRegularExpression remise(QStringLiteral("\\d[.,]\\d\\d%"));
        QVERIFY(!texteClient.contains(QStringLiteral("Remise")));
        QVERIFY(!texteClient.contains(remise));
        QVERIFY(texteNeg.contains(QStringLiteral("Remise")));
        QVERIFY(texteNeg.contains(remise));
        // An unknown quote number, and a dealer request made without --pdf, both end with exit
        // code 2.
        QCOMPARE(lancer({QStringLiteral("--devis"), QStringLiteral("99999999"), QStringLiteral("--pdf"), neg}), 2);
        QCOMPARE(lancer({QStringLiteral("--devis"), numero, QStringLiteral("--negociant")}), 2);
    }
};

// QTEST_MAIN creates the application and runs each slot in turn; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFDevis)
#include "tst_fdevis.moc"
