// The line being typed survives a program stopped without warning: its draft
// follows the fields left, a fresh study (as after a restart) brings the line
// back in the state it had, validating or cancelling removes the draft; drafts
// of vanished quotes go, lines stored meanwhile elsewhere are not overwritten,
// a new quote is stored with the first field of its line, a draft that cannot
// be written is said once; a program killed with SIGKILL while a line is
// typed; the window's side.

#include "BaseDevis.h"
#include "BrouillonDevis.h"
#include "EtudeDevis.h"
#include "F_Devis.h"
#include "Fixture.h"

#include "Catalogue.h"
#include "Messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QThread>
#include <QtTest>

#include <cstdio>

using namespace tavo;
using namespace tavo::chiffrage;
using essai::Lire;

namespace {

const char *const OptionEnfant = "--ligne-puis-arret";

// A stored quote: one span of 20 m² (P100, B50) and one stock beam line.
QString devisEnregistre()
{
    EtudeDevis e;
    if (!e.ouvrir() || !e.nouveauDevis())
        return QString();
    e.saisirChantier(QStringLiteral("Maison Durand"));
    e.nouvelleTravee();
    e.saisirNomTravee(QStringLiteral("Séjour"));
    e.saisirSurface(20);
    e.choisirPoutrelle(QStringLiteral("P100"));
    e.choisirEntrevous(QStringLiteral("B50"));
    if (!e.enregistrerTravee() || !e.nouvelleLigne(Lineaire::Poutre))
        return QString();
    e.saisirLongueur(Lineaire::Poutre, 4);
    e.saisirNombre(Lineaire::Poutre, 2);
    e.choisirType(Lineaire::Poutre, QStringLiteral("PR30"));
    if (!e.enregistrerLigne(Lineaire::Poutre))
        return QString();
    return e.entete().NumeroDevis;
}

// Every stored value of a quote: its header and its lines.
QString contenuStocke(const QString &numero)
{
    QStringList t;
    for (const QString &table :
         {QStringLiteral("Devis"), QStringLiteral("DPoutrel"), QStringLiteral("DPoutre"), QStringLiteral("DPrelint")}) {
        QSqlQuery q;
        QString err;
        const QString ordre
            = table == QStringLiteral("Devis") ? QString() : QStringLiteral(" ORDER BY \"NumeroLigne\"");
        if (!Catalogue::preparer(q, QStringLiteral("SELECT * FROM %1 WHERE \"NumeroDevis\" = ?").arg(table) + ordre,
                                 &err))
            return err;
        q.addBindValue(numero);
        if (!Catalogue::executer(q, &err))
            return err;
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                t << q.value(i).toString();
        t << QStringLiteral("|");
    }
    return t.join(QLatin1Char(';'));
}

QVariantList champs(const LigneTravee &l)
{
    return {
        l.NumeroDevis,     l.NumeroLigne,   l.NomTravee,   l.Surface,         l.TypePoutrelle, l.PuPoutrelle,
        l.RemisePoutrelle, l.TypeEntrevous, l.PuEntrevous, l.RemiseEntrevous, l.Jumelee,       l.EntrevousBeton,
        l.PrixUnitaire,    l.PrixHT,        l.PoidsM2,     l.PoidsTravee,     l.PrixEntrevous, int(l.FamilleEntrevous)};
}

int compter(const QString &table, const QString &numero)
{
    return Lire(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"NumeroDevis\" = ?").arg(table), {numero}).toInt();
}

// The child: opens the quote, starts a span, leaves some fields, types one
// more without leaving it, says so and waits to be killed.
int enfantInterrompu(const QString &numero)
{
    EnregistreurMessages rec;
    if (!Catalogue::ConnecterCatalogue())
        return 3;
    EtudeDevis e;
    e.garderLignesEnCours(true);
    if (!e.ouvrir() || !e.allerAuDevis(numero) || !e.nouvelleTravee())
        return 4;
    e.saisirNomTravee(QStringLiteral("Cuisine"));
    e.quitterChamp(TableDevis::Travees);
    e.saisirSurface(12.5);
    e.quitterChamp(TableDevis::Travees);
    e.choisirPoutrelle(QStringLiteral("P137"));
    e.choisirJumelee(true);
    e.choisirFamille(Famille::Autre);
    e.choisirEntrevous(QStringLiteral("A50"));
    e.saisirRemisePoutrelle(7); // being typed
    std::fputs("pret\n", stdout);
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

} // namespace

