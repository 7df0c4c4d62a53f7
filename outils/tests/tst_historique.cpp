// The price history and the schema version, on the embedded catalogue and on
// the server: the catalogue itself records every change of a price or a
// discount (whatever client makes it), Outils reads it back (study, window,
// command line), and a catalogue of another schema version is read but never
// written.
#include "Catalogue.h"
#include "FHistoriquePrix.h"
#include "FPalette.h"
#include "HistoriquePrix.h"
#include "Messages.h"
#include "MoteurConfig.h"
#include "DossierConfig.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>

using namespace tavo;

namespace {

struct Sortie {
    int code = -1;
    QString sortie;
    QString erreurs;
};

// Runs the Outils program from the test programs' folder with the given arguments and returns its
// exit code and both output streams, each decoded as UTF-8. If Outils has not finished within 60
// seconds, qFatal aborts the whole test run instead of letting it hang.
Sortie lancerOutils(const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM is removed from the child's environment so that Outils does not inherit the
    // platform setting given to this test process.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(test::DossierProgrammes() + QStringLiteral("/Outils"), arguments);
    if (!p.waitForFinished(60000))
        qFatal("Outils ne répond pas");
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The history as rows "table|product|field|old|new", oldest first.
QStringList historique()
{
    QStringList l;
    // Rows come back in rowid order, so oldest first. A NULL old or new value prints as "-". Other
    // values go through QString::number, so a stored 6.20 prints as "6.2", which matches the
    // expected strings below.
    QSqlQuery q = test::RequeteCatalogue(QStringLiteral(
        "SELECT NomTable, Produit, Champ, AncienneValeur, NouvelleValeur FROM HistoriquePrix ORDER BY rowid"));
    while (q.next())
        l << QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                      q.isNull(3) ? QStringLiteral("-") : QString::number(q.value(3).toDouble()),
                      q.isNull(4) ? QStringLiteral("-") : QString::number(q.value(4).toDouble()));
    return l;
}

} // namespace

