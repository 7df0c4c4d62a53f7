// The table object of the parameter editor, on the demonstration catalogue:
// opening by name, the stock flag's text, edit / insert / save / drop, the
// refused additions and deletions, and the grid model.
#include "Catalogue.h"
#include "TableParametre.h"
#include "TestSupport.h"

#include <QSqlQuery>
#include <QtTest>

using namespace tavo;

namespace {

// Runs one query with positional bind values and returns column 0 of the first row. A prepare
// failure returns the text "erreur : …", so a comparison fails showing the error instead of
// reading as zero. An execution failure or an empty result gives a null QVariant, which reads as 0
// through toInt and passes isNull.
QVariant lire(const QString &sql, const QVariantList &valeurs = {})
{
    QSqlQuery q;
    QString err;
    if (!Catalogue::preparer(q, sql, &err))
        return QStringLiteral("erreur : ") + err;
    for (const QVariant &v : valeurs)
        q.addBindValue(v);
    if (!Catalogue::executer(q, &err) || !q.next())
        return QVariant();
    return q.value(0);
}

// Same preparation and binding as lire, but only success is reported; the error text is dropped.
bool executer(const QString &sql, const QVariantList &valeurs = {})
{
    QSqlQuery q;
    QString err;
    if (!Catalogue::preparer(q, sql, &err))
        return false;
    for (const QVariant &v : valeurs)
        q.addBindValue(v);
    return Catalogue::executer(q, &err);
}

// Scans rows in order and matches the displayed text, not the stored value, so Utilisable is
// matched as "Oui"/"Non". It returns the first match, or -1 when none; callers pass the result to
// allerA or texte without checking it.
int ligneDe(const TableParametre &t, const QString &champ, const QString &texte)
{
    for (int r = 0; r < t.nombreLignes(); ++r)
        if (t.texte(r, champ) == texte)
            return r;
    return -1;
}

} // namespace

