// The slab study without a window: the rules checked on leaving an edit, the
// steps of "Calculer", and the command line, which fills a study and creates
// no widget.
#include "Catalogue.h"
#include "EtudeDalle.h"
#include "LigneCommande.h"
#include "LigneCommandeDalle.h"
#include "Messages.h"
#include "OutilDalle.h"
#include "R_Dalle.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <memory>

using tavo::dalle::EtudeDalle;
using Saisie = EtudeDalle::Saisie;

Q_DECLARE_METATYPE(EtudeDalle::Saisie)

class TstEtudeDalle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        tavo::test::ViderConfiguration();
        // As the window does when shown (the command line connects by itself).
        tavo::Catalogue::ConnecterCatalogue();
    }
    void init();
    void cleanup() { m_messages.reset(); }

    void regles_data();
    void regles();
    void calculerEtapes();
    void ligneDeCommandeSansFenetre();

private:
    static QString sep(QString t) { return t.replace(QLatin1Char('.'), QLocale().decimalPoint()); }
    std::unique_ptr<tavo::EnregistreurMessages> m_messages;
};

void TstEtudeDalle::init()
{
    m_messages = std::make_unique<tavo::EnregistreurMessages>();
}

void TstEtudeDalle::regles_data()
{
    QTest::addColumn<Saisie>("saisie");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("accepte");
    QTest::addColumn<QString>("apres");   // text after the rule, with a point
    QTest::addColumn<QString>("message"); // the message shown, if any

    const QString trop = QStringLiteral("Pour des portées supérieures à 17.00 m consultez notre burau d'études");
    const QString nulle = QStringLiteral("Entrez la portée du plancher (de 1 à 17.00 m)");
    const QString psi1 = QStringLiteral("Entrez le coefficient Psi 1 (voir la norme NF P 006-01)");
    const QString psi2 = QStringLiteral("Entrez le coefficient Psi 2 (voir la norme NF P 006-01)");
    // Span: only 0 and what shows as 17.01 or more are refused; empty waits for "Calculer".
    QTest::newRow("portée 17") << Saisie::Portee << "17" << true << "17.00" << QString();
    QTest::newRow("portée 17.001") << Saisie::Portee << "17.001" << true << "17.00" << QString();
    QTest::newRow("portée 17.01") << Saisie::Portee << "17.01" << false << "17.01" << trop;
    QTest::newRow("portée zéro") << Saisie::Portee << "0" << false << "0" << nulle;
    QTest::newRow("portée 0.5") << Saisie::Portee << "0.5" << true << "0.50" << QString();
    QTest::newRow("portée virgule") << Saisie::Portee << "7,2" << true << "7.20" << QString();
    QTest::newRow("portée vide") << Saisie::Portee << "" << true << "" << QString();
    QTest::newRow("portée point seul") << Saisie::Portee << "." << false << "."
                                       << QStringLiteral("« . » n'est pas une valeur numérique correcte.");
    // Coefficients: from 0.05 to 1; an empty one reads as "0".
    QTest::newRow("psi1 0.05") << Saisie::Psi1 << "0.05" << true << "0.05" << QString();
    QTest::newRow("psi1 1") << Saisie::Psi1 << "1" << true << "1.00" << QString();
    QTest::newRow("psi1 0.04") << Saisie::Psi1 << "0.04" << false << "0.04" << psi1;
    QTest::newRow("psi1 1.01") << Saisie::Psi1 << "1.01" << false << "1.01" << psi1;
    QTest::newRow("psi1 vide") << Saisie::Psi1 << "" << false << "0" << psi1;
    QTest::newRow("psi2 0.04") << Saisie::Psi2 << "0.04" << false << "0.04" << psi2;
    QTest::newRow("psi2 .8") << Saisie::Psi2 << ".8" << true << "0.80" << QString();
    // Loads: rounded to a whole number behind two spaces; none beyond what a floor carries.
    QTest::newRow("G 150") << Saisie::ChargePerm << "150" << true << "  150" << QString();
    QTest::newRow("G 150.4") << Saisie::ChargePerm << "150.4" << true << "  150" << QString();
    QTest::newRow("G 150.5") << Saisie::ChargePerm << "150.5" << true << "  151" << QString();
    QTest::newRow("G 0") << Saisie::ChargePerm << "0" << true << "  0" << QString();
    QTest::newRow("G vide") << Saisie::ChargePerm << "" << true << "" << QString();
    QTest::newRow("Q 200000") << Saisie::ChargeExpl << "200000" << false << "200000"
                              << QStringLiteral("La charge tapée (200000 daN/m²) dépasse 100000 daN/m², ce qu'aucun "
                                                "plancher ne porte : vérifiez la valeur.");
    QTest::newRow("Q 2.5.0") << Saisie::ChargeExpl << "2.5.0" << false << "2.5.0"
                             << QStringLiteral("« 2.5.0 » n'est pas une valeur numérique correcte.");
}

