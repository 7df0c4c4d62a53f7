// Build-up queries: candidate rows and their order, restrictions, the impose
// list, the stock check and its length, and what a missing or empty table gives.

#include "FixturesJFL.h"
#include "RechercheJFL.h"
#include "RequetesJFL.h"

#include <QSqlError>
#include <QtTest>

using namespace tavo::jfl;

class TestRequetesJFL : public QObject {
    Q_OBJECT

private slots:
    void init() { fixtures::preparer(); }

    void longueurStock_data();
    void longueurStock();
    void candidatsDuCatalogueDemo();
    void restrictionConservee();
    void tableVideOuAbsente();
    void valeurInutilisable_data();
    void valeurInutilisable();
    void listeDesMontages();
    void itemDeLaListe_data();
    void itemDeLaListe();
    void stock_data();
    void stock();
    void autrePosteEntreDeuxRecherches();
    void ordreLuDansLIndexSurServeur();
    void separerEntrevous_data();
    void separerEntrevous();
};

void TestRequetesJFL::longueurStock_data()
{
    QTest::addColumn<double>("L");
    QTest::addColumn<QString>("texte");
    // Each row gives the stock length looked up for a span L. It is never below L: 4.00 itself
    // goes up to 4.1, and 3.95 gives 4. The text uses a point and drops the trailing zero ("4",
    // not "4.0").
    QTest::newRow("4,00") << 4.00 << "4.1";
    QTest::newRow("4,56") << 4.56 << "4.7";
    QTest::newRow("3,95") << 3.95 << "4";
    QTest::newRow("4,05") << 4.05 << "4.1";
    QTest::newRow("7,45") << 7.45 << "7.5";
}

void TestRequetesJFL::longueurStock()
{
    QFETCH(double, L);
    QFETCH(QString, texte);
    QCOMPARE(TexteLongueurStock(L), texte);
    // The number must equal the text read back, so both functions round in the same way.
    QCOMPARE(LongueurStock(L), texte.toDouble());
}

void TestRequetesJFL::candidatsDuCatalogueDemo()
{
    // Every family of the demo catalogue answers, in Num_Ordre order, with only
    // the rows of the propping and joist choice.
    for (const DescriptionFamille &d : Familles()) {
        // Both propping values and both joist counts are tried for every family in Familles().
        for (int etais : {0, 1}) {
            for (int n : {1, 2}) {
                // The expected row count is read straight from the table with the same two
                // conditions, so any other filter in the query shows up as a difference.
                const QVariant compte = fixtures::valeur(
                    QStringLiteral("SELECT count(*) FROM %1 WHERE Etais = ? AND Nb_Poutrelle = ?").arg(d.table),
                    {etais, n});
                RequeteMontages q;
                QString erreur;
                // Empty braces for both restrictions: the rows are limited only by propping and
                // joist count.
                QVERIFY2(q.ouvrir(d.famille, etais == 1, n, {}, {}, &erreur), qPrintable(erreur));
                LigneCatalogue l;
                int lignes = 0, precedent = -1;
                while (q.suivante(l)) {
                    ++lignes;
                    QCOMPARE(l.ligne.etais, etais);
                    QCOMPARE(l.ligne.nbPoutrelle, n);
                    // The comparison is strict, so Num_Ordre must rise from row to row, and a
                    // repeated Num_Ordre also fails.
                    QVERIFY(l.ligne.numOrdre > precedent);
                    precedent = l.ligne.numOrdre;
                }
                QCOMPARE(lignes, compte.toInt());
                // The acoustic floor is always propped: no unpropped rows.
                QCOMPARE(lignes == 0, d.famille == Famille::Acoustique && etais == 0);
            }
        }
    }
}