class TestBrouillonDevis : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QString err;
        QVERIFY2(essai::PreparerCatalogue(&err), qPrintable(err));
    }

    void ligneRetablieValideeOuAnnulee()
    {
        const QString numero = devisEnregistre();
        QVERIFY(!numero.isEmpty());
        const QString stocke = contenuStocke(numero);
        EnregistreurMessages rec;
        LigneTravee attendue;
        {
            EtudeDevis e;
            e.garderLignesEnCours(true);
            QVERIFY(e.ouvrir());
            rec.repondre(BoutonOui); // "Voulez-vous modifier cette ligne ?"
            e.saisirSurface(31.5);
            QVERIFY2(DevisAvecBrouillon().isEmpty(), "un champ en cours de frappe n'est pas encore noté");
            e.quitterChamp(TableDevis::Travees);
            QCOMPARE(DevisAvecBrouillon(), QStringList{numero});
            e.choisirFamille(Famille::Polystyrene);
            e.choisirEntrevous(QStringLiteral("PS50"));
            attendue = e.travee();
            e.saisirRemiseEntrevous(4); // being typed when the program stops
        }                               // stopped: nothing saved
        QCOMPARE(contenuStocke(numero), stocke);
        QCOMPARE(rec.textes(), QStringList{TexteModifierLigne()});

        {
            EtudeDevis e;
            e.garderLignesEnCours(true);
            QVERIFY(e.ouvrir()); // the quote is the first one: it comes back with its line
            QCOMPARE(rec.textes().count(TexteLigneRetablie()), 1);
            TableDevis table = TableDevis::Entete;
            QVERIFY(e.prendreLigneRetablie(table));
            QCOMPARE(table, TableDevis::Travees);
            QVERIFY(!e.prendreLigneRetablie(table));
            QCOMPARE(e.etatTravees(), EtatTable::Edition);
            QCOMPARE(e.indiceTravee(), 0);
            QCOMPARE(champs(e.travee()), champs(attendue));
            QCOMPARE(e.famille(), Famille::Polystyrene);
            QCOMPARE(e.entrevousAffiche(), QStringLiteral("PS50"));
            // Cancelled: the draft goes, the stored line stays as it was.
            e.annulerTravee();
            QVERIFY(DevisAvecBrouillon().isEmpty());
            QCOMPARE(contenuStocke(numero), stocke);

            // A new beam line, validated after the restart.
            QVERIFY(e.nouvelleLigne(Lineaire::Poutre));
            e.saisirLongueur(Lineaire::Poutre, 3.2);
            e.quitterChamp(TableDevis::Poutres);
            e.saisirNombre(Lineaire::Poutre, 2);
            e.quitterChamp(TableDevis::Poutres);
            e.choisirType(Lineaire::Poutre, QStringLiteral("PR30"));
        }
        EtudeDevis e;
        e.garderLignesEnCours(true);
        QVERIFY(e.ouvrir());
        QCOMPARE(rec.textes().count(TexteLigneRetablie()), 2);
        QCOMPARE(e.etatLignes(Lineaire::Poutre), EtatTable::Insertion);
        QCOMPARE(e.etatTravees(), EtatTable::Parcours);
        const LigneLineaireDevis l = e.ligne(Lineaire::Poutre);
        QCOMPARE(l.NumeroLigne, 2);
        QCOMPARE(l.Longueur, 3.2);
        QCOMPARE(l.Type, QStringLiteral("PR30"));
        QCOMPARE(l.Pu, 30.0);
        QCOMPARE(compter(QStringLiteral("DPoutre"), numero), 1);
        QVERIFY(e.enregistrerLigne(Lineaire::Poutre));
        QVERIFY(DevisAvecBrouillon().isEmpty());
        QCOMPARE(compter(QStringLiteral("DPoutre"), numero), 2);
        QCOMPARE(Lire(QStringLiteral("SELECT \"LongueurPoutre\" FROM DPoutre WHERE \"NumeroDevis\" = ? AND "
                                     "\"NumeroLigne\" = 2"),
                      {numero})
                     .toDouble(),
                 3.2);
    }

    // Meanwhile another workstation deleted one quote, and in the other stored
    // a line under the number of the draft's new line and changed the span the
    // draft changes: nothing it stored is overwritten.
    void devisDisparuEtLignesStockeesAilleurs()
    {
        const QString gardee = devisEnregistre();
        const QString supprimee = devisEnregistre();
        QVERIFY(!gardee.isEmpty() && !supprimee.isEmpty() && gardee < supprimee);
        EnregistreurMessages rec;
        for (const QString &n : {supprimee, gardee}) {
            EtudeDevis e; // one program stopped on each quote
            e.garderLignesEnCours(true);
            QVERIFY(e.ouvrir());
            QVERIFY(e.allerAuDevis(n));
            QVERIFY(e.nouvelleLigne(Lineaire::Poutre));
            e.saisirLongueur(Lineaire::Poutre, 6);
            e.quitterChamp(TableDevis::Poutres);
            e.saisirNombre(Lineaire::Poutre, 1);
            e.quitterChamp(TableDevis::Poutres);
            e.choisirType(Lineaire::Poutre, QStringLiteral("PR30"));
            if (n == gardee) {
                rec.repondre(BoutonOui);
                e.saisirSurface(44);
                e.quitterChamp(TableDevis::Travees);
            }
        }
        QCOMPARE(DevisAvecBrouillon().size(), 2);
        {
            EtudeDevis ailleurs;
            QVERIFY(ailleurs.ouvrir());
            QVERIFY(ailleurs.allerAuDevis(supprimee));
            QVERIFY(ailleurs.supprimerDevis());
            QVERIFY(ailleurs.allerAuDevis(gardee));
            QVERIFY(ailleurs.nouvelleLigne(Lineaire::Poutre));
            ailleurs.saisirLongueur(Lineaire::Poutre, 9);
            ailleurs.saisirNombre(Lineaire::Poutre, 1);
            ailleurs.choisirType(Lineaire::Poutre, QStringLiteral("PR30"));
            QVERIFY(ailleurs.enregistrerLigne(Lineaire::Poutre));
            rec.repondre(BoutonOui);
            ailleurs.saisirSurface(55);
            QVERIFY(ailleurs.enregistrerTravee());
        }
        EtudeDevis e;
        e.garderLignesEnCours(true);
        QVERIFY(e.ouvrir());
        QCOMPARE(DevisAvecBrouillon(), QStringList{gardee});
        QCOMPARE(rec.textes().count(TexteLigneRetablie()), 1);
        QCOMPARE(e.etatLignes(Lineaire::Poutre), EtatTable::Insertion);
        QCOMPARE(e.ligne(Lineaire::Poutre).NumeroLigne, 3);
        QCOMPARE(e.etatTravees(), EtatTable::Insertion);
        QCOMPARE(e.travee().NumeroLigne, 2);
        QCOMPARE(e.travee().Surface, 44.0);
        QVERIFY(e.enregistrerLigne(Lineaire::Poutre));
        QVERIFY(e.enregistrerTravee());
        QCOMPARE(compter(QStringLiteral("DPoutre"), gardee), 3);
        QCOMPARE(
            Lire(QStringLiteral("SELECT \"Surface\" FROM DPoutrel WHERE \"NumeroDevis\" = ? AND \"NumeroLigne\" = 1"),
                 {gardee})
                .toDouble(),
            55.0);
        QVERIFY(DevisAvecBrouillon().isEmpty());
    }

    // A line typed on a new quote whose header was never left.
    void nouveauDevisStockeAvecSaLigne()
    {
        EnregistreurMessages rec;
        QString numero;
        {
            EtudeDevis e;
            e.garderLignesEnCours(true);
            QVERIFY(e.ouvrir());
            QVERIFY(e.nouveauDevis());
            numero = e.entete().NumeroDevis;
            QVERIFY(e.nouvelleTravee());
            e.saisirNomTravee(QStringLiteral("Garage"));
            QCOMPARE(compter(QStringLiteral("Devis"), numero), 0);
            e.quitterChamp(TableDevis::Travees);
            QCOMPARE(compter(QStringLiteral("Devis"), numero), 1);
            QCOMPARE(e.etatEntete(), EtatTable::Parcours);
        }
        EtudeDevis e;
        e.garderLignesEnCours(true);
        QVERIFY(e.ouvrir());
        QCOMPARE(e.entete().NumeroDevis, numero);
        QCOMPARE(e.etatTravees(), EtatTable::Insertion);
        QCOMPARE(e.travee().NomTravee, QStringLiteral("Garage"));
        QCOMPARE(rec.textes(), QStringList{TexteLigneRetablie()});
    }

    // Drafts cannot be written: said once, the typing and the validation go on.
    void brouillonImpossible()
    {
        const QString numero = devisEnregistre();
        QVERIFY(!numero.isEmpty());
        QFile bouchon(DossierBrouillons());
        QVERIFY(bouchon.open(QIODevice::WriteOnly)); // a file where the folder goes
        bouchon.close();
        EnregistreurMessages rec;
        EtudeDevis e;
        e.garderLignesEnCours(true);
        QVERIFY(e.ouvrir());
        QVERIFY(e.nouvelleLigne(Lineaire::Poutre));
        e.saisirLongueur(Lineaire::Poutre, 2);
        e.quitterChamp(TableDevis::Poutres);
        e.saisirNombre(Lineaire::Poutre, 3);
        e.quitterChamp(TableDevis::Poutres);
        QCOMPARE(rec.messages().size(), 1);
        QCOMPARE(rec.messages()[0].type, TypeMessage::Avertissement);
        e.choisirType(Lineaire::Poutre, QStringLiteral("PR30"));
        QVERIFY(e.enregistrerLigne(Lineaire::Poutre));
        QCOMPARE(compter(QStringLiteral("DPoutre"), numero), 2);
    }

    void programmeTue()
    {
        const QString numero = devisEnregistre();
        QVERIFY(!numero.isEmpty());
        const QString stocke = contenuStocke(numero);
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(OptionEnfant), numero});
        QVERIFY(p.waitForStarted());
        QByteArray sortie;
        while (!sortie.contains("pret") && p.state() == QProcess::Running && p.waitForReadyRead(60000))
            sortie += p.readAllStandardOutput();
        QVERIFY2(sortie.contains("pret"), sortie.constData());
        p.kill(); // SIGKILL: nothing runs after it
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);

        QCOMPARE(contenuStocke(numero), stocke);
        EnregistreurMessages rec;
        EtudeDevis e;
        e.garderLignesEnCours(true);
        QVERIFY(e.ouvrir());
        QCOMPARE(rec.textes(), QStringList{TexteLigneRetablie()});
        QCOMPARE(e.etatTravees(), EtatTable::Insertion);
        const LigneTravee l = e.travee();
        QCOMPARE(l.NumeroLigne, 2);
        QCOMPARE(l.NomTravee, QStringLiteral("Cuisine"));
        QCOMPARE(l.Surface, 12.5);
        QCOMPARE(l.TypePoutrelle, QStringLiteral("P137"));
        QCOMPARE(l.Jumelee, 1);
        QCOMPARE(l.TypeEntrevous, QStringLiteral("A50"));
        QCOMPARE(l.FamilleEntrevous, Famille::Autre);
        QCOMPARE(l.RemisePoutrelle, 10.0); // the field being typed is lost
        QCOMPARE(e.contexte().n, 2.0);
        QVERIFY(l.PrixHT > 0);
        QVERIFY(e.enregistrerTravee());
        QCOMPARE(compter(QStringLiteral("DPoutrel"), numero), 2);
    }

    // The window notes the line when a field is left, and shows a line
    // brought back on its tab, ready to validate or cancel.
    void fenetre()
    {
        const QString numero = devisEnregistre();
        QVERIFY(!numero.isEmpty());
        EnregistreurMessages rec;
        {
            TFDevis f;
            f.show();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            f.ouvrirDevis(0);
            QVERIFY(f.afficherOnglet(TFDevis::OngletPrelinteaux));
            f.findChild<QPushButton *>(QStringLiteral("BNewPrelinteau"))->click();
            auto *longueur = f.findChild<QLineEdit *>(QStringLiteral("DBELongueurPrelinteaux"));
            auto *nombre = f.findChild<QLineEdit *>(QStringLiteral("DBENbPrelinteaux"));
            longueur->setFocus();
            QTest::keyClicks(longueur, QStringLiteral("1.5"));
            QVERIFY(DevisAvecBrouillon().isEmpty());
            nombre->setFocus(); // the length is left
            QCOMPARE(DevisAvecBrouillon(), QStringList{numero});
            QTest::keyClicks(nombre, QStringLiteral("3"));
        } // destroyed without closing, as a killed program
        TFDevis f;
        f.show();
        QCOMPARE(rec.textes(), QStringList{TexteLigneRetablie()});
        QCOMPARE(f.findChild<QTabWidget *>(QStringLiteral("PageControl"))->currentIndex(), 1);
        QCOMPARE(f.findChild<QTabWidget *>(QStringLiteral("PCDevis"))->currentIndex(), int(TFDevis::OngletPrelinteaux));
        QCOMPARE(f.findChild<QLineEdit *>(QStringLiteral("DBELongueurPrelinteaux"))->text(), QStringLiteral("1,50"));
        QCOMPARE(f.findChild<QLineEdit *>(QStringLiteral("DBENbPrelinteaux"))->text(), QString());
        QVERIFY(f.findChild<QPushButton *>(QStringLiteral("BValiderPrelinteau"))->isEnabled());
        rec.repondre(BoutonOui); // "Abandonner la saisie du prélinteau en cours ?"
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(f.etude().etatLignes(Lineaire::Prelinteau), EtatTable::Parcours);
        QVERIFY(DevisAvecBrouillon().isEmpty());
        QCOMPARE(compter(QStringLiteral("DPrelint"), numero), 0);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], OptionEnfant) == 0) {
        QCoreApplication app(argc, argv);
        return enfantInterrompu(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TestBrouillonDevis t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_brouillondevis.moc"
