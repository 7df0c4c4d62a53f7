// The lines of a quote as item models, without a window: what is typed into a
// cell is priced at once (the line, the summaries, the header), a refused
// value leaves the quote as it was with its message, lines come and go with
// their numbers and calculator shapes.

#include "ModelesDevis.h"

#include "Messages.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace tavo;
using namespace tavo::chiffrage;

namespace {

// The price base of the test catalogue (tests/Fixture.h), as a value.
Tarif tarifEssai()
{
    Tarif t;
    t.poutrelles.insert(QStringLiteral("P100"), {5, 10, 10});
    t.entrevous[int(Famille::Beton)].insert(QStringLiteral("B50"), {1.2, 0, 20, 50, 20});
    t.entrevous[int(Famille::Polystyrene)].insert(QStringLiteral("PS50"), {1.2, 0, 20, 50, 20});
    t.lineaires[int(Lineaire::Poutre)].insert(QStringLiteral("PR30"), {30, 5, 50});
    t.lineaires[int(Lineaire::Prelinteau)].insert(QStringLiteral("PL25"), {25, 0, 10});
    t.forfaits.insert(QStringLiteral("F150"), {{QStringLiteral("Zone 3"), 150}});
    t.TVA = 19.6;
    t.TPF = 0.5;
    return t;
}

QString cellule(const QAbstractItemModel &m, int ligne, int colonne)
{
    return m.data(m.index(ligne, colonne)).toString();
}

// Every value of a line, as the model gives it for editing.
QVariantList ligne(const QAbstractItemModel &m, int r)
{
    QVariantList v;
    for (int c = 0; c < m.columnCount(); ++c)
        v << m.data(m.index(r, c), Qt::EditRole);
    return v;
}

} // namespace