void TestRequetesJFL::restrictionConservee()
{
    // Rows 1 and 4 have block X with a 4 table. Row 2 differs by thickness and row 3 by block, so
    // the restriction must give 1 and 4; row 4 is kept even though its joist differs.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"),
                           {{1, QStringLiteral("X"), 4},
                            {2, QStringLiteral("X"), 5},
                            {3, QStringLiteral("Y"), 4},
                            {4, QStringLiteral("X"), 4, QStringLiteral("118")}});
    Restriction garde{true, QStringLiteral("X"), 4};
    RequeteMontages q;
    QString erreur;
    QVERIFY2(q.ouvrir(Famille::AvecTable, true, 1, garde, {}, &erreur), qPrintable(erreur));
    // The restriction goes in as two bound values, not as text pasted into the SQL.
    QVERIFY(q.texteSql().contains(QStringLiteral("\"Entrevous\" = ? AND \"Ep_Table\" = ?")));
    QList<int> ordres;
    LigneCatalogue l;
    while (q.suivante(l)) {
        ordres << l.ligne.numOrdre;
        QCOMPARE(l.entrevous, QStringLiteral("X"));
        QCOMPARE(l.epTable, 4);
    }
    QCOMPARE(ordres, (QList<int>{1, 4}));

    // A block name that holds a quote is a value like any other.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {{1, QStringLiteral("Béton \"16\"'"), 4}});
    // Here the restriction is passed as the fifth argument, with the fourth left empty; the single
    // row must still be found.
    QVERIFY(q.ouvrir(Famille::AvecTable, true, 1, {}, {true, QStringLiteral("Béton \"16\"'"), 4}, &erreur));
    QVERIFY(q.suivante(l));
}

void TestRequetesJFL::tableVideOuAbsente()
{
    // An emptied table opens without error and simply gives no row. The list of build-ups still
    // succeeds, with only "Aucun".
    fixtures::remplirTable(QStringLiteral("HOURDIST"), {});
    RequeteMontages q;
    QString erreur;
    QVERIFY(q.ouvrir(Famille::SansTable, true, 1, {}, {}, &erreur));
    LigneCatalogue l;
    QVERIFY(!q.suivante(l));
    QStringList items;
    QVERIFY(RequeteListeMontages(Famille::SansTable, items, &erreur));
    QCOMPARE(items, QStringList{QStringLiteral("Aucun")});

    fixtures::executer(QStringLiteral("DROP TABLE TCI"));
    // A dropped table is an error as soon as the query is opened, with the French message naming
    // the table.
    QVERIFY(!q.ouvrir(Famille::TCI, true, 1, {}, {}, &erreur));
    QCOMPARE(erreur, QStringLiteral("La table « TCI » est absente du catalogue."));
    QVERIFY(!RequeteListeMontages(Famille::TCI, items, &erreur));
    QCOMPARE(items, QStringList{QStringLiteral("Aucun")});

    // A table without one of the fields the engine reads.
    fixtures::executer(QStringLiteral("CREATE TABLE TCI (Num_Ordre SMALLINT, Entrevous VARCHAR(15), Ep_Table DOUBLE, "
                                      "Poutrelle VARCHAR(6), Nb_Poutrelle SMALLINT, Etais SMALLINT)"));
    QVERIFY(!q.ouvrir(Famille::TCI, true, 1, {}, {}, &erreur));
    QCOMPARE(erreur, QStringLiteral("Le champ « G1 » est absent de la table « TCI »."));
}

// A number the calculation needs, empty or not a number, stops the reading
// with a message naming the table, the row and the field (never read as 0).
void TestRequetesJFL::valeurInutilisable_data()
{
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QVariant>("valeur");
    QTest::addColumn<QVariant>("numOrdre");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("poids propre vide") << "G1" << QVariant() << QVariant(7)
                                       << "La ligne de Num_Ordre 7 de la table « HOURDIAT » du catalogue ne peut "
                                          "pas servir au calcul : le champ « G1 » est vide.";
    QTest::newRow("table en lettres") << "Ep_Table" << QVariant(QStringLiteral("quatre")) << QVariant(7)
                                      << "le champ « Ep_Table » contient « quatre », qui n'est pas un nombre.";
    // With no order number, the message falls back on the row's position, n° 1, because such a row
    // is read first.
    QTest::newRow("dernier champ, sans numéro d'ordre")
        << "D" << QVariant() << QVariant() << "La ligne n° 1 de la table « HOURDIAT »";
}