// Each test starts from init, so the history holds only the changes that test makes. The tests
// reach the catalogue through Catalogue and test::RequeteCatalogue, the Outils program through
// lancerOutils, and the window through TFMain.
class TestHistorique : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The configuration is emptied and the catalogue reconnected before every test.
        // changementsEnregistres relies on this when it expects an empty history at its start.
        test::ViderConfiguration();
        QVERIFY2(Catalogue::ConnecterCatalogue(), qPrintable(Catalogue::derniereErreur()));
    }

    // Every change of a price or a discount, made by plain SQL, and only those.
    void changementsEnregistres()
    {
        // The freshly prepared catalogue must carry the schema version the programs expect, or it
        // would be read-only, as the versions test shows.
        QCOMPARE(Catalogue::versionCatalogue(), Catalogue::VersionSchema());
        QVERIFY(historique().isEmpty());
        // Prix and Commentaire change together, but only the Prix change appears among the
        // expected rows.
        test::RequeteCatalogue(QStringLiteral("UPDATE PPOUTREL SET Prix = 6.35, Commentaire = 'x' WHERE Type = '114'"));
        // No price or discount field changes here, so no row is expected for type 115.
        test::RequeteCatalogue(QStringLiteral("UPDATE PPOUTREL SET Commentaire = 'y', Poids = 13 WHERE Type = '115'"));
        // Setting Remise to its own value adds no row: nothing is expected for 116, so only a real
        // change counts.
        test::RequeteCatalogue(QStringLiteral("UPDATE PPOUTREL SET Remise = Remise WHERE Type = '116'"));
        test::RequeteCatalogue(QStringLiteral("UPDATE PTRANSP SET Prix_Zone3 = 170 WHERE Designation = 'Porteur 8 t'"));
        // A tax rate counts as a price field too: 20 becomes 5.5.
        test::RequeteCatalogue(QStringLiteral("UPDATE PTAXES SET Taux = 5.5 WHERE Taxes = 'TVA'"));
        // An inserted product records Prix with old value "-". Its Remise is NULL on both sides,
        // so it adds no row.
        test::RequeteCatalogue(
            QStringLiteral("INSERT INTO PENTAUT (Designation, Prix, Remise) VALUES ('Chanvre', 4, NULL)"));
        // A deletion records each non-null price field going to "-". Here that is Prix 5.6 and
        // Remise 10.
        test::RequeteCatalogue(QStringLiteral("DELETE FROM PPRELINT WHERE Type = 'Prélinteau 15x6'"));
        // A quote line's prices are the quote's, not the price base's.
        test::RequeteCatalogue(
            QStringLiteral("INSERT INTO DPoutre (NumeroDevis, NumeroLigne, PuPoutre) VALUES ('1', 1, 3)"));
        QStringList attendu{
            QStringLiteral("PPOUTREL|114|Prix|6.2|6.35"),
            QStringLiteral("PTRANSP|Porteur 8 t|Prix_Zone3|160|170"),
            QStringLiteral("PTAXES|TVA|Taux|20|5.5"),
            QStringLiteral("PENTAUT|Chanvre|Prix|-|4"),
            QStringLiteral("PPRELINT|Prélinteau 15x6|Prix|5.6|-"),
            QStringLiteral("PPRELINT|Prélinteau 15x6|Remise|10|-"),
        };
        // The history is compared after sorting both lists, so the order of the fields within one
        // row does not matter.
        QStringList lu = historique();
        // The fields of one row come in no set order.
        std::sort(attendu.begin(), attendu.end());
        std::sort(lu.begin(), lu.end());
        QCOMPARE(lu, attendu);
        // Only the first row is checked for Role and DateHeure. The role is the server login when
        // the catalogue is on a server, and "local" on the embedded file.
        QSqlQuery q = test::RequeteCatalogue(QStringLiteral("SELECT Role, DateHeure FROM HistoriquePrix"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), Catalogue::serveur() ? Catalogue::base().userName() : QStringLiteral("local"));
        // The timestamp must parse with the exact pattern yyyy-MM-dd HH:mm:ss. The raw text is
        // shown if it does not.
        QVERIFY2(QDateTime::fromString(q.value(1).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid(),
                 qPrintable(q.value(1).toString()));
    }

    // A zone added to the transport table later is recorded too (on the
    // embedded catalogue, from the next connection).
    void zoneAjoutee()
    {
        // The column is added by plain SQL. On the embedded catalogue, the reconnection that
        // follows is what makes the new zone recorded.
        test::RequeteCatalogue(QStringLiteral("ALTER TABLE PTRANSP ADD COLUMN \"Prix_Zone6\" DOUBLE PRECISION"));
        QVERIFY(Catalogue::ConnecterCatalogue());
        test::RequeteCatalogue(QStringLiteral("UPDATE PTRANSP SET Prix_Zone6 = 300 WHERE Designation = 'Semi 25 t'"));
        // The new column starts NULL, so the expected old value is "-".
        QCOMPARE(historique(), QStringList{QStringLiteral("PTRANSP|Semi 25 t|Prix_Zone6|-|300")});
    }

    // The history is the catalogue's bookkeeping: no list, copy or import
    // offers it as a table of the catalogue.
    void horsDesTables()
    {
        // tableVerifiee returns an empty name for both bookkeeping tables. That is what keeps them
        // out of lists, copies and imports.
        QVERIFY(Catalogue::tableVerifiee(QStringLiteral("HistoriquePrix")).isEmpty());
        QVERIFY(Catalogue::tableVerifiee(QStringLiteral("TavoVersion")).isEmpty());
    }

    // The expected counts refer to the three changes made in filtres: two on Béton rows and one on
    // PR 20 x 20 SS. A value of -1 means lire must refuse the date filter.
    void filtres_data()
    {
        QTest::addColumn<QString>("depuis");
        QTest::addColumn<QString>("produit");
        QTest::addColumn<int>("lignes"); // -1: the filters are refused
        QTest::newRow("tout") << QString() << QString() << 3;
        // "BÉTON 16" matches both Béton 16x50 and Béton 16x60, so the product filter ignores
        // accents and case and matches a prefix or part of the name.
        QTest::newRow("accents et casse") << QString() << QStringLiteral("BÉTON 16") << 2;
        QTest::newRow("aucun produit") << QString() << QStringLiteral("Inconnu") << 0;
        QTest::newRow("depuis une date passée") << QStringLiteral("2000-01-01") << QString() << 3;
        // Every change is stamped today, so a start date of tomorrow leaves nothing.
        QTest::newRow("depuis demain") << QDate::currentDate().addDays(1).toString(Qt::ISODate) << QString() << 0;
        // Only a real calendar date written as four digits, two digits, two digits is accepted. An
        // impossible month or day, missing zeros, and day-first order are each refused.
        QTest::newRow("mois 13") << QStringLiteral("2026-13-01") << QString() << -1;
        QTest::newRow("30 février") << QStringLiteral("2026-02-30") << QString() << -1;
        QTest::newRow("sans zéros") << QStringLiteral("2026-1-5") << QString() << -1;
        QTest::newRow("à la française") << QStringLiteral("05/01/2026") << QString() << -1;
    }
    // lire returns false exactly when the filters are refused. In that case the message names the
    // expected AAAA-MM-JJ format, and erreurBase stays false because the failure is the filter's
    // and not the database's.
    void filtres()
    {
        QFETCH(QString, depuis);
        QFETCH(QString, produit);
        QFETCH(int, lignes);
        test::RequeteCatalogue(QStringLiteral("UPDATE PENTBET SET Prix = 1.2 WHERE Designation = 'Béton 16x50'"));
        test::RequeteCatalogue(QStringLiteral("UPDATE PENTBET SET Remise = 0 WHERE Designation = 'Béton 16x60'"));
        test::RequeteCatalogue(QStringLiteral("UPDATE PPOUTRE SET Prix = 25 WHERE Type = 'PR 20 x 20 SS'"));
        outils::EtudeHistorique e;
        e.depuis = depuis;
        e.produit = produit;
        // QCOMPARE against a bool: success is expected for every row whose count is zero or more.
        QCOMPARE(e.lire(), lignes >= 0);
        if (lignes < 0) {
            QVERIFY2(e.erreur().contains(QStringLiteral("AAAA-MM-JJ")), qPrintable(e.erreur()));
            QVERIFY(!e.erreurBase());
            return;
        }
        QCOMPARE(e.changements().size(), lignes);
    }

    // The command line: French titles, JSON, a refused date (exit 2).
    void ligneCommande()
    {
        // Remise on 113 goes from 10 to 12.5. The JSON and text checks below rely on these two
        // numbers.
        test::RequeteCatalogue(QStringLiteral("UPDATE PPOUTREL SET Remise = 12.5 WHERE Type = '113'"));
        // The test closes its own connection before Outils opens the catalogue in a separate
        // process.
        Catalogue::Deconnecter();
        const Sortie texte
            = lancerOutils({QStringLiteral("--historique"), QStringLiteral("--produit"), QStringLiteral("113")});
        QCOMPARE(texte.code, 0);
        // The text output is a title line followed by one line per change. Here there is exactly
        // one change, so there are two lines.
        const QStringList lignes = texte.sortie.trimmed().split('\n');
        QCOMPARE(lignes.size(), 2);
        QVERIFY2(lignes.at(0).startsWith(QStringLiteral("Date"))
                     && lignes.at(0).contains(QStringLiteral("Ancienne valeur"))
                     && lignes.at(0).endsWith(QStringLiteral("Rôle")),
                 qPrintable(lignes.at(0)));
        // The text output uses a decimal comma (12,5) and separates columns with spaces, hence the
        // " +" between fields in the pattern.
        QVERIFY2(lignes.at(1).contains(QRegularExpression(QStringLiteral("PPOUTREL +113 +Remise +10 +12,5 "))),
                 qPrintable(lignes.at(1)));

        // With --json the result is an object whose "changements" array holds one object per
        // change. Only the Remise change exists since init, so the array has one entry.
        const Sortie json = lancerOutils({QStringLiteral("--historique"), QStringLiteral("--json"),
                                          QStringLiteral("--depuis"), QStringLiteral("2000-01-01")});
        QCOMPARE(json.code, 0);
        const QJsonArray c
            = QJsonDocument::fromJson(json.sortie.toUtf8()).object().value(QStringLiteral("changements")).toArray();
        QCOMPARE(c.size(), 1);
        QCOMPARE(c.at(0).toObject().value(QStringLiteral("ancienneValeur")).toDouble(), 10.0);
        QCOMPARE(c.at(0).toObject().value(QStringLiteral("nouvelleValeur")).toDouble(), 12.5);
        QCOMPARE(c.at(0).toObject().value(QStringLiteral("champ")).toString(), QStringLiteral("Remise"));

        // An impossible date ends Outils with exit code 2 and a French message on standard error.
        const Sortie refus
            = lancerOutils({QStringLiteral("--historique"), QStringLiteral("--depuis"), QStringLiteral("2026-02-30")});
        QCOMPARE(refus.code, 2);
        QVERIFY2(refus.erreurs.contains(QStringLiteral("« 2026-02-30 » n'est pas une date de la forme AAAA-MM-JJ")),
                 qPrintable(refus.erreurs));
        // --depuis with no value after it is also refused with exit code 2.
        QCOMPARE(lancerOutils({QStringLiteral("--historique"), QStringLiteral("--depuis")}).code, 2);
    }

    // The window, typed into as a user does.
    void fenetre()
    {
        // These two changes are the whole history, so the window first shows two rows.
        test::RequeteCatalogue(QStringLiteral("UPDATE PPOUTREL SET Prix = 9 WHERE Type = '118'"));
        test::RequeteCatalogue(QStringLiteral("UPDATE PPOUTRE SET Prix = 30 WHERE Type = 'PR 20 x 20 SS'"));
        // The recorder collects the texts of the messages shown. The count taken before the click
        // proves that the refused date produced exactly one message.
        EnregistreurMessages messages;
        // Reached from the palette's menu.
        TFMain palette;
        auto *entree = palette.findChild<QAction *>(QStringLiteral("ActHistorique"));
        QVERIFY(entree && palette.actions().contains(entree));
        QCOMPARE(entree->text(), QStringLiteral("Historique des prix…"));
        // Triggering the menu action creates the window, keeps it in palette.FHistoriquePrix, and
        // shows it already filled.
        entree->trigger();
        QVERIFY(palette.FHistoriquePrix && palette.FHistoriquePrix->isVisible());
        TFHistoriquePrix &f = *palette.FHistoriquePrix;
        QCOMPARE(f.Grille->rowCount(), 2);
        QCOMPARE(f.Grille->horizontalHeaderItem(4)->text(), QStringLiteral("Ancienne valeur"));
        // Typing "pr 20" and pressing Return filters on the product. Lower case still finds "PR 20
        // x 20 SS". In the grid, column 2 is the product and column 5 is the new value.
        QTest::keyClicks(f.EProduit, QStringLiteral("pr 20"));
        QTest::keyClick(f.EProduit, Qt::Key_Return);
        QCOMPARE(f.Grille->rowCount(), 1);
        QCOMPARE(f.Grille->item(0, 2)->text(), QStringLiteral("PR 20 x 20 SS"));
        QCOMPARE(f.Grille->item(0, 5)->text(), QStringLiteral("30"));
        const qsizetype avant = messages.textes().size();
        // "hier" is not a date of the AAAA-MM-JJ form. Clicking the display button must report it
        // in a message.
        QTest::keyClicks(f.EDepuis, QStringLiteral("hier"));
        QTest::mouseClick(f.SBAfficher, Qt::LeftButton);
        QCOMPARE(messages.textes().size(), avant + 1);
        QVERIFY2(messages.textes().last().contains(QStringLiteral("AAAA-MM-JJ")), qPrintable(messages.textes().last()));
    }

    // Another schema version: the catalogue is read, nothing is written, and
    // the message gives both versions and what to do. An older embedded
    // catalogue is brought up to date by the programs; an older server only
    // by its preparation.
    void versions_data()
    {
        // Version 3 is newer than the programs' version 2. Version 0 drops TavoVersion, so the
        // catalogue reads as the earlier schema.
        QTest::addColumn<int>("version"); // 0: no version recorded (the previous schema)
        QTest::newRow("plus récente") << 3;
        QTest::newRow("précédente") << 0;
    }
    void versions()
    {
        QFETCH(int, version);
        if (version == 0)
            test::RequeteCatalogue(QStringLiteral("DROP TABLE TavoVersion"));
        else
            test::RequeteCatalogue(QStringLiteral("UPDATE TavoVersion SET Version = ?"), {version});
        QVERIFY(Catalogue::ConnecterCatalogue());
        // Only an embedded catalogue without a version table is brought up to date at connection.
        // A server, or any newer catalogue, stays as it is.
        const bool miseAJour = version == 0 && !Catalogue::serveur();
        // The expected version is 2 after an update; otherwise max(version, 1). For example, 0 on
        // a server gives 1, since a missing version table reads as version 1, while 3 gives 3.
        QCOMPARE(Catalogue::versionCatalogue(), miseAJour ? 2 : std::max(version, 1));
        // Reading still works whatever the version: the eight PPOUTREL rows are all there.
        QCOMPARE(test::CompterLignes(QStringLiteral("PPOUTREL")), 8); // read as it stands
        QSqlQuery q;
        QString err;
        // A single statement is refused as soon as it executes when the version differs.
        const bool ecrit = Catalogue::preparer(q, QStringLiteral("UPDATE PTAXES SET Taux = 1"), &err)
            && Catalogue::executer(q, &err);
        // A save runs its statements and is refused at its end.
        QString sauvegarde;
        // The save goes through debuterEcriture, preparer, executer and validerEcriture. In the
        // refused case, the comparison with err below proves the save ends with the same message
        // as the single statement.
        const bool valide = Catalogue::debuterEcriture(&sauvegarde)
            && Catalogue::preparer(q, QStringLiteral("UPDATE PTAXES SET Taux = 2"), &sauvegarde)
            && Catalogue::executer(q, &sauvegarde) && Catalogue::validerEcriture(&sauvegarde);
        if (miseAJour) {
            QVERIFY2(ecrit && valide, qPrintable(err + sauvegarde));
            return;
        }
        // Neither the single statement nor the save may succeed on a catalogue of another version.
        QVERIFY(!ecrit && !valide);
        QCOMPARE(sauvegarde, err);
        // The message names the catalogue's own version (1 for the earlier schema) and the version
        // 2 the programs expect.
        QVERIFY2(err.contains(QStringLiteral("version %1 de son schéma").arg(std::max(version, 1)))
                     && err.contains(QStringLiteral("attendent la version 2")),
                 qPrintable(err));
        // A newer catalogue asks for newer programs on this computer. An older one, which can only
        // be a server here, points to preparer-serveur.sh.
        QVERIFY2(err.contains(version > 2 ? QStringLiteral("Installez sur ce poste")
                                          : QStringLiteral("preparer-serveur.sh")),
                 qPrintable(err));
        // Taux is still 20 from the prepared catalogue, so neither write reached the table.
        QCOMPARE(test::LignesTable(QStringLiteral("PTAXES")).at(0).at(1).toDouble(), 20.0);
    }

    // On the server, a role without the right to change prices is told so in
    // French, naming the right and the table (the server's words as a detail).
    void droitRefuse()
    {
        if (!Catalogue::serveur())
            QSKIP("Les droits sont ceux du serveur.");
        const QString base = test::BaseServeurEssai();
        // The test role is named after the test server's base with "_poste" appended. It is
        // dropped first, so a run left unfinished earlier does not make CREATE ROLE fail.
        const QString role = base + QStringLiteral("_poste");
        QString err;
        test::ExecuterSurServeur(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
        QVERIFY2(test::ExecuterSurServeur(QStringLiteral("CREATE ROLE \"%1\" LOGIN").arg(role), &err), qPrintable(err));
        QSqlQuery droit(Catalogue::base());
        // The role can only read, so the count below works while the update is refused.
        QVERIFY(droit.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO \"%1\"").arg(role)));
        Catalogue::Deconnecter();
        MoteurConfig m;
        QVERIFY(m.charger(FichierMoteur(), &err));
        // The catalogue alias's USER NAME now points at the role, and the engine file is saved, so
        // the next ConnecterCatalogue logs in as that role.
        m.definirParametreAlias(AliasCatalogue, QStringLiteral("USER NAME"), role);
        QVERIFY(m.enregistrer(FichierMoteur(), &err));
        QVERIFY2(Catalogue::ConnecterCatalogue(), qPrintable(Catalogue::derniereErreur()));
        QCOMPARE(test::CompterLignes(QStringLiteral("PPOUTREL")), 8);
        QSqlQuery q;
        QVERIFY(Catalogue::preparer(q, QStringLiteral("UPDATE PPOUTREL SET Prix = 1 WHERE Type = ?"), &err));
        q.addBindValue(QStringLiteral("113"));
        // executer fails on the server's permission error, and err receives the French wording
        // built from it.
        QVERIFY(!Catalogue::executer(q, &err));
        QVERIFY2(err.startsWith(QStringLiteral("Erreur de la base de données : le poste (utilisateur « %1 ») n'a pas "
                                               "le droit de modifier la table « PPOUTREL »")
                                    .arg(role)),
                 qPrintable(err));
        // The server's own wording follows the French sentence on a line starting "Détail : ".
        QVERIFY2(err.contains(QStringLiteral("\nDétail : ")), qPrintable(err));
        Catalogue::Deconnecter();
    }
};

// QTEST_MAIN makes a full application object, which the palette and window in fenetre need.
QTEST_MAIN(TestHistorique)
#include "tst_historique.moc"