class TestTableParametre : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function. Functions run in declaration order, and later ones
    // (lignesIdentiques, for instance) still find PENTAUT with its two rows after
    // tableAbsenteDuCatalogue dropped it. Each function therefore depends on this pair giving it
    // the demonstration catalogue afresh.
    void init()
    {
        test::ViderConfiguration();
        QVERIFY2(Catalogue::ConnecterCatalogue(), qPrintable(Catalogue::derniereErreur()));
    }

    // Null gives empty text, 0 gives "Non", and any other integer gives "Oui", negatives included.
    void texteDuStock_data()
    {
        QTest::addColumn<QVariant>("valeur");
        QTest::addColumn<QString>("texte");
        QTest::newRow("null") << QVariant() << QString();
        QTest::newRow("0") << QVariant(0) << QStringLiteral("Non");
        QTest::newRow("1") << QVariant(1) << QStringLiteral("Oui");
        QTest::newRow("5") << QVariant(5) << QStringLiteral("Oui");
        QTest::newRow("-1") << QVariant(-1) << QStringLiteral("Oui");
    }
    void texteDuStock()
    {
        QFETCH(QVariant, valeur);
        QFETCH(QString, texte);
        QCOMPARE(TexteUtilisable(valeur), texte);
    }

    // Only the exact words "Oui" and "Non" are taken; case matters, and "1" or empty text is
    // refused.
    void stockTape_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("accepte");
        QTest::addColumn<int>("valeur");
        QTest::newRow("Oui") << QStringLiteral("Oui") << true << 1;
        QTest::newRow("Non") << QStringLiteral("Non") << true << 0;
        QTest::newRow("oui minuscule") << QStringLiteral("oui") << false << 0;
        QTest::newRow("vide") << QString() << false << 0;
        QTest::newRow("chiffre") << QStringLiteral("1") << false << 0;
    }
    void stockTape()
    {
        QFETCH(QString, texte);
        QFETCH(bool, accepte);
        QFETCH(int, valeur);
        // A sentinel shows that a refused text leaves the output value untouched.
        QVariant v = QStringLiteral("inchangé");
        QCOMPARE(ValeurUtilisable(texte, v), accepte);
        if (accepte)
            QCOMPARE(v.toInt(), valeur);
        else
            QCOMPARE(v.toString(), QStringLiteral("inchangé"));
    }

    // Names are given in mixed case to show the lookup ignores case; lignesFixes marks the tables
    // whose rows come with the catalogue.
    void ouvertureParNom_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<bool>("lignesFixes");
        QTest::newRow("PPoutrel") << QStringLiteral("PPoutrel") << QStringLiteral("LongMaxiTavo") << true;
        QTest::newRow("pentbet") << QStringLiteral("pentbet") << QStringLiteral("DaN") << false;
        QTest::newRow("PENTPOL") << QStringLiteral("PENTPOL") << QStringLiteral("Coupe") << false;
        QTest::newRow("PENTAUT") << QStringLiteral("PENTAUT") << QStringLiteral("Hauteur") << false;
        QTest::newRow("PPOUTRE") << QStringLiteral("PPOUTRE") << QStringLiteral("Poids") << true;
        QTest::newRow("PPRELINT") << QStringLiteral("PPRELINT") << QStringLiteral("Poids") << true;
        QTest::newRow("PTransp") << QStringLiteral("PTransp") << QStringLiteral("Prix_Zone5") << false;
        QTest::newRow("PTAXES") << QStringLiteral("PTAXES") << QStringLiteral("Taux") << true;
        QTest::newRow("PSociete") << QStringLiteral("PSociete") << QStringLiteral("Raison Sociale") << false;
    }
    void ouvertureParNom()
    {
        QFETCH(QString, nom);
        QFETCH(QString, champ);
        QFETCH(bool, lignesFixes);
        TableParametre t;
        QString err;
        QVERIFY2(t.ouvrir(nom, &err), qPrintable(err));
        QCOMPARE(t.etat(), TableParametre::Etat::Consultation);
        // The opened table reports its own spelling of the name, which can differ in case from the
        // request.
        QCOMPARE(t.nom().toUpper(), nom.toUpper());
        // The model holds every row of the table, checked against a direct count through the
        // catalogue's identifier for that name.
        QCOMPARE(t.nombreLignes(),
                 lire(QStringLiteral("SELECT count(*) FROM %1").arg(Catalogue::identifiant(t.nom()))).toInt());
        QVERIFY(t.nombreLignes() > 0);
        QCOMPARE(t.ligneCourante(), 0);
        // A lower-cased field name resolves to the catalogue's spelling, e.g. "longmaxitavo" gives
        // "LongMaxiTavo".
        QCOMPARE(t.champVerifie(champ.toLower()), champ);
        // Adding rows is allowed exactly when the table's rows are not fixed.
        QCOMPARE(t.ajoutAutorise(), !lignesFixes);
        // Only the joist table, in any case, offers the stock flag's conversion.
        QCOMPARE(t.conversionUtilisable(), nom.toUpper() == QLatin1String("PPOUTREL"));
    }

    void ouvertureRefusee_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("table d'un outil") << QStringLiteral("HOURDIAT");
        // A known name with SQL appended is refused like any unknown name, with the same message
        // as an empty name or a tool's table.
        QTest::newRow("inconnue") << QStringLiteral("PPOUTREL; DROP TABLE PTAXES");
        QTest::newRow("vide") << QString();
    }
    void ouvertureRefusee()
    {
        QFETCH(QString, nom);
        TableParametre t;
        QString err;
        // A table is open first, so the checks below show that a refused ouvrir also leaves the
        // object closed with no rows.
        QVERIFY(t.ouvrir(QStringLiteral("PTAXES"), &err));
        QVERIFY(!t.ouvrir(nom, &err));
        QVERIFY(err.contains(QStringLiteral("n'est pas une table de paramètres")));
        QCOMPARE(t.etat(), TableParametre::Etat::Ferme);
        QCOMPARE(t.nombreLignes(), 0);
        // PTAXES still resolves in the catalogue after the refused name.
        QVERIFY(!Catalogue::tableVerifiee(QStringLiteral("PTAXES")).isEmpty());
    }

    void tableAbsenteDuCatalogue()
    {
        // The name stays a valid parameter table but is missing from the database, which gives its
        // own message rather than the refusal above.
        QVERIFY(executer(QStringLiteral("DROP TABLE PENTAUT")));
        TableParametre t;
        QString err;
        QVERIFY(!t.ouvrir(QStringLiteral("PENTAUT"), &err));
        QCOMPARE(err, QStringLiteral("La table « PENTAUT » est absente du catalogue."));
        QVERIFY(!t.estOuverte());
    }

    // The joists' stock flag reads and writes "Oui"/"Non"; null stays empty.
    void stockDesPoutrelles()
    {
        // Stored values 5 and NULL show the display is derived from the integer: 5 reads "Oui",
        // NULL reads as empty.
        QVERIFY(executer(QStringLiteral("UPDATE PPOUTREL SET Utilisable = 5 WHERE Type = '114'")));
        QVERIFY(executer(QStringLiteral("UPDATE PPOUTREL SET Utilisable = NULL WHERE Type = '115'")));
        TableParametre t;
        QString err;
        QVERIFY(t.ouvrir(QStringLiteral("PPOUTREL"), &err));
        QCOMPARE(t.texte(ligneDe(t, QStringLiteral("Type"), QStringLiteral("114")), QStringLiteral("Utilisable")),
                 QStringLiteral("Oui"));
        QCOMPARE(t.texte(ligneDe(t, QStringLiteral("Type"), QStringLiteral("115")), QStringLiteral("Utilisable")),
                 QString());
        QCOMPARE(t.texte(ligneDe(t, QStringLiteral("Type"), QStringLiteral("137")), QStringLiteral("Utilisable")),
                 QStringLiteral("Non"));

        // Edits apply to the current row, so the cursor must be moved before definirTexte.
        QVERIFY(t.allerA(ligneDe(t, QStringLiteral("Type"), QStringLiteral("113"))));
        // any other text stores nothing
        QVERIFY(!t.definirTexte(QStringLiteral("Utilisable"), QStringLiteral("Peut-être"), &err));
        QVERIFY(t.definirTexte(QStringLiteral("Utilisable"), QStringLiteral("Non"), &err));
        QCOMPARE(t.etat(), TableParametre::Etat::Modification);
        // Saving writes the buffered 0 and returns to Consultation, which is what lets allerA move
        // again below.
        QVERIFY2(t.valider(&err), qPrintable(err));
        QCOMPARE(lire(QStringLiteral("SELECT Utilisable FROM PPOUTREL WHERE Type = '113'")).toInt(), 0);
        QVERIFY(t.allerA(ligneDe(t, QStringLiteral("Type"), QStringLiteral("115"))));
        QVERIFY(t.definirTexte(QStringLiteral("Utilisable"), QStringLiteral("Oui"), &err));
        QVERIFY(t.valider(&err));
        QCOMPARE(lire(QStringLiteral("SELECT Utilisable FROM PPOUTREL WHERE Type = '115'")).toInt(), 1);

        // the blocks have no such conversion
        QVERIFY(t.ouvrir(QStringLiteral("PENTBET"), &err));
        QVERIFY(!t.conversionUtilisable());
    }

    // A change stays in the row's buffer until saved or dropped; only the
    // changed fields are written, and only to that row.
    // A catalogue protected in writing: the editor reads it and, when a
    // change is saved, says the catalogue is read-only.
    void catalogueEnLectureSeule()
    {
        // Skipped against a server base, because the test changes the permissions of the embedded
        // catalogue file.
        if (!test::BaseServeurEssai().isEmpty())
            QSKIP("fichier du catalogue embarqué seulement");
        const QString f = Catalogue::fichier();
        // Disconnecting first makes the next connection open the file as it is now, read-only.
        Catalogue::Deconnecter();
        QVERIFY(QFile::setPermissions(f, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const bool ouvert = Catalogue::ConnecterCatalogue();
        TableParametre t;
        QString err;
        // Every result is kept in a flag and checked only after the permissions are restored. A
        // failing QVERIFY returns at once, and would otherwise leave the file read-only for the
        // following tests.
        const bool ouverte = ouvert && t.ouvrir(QStringLiteral("PPOUTRE"), &err);
        const bool modifiee
            = ouverte && t.allerA(0) && t.definirTexte(QStringLiteral("Prix"), QStringLiteral("26,4"), &err);
        const bool validee = modifiee && t.valider(&err);
        Catalogue::Deconnecter();
        // Restores owner read and write, enough for the catalogue to be written again.
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(ouverte);
        QVERIFY(modifiee);
        QVERIFY(!validee);
        QVERIFY2(err.contains(QStringLiteral("le catalogue est en lecture seule")), qPrintable(err));
    }

    void modifierValiderAnnuler()
    {
        TableParametre t;
        QString err;
        QVERIFY(t.ouvrir(QStringLiteral("PPOUTRE"), &err));
        // Counts state changes across the edit, cancel and save below.
        QSignalSpy etats(&t, &TableParametre::etatChange);
        const int r = ligneDe(t, QStringLiteral("Type"), QStringLiteral("PR 20 x 20 SS"));
        QVERIFY(t.allerA(r));
        QVERIFY(t.definirTexte(QStringLiteral("Prix"), QStringLiteral("26,4"), &err));
        QCOMPARE(t.etat(), TableParametre::Etat::Modification);
        QCOMPARE(t.texte(QStringLiteral("Prix")), QStringLiteral("26,4"));
        QVERIFY(!t.allerA(r == 0 ? 1 : 0)); // a pending change holds the row
        // The database still holds the old price while the change is pending.
        QCOMPARE(lire(QStringLiteral("SELECT Prix FROM PPOUTRE WHERE Type = 'PR 20 x 20 SS'")).toDouble(), 24.5);

        t.annuler();
        QCOMPARE(t.etat(), TableParametre::Etat::Consultation);
        QCOMPARE(t.texte(QStringLiteral("Prix")), QStringLiteral("24,5"));

        QVERIFY(t.definirTexte(QStringLiteral("Prix"), QStringLiteral("26.4"), &err));
        QVERIFY(t.definirTexte(QStringLiteral("Remise"), QString(), &err)); // an empty number is null
        QVERIFY2(t.valider(&err), qPrintable(err));
        QCOMPARE(t.etat(), TableParametre::Etat::Consultation);
        // Modification, back to Consultation by annuler, Modification again, back by valider: four
        // changes at least.
        QVERIFY(etats.count() >= 4);
        QCOMPARE(lire(QStringLiteral("SELECT Prix FROM PPOUTRE WHERE Type = 'PR 20 x 20 SS'")).toDouble(), 26.4);
        QVERIFY(lire(QStringLiteral("SELECT Remise FROM PPOUTRE WHERE Type = 'PR 20 x 20 SS'")).isNull());
        // Poids and the other row's price are unchanged, so the save wrote only the edited fields
        // of this one row.
        QCOMPARE(lire(QStringLiteral("SELECT Poids FROM PPOUTRE WHERE Type = 'PR 20 x 20 SS'")).toDouble(), 100.0);
        QCOMPARE(lire(QStringLiteral("SELECT Prix FROM PPOUTRE WHERE Type = 'PR 7.5 x 15 SS'")).toDouble(), 9.8);
    }

    // Rows cover numbers with two commas or no digit, texts longer than the column (10 for Type, 5
    // for CodePostal), and a field the table lacks.
    void texteRefuse_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("message");
        QTest::newRow("deux virgules") << QStringLiteral("PPOUTREL") << QStringLiteral("Prix")
                                       << QStringLiteral("1,2,3")
                                       << QStringLiteral("« 1,2,3 » n'est pas un nombre valide.");
        QTest::newRow("virgule seule") << QStringLiteral("PTAXES") << QStringLiteral("Taux") << QStringLiteral(",")
                                       << QStringLiteral("« , » n'est pas un nombre valide.");
        QTest::newRow("type trop long") << QStringLiteral("PPOUTREL") << QStringLiteral("Type")
                                        << QStringLiteral("12345678901")
                                        << QStringLiteral("« 12345678901 » dépasse 10 caractères.");
        QTest::newRow("code postal trop long")
            << QStringLiteral("PSOCIETE") << QStringLiteral("CodePostal") << QStringLiteral("350000")
            << QStringLiteral("« 350000 » dépasse 5 caractères.");
        QTest::newRow("champ inconnu") << QStringLiteral("PTAXES") << QStringLiteral("Prix") << QStringLiteral("1")
                                       << QStringLiteral("Le champ « Prix » est absent de la table « PTAXES ».");
    }
    void texteRefuse()
    {
        QFETCH(QString, table);
        QFETCH(QString, champ);
        QFETCH(QString, texte);
        QFETCH(QString, message);
        TableParametre t;
        QString err;
        QVERIFY(t.ouvrir(table, &err));
        // The text before the attempt, compared at the end to show a refusal leaves the buffer and
        // the state untouched.
        const QString avant = t.texte(champ);
        QVERIFY(!t.definirTexte(champ, texte, &err));
        QCOMPARE(err, message);
        QCOMPARE(t.etat(), TableParametre::Etat::Consultation);
        QCOMPARE(t.texte(champ), avant);
    }

    // Adding and deleting rows: refused for the tables whose rows come with the
    // catalogue, allowed elsewhere.
    void ajoutEtSuppression_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("permis");
        // One row per parameter table; the four tables refused here are the same ones
        // ouvertureParNom marks with fixed rows.
        for (const QString &t : TablesParametres())
            QTest::newRow(qPrintable(t)) << t
                                         << !QStringList{QStringLiteral("PPOUTREL"), QStringLiteral("PPOUTRE"),
                                                         QStringLiteral("PPRELINT"), QStringLiteral("PTAXES")}
                                                 .contains(t);
    }
    void ajoutEtSuppression()
    {
        QFETCH(QString, table);
        QFETCH(bool, permis);
        // The name goes into the SQL unquoted; it comes from TablesParametres.
        const QString compter = QStringLiteral("SELECT count(*) FROM %1").arg(table);
        const int avant = lire(compter).toInt();
        TableParametre t;
        QString err;
        QVERIFY(t.ouvrir(table, &err));

        // On a refused table ajouter adds no row and stays in Consultation.
        QCOMPARE(t.ajouter(), permis);
        QCOMPARE(t.etat(), permis ? TableParametre::Etat::Insertion : TableParametre::Etat::Consultation);
        QCOMPARE(t.nombreLignes(), avant + (permis ? 1 : 0));
        // Cancelling an insertion removes the blank row; on a refused table there is nothing to
        // cancel.
        t.annuler();
        QCOMPARE(t.nombreLignes(), avant);
        // The cursor returns to the row current before ajouter, here 0, where ouvrir placed it.
        QCOMPARE(t.ligneCourante(), 0);

        // Deletes the current row, row 0, from both the database and the model.
        QCOMPARE(t.supprimer(&err), permis);
        QVERIFY(err.isEmpty()); // a refusal says nothing
        QCOMPARE(lire(compter).toInt(), avant - (permis ? 1 : 0));
        QCOMPARE(t.nombreLignes(), avant - (permis ? 1 : 0));
    }

    void insertionValidee()
    {
        TableParametre t;
        QString err;
        QVERIFY(t.ouvrir(QStringLiteral("PTRANSP"), &err));
        QVERIFY(t.allerA(1));
        QVERIFY(t.ajouter());
        QVERIFY(!t.ajouter()); // one new row at a time
        // The new row is appended at index 3, after the three existing rows, whatever row was
        // current.
        QCOMPARE(t.ligneCourante(), 3);
        QVERIFY(t.definirTexte(QStringLiteral("Designation"), QStringLiteral("Plateau 20 t"), &err));
        QVERIFY(t.definirTexte(QStringLiteral("Prix_Zone3"), QStringLiteral("310,5"), &err));
        QVERIFY2(t.valider(&err), qPrintable(err));
        QCOMPARE(t.etat(), TableParametre::Etat::Consultation);
        QCOMPARE(t.nombreLignes(), 4);
        QCOMPARE(lire(QStringLiteral("SELECT Prix_Zone3 FROM PTRANSP WHERE Designation = ?"),
                      {QStringLiteral("Plateau 20 t")})
                     .toDouble(),
                 310.5);
        // Fields left unset are stored as NULL.
        QVERIFY(
            lire(QStringLiteral("SELECT Tonnage FROM PTRANSP WHERE Designation = ?"), {QStringLiteral("Plateau 20 t")})
                .isNull());
        // the saved row can be changed again at once
        QVERIFY(t.definirTexte(QStringLiteral("Tonnage"), QStringLiteral("20"), &err));
        // After the save the cursor stays on the inserted row, so this edit updates it.
        QVERIFY(t.valider(&err));
        QCOMPARE(
            lire(QStringLiteral("SELECT Tonnage FROM PTRANSP WHERE Designation = ?"), {QStringLiteral("Plateau 20 t")})
                .toDouble(),
            20.0);

        // a dropped insertion goes back to the row that was current
        QVERIFY(t.allerA(1));
        // A second insertion, this time from row 1, to check where annuler returns.
        QVERIFY(t.ajouter());
        t.annuler();
        QCOMPARE(t.ligneCourante(), 1);
        QCOMPARE(t.nombreLignes(), 4);
    }

    // Two rows alike in every field stay two rows: a change or a deletion
    // touches only the row the user is on.
    void lignesIdentiques()
    {
        // Copies the 'Bois 16x50' row field for field, so PENTAUT holds two identical rows beside
        // its other one.
        QVERIFY(executer(QStringLiteral("INSERT INTO PENTAUT (Designation, Hauteur, Largeur, Coupe, Prix, DaN, Remise, "
                                        "Commentaire) SELECT Designation, Hauteur, Largeur, Coupe, Prix, DaN, Remise, "
                                        "Commentaire FROM PENTAUT WHERE Designation = 'Bois 16x50'")));
        TableParametre t;
        QString err;
        QVERIFY(t.ouvrir(QStringLiteral("PENTAUT"), &err));
        QCOMPARE(t.nombreLignes(), 3);
        // Row 2 is taken to be the copy.
        QVERIFY(t.allerA(2));
        QVERIFY(t.definirTexte(QStringLiteral("Prix"), QStringLiteral("3,9"), &err));
        QVERIFY(t.valider(&err));
        // One row at 3.6 and one at 3.9: the update reached a single row even though both matched
        // on every field.
        QCOMPARE(lire(QStringLiteral("SELECT count(*) FROM PENTAUT WHERE Prix = 3.6")).toInt(), 1);
        QCOMPARE(lire(QStringLiteral("SELECT count(*) FROM PENTAUT WHERE Prix = 3.9")).toInt(), 1);
        // Deleting the last row moves the cursor back to row 1, the new last row.
        QVERIFY(t.supprimer(&err));
        QCOMPARE(t.ligneCourante(), 1);
        // Only one of the two copies was deleted, and the one left kept 3.6.
        QCOMPARE(lire(QStringLiteral("SELECT count(*) FROM PENTAUT WHERE Designation = 'Bois 16x50'")).toInt(), 1);
        QCOMPARE(lire(QStringLiteral("SELECT Prix FROM PENTAUT WHERE Designation = 'Bois 16x50'")).toDouble(), 3.6);
    }

    // A row deleted by another program meanwhile: the save is refused with a
    // message and the change is kept.
    void ligneSupprimeeAilleurs()
    {
        TableParametre t;
        QString err;
        QVERIFY(t.ouvrir(QStringLiteral("PENTPOL"), &err));
        // ouvrir put the cursor on row 0, so this edits that row.
        QVERIFY(t.definirTexte(QStringLiteral("Prix"), QStringLiteral("5"), &err));
        // Another connection deletes the edited row by its designation, read from the buffer.
        QVERIFY(executer(QStringLiteral("DELETE FROM PENTPOL WHERE Designation = ?"),
                         {t.texte(QStringLiteral("Designation"))}));
        // The refusal keeps the Modification state and the buffered "5", so the change is not
        // lost.
        QVERIFY(!t.valider(&err));
        QVERIFY2(err.contains(QStringLiteral("un autre programme l'a supprimé")), qPrintable(err));
        QCOMPARE(t.etat(), TableParametre::Etat::Modification);
        QCOMPARE(t.texte(QStringLiteral("Prix")), QStringLiteral("5"));
    }

    // The grid model: the columns and titles the grid asks for, pending values
    // shown, cells editable only in the in-place grids and never in read-only columns.
    void modeleDeGrille()
    {
        TableParametre t;
        QString err;
        // Entries are field, title (empty means the field's name) and a read-only flag. "Inconnu"
        // is absent from PPOUTREL and is dropped, leaving three columns; "longminitavo" resolves
        // to its catalogue field under the given title.
        t.definirColonnes({{QStringLiteral("Type"), {}, true},
                           {QStringLiteral("longminitavo"), QStringLiteral("Long. Mini")},
                           {QStringLiteral("Utilisable"), QStringLiteral("Stock")},
                           {QStringLiteral("Inconnu"), QStringLiteral("?")}});
        QVERIFY(t.ouvrir(QStringLiteral("PPOUTREL"), &err));
        QCOMPARE(t.columnCount(), 3);
        QCOMPARE(t.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));
        QCOMPARE(t.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Long. Mini"));
        QCOMPARE(t.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Stock"));
        QCOMPARE(t.rowCount(), 8);
        QCOMPARE(t.index(0, 1).data().toString(), QStringLiteral("1"));
        // The grid shows the stock flag as text, as texte does.
        QCOMPARE(t.index(0, 2).data().toString(), QStringLiteral("Oui"));
        // Without in-place editing no cell is editable, so setData below is refused.
        QVERIFY(!(t.flags(t.index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(!t.setData(t.index(0, 1), QStringLiteral("2")));

        QVERIFY(t.ouvrir(QStringLiteral("PENTPOL"), &err));
        // Columns can be redefined on an already open table.
        t.definirColonnes({{QStringLiteral("Designation"), {}, false},
                           {QStringLiteral("DaN"), {}, true},
                           {QStringLiteral("Prix"), {}}});
        t.definirEditionEnPlace(true);
        QVERIFY(t.flags(t.index(0, 0)) & Qt::ItemIsEditable);
        // Column 1 is DaN, marked read-only, so it stays read-only even in an in-place grid.
        QVERIFY(!(t.flags(t.index(0, 1)) & Qt::ItemIsEditable));
        QSignalSpy changes(&t, &QAbstractItemModel::dataChanged);
        QVERIFY(!t.setData(t.index(1, 2), QStringLiteral("7"))); // not the current row
        // A refused value returns false and leaves its message in derniereErreur instead of an
        // error argument.
        QVERIFY(!t.setData(t.index(0, 2), QStringLiteral("7,,")));
        QCOMPARE(t.derniereErreur(), QStringLiteral("« 7,, » n'est pas un nombre valide."));
        QVERIFY(t.setData(t.index(0, 2), QStringLiteral("7,25")));
        QCOMPARE(t.etat(), TableParametre::Etat::Modification);
        QCOMPARE(t.index(0, 2).data().toString(), QStringLiteral("7,25"));
        // Numeric cells are right-aligned.
        QCOMPARE(t.index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
        // Only the accepted setData emitted dataChanged; the two refusals emitted nothing.
        QCOMPARE(changes.count(), 1);
        // Closing with a change pending drops it unwritten, as the count of 7.25 prices below
        // shows.
        t.fermer();
        QCOMPARE(t.etat(), TableParametre::Etat::Ferme);
        QCOMPARE(t.rowCount(), 0);
        QCOMPARE(lire(QStringLiteral("SELECT count(*) FROM PENTPOL WHERE Prix = 7.25")).toInt(), 0);
    }
};

// Creates the application and runs the slots in declaration order, each preceded by init.
QTEST_MAIN(TestTableParametre)
#include "tst_tableparametre.moc"