void TstEtudeDalle::regles()
{
    QFETCH(Saisie, saisie);
    QFETCH(QString, texte);
    QFETCH(bool, accepte);
    QFETCH(QString, apres);
    QFETCH(QString, message);
    EtudeDalle etude(tavo::dalle::ParametresDallesAlveolees());
    etude.saisir(saisie, texte);
    QCOMPARE(etude.controler(saisie), accepte);
    QCOMPARE(etude.texte(saisie), accepte ? sep(apres) : apres);
    QCOMPARE(m_messages->textes(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TstEtudeDalle::calculerEtapes()
{
    EtudeDalle etude(tavo::dalle::ParametresDallesAlveolees());
    // The messages of one calculation, and the input it stopped on (the window
    // gives it the focus).
    auto calculer = [&](Saisie arret) {
        m_messages->vider();
        etude.calculer();
        QStringList t = m_messages->textes();
        if (etude.saisieArretee() != arret)
            t << QStringLiteral("arrêt sur la saisie %1").arg(int(etude.saisieArretee()));
        return t;
    };
    QCOMPARE(calculer(Saisie::Portee), QStringList{QStringLiteral("Entrez la portée du plancher (de 1 à 17.00 m)")});
    QCOMPARE(etude.issue(), EtudeDalle::Issue::ArretSaisie);
    etude.saisir(Saisie::Portee, QStringLiteral("6"));

    // Empty permanent load: warning, "0" written, no calculation; the next one calculates.
    QCOMPARE(calculer(Saisie::Aucune),
             QStringList{QStringLiteral("ATTENTION\nLe calcul est fait avec des charges permanentes égales à Zéro")});
    QCOMPARE(etude.texte(Saisie::ChargePerm), QStringLiteral("0"));
    QVERIFY(!etude.resultatAffiche());

    QCOMPARE(calculer(Saisie::ChargeExpl), QStringList{QStringLiteral("Entrez les charges d'exploitation")});
    etude.saisir(Saisie::ChargeExpl, QStringLiteral("0"));
    QCOMPARE(calculer(Saisie::ChargeExpl),
             QStringList{QStringLiteral("ATTENTION\nVous devez entrer des charges d'exploitation")});
    etude.saisir(Saisie::ChargeExpl, QStringLiteral("250"));
    QCOMPARE(calculer(Saisie::Montage), QStringList{QStringLiteral("choisir le type de dalle de compression")});
    etude.choisirMontage(EtudeDalle::Montage::AvecTable);
    etude.saisir(Saisie::Epaisseur, QStringLiteral("x"));
    QCOMPARE(calculer(Saisie::Epaisseur),
             QStringList{QStringLiteral("« x » n'est pas une valeur numérique correcte.")});
    QVERIFY(!etude.solutionTrouvee());
    etude.saisir(Saisie::Epaisseur, QStringLiteral("5"));
    QCOMPARE(calculer(Saisie::Ouvrage), QStringList{QStringLiteral("sélectionner un type d'ouvrage supporté")});
    etude.choisirOuvrage(EtudeDalle::Ouvrage::Fragile);
    QCOMPARE(calculer(Saisie::Aucune), QStringList());
    QVERIFY(etude.solutionTrouvee());
    QVERIFY(etude.resultatAffiche());
    QCOMPARE(etude.issue(), EtudeDalle::Issue::Solution);
    QCOMPARE(etude.donnees().G, 0.0);
    QCOMPARE(etude.donnees().EpTable, 5.0);

    // A span or a coefficient typed just before "Calculer" (its edit not left)
    // is refused as on leaving: nothing is searched with it.
    const struct {
        Saisie saisie;
        const char *texte;
        const char *message;
    } refusees[] = {{Saisie::Portee, "0", "Entrez la portée du plancher (de 1 à 17.00 m)"},
                    {Saisie::Portee, "0.004", "Entrez la portée du plancher (de 1 à 17.00 m)"},
                    {Saisie::Portee, "18", "Pour des portées supérieures à 17.00 m consultez notre burau d'études"},
                    {Saisie::Psi2, "1.5", "Entrez le coefficient Psi 2 (voir la norme NF P 006-01)"},
                    // One character typed in the list, a topping it does not offer.
                    {Saisie::Epaisseur, "4",
                     "L'épaisseur de la table de compression est à choisir dans la liste : 5, 6, 7, 8, 9, 10 cm."}};
    for (const auto &r : refusees) {
        const QString avant = etude.texte(r.saisie);
        etude.saisir(r.saisie, QString::fromLatin1(r.texte));
        QCOMPARE(calculer(r.saisie), QStringList{QString::fromUtf8(r.message)});
        QVERIFY(!etude.solutionTrouvee());
        etude.saisir(r.saisie, avant);
    }
    QCOMPARE(calculer(Saisie::Aucune), QStringList());
    QCOMPARE(etude.texteTypeDalle(), QStringLiteral("   ") + QString::fromStdString(etude.ligne().Type));
    QCOMPARE(etude.texteEpaisseurTable(), QStringLiteral(" 5 cm "));

    // An input changed hides the result; the outcome stays known for printing.
    QVERIFY(etude.effacerResultat());
    QVERIFY(!etude.resultatAffiche());
    QVERIFY(etude.solutionTrouvee());
}

// The command line fills a study and prints it: no widget is ever created.
void TstEtudeDalle::ligneDeCommandeSansFenetre()
{
    QTemporaryDir dossier;
    const QString fiche = dossier.filePath(QStringLiteral("fiche.pdf"));
    const QStringList arguments = {"--calcul", "--json", "--portee",    "7.20", "--g",       "150",     "--q",   "250",
                                   "--table",  "avec",   "--epaisseur", "7",    "--ouvrage", "fragile", "--pdf", fiche};
    const tavo::LigneCommande cl(arguments);
    EtudeDalle etude(tavo::dalle::ParametresDallesAlveolees());
    TFEditionDalle edition(etude);
    QCOMPARE(tavo::dalle::CalculEnLigneDeCommande(cl, etude, edition), int(tavo::SortieOk));
    QVERIFY(etude.solutionTrouvee());
    QCOMPARE(etude.ligne().Ep_Table, 7.0);
    QVERIFY(QFileInfo(fiche).size() > 1000);
    // The sheet printed the study.
    QCOMPARE(edition.page().element(QStringLiteral("LPortee"))->texte, sep(QStringLiteral("7.20")));
    QCOMPARE(edition.page().element(QStringLiteral("LType"))->texte, QString::fromStdString(etude.ligne().Type));
    QVERIFY2(QApplication::allWidgets().isEmpty(), qPrintable(QString::number(QApplication::allWidgets().size())));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);    // the printed sheet needs fonts, not windows
    std::setlocale(LC_NUMERIC, "C"); // as the programs do
    TstEtudeDalle t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_etudedalle.moc"
