#pragma once
// Small catalogues for the jfl tests: a family table holding only the rows a
// test needs, and a joist stock of its own.

#include "Catalogue.h"
#include "F_JFL.h"
#include "TestSupport.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QtTest>

namespace fixtures {

// A build-up row that carries 4.50 m under G = 150 and Q = 250 daN/m² with
// 50 cm blocks, propped or not; `porteuse = false` makes every check fail.
struct Ligne {
    int numOrdre = 1;
    QString entrevous = QStringLiteral("Béton16");
    double epTable = 4;
    QString poutrelle = QStringLiteral("115");
    int nb = 1;
    int etais = 1;
    bool porteuse = true;
};

// A statement of the test on the catalogue, embedded or on the server, through
// the catalogue layer (names as the scripts spell them, a new table in the
// dialect of the database).
inline void executer(const QString &sql, const QVariantList &valeurs = {})
{
    QSqlQuery q;
    QString erreur;
    QVERIFY2(tavo::Catalogue::preparer(q, tavo::Catalogue::adapterInstruction(sql, tavo::Catalogue::base()), &erreur),
             qPrintable(erreur));
    for (const QVariant &v : valeurs)
        q.addBindValue(v);
    QVERIFY2(tavo::Catalogue::executer(q, &erreur), qPrintable(erreur));
}

// The first value of a query of the test (a count).
inline QVariant valeur(const QString &sql, const QVariantList &valeurs = {})
{
    QSqlQuery q;
    QString erreur;
    if (!tavo::Catalogue::preparer(q, sql, &erreur))
        return erreur;
    for (const QVariant &v : valeurs)
        q.addBindValue(v);
    if (!tavo::Catalogue::executer(q, &erreur) || !q.next())
        return erreur;
    return q.value(0);
}

// The case the rows of remplirTable are made for: 4.50 m under G = 150 and
// Q = 250 daN/m² with 50 cm blocks.
inline void casDeReference(tavo::jfl::CasPlancher &c)
{
    c.textePortee = "4,50";
    c.L = 4.5;
    c.G = 150;
    c.Q = 250;
    c.lb = 50;
}

// A fresh configuration and catalogue for the test, pictures from the build.
inline void preparer()
{
    tavo::test::ViderConfiguration();
    QVERIFY2(tavo::Catalogue::ConnecterCatalogue(), qPrintable(tavo::Catalogue::derniereErreur()));
    TFPlancherPoutrelle::DefinirDossierImages(tavo::test::DossierProgrammes() + QStringLiteral("/Images"));
}

inline void remplirTable(const QString &table, const QList<Ligne> &lignes)
{
    executer(QStringLiteral("DELETE FROM ") + table);
    for (const Ligne &l : lignes) {
        // Strong enough for the reference case (twice as strong with twin
        // joists), or far too weak.
        const double k = (l.porteuse ? 1.0 : 0.01) * l.nb;
        executer(QStringLiteral("INSERT INTO ") + table
                     + QStringLiteral(" VALUES (?, ?, ?, ?, ?, ?, 120, 110, 20, ?, ?, ?, 200, ?, ?, 120, 8580, 10.5, "
                                      "14.2, ?, 7000, 3000, 1.3, 16.5)"),
                 {l.numOrdre, l.entrevous, l.epTable, l.poutrelle, l.nb, l.etais, 1500 * k, 1800 * k, 1400 * k,
                  2000 * k, 2500 * k, 12.0 * l.nb});
    }
}

struct Stock {
    QString type;
    double mini;
    double maxi;
    QVariant utilisable;
};

inline void definirStock(const QList<Stock> &stock)
{
    executer(QStringLiteral("DELETE FROM PPOUTREL"));
    for (const Stock &s : stock)
        executer(
            QStringLiteral("INSERT INTO PPOUTREL (Type, LongMiniTavo, LongMaxiTavo, Utilisable) VALUES (?, ?, ?, ?)"),
            {s.type, s.mini, s.maxi, s.utilisable});
}

} // namespace fixtures