void TestRequetesJFL::valeurInutilisable()
{
    QFETCH(QString, champ);
    QFETCH(QVariant, valeur);
    QFETCH(QVariant, numOrdre);
    QFETCH(QString, attendu);
    // A row storing text in a numeric field is skipped only when a test server is configured.
    if (valeur.typeId() == QMetaType::QString && !tavo::test::BaseServeurEssai().isEmpty())
        QSKIP("Le serveur refuse un texte dans un champ numérique : cas du catalogue embarqué.");
    fixtures::remplirTable(QStringLiteral("HOURDIAT"), {{1}, {2}, {3}});
    fixtures::executer(QStringLiteral("UPDATE HOURDIAT SET \"%1\" = ?, Num_Ordre = ? WHERE Num_Ordre = 2").arg(champ),
                       {valeur, numOrdre});
    // Row 2 holds the bad value and takes the given order number, and row 3 moves to 8 so it still
    // comes after it. With numOrdre 7 the order is 1, 7, 8: row 1 is read, reading stops at 7, and
    // lues is 1. With no order number that row comes first and lues is 0.
    fixtures::executer(QStringLiteral("UPDATE HOURDIAT SET Num_Ordre = 8 WHERE Num_Ordre = 3"));
    RequeteMontages q;
    QString erreur;
    QVERIFY2(q.ouvrir(Famille::AvecTable, true, 1, {}, {}, &erreur), qPrintable(erreur));
    LigneCatalogue l;
    int lues = 0;
    while (q.suivante(l))
        ++lues;
    QCOMPARE(lues, numOrdre.isNull() ? 0 : 1); // a row without order number comes first
    // The error can still be read from q.erreur() after suivante has returned false.
    QVERIFY2(q.erreur().contains(attendu), qPrintable(q.erreur()));
    QVERIFY(!q.suivante(l)); // the reading stays stopped

    // The search stops there as on a database error, with the same message.
    RechercheJFL r;
    fixtures::casDeReference(r.cas);
    fixtures::executer(QStringLiteral("UPDATE HOURDIAT SET G1 = NULL"));
    // The outcome is ErreurBase, as for a database failure, not a search that simply found
    // nothing.
    QCOMPARE(r.CalculerMontage(RechercheJFL::Mode::HorsStock, &erreur), RechercheJFL::Issue::ErreurBase);
    QVERIFY2(erreur.contains(QStringLiteral("« G1 » est vide")), qPrintable(erreur));
}

void TestRequetesJFL::listeDesMontages()
{
    // Rows 2 and 3 differ only by joist; row 4 has a 4.5 table.
    fixtures::remplirTable(QStringLiteral("POLYSTYR"),
                           {{1, QStringLiteral("Polyst20"), 5},
                            {2, QStringLiteral("Polyst12"), 4},
                            {3, QStringLiteral("Polyst12"), 4, QStringLiteral("118")},
                            {4, QStringLiteral("Polyst12"), 4.5}});
    QStringList items;
    QString erreur;
    QVERIFY(RequeteListeMontages(Famille::Polystyrene, items, &erreur));
    // "Aucun" comes first. Rows 2 and 3 give a single item, and 4.5 is written with a comma. Items
    // are sorted by text rather than by Num_Ordre, so Polyst20, which is row 1, comes last.
    QCOMPARE(items,
             (QStringList{QStringLiteral("Aucun"), QStringLiteral("Polyst12 + 4"), QStringLiteral("Polyst12 + 4,5"),
                          QStringLiteral("Polyst20 + 5")}));
}

void TestRequetesJFL::itemDeLaListe_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("entrevous");
    QTest::addColumn<int>("epTable");
    QTest::newRow("ordinaire") << "Béton16 + 4" << true << "Béton16" << 4;
    QTest::newRow("sans blancs") << "TCI20+5" << true << "TCI20" << 5;
    // A decimal table thickness is refused, since the thickness comes back as an int.
    QTest::newRow("épaisseur décimale") << "Polyst12 + 4,5" << false << "" << 0;
}

void TestRequetesJFL::itemDeLaListe()
{
    QFETCH(QString, item);
    QFETCH(bool, ok);
    QFETCH(QString, entrevous);
    QFETCH(int, epTable);
    // e and ep start with values that the call must replace on success; on failure e must keep its
    // value.
    QString e = QStringLiteral("avant");
    int ep = -1;
    QString erreur;
    QCOMPARE(LireItemMontage(item, e, ep, &erreur), ok);
    if (ok) {
        QCOMPARE(e, entrevous);
        QCOMPARE(ep, epTable);
    } else {
        QCOMPARE(e, QStringLiteral("avant"));
        // The error message quotes the thickness that was refused.
        QVERIFY(erreur.contains(QStringLiteral("4,5")));
    }
}