class TestModelesDevis : public QObject {
    Q_OBJECT

private slots:
    // A span and a beam typed cell by cell, as a dealer would: the figures
    // are those of the worked example of FORMULES.md, shown as the window's
    // grid shows them, and the header follows.
    void saisieChiffree()
    {
        EnregistreurMessages messages;
        DevisEdite devis(tarifEssai());
        ModeleTravees travees(devis);
        ModeleLineaires poutres(devis, Lineaire::Poutre);
        QAbstractItemModelTester t1(&travees, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(&poutres, QAbstractItemModelTester::FailureReportingMode::QtTest);

        QVERIFY(travees.insertRows(0, 1));
        QVERIFY(travees.setData(travees.index(0, ColNomTravee), QStringLiteral("Séjour")));
        QVERIFY(travees.setData(travees.index(0, ColSurface), QStringLiteral(" 20,0 ")));
        QVERIFY(travees.setData(travees.index(0, ColPoutrelle), QStringLiteral("P100")));
        QSignalSpy change(&travees, &QAbstractItemModel::dataChanged);
        QVERIFY(travees.setData(travees.index(0, ColEntrevous), QStringLiteral("B50")));
        QCOMPARE(change.size(), 1);
        // The product's price and discount come with it.
        QCOMPARE(travees.data(travees.index(0, ColRemisePoutrelle), Qt::EditRole).toDouble(), 10.0);
        QCOMPARE(cellule(travees, 0, ColPrixM2), QStringLiteral("18,75"));
        QCOMPARE(cellule(travees, 0, ColPrixHTTravee), QStringLiteral("375,00"));
        QCOMPARE(cellule(travees, 0, ColPoidsM2), QStringLiteral("196,43"));
        QCOMPARE(cellule(travees, 0, ColPoidsTravee), QStringLiteral("3 928,57"));
        QCOMPARE(cellule(travees, 0, ColJumelee), QStringLiteral("S"));
        QCOMPARE(travees.headerData(ColSurface, Qt::Horizontal).toString(), QStringLiteral("Surface (m²)"));

        // Paired joists: the rib holds two, the price per m² changes.
        QVERIFY(travees.setData(travees.index(0, ColJumelee), true));
        QCOMPARE(cellule(travees, 0, ColJumelee), QStringLiteral("J"));
        QVERIFY(cellule(travees, 0, ColPrixM2) != QStringLiteral("18,75"));
        QVERIFY(travees.setData(travees.index(0, ColJumelee), QStringLiteral("S")));
        QCOMPARE(cellule(travees, 0, ColPrixM2), QStringLiteral("18,75"));

        QVERIFY(poutres.insertRows(0, 1));
        QVERIFY(poutres.setData(poutres.index(0, ColType), QStringLiteral("PR30")));
        QVERIFY(poutres.setData(poutres.index(0, ColLongueur), 2.5));
        QVERIFY(poutres.setData(poutres.index(0, ColNombre), QStringLiteral("2")));
        QCOMPARE(cellule(poutres, 0, ColNumeroLigne), QStringLiteral("1"));
        QCOMPARE(cellule(poutres, 0, ColLongueurTotale), QStringLiteral("5,00"));
        QCOMPARE(cellule(poutres, 0, ColPuHT), QStringLiteral("28,50"));
        QCOMPARE(cellule(poutres, 0, ColPrixHTLigne), QStringLiteral("142,50"));
        QCOMPARE(cellule(poutres, 0, ColPoids), QStringLiteral("250,00"));

        // The header and the summaries are those of the quote priced whole.
        const DevisChiffre attendu = Chiffrer(devis.devis(), tarifEssai());
        QCOMPARE(devis.chiffre().devis.entete.TotalTTC, attendu.devis.entete.TotalTTC);
        QCOMPARE(devis.chiffre().recap(RecapPlanchers).PRIXTOTAL, 375.0);
        QCOMPARE(devis.chiffre().recap(RecapPoutres).PRIXTOTAL, 142.5);
        QCOMPARE(devis.devis().entete.TotalHT, 375.0 + 142.5);
        QVERIFY(devis.refus().isEmpty());
        QVERIFY(messages.messages().isEmpty());
    }

    // A value the quote refuses: the message names the field as the window
    // does, goes through the message seam, and nothing of the quote changes.
    void refus_data()
    {
        QTest::addColumn<int>("table"); // 0 spans, 1 beams
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QVariant>("valeur");
        QTest::addColumn<QString>("message");
        QTest::newRow("surface nulle") << 0 << int(ColSurface) << QVariant(0.0)
                                       << QStringLiteral("« Surface » : 0 est refusé");
        QTest::newRow("surface illisible") << 0 << int(ColSurface) << QVariant(QStringLiteral("4,5,6"))
                                           << QStringLiteral("« 4,5,6 » tapé dans « Surface » n'est pas un nombre");
        QTest::newRow("remise au-delà de 100")
            << 0 << int(ColRemiseEntrevous) << QVariant(100.5) << QStringLiteral("« Remise (entrevous) » : 100,5");
        QTest::newRow("Aucune") << 0 << int(ColPoutrelle) << QVariant(QStringLiteral("Aucune"))
                                << QStringLiteral("choisissez une poutrelle de la base de prix");
        QTest::newRow("poutrelle inconnue") << 0 << int(ColPoutrelle) << QVariant(QStringLiteral("P999"))
                                            << QStringLiteral("« P999 » n'est pas dans la base de prix");
        // A block of another family is not one of the line's family.
        QTest::newRow("entrevous d'une autre famille")
            << 0 << int(ColEntrevous) << QVariant(QStringLiteral("PS50"))
            << QStringLiteral("« Entrevous » : « PS50 » n'est pas dans la base de prix");
        QTest::newRow("S/J") << 0 << int(ColJumelee) << QVariant(QStringLiteral("X")) << QStringLiteral("« S/J »");
        QTest::newRow("nom trop long") << 0 << int(ColNomTravee) << QVariant(QString(51, QLatin1Char('a')))
                                       << QStringLiteral("« Travée »");
        QTest::newRow("nombre non entier")
            << 1 << int(ColNombre) << QVariant(2.5) << QStringLiteral("un nombre entier de 1 à 10 000");
        QTest::newRow("nombre tapé non entier")
            << 1 << int(ColNombre) << QVariant(QStringLiteral("2,5"))
            << QStringLiteral("« 2,5 » tapé dans « Nombre » n'est pas un nombre entier");
        QTest::newRow("longueur") << 1 << int(ColLongueur) << QVariant(1000.5) << QStringLiteral("« Longueur »");
        QTest::newRow("type inconnu") << 1 << int(ColType) << QVariant(QStringLiteral("PL25"))
                                      << QStringLiteral("« Poutre » : « PL25 » n'est pas dans la base de prix");
    }
    void refus()
    {
        QFETCH(int, table);
        QFETCH(int, colonne);
        QFETCH(QVariant, valeur);
        QFETCH(QString, message);
        EnregistreurMessages messages;
        DevisEdite devis(tarifEssai());
        ModeleTravees travees(devis);
        ModeleLineaires poutres(devis, Lineaire::Poutre);
        QVERIFY(travees.insertRows(0, 1) && poutres.insertRows(0, 1));
        QVERIFY(travees.setData(travees.index(0, ColSurface), 20));
        QVERIFY(travees.setData(travees.index(0, ColPoutrelle), QStringLiteral("P100")));
        QVERIFY(travees.setData(travees.index(0, ColEntrevous), QStringLiteral("B50")));
        QVERIFY(poutres.setData(poutres.index(0, ColType), QStringLiteral("PR30")));
        QVERIFY(poutres.setData(poutres.index(0, ColLongueur), 2.5));
        QVERIFY(poutres.setData(poutres.index(0, ColNombre), 2));
        QAbstractItemModel &m = table == 0 ? static_cast<QAbstractItemModel &>(travees) : poutres;
        const QVariantList avant = ligne(m, 0);
        const double totalAvant = devis.devis().entete.TotalTTC;
        QSignalSpy change(&m, &QAbstractItemModel::dataChanged);

        QVERIFY(!m.setData(m.index(0, colonne), valeur));
        QVERIFY2(devis.refus().contains(message), qPrintable(devis.refus()));
        QCOMPARE(messages.dernierTexte(), devis.refus());
        QCOMPARE(ligne(m, 0), avant);
        QCOMPARE(devis.devis().entete.TotalTTC, totalAvant);
        QCOMPARE(change.size(), 0);
        // The next value taken clears the refusal.
        QVERIFY(travees.setData(travees.index(0, ColSurface), 21));
        QVERIFY(devis.refus().isEmpty());
    }

    // Lines added and removed: the following lines take their new numbers,
    // a removed span takes its calculator shapes with it and the shapes of
    // the spans after it follow them; the totals are the remaining lines'.
    void lignesAjouteesEtRetirees()
    {
        EnregistreurMessages messages;
        Devis d;
        d.entete.NumeroDevis = QStringLiteral("26121301");
        for (int i = 1; i <= 3; ++i) {
            LigneTravee l;
            l.NumeroDevis = d.entete.NumeroDevis;
            l.NumeroLigne = i;
            l.NomTravee = QStringLiteral("T%1").arg(i);
            l.Surface = 10 * i;
            l.TypePoutrelle = QStringLiteral("P100");
            l.PuPoutrelle = 5;
            l.RemisePoutrelle = 10;
            l.TypeEntrevous = QStringLiteral("B50");
            l.PuEntrevous = 1.2;
            d.travees << l;
            FormeTravee f;
            f.NumLigne = i;
            f.NumForme = 1;
            d.formes << f;
        }
        DevisEdite devis(tarifEssai());
        ModeleTravees travees(devis);
        QAbstractItemModelTester testeur(&travees, QAbstractItemModelTester::FailureReportingMode::QtTest);
        devis.charger(d);
        travees.relire();
        QCOMPARE(travees.rowCount(), 3);
        QCOMPARE(devis.chiffre().recap(RecapPlanchers).PRIXTOTAL, 18.75 * 60);

        QVERIFY(travees.removeRows(1, 1));
        QCOMPARE(travees.rowCount(), 2);
        QCOMPARE(cellule(travees, 1, ColNomTravee), QStringLiteral("T3"));
        QCOMPARE(devis.devis().travees[1].NumeroLigne, 2);
        QCOMPARE(devis.devis().formes.size(), 2);
        QCOMPARE(devis.devis().formes[1].NumLigne, 2);
        QCOMPARE(devis.chiffre().recap(RecapPlanchers).PRIXTOTAL, 18.75 * 40);

        // A new span at the head: empty, numbered 1, the others pushed down
        // with their shapes; it adds nothing until it is completed.
        QVERIFY(travees.insertRows(0, 1));
        QCOMPARE(travees.rowCount(), 3);
        QCOMPARE(devis.devis().travees[0].NumeroLigne, 1);
        QCOMPARE(devis.devis().travees[0].NumeroDevis, d.entete.NumeroDevis);
        QCOMPARE(cellule(travees, 2, ColNomTravee), QStringLiteral("T3"));
        QCOMPARE(devis.devis().travees[2].NumeroLigne, 3);
        QCOMPARE(devis.devis().formes[0].NumLigne, 2);
        QCOMPARE(devis.devis().formes[1].NumLigne, 3);
        QCOMPARE(devis.chiffre().recap(RecapPlanchers).PRIXTOTAL, 18.75 * 40);

        QVERIFY(!travees.removeRows(2, 2));
        QVERIFY(!travees.insertRows(4, 1));
        QVERIFY(messages.messages().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestModelesDevis)
#include "tst_modelesdevis.moc"