void TestRequetesJFL::stock_data()
{
    QTest::addColumn<double>("L");
    QTest::addColumn<QString>("poutrelle");
    QTest::addColumn<bool>("enStock");
    // 4.05 looks up 4.1, as in the longueurStock rows. Joist 115, whose range ends at 4.1, is in
    // stock; 114, whose range ends at 4.0, is not.
    QTest::newRow("4,05 cherche 4,1 : dans la plage") << 4.05 << "115" << true;
    QTest::newRow("4,05 cherche 4,1 : plage jusqu'à 4,0") << 4.05 << "114" << false;
    QTest::newRow("3,95 cherche 4,0 : plage jusqu'à 4,0") << 3.95 << "114" << true;
    // The span is too short for the 1.0 minimum of joist 115's range.
    QTest::newRow("trop court pour la plage") << 0.80 << "115" << false;
    // 137 has Utilisable 0 and 158 has an empty Utilisable. Both are out of stock even though
    // their ranges cover 3.0.
    QTest::newRow("non utilisable") << 3.0 << "137" << false;
    QTest::newRow("utilisable vide") << 3.0 << "158" << false;
    // The stock holds "p116a" in lower case.
    QTest::newRow("casse ignorée") << 3.0 << "P116A" << true;
    // An unknown joist gives false, and the call itself still succeeds.
    QTest::newRow("inconnue") << 3.0 << "999" << false;
}

void TestRequetesJFL::stock()
{
    fixtures::definirStock({{QStringLiteral("114"), 1.0, 4.0, 1},
                            {QStringLiteral("115"), 1.0, 4.1, 5},
                            {QStringLiteral("137"), 1.0, 8.0, 0},
                            {QStringLiteral("158"), 1.0, 8.0, QVariant()},
                            {QStringLiteral("p116a"), 1.0, 6.0, 1}});
    QFETCH(double, L);
    QFETCH(QString, poutrelle);
    QFETCH(bool, enStock);
    StockPoutrelles stock;
    // trouve starts as the opposite of the expected answer, so a call that never writes it fails.
    bool trouve = !enStock;
    QString erreur;
    // The return value reports only a database error; whether the joist is in stock comes back
    // through trouve.
    QVERIFY2(stock.PoutrelleEnStock(L, poutrelle, trouve, &erreur), qPrintable(erreur));
    QCOMPARE(trouve, enStock);
    // The prepared statement answers the same when run again.
    QVERIFY(stock.PoutrelleEnStock(L, poutrelle, trouve, &erreur));
    QCOMPARE(trouve, enStock);
}

// A search that stopped on a row leaves no reading open: another workstation
// takes a joist out of the stock and adds one, and the next search, on the same
// connection, sees both changes.
void TestRequetesJFL::autrePosteEntreDeuxRecherches()
{
    // Rows 1 and 3 use joist 115 and row 2 uses joist 116. With only 115 usable, the first search
    // accepts row 1.
    fixtures::remplirTable(QStringLiteral("HOURDIAT"),
                           {{1, QStringLiteral("Béton16"), 4, QStringLiteral("115")},
                            {2, QStringLiteral("Béton16"), 4, QStringLiteral("116")},
                            {3, QStringLiteral("Béton20"), 4, QStringLiteral("115")}});
    fixtures::definirStock({{QStringLiteral("115"), 1.0, 8.0, 1}});
    RechercheJFL r;
    fixtures::casDeReference(r.cas);
    QString erreur;
    QCOMPARE(r.CalculerMontage(RechercheJFL::Mode::SurStock, &erreur), RechercheJFL::Issue::Acceptee);
    QCOMPARE(r.ligne.poutrelle, QStringLiteral("115"));

    {
        // A second connection, cloned from the catalogue's database, plays the other workstation.
        QSqlDatabase autre = QSqlDatabase::cloneDatabase(tavo::Catalogue::base(), QStringLiteral("autre_poste"));
        QVERIFY2(autre.open(), qPrintable(autre.lastError().text()));
        QSqlQuery q(autre);
        const QString table = tavo::Catalogue::tableVerifiee(QStringLiteral("PPOUTREL"));
        const auto nom = [&table](const char *champ) {
            return tavo::Catalogue::identifiant(tavo::Catalogue::champVerifie(table, QString::fromLatin1(champ)));
        };
        const QString t = tavo::Catalogue::identifiant(table);
        // Every stock row becomes unusable, then joist 116 is added, usable for lengths 1 to 8.
        QVERIFY2(q.exec(QStringLiteral("UPDATE %1 SET %2 = 0").arg(t, nom("Utilisable"))),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES ('116', 1, 8, 1)")
                            .arg(t, nom("Type"), nom("LongMiniTavo"), nom("LongMaxiTavo"), nom("Utilisable"))),
                 qPrintable(q.lastError().text()));
        // The query is released and the connection closed inside the block, so no QSqlDatabase
        // copy is left when removeDatabase runs; otherwise Qt warns that the connection is still
        // in use.
        q = QSqlQuery();
        autre.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("autre_poste"));

    r.choixPoutrelle = 1;
    QCOMPARE(r.CalculerMontage(RechercheJFL::Mode::SurStock, &erreur), RechercheJFL::Issue::Acceptee);
    // Only row 2 has joist 116, so the second search must see both the removal and the insertion.
    QCOMPARE(r.ligne.poutrelle, QStringLiteral("116"));
}

// On a server the candidates come in the order of the family's index: the
// server does not sort the whole table at each search (forbidden sorting
// leaves a sort in the plan only when no index gives the order).
void TestRequetesJFL::ordreLuDansLIndexSurServeur()
{
    if (!tavo::Catalogue::serveur())
        QSKIP("Le catalogue embarqué lit l'ordre dans son index sans instruction particulière.");
    for (const DescriptionFamille &d : Familles()) {
        RequeteMontages r;
        QString erreur;
        // The query is opened and closed at once: only its SQL text and bound values are needed,
        // not its rows.
        QVERIFY2(r.ouvrir(d.famille, true, 1, {}, {}, &erreur), qPrintable(erreur));
        r.fermer();
        QSqlQuery q(tavo::Catalogue::base());
        QVERIFY(q.exec(QStringLiteral("SET enable_sort = off")));
        // The server explains no prepared statement: the two numbers written in.
        QString sql = tavo::Catalogue::adapterInstruction(r.texteSql(), tavo::Catalogue::base());
        // Each replace takes the first '?' still left, so the bound values go in their order. With
        // propping true and one joist, both become 1.
        for (const QVariant &v : r.valeursLiees())
            sql.replace(sql.indexOf(QLatin1Char('?')), 1, QString::number(v.toInt()));
        QVERIFY2(q.exec(QStringLiteral("EXPLAIN ") + sql), qPrintable(q.lastError().text()));
        QString plan;
        while (q.next())
            plan += q.value(0).toString() + QLatin1Char('\n');
        // Sorting is turned back on before the assertion, because a failure returns at once and
        // would leave the shared connection without sorting.
        QVERIFY(QSqlQuery(tavo::Catalogue::base()).exec(QStringLiteral("RESET enable_sort")));
        QVERIFY2(!plan.contains(QStringLiteral("Sort")), qPrintable(d.table + QLatin1Char('\n') + plan));
    }
}

void TestRequetesJFL::separerEntrevous_data()
{
    QTest::addColumn<QString>("entrevous");
    QTest::addColumn<QString>("avant");
    QTest::addColumn<QString>("materiau");
    QTest::addColumn<QString>("reste");
    QTest::newRow("béton") << "Béton16"
                           << ""
                           << "Béton"
                           << "16";
    // "Polyst" gives the material "Polystyrene" and replaces the earlier "Béton"; the rest is what
    // follows the word.
    QTest::newRow("polystyrène") << "Polyst20"
                                 << "Béton"
                                 << "Polystyrene"
                                 << "20";
    QTest::newRow("TCI, espaces gardés") << "TCI 25 "
                                         << ""
                                         << "TCI"
                                         << " 25 ";
    // When no material word is found, the material keeps its earlier value and the rest is the
    // whole name.
    QTest::newRow("aucun mot : matériau inchangé") << "Hourdis 16"
                                                   << "TCI"
                                                   << "TCI"
                                                   << "Hourdis 16";
    QTest::newRow("première occurrence seulement") << "BétonBéton12"
                                                   << ""
                                                   << "Béton"
                                                   << "Béton12";
}

void TestRequetesJFL::separerEntrevous()
{
    QFETCH(QString, entrevous);
    QFETCH(QString, avant);
    QFETCH(QString, materiau);
    QFETCH(QString, reste);
    // m starts with the row's earlier value, so a material that is left unchanged can be seen.
    QString m = avant, r;
    SeparerEntrevous(entrevous, m, r);
    QCOMPARE(m, materiau);
    QCOMPARE(r, reste);
}

QTEST_GUILESS_MAIN(TestRequetesJFL)
#include "tst_requetesjfl.moc"
