// The parameter editor window: tabs and the table each opens, bound edit
// fields, the family buttons, the commands and their questions, closing and
// showing again, the logo browse button and the printed list.
#include "Catalogue.h"
#include "ChampsLies.h"
#include "DossierConfig.h"
#include "F_Parametre.h"
#include "GrilleParametre.h"
#include "Messages.h"
#include "MoteurConfig.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace tavo;

namespace {

// Runs one statement that returns no rows, using Catalogue's prepare then execute pair. The &&
// stops at the first failure, so an unprepared query is never executed. The error text is dropped
// and callers only get the bool.
bool executer(const QString &sql)
{
    QSqlQuery q;
    QString err;
    return Catalogue::preparer(q, sql, &err) && Catalogue::executer(q, &err);
}

QVariant lire(const QString &sql, const QVariantList &valeurs = {})
{
    QSqlQuery q;
    QString err;
    if (!Catalogue::preparer(q, sql, &err))
        return QStringLiteral("erreur : ") + err;
    // addBindValue appends, so the order of valeurs must match the order of the placeholders.
    for (const QVariant &v : valeurs)
        q.addBindValue(v);
    if (!Catalogue::executer(q, &err) || !q.next())
        return QVariant();
    return q.value(0);
}

// Reads a joist type's price straight from the database rather than from the window, so
// comparisons show what was really saved and not what the edits display. A type with no row reads
// as 0.0.
double prixPoutrelle(const QString &type)
{
    return lire(QStringLiteral("SELECT Prix FROM PPOUTREL WHERE Type = ?"), {type}).toDouble();
}

} // namespace

// Each test function gets its own window f: init builds it after resetting the configuration, and
// cleanup deletes it.
class TestFParametres : public QObject {
    Q_OBJECT

    TFParametres *f = nullptr;

    template <class T>
    T *w(const char *nom)
    {
        // The lookup matches both the object name and the type. A missing control only logs a
        // warning with its name and returns null.
        T *x = f->findChild<T *>(QLatin1String(nom));
        if (!x)
            qWarning("control %s missing", nom);
        return x;
    }
    // The tab widget is found by its name "PageControl". The tab indices used below follow its
    // order, from 0 for the joists to 6 for the company.
    QTabWidget *onglets() { return w<QTabWidget>("PageControl"); }
    // A click on a tab, as the user does it.
    void cliquerOnglet(int i)
    {
        QTabBar *barre = onglets()->tabBar();
        // The click lands on the centre of the tab's rectangle and goes through the tab bar's own
        // mouse handling, as a user's click does. The window can therefore refuse the change,
        // leaving the current index where it was.
        QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(i).center());
    }
    void taper(QLineEdit *e, const QString &texte)
    {
        // selectAll first makes the typed text replace the field's content. keyClicks then sends
        // each character as a key event, so the field's validator filters it and the window sees a
        // real edit.
        e->selectAll();
        QTest::keyClicks(e, texte);
    }
    void cliquerLigne(GrilleParametre *g, int ligne)
    {
        // Clicks the centre of column 0 of the row through the viewport, which is the widget that
        // receives a view's mouse events.
        const QRect r = g->visualRect(g->model()->index(ligne, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    bool boutonsConsultation()
    {
        // Browsing state: add and delete on, validate and cancel off. boutonsSaisie checks the
        // exact opposite, so a window with all four off matches neither.
        return w<QPushButton>("SBAjouter")->isEnabled() && w<QPushButton>("SBSupprimer")->isEnabled()
            && !w<QPushButton>("SBValider")->isEnabled() && !w<QPushButton>("SBAnnuler")->isEnabled();
    }
    bool boutonsSaisie()
    {
        return !w<QPushButton>("SBAjouter")->isEnabled() && !w<QPushButton>("SBSupprimer")->isEnabled()
            && w<QPushButton>("SBValider")->isEnabled() && w<QPushButton>("SBAnnuler")->isEnabled();
    }

private slots:
    void init()
    {
        // Resetting the configuration before each test function and each data row gives every case
        // the same catalogue contents. The VERIFY2 message carries the catalogue's last error if
        // the connection fails.
        test::ViderConfiguration();
        QVERIFY2(Catalogue::ConnecterCatalogue(), qPrintable(Catalogue::derniereErreur()));
        f = new TFParametres;
        // The window is shown so that the tab, grid and edit bindings made on showing are in place
        // before each case.
        f->show();
    }
    void cleanup()
    {
        // The recorder catches any question the destructor raises for a change left pending, so no
        // modal box blocks the run. It goes out of scope only after the delete.
        EnregistreurMessages rec; // no question left to a real box
        delete f;
        f = nullptr;
    }

    void presentation()
    {
        // Checks the static presentation: title, tab captions in order, tooltip, menu command
        // texts, and the read-only derived fields.
        QCOMPARE(f->windowTitle(), QStringLiteral("Paramètrage des outils"));
        const QStringList attendus
            = {QStringLiteral("Poutrelles"),  QStringLiteral("Entrevous"),          QStringLiteral("Poutres de stock"),
               QStringLiteral("Prélinteaux"), QStringLiteral("Forfaits transport"), QStringLiteral("Taxes"),
               QStringLiteral("Société")};
        QCOMPARE(onglets()->count(), attendus.size());
        for (int i = 0; i < attendus.size(); ++i)
            QCOMPARE(onglets()->tabText(i), attendus[i]);
        QCOMPARE(w<QPushButton>("SBFermer")->toolTip(), QStringLiteral("Ferme la fiche"));
        // The print button is expected hidden while printing stays reachable through the
        // MIImprimer action with Ctrl+P.
        QVERIFY(!w<QPushButton>("SBImprimer")->isVisible());
        QStringList menu;
        for (const char *n : {"MIAjouter", "MISupprimer", "MIValider", "MIAnnuler", "MIImprimer", "MIQuitter"})
            menu << w<QAction>(n)->text();
        QCOMPARE(menu,
                 (QStringList{QStringLiteral("Ajouter"), QStringLiteral("Supprimer"), QStringLiteral("Valider"),
                              QStringLiteral("Annuler"), QStringLiteral("Imprimer"), QStringLiteral("Quitter")}));
        QCOMPARE(w<QAction>("MIImprimer")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(w<QCheckBox>("CBPoutrelleStock")->text(), QStringLiteral("Poutrelle en stock"));
        // Weight and daN per unit display a value but refuse typing.
        QVERIFY(w<QLineEdit>("EPoutrellePoids")->isReadOnly());
        QVERIFY(w<QLineEdit>("EEntrevousDaN")->isReadOnly());
    }

    // Showing: tab 0, the joists open, their edits bound, the concrete family.
    void ouverture()
    {
        QCOMPARE(onglets()->currentIndex(), 0);
        QCOMPARE(f->table()->nom(), QStringLiteral("PPOUTREL"));
        // Besides the table's name, the joist table must report conversionUtilisable.
        QVERIFY(f->table()->conversionUtilisable());
        QCOMPARE(w<QLineEdit>("EPoutrelleType")->text(), QStringLiteral("113"));
        // The price is displayed with a decimal comma, the form the edits use for numbers.
        QCOMPARE(w<QLineEdit>("EPoutrellePrix")->text(), QStringLiteral("5,8"));
        QCOMPARE(w<QCheckBox>("CBPoutrelleStock")->checkState(), Qt::Checked);
        QVERIFY(boutonsConsultation());
        QVERIFY(w<QRadioButton>("RBBeton")->isChecked());
        GrilleParametre *g = w<GrilleParametre>("DBGPoutrelles");
        QCOMPARE(f->grilleVisible(), g);
        QStringList titres;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            titres << g->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titres,
                 (QStringList{QStringLiteral("Type"), QStringLiteral("Long. Mini"), QStringLiteral("Long. Maxi"),
                              QStringLiteral("Prix"), QStringLiteral("Remise"), QStringLiteral("Poids"),
                              QStringLiteral("Stock"), QStringLiteral("Commentaire")}));
        // Column 6 is Stock among the eight titles above, and row 7 shows "Non" as text rather
        // than the stored number.
        QCOMPARE(g->model()->index(7, 6).data().toString(), QStringLiteral("Non"));
        // the other tabs' edits are not bound
        QVERIFY(!w<QLineEdit>("ETaxeTaux")->isEnabled());
        QVERIFY(w<QLineEdit>("ETaxeTaux")->text().isEmpty());
    }

    void ongletOuvreSaTable_data()
    {
        // Each row gives the tab to click, the table it must open, the visible grid's name (empty
        // for the company tab, which has none), one edit bound to that table and the text it must
        // show for the current row.
        QTest::addColumn<int>("onglet");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("grille");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("texte");
        QTest::newRow("Entrevous") << 1 << "PENTBET"
                                   << "DBGEntrevousBeton"
                                   << "EEntrevousDesignation"
                                   << "Béton 12x50";
        QTest::newRow("Poutres") << 2 << "PPOUTRE"
                                 << "DBGPoutres"
                                 << "EPoutreType"
                                 << "PR 20 x 20 SS";
        QTest::newRow("Prélinteaux") << 3 << "PPRELINT"
                                     << "DBGPrelinteaux"
                                     << "EPrelinteauPrix"
                                     << "4,2";
        QTest::newRow("Transport") << 4 << "PTRANSP"
                                   << "DBGTransport"
                                   << "ETransportPrixZone5"
                                   << "270";
        QTest::newRow("Taxes") << 5 << "PTAXES"
                               << "DBGTaxes"
                               << "ETaxeTaxes"
                               << "TVA";
        QTest::newRow("Société") << 6 << "PSOCIETE"
                                 << ""
                                 << "ESocieteCodePostal"
                                 << "35250";
    }
    void ongletOuvreSaTable()
    {
        QFETCH(int, onglet);
        QFETCH(QString, table);
        QFETCH(QString, grille);
        QFETCH(QString, edit);
        QFETCH(QString, texte);
        // No message at all may appear when switching between tabs without a pending change.
        EnregistreurMessages rec;
        cliquerOnglet(onglet);
        QCOMPARE(onglets()->currentIndex(), onglet);
        QCOMPARE(f->table()->nom(), table);
        // grilleVisible is null on the company tab, so an empty name is compared in that case.
        QCOMPARE(f->grilleVisible() ? f->grilleVisible()->objectName() : QString(), grille);
        auto *e = f->findChild<QLineEdit *>(edit);
        QVERIFY(e->isEnabled());
        QCOMPARE(e->text(), texte);
        // the joists' edits are unbound
        QVERIFY(w<QLineEdit>("EPoutrelleType")->text().isEmpty());
        QVERIFY(!w<QLineEdit>("EPoutrelleType")->isEnabled());
        QVERIFY(boutonsConsultation());
        QVERIFY(rec.textes().isEmpty());
    }

    // Unticking "Poutrelle en stock" stores 0 and the grid then shows "Non".
    void decocherLeStock()
    {
        EnregistreurMessages rec;
        auto *stock = w<QCheckBox>("CBPoutrelleStock");
        // The click alone puts the table in input state and updates grid row 0, column 6 to "Non".
        // The database still holds 1 until validation.
        QTest::mouseClick(stock, Qt::LeftButton);
        QVERIFY(boutonsSaisie());
        QCOMPARE(f->grilleVisible()->model()->index(0, 6).data().toString(), QStringLiteral("Non"));
        QCOMPARE(lire(QStringLiteral("SELECT Utilisable FROM PPOUTREL WHERE Type = '113'")).toInt(), 1);
        // repondre sets the reply given to the next question. The save question offers Oui, Non
        // and Annuler.
        rec.repondre(BoutonOui);
        QTest::mouseClick(w<QPushButton>("SBValider"), Qt::LeftButton);
        QCOMPARE(rec.textes(), QStringList{QStringLiteral("Modifier l'enregistrement ?")});
        QCOMPARE(rec.messages().first().boutons, BoutonOui | BoutonNon | BoutonAnnuler);
        QCOMPARE(lire(QStringLiteral("SELECT Utilisable FROM PPOUTREL WHERE Type = '113'")).toInt(), 0);
        QVERIFY(boutonsConsultation());
        // ticking again writes 1
        QTest::mouseClick(stock, Qt::LeftButton);
        rec.repondre(BoutonOui);
        // Calling the slot directly takes the same save path as the button click.
        f->SBValiderClick();
        QCOMPARE(lire(QStringLiteral("SELECT Utilisable FROM PPOUTREL WHERE Type = '113'")).toInt(), 1);
    }

    void stockNulOuAutre()
    {
        // NULL and 5 are neither 0 nor 1. Hiding and showing again rereads the rows: NULL gives a
        // partially checked box and an empty Stock cell, while 5 shows "Oui".
        QVERIFY(executer(QStringLiteral("UPDATE PPOUTREL SET Utilisable = NULL WHERE Type = '113'")));
        QVERIFY(executer(QStringLiteral("UPDATE PPOUTREL SET Utilisable = 5 WHERE Type = '114'")));
        f->hide();
        f->show();
        QCOMPARE(w<QCheckBox>("CBPoutrelleStock")->checkState(), Qt::PartiallyChecked);
        QCOMPARE(f->grilleVisible()->model()->index(0, 6).data().toString(), QString());
        QCOMPARE(f->grilleVisible()->model()->index(1, 6).data().toString(), QStringLiteral("Oui"));
        // a click decides: ticked
        QTest::mouseClick(w<QCheckBox>("CBPoutrelleStock"), Qt::LeftButton);
        QCOMPARE(f->table()->texte(QStringLiteral("Utilisable")), QStringLiteral("Oui"));
        QCOMPARE(w<QCheckBox>("CBPoutrelleStock")->checkState(), Qt::Checked);
    }

    // The question raised by a tab change: Oui saves, Non drops, Annuler keeps
    // the tab and the change.
    void questionAuChangementDOnglet_data()
    {
        // Per reply: the tab expected after clicking tab 2, and the price stored for type 113. Oui
        // stores 6.45 and moves, Non keeps 5.8 and moves, Annuler keeps 5.8 and stays on tab 0.
        QTest::addColumn<int>("reponse");
        QTest::addColumn<int>("ongletFinal");
        QTest::addColumn<double>("prixEnBase");
        QTest::newRow("Oui") << int(BoutonOui) << 2 << 6.45;
        QTest::newRow("Non") << int(BoutonNon) << 2 << 5.8;
        QTest::newRow("Annuler") << int(BoutonAnnuler) << 0 << 5.8;
    }
    void questionAuChangementDOnglet()
    {
        QFETCH(int, reponse);
        QFETCH(int, ongletFinal);
        QFETCH(double, prixEnBase);
        EnregistreurMessages rec;
        auto *prix = w<QLineEdit>("EPoutrellePrix");
        // Typing "6,45" puts the table in Modification, and the grid's Prix cell for row 0 shows
        // the typed value before anything is saved.
        taper(prix, QStringLiteral("6,45"));
        QCOMPARE(f->table()->etat(), TableParametre::Etat::Modification);
        QCOMPARE(f->grilleVisible()->model()->index(0, 3).data().toString(), QStringLiteral("6,45"));
        // The data column holds an int, cast back to the Bouton enum for the reply.
        rec.repondre(Bouton(reponse));
        cliquerOnglet(2);
        QCOMPARE(rec.textes(), QStringList{QStringLiteral("Modifier l'enregistrement ?")});
        QCOMPARE(onglets()->currentIndex(), ongletFinal);
        QCOMPARE(f->ongletCourant(), ongletFinal);
        QCOMPARE(prixPoutrelle(QStringLiteral("113")), prixEnBase);
        // With Annuler the pending change must survive whole: same table, edit state, typed text,
        // enabled edit and input buttons.
        if (ongletFinal == 0) {
            QCOMPARE(f->table()->nom(), QStringLiteral("PPOUTREL"));
            QCOMPARE(f->table()->etat(), TableParametre::Etat::Modification);
            QCOMPARE(prix->text(), QStringLiteral("6,45"));
            QVERIFY(prix->isEnabled());
            QVERIFY(boutonsSaisie());
        } else {
            QCOMPARE(f->table()->nom(), QStringLiteral("PPOUTRE"));
            QVERIFY(boutonsConsultation());
        }
    }

    // "Ajouter" on the taxes changes nothing; on the transport forfaits it
    // starts a new row, saved after "Ajouter l'enregistrement ?".
    void ajouter()
    {
        EnregistreurMessages rec;
        cliquerOnglet(5);
        // Taxes refuse adding: the slot and the menu action both leave 2 rows in Consultation. The
        // full comparison of rec.textes further down shows that neither refusal raised a message.
        f->SBAjouterClick();
        QCOMPARE(f->table()->etat(), TableParametre::Etat::Consultation);
        QCOMPARE(f->table()->nombreLignes(), 2);
        w<QAction>("MIAjouter")->trigger();
        QCOMPARE(f->table()->nombreLignes(), 2);

        cliquerOnglet(4);
        // On the transport forfaits, the new row is appended after the three existing rows and
        // becomes current at index 3.
        QTest::mouseClick(w<QPushButton>("SBAjouter"), Qt::LeftButton);
        QCOMPARE(f->table()->etat(), TableParametre::Etat::Insertion);
        QVERIFY(boutonsSaisie());
        QCOMPARE(f->grilleVisible()->model()->rowCount(), 4);
        QCOMPARE(f->grilleVisible()->currentIndex().row(), 3);
        auto *designation = w<QLineEdit>("ETransportDesignation");
        QVERIFY(designation->text().isEmpty());
        // The designation is capped at 15 characters; "Plateau 20 t" has 12 and fits.
        QCOMPARE(designation->maxLength(), 15);
        taper(designation, QStringLiteral("Plateau 20 t"));
        // "180.5" is typed with a point, stored as 180.5, and redisplayed after saving as "180,5"
        // with a comma.
        taper(w<QLineEdit>("ETransportPrixZone2"), QStringLiteral("180.5"));
        rec.repondre(BoutonOui);
        QTest::mouseClick(w<QPushButton>("SBValider"), Qt::LeftButton);
        QCOMPARE(rec.textes(), (QStringList{QStringLiteral("Ajouter l'enregistrement ?")}));
        QCOMPARE(lire(QStringLiteral("SELECT Prix_Zone2 FROM PTRANSP WHERE Designation = 'Plateau 20 t'")).toDouble(),
                 180.5);
        QCOMPARE(w<QLineEdit>("ETransportPrixZone2")->text(), QStringLiteral("180,5"));
        // Only the add question was raised, with no error after it.
        QVERIFY(rec.messages().size() == 1);
    }

    void supprimer()
    {
        EnregistreurMessages rec;
        // joists: refused without a question
        f->SBSupprimerClick();
        QVERIFY(rec.textes().isEmpty());
        QCOMPARE(f->table()->nombreLignes(), 8);

        cliquerOnglet(4);
        // Without a reply set, the recorder answers Non. This question offers only Oui and Non,
        // and PTRANSP keeps its 3 rows.
        f->SBSupprimerClick(); // default answer: Non
        QCOMPARE(rec.textes(), QStringList{QStringLiteral("Supprimer l'enregistrement ?")});
        QCOMPARE(rec.messages().first().boutons, BoutonOui | BoutonNon);
        QCOMPARE(lire(QStringLiteral("SELECT count(*) FROM PTRANSP")).toInt(), 3);
        // Selecting row 1 makes it the table's current row, and the delete that follows removes
        // that row ("Porteur 12 t").
        cliquerLigne(f->grilleVisible(), 1);
        QCOMPARE(f->table()->ligneCourante(), 1);
        rec.repondre(BoutonOui);
        QTest::mouseClick(w<QPushButton>("SBSupprimer"), Qt::LeftButton);
        QCOMPARE(lire(QStringLiteral("SELECT count(*) FROM PTRANSP")).toInt(), 2);
        QCOMPARE(lire(QStringLiteral("SELECT count(*) FROM PTRANSP WHERE Designation = 'Porteur 12 t'")).toInt(), 0);
        // After the delete, the edits show "Semi 25 t".
        QCOMPARE(w<QLineEdit>("ETransportDesignation")->text(), QStringLiteral("Semi 25 t"));
    }

    // Moving to another row of the grid with a pending change asks first.
    void changementDeLigne()
    {
        EnregistreurMessages rec;
        GrilleParametre *g = f->grilleVisible();
        taper(w<QLineEdit>("EPoutrelleRemise"), QStringLiteral("12"));
        // Annuler on the row-change question keeps everything on row 0: the table's current row,
        // the view's current index, the selection and the typed remise.
        rec.repondre(BoutonAnnuler);
        cliquerLigne(g, 2);
        QCOMPARE(rec.textes(), QStringList{QStringLiteral("Modifier l'enregistrement ?")});
        QCOMPARE(f->table()->ligneCourante(), 0);
        QCOMPARE(g->currentIndex().row(), 0);
        QCOMPARE(g->selectionModel()->selectedRows().value(0).row(), 0);
        QCOMPARE(w<QLineEdit>("EPoutrelleRemise")->text(), QStringLiteral("12"));

        rec.repondre(BoutonOui);
        // Key_Down is a second way to leave the row. With Oui, the remise 12 is saved for type 113
        // before row 1, type 114, is loaded.
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(f->table()->ligneCourante(), 1);
        QCOMPARE(g->currentIndex().row(), 1);
        QCOMPARE(lire(QStringLiteral("SELECT Remise FROM PPOUTREL WHERE Type = '113'")).toDouble(), 12.0);
        QCOMPARE(w<QLineEdit>("EPoutrelleType")->text(), QStringLiteral("114"));
        // browsing asks nothing
        cliquerLigne(g, 5);
        QCOMPARE(w<QLineEdit>("EPoutrelleType")->text(), QStringLiteral("118"));
        QCOMPARE(rec.textes().size(), 2);
    }

    // A number typed wrong is reported with its caption when saving; the change stays.
    void nombreMalTape()
    {
        EnregistreurMessages rec;
        auto *prix = w<QLineEdit>("EPoutrellePrix");
        // The validator drops the letters but lets several commas through, so "abc1,2,3" reaches
        // the edit as "1,2,3".
        taper(prix, QStringLiteral("abc1,2,3"));
        QCOMPARE(prix->text(), QStringLiteral("1,2,3")); // letters never reach the edit
        QVERIFY(boutonsSaisie());
        rec.repondre(BoutonOui);
        f->SBValiderClick();
        // Saving asks first, then reports an error naming the field's caption "Prix au ml" and the
        // rejected text. The state stays Modification and the database keeps 5.8.
        QCOMPARE(rec.textes(),
                 (QStringList{QStringLiteral("Modifier l'enregistrement ?"),
                              QStringLiteral("Prix au ml : « 1,2,3 » n'est pas un nombre valide.")}));
        QCOMPARE(rec.messages().last().type, TypeMessage::Erreur);
        QCOMPARE(f->table()->etat(), TableParametre::Etat::Modification);
        QCOMPARE(prix->text(), QStringLiteral("1,2,3"));
        QCOMPARE(prixPoutrelle(QStringLiteral("113")), 5.8);
        // the tab does not change either
        rec.repondre(BoutonOui);
        // Answering Oui to the tab-change question cannot save the invalid number either, so the
        // tab stays on 0.
        cliquerOnglet(3);
        QCOMPARE(onglets()->currentIndex(), 0);
        // Annuler drops it
        QTest::mouseClick(w<QPushButton>("SBAnnuler"), Qt::LeftButton);
        QCOMPARE(prix->text(), QStringLiteral("5,8"));
        QVERIFY(boutonsConsultation());
    }

    void familles()
    {
        EnregistreurMessages rec;
        // Tab 1 opens the concrete family: only its grid is visible, its cells are read-only, and
        // column 5 is titled "daN/unité".
        cliquerOnglet(1);
        auto *beton = w<GrilleParametre>("DBGEntrevousBeton");
        auto *poly = w<GrilleParametre>("DBGEntrevousPolystyrene");
        auto *autre = w<GrilleParametre>("DBGEntrevousAutre");
        QVERIFY(beton->isVisible() && !poly->isVisible() && !autre->isVisible());
        QVERIFY(!(beton->model()->flags(beton->model()->index(0, 0)) & Qt::ItemIsEditable));
        QCOMPARE(beton->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Désignation"));
        QCOMPARE(beton->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("daN/unité"));

        // The polystyrene radio switches the open table to PENTPOL and shows that family's own
        // grid, whose daN column is editable in place.
        QTest::mouseClick(w<QRadioButton>("RBPolystyrene"), Qt::LeftButton);
        QCOMPARE(f->table()->nom(), QStringLiteral("PENTPOL"));
        QVERIFY(!beton->isVisible() && poly->isVisible() && !autre->isVisible());
        QCOMPARE(f->grilleVisible(), poly);
        QCOMPARE(w<QLineEdit>("EEntrevousDesignation")->text(), QStringLiteral("Polyst 12x60"));
        QCOMPARE(poly->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Designation"));
        QVERIFY(poly->model()->flags(poly->model()->index(0, 5)) & Qt::ItemIsEditable); // daN/unité

        // a pending change is asked about before the family changes
        taper(w<QLineEdit>("EEntrevousPrix"), QStringLiteral("6"));
        // Annuler on the family-change question keeps the polystyrene radio checked and its grid
        // visible, with the change still pending.
        rec.repondre(BoutonAnnuler);
        QTest::mouseClick(w<QRadioButton>("RBAutre"), Qt::LeftButton);
        QCOMPARE(rec.textes(), QStringList{QStringLiteral("Modifier l'enregistrement ?")});
        QVERIFY(w<QRadioButton>("RBPolystyrene")->isChecked());
        QVERIFY(poly->isVisible() && !autre->isVisible());
        QCOMPARE(f->table()->etat(), TableParametre::Etat::Modification);
        // Non drops the pending price, so PENTAUT opens while the polystyrene row keeps its stored
        // 4.9.
        rec.repondre(BoutonNon);
        QTest::mouseClick(w<QRadioButton>("RBAutre"), Qt::LeftButton);
        QCOMPARE(f->table()->nom(), QStringLiteral("PENTAUT"));
        QVERIFY(autre->isVisible());
        QCOMPARE(lire(QStringLiteral("SELECT Prix FROM PENTPOL WHERE Designation = 'Polyst 12x60'")).toDouble(), 4.9);

        // coming back to the tab opens the family shown
        cliquerOnglet(5);
        cliquerOnglet(1);
        // The family chosen last is kept across leaving and re-entering the tab.
        QCOMPARE(f->table()->nom(), QStringLiteral("PENTAUT"));
        QVERIFY(w<QRadioButton>("RBAutre")->isChecked());
        QCOMPARE(f->grilleVisible(), autre);
    }

    // The polystyrene and other block grids edit in place.
    void editionDansLaGrille()
    {
        EnregistreurMessages rec;
        cliquerOnglet(1);
        QTest::mouseClick(w<QRadioButton>("RBAutre"), Qt::LeftButton);
        GrilleParametre *g = f->grilleVisible();
        // Cell (1, 5) of the "other" grid is the daN per unit of the row "Terre 16x50".
        const QModelIndex dan = g->model()->index(1, 5);
        cliquerLigne(g, 1);
        // The cell is made current before edit opens the editor on it. indexWidget is expected to
        // return that open editor.
        g->setCurrentIndex(dan);
        g->edit(dan);
        auto *editeur = qobject_cast<QLineEdit *>(g->indexWidget(dan));
        QVERIFY(editeur);
        editeur->selectAll();
        QTest::keyClicks(editeur, QStringLiteral("x12,5"));
        // The in-place editor filters letters like the bound edits, so "x12,5" becomes "12,5".
        // Editing a cell already switches the buttons to input state.
        QCOMPARE(editeur->text(), QStringLiteral("12,5"));
        QVERIFY(boutonsSaisie());
        rec.repondre(BoutonOui);
        QTest::mouseClick(w<QPushButton>("SBValider"), Qt::LeftButton);
        QCOMPARE(rec.textes(), QStringList{QStringLiteral("Modifier l'enregistrement ?")});
        QCOMPARE(lire(QStringLiteral("SELECT DaN FROM PENTAUT WHERE Designation = 'Terre 16x50'")).toDouble(), 12.5);
        // After saving, the read-only daN edit shows the new value with a decimal comma.
        QCOMPARE(w<QLineEdit>("EEntrevousDaN")->text(), QStringLiteral("12,5"));

        // a refused cell text is reported and nothing is saved
        g->edit(dan);
        editeur = qobject_cast<QLineEdit *>(g->indexWidget(dan));
        editeur->selectAll();
        // "1,," passes the cell's character filter but is not a number. Saving reports it with the
        // column caption, and the stored 12.5 is unchanged.
        QTest::keyClicks(editeur, QStringLiteral("1,,"));
        f->SBValiderClick();
        QCOMPARE(rec.textes().last(), QStringLiteral("daN/unité : « 1,, » n'est pas un nombre valide."));
        QCOMPARE(lire(QStringLiteral("SELECT DaN FROM PENTAUT WHERE Designation = 'Terre 16x50'")).toDouble(), 12.5);
    }

    // Closing with a change: Oui saves, Non drops, Annuler stays open with the change.
    void fermerAvecUneModification_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QString>("voie");
        QTest::addColumn<bool>("ouverte");
        QTest::addColumn<double>("prixEnBase");
        // Three closing routes times three replies give nine rows, each named after its route and
        // reply. Oui closes and saves 7, Non closes keeping 5.8, and Annuler stays open.
        for (const QString &voie : {QStringLiteral("Fermer"), QStringLiteral("Quitter"), QStringLiteral("croix")}) {
            QTest::newRow(qPrintable(voie + " Oui")) << int(BoutonOui) << voie << false << 7.0;
            QTest::newRow(qPrintable(voie + " Non")) << int(BoutonNon) << voie << false << 5.8;
            QTest::newRow(qPrintable(voie + " Annuler")) << int(BoutonAnnuler) << voie << true << 5.8;
        }
    }
    void fermerAvecUneModification()
    {
        QFETCH(int, reponse);
        QFETCH(QString, voie);
        QFETCH(bool, ouverte);
        QFETCH(double, prixEnBase);
        EnregistreurMessages rec;
        taper(w<QLineEdit>("EPoutrellePrix"), QStringLiteral("7"));
        rec.repondre(Bouton(reponse));
        if (voie == QLatin1String("Fermer"))
            QTest::mouseClick(w<QPushButton>("SBFermer"), Qt::LeftButton);
        else if (voie == QLatin1String("Quitter"))
            w<QAction>("MIQuitter")->trigger();
        else
            f->close();
        QCOMPARE(rec.textes(), QStringList{QStringLiteral("Modifier l'enregistrement ?")});
        QCOMPARE(f->isVisible(), ouverte);
        QCOMPARE(prixPoutrelle(QStringLiteral("113")), prixEnBase);
        if (ouverte) {
            QCOMPARE(f->table()->etat(), TableParametre::Etat::Modification);
            QCOMPARE(w<QLineEdit>("EPoutrellePrix")->text(), QStringLiteral("7"));
        } else {
            // Once closed, the table is Ferme, and a second Fermer returns true without raising
            // another question.
            QCOMPARE(f->table()->etat(), TableParametre::Etat::Ferme);
            QVERIFY(f->Fermer()); // already closed: nothing asked
            QCOMPARE(rec.textes().size(), 1);
        }
    }

    // Closing without a change asks nothing; showing again starts on the
    // joists with the current joist in the edits and the concrete family.
    void fermerPuisRouvrir()
    {
        EnregistreurMessages rec;
        // The window is left on tab 3 with the polystyrene family chosen, to show that Fermer
        // resets both.
        cliquerOnglet(1);
        QTest::mouseClick(w<QRadioButton>("RBPolystyrene"), Qt::LeftButton);
        cliquerOnglet(3);
        QVERIFY(f->Fermer());
        QVERIFY(!f->isVisible());
        QVERIFY(rec.textes().isEmpty());
        QCOMPARE(f->table()->etat(), TableParametre::Etat::Ferme);
        // The tab is back at 0 as soon as the window closes, before it is shown again.
        QCOMPARE(onglets()->currentIndex(), 0);

        // Afficher rebinds the joists' edits and restores the concrete family. The lintel edits
        // stay unbound until their tab is opened.
        f->Afficher();
        QVERIFY(f->isVisible());
        QCOMPARE(onglets()->currentIndex(), 0);
        QCOMPARE(f->table()->nom(), QStringLiteral("PPOUTREL"));
        QCOMPARE(w<QLineEdit>("EPoutrelleType")->text(), QStringLiteral("113"));
        QVERIFY(w<QLineEdit>("EPoutrelleType")->isEnabled());
        QVERIFY(w<QRadioButton>("RBBeton")->isChecked());
        QVERIFY(!w<QLineEdit>("EPrelinteauType")->isEnabled());
        cliquerOnglet(1);
        QCOMPARE(f->table()->nom(), QStringLiteral("PENTBET"));
        QCOMPARE(f->grilleVisible()->objectName(), QStringLiteral("DBGEntrevousBeton"));
        QVERIFY(rec.textes().isEmpty());
    }

    // Escape drops a change, then closes.
    void echap()
    {
        EnregistreurMessages rec;
        auto *type = w<QLineEdit>("EPoutrelleType");
        taper(type, QStringLiteral("113B"));
        // The first Escape, with a change pending, cancels it without asking: the window stays
        // open and "113" is restored.
        QTest::keyClick(type, Qt::Key_Escape);
        QVERIFY(f->isVisible());
        QCOMPARE(type->text(), QStringLiteral("113"));
        QVERIFY(boutonsConsultation());
        // The second Escape, with nothing pending, closes the window, again without a question.
        QTest::keyClick(type, Qt::Key_Escape);
        QVERIFY(!f->isVisible());
        QVERIFY(rec.textes().isEmpty());
    }

    void boutonsTableFermee()
    {
        EnregistreurMessages rec;
        // Dropping PPRELINT makes its tab's open fail. Exactly one error names the missing table,
        // yet the tab still changes.
        QVERIFY(executer(QStringLiteral("DROP TABLE PPRELINT")));
        cliquerOnglet(3);
        QCOMPARE(rec.textes(), QStringList{QStringLiteral("La table « PPRELINT » est absente du catalogue.")});
        QCOMPARE(rec.messages().first().type, TypeMessage::Erreur);
        QCOMPARE(onglets()->currentIndex(), 3);
        // With the table closed, all four record buttons and the tab's edits are off.
        for (const char *n : {"SBAjouter", "SBSupprimer", "SBValider", "SBAnnuler"})
            QVERIFY2(!w<QPushButton>(n)->isEnabled(), n);
        QVERIFY(!w<QLineEdit>("EPrelinteauType")->isEnabled());
        // Add and delete on a closed table do nothing and raise no further message.
        f->SBAjouterClick();
        f->SBSupprimerClick();
        QCOMPARE(rec.textes().size(), 1);
        cliquerOnglet(2);
        // Moving to a table that opens brings the browsing buttons back.
        QVERIFY(boutonsConsultation());
    }

    void cheminDuLogo()
    {
        EnregistreurMessages rec;
        QString demande;
        QString reponse;
        // InstallerChoixFichier replaces the file dialog with this lambda and returns the previous
        // chooser, put back at the end. The lambda records the title and filter, then returns
        // reponse.
        const ChoixFichier ancien
            = InstallerChoixFichier([&](QWidget *, const QString &titre, const QString &, const QString &filtre) {
                  demande = titre + '|' + filtre;
                  return reponse;
              });
        cliquerOnglet(6);
        auto *parcourir = w<QPushButton>("SBCheminLogo");
        QVERIFY(parcourir->isEnabled());
        // the user gives up: nothing changes
        QTest::mouseClick(parcourir, Qt::LeftButton);
        QVERIFY(demande.contains(QStringLiteral("*.jpg")));
        QCOMPARE(f->table()->etat(), TableParametre::Etat::Consultation);

        // A name with a space under the temp directory; the file is never created. The edit and
        // the stored path both use native separators.
        const QString fichier = QDir::temp().filePath(QStringLiteral("logo agence.png"));
        reponse = fichier;
        QTest::mouseClick(parcourir, Qt::LeftButton);
        QCOMPARE(f->table()->etat(), TableParametre::Etat::Modification);
        QCOMPARE(w<QLineEdit>("ESocieteCheminLogo")->text(), QDir::toNativeSeparators(fichier));
        rec.repondre(BoutonOui);
        f->SBValiderClick();
        QCOMPARE(lire(QStringLiteral("SELECT CheminLogo FROM PSOCIETE")).toString(), QDir::toNativeSeparators(fichier));

        // with no company row, choosing a logo starts one
        rec.repondre(BoutonOui);
        // Deleting the only company row leaves 0 rows and disables the company edits.
        f->SBSupprimerClick();
        QCOMPARE(f->table()->nombreLignes(), 0);
        QVERIFY(!w<QLineEdit>("ESocieteRaisonSociale")->isEnabled());
        // Browsing for a logo with no row present starts an Insertion, which is saved after
        // "Ajouter l'enregistrement ?".
        QTest::mouseClick(parcourir, Qt::LeftButton);
        QCOMPARE(f->table()->etat(), TableParametre::Etat::Insertion);
        rec.repondre(BoutonOui);
        f->SBValiderClick();
        QCOMPARE(rec.textes().last(), QStringLiteral("Ajouter l'enregistrement ?"));
        QCOMPARE(lire(QStringLiteral("SELECT count(*) FROM PSOCIETE")).toInt(), 1);
        InstallerChoixFichier(ancien);
    }

    // Shown as a modal window: returns once closed, and starts afresh the next time.
    void modale()
    {
        EnregistreurMessages rec;
        f->hide();
        int passages = 0;
        // exec runs its own event loop until the window closes, so the edit-and-quit work is
        // posted with a zero timer to run inside that loop. Each pass checks that the window
        // opened on the joists, types a length, answers Oui and quits.
        auto fermerPendantExec = [&] {
            ++passages;
            QVERIFY(f->isVisible());
            QCOMPARE(f->table()->nom(), QStringLiteral("PPOUTREL"));
            taper(w<QLineEdit>("EPoutrelleLongMaxi"), QStringLiteral("5,25"));
            rec.repondre(BoutonOui);
            w<QAction>("MIQuitter")->trigger();
        };
        QTimer::singleShot(0, this, fermerPendantExec);
        f->exec();
        QTimer::singleShot(0, this, fermerPendantExec);
        // A second exec must start on the joists again, and the count of passes confirms both
        // loops ran the timer.
        f->exec();
        QCOMPARE(passages, 2);
        QVERIFY(!f->isVisible());
        // The "5,25" typed in EPoutrelleLongMaxi is read back from the LongMaxiTavo column.
        QCOMPARE(lire(QStringLiteral("SELECT LongMaxiTavo FROM PPOUTREL WHERE Type = '113'")).toDouble(), 5.25);
        QCOMPARE(rec.textes(),
                 (QStringList{QStringLiteral("Modifier l'enregistrement ?"),
                              QStringLiteral("Modifier l'enregistrement ?")}));
    }

    // A catalogue that cannot be reached: the database's message, then a window
    // with every command off.
    void catalogueInaccessible()
    {
        // The window built by init is deleted first, so a new one is constructed only after the
        // engine configuration points the catalogue alias at a path that does not exist, with the
        // PARADOX driver.
        delete f;
        f = nullptr;
        test::ViderConfiguration();
        MoteurConfig moteur;
        moteur.definirParametreAlias(AliasCatalogue, QStringLiteral("DEFAULT DRIVER"), QStringLiteral("PARADOX"));
        moteur.definirParametreAlias(AliasCatalogue, QStringLiteral("PATH"), QStringLiteral("/nulle/part/DataOutils"));
        QVERIFY(moteur.enregistrer(FichierMoteur()));
        EnregistreurMessages rec;
        f = new TFParametres;
        f->show();
        // Building and showing raise a single error containing "n'existe pas". The table stays
        // Ferme.
        QCOMPARE(rec.messages().size(), 1);
        QCOMPARE(rec.messages().first().type, TypeMessage::Erreur);
        QVERIFY2(rec.textes().first().contains(QStringLiteral("n'existe pas")), qPrintable(rec.textes().first()));
        QCOMPARE(f->table()->etat(), TableParametre::Etat::Ferme);
        for (const char *n : {"SBAjouter", "SBSupprimer", "SBValider", "SBAnnuler"})
            QVERIFY2(!w<QPushButton>(n)->isEnabled(), n);
        QVERIFY(!w<QLineEdit>("EPoutrelleType")->isEnabled());
        // Close stays enabled while the record buttons and edits are off, and Fermer succeeds.
        QVERIFY(w<QPushButton>("SBFermer")->isEnabled());
        QVERIFY(f->Fermer());
    }

    void impression()
    {
        EnregistreurMessages rec;
        // pageImpression gives the page's texts in order: window title, current tab's caption,
        // then the content. The joists' page includes the column titles and cell values such as
        // "158" and "12,1".
        QStringList textes = f->pageImpression().textes();
        QCOMPARE(textes.value(0), QStringLiteral("Paramètrage des outils"));
        QCOMPARE(textes.value(1), QStringLiteral("Poutrelles"));
        QVERIFY(textes.contains(QStringLiteral("Long. Mini")));
        QVERIFY(textes.contains(QStringLiteral("158")));
        QVERIFY(textes.contains(QStringLiteral("12,1")));
        cliquerOnglet(5);
        textes = f->pageImpression().textes();
        // On the taxes tab the list is exact: title, tab caption, the grid's column titles "Taxes"
        // and "Taux", then each row's name and rate. 0,2 is printed with a decimal comma.
        QCOMPARE(textes,
                 (QStringList{QStringLiteral("Paramètrage des outils"), QStringLiteral("Taxes"),
                              QStringLiteral("Taxes"), QStringLiteral("Taux"), QStringLiteral("TVA"),
                              QStringLiteral("20"), QStringLiteral("TPF"), QStringLiteral("0,2")}));
        cliquerOnglet(6);
        textes = f->pageImpression().textes();
        // The company page prints field captions along with their values.
        QVERIFY(textes.contains(QStringLiteral("Raison sociale")));
        QVERIFY(textes.contains(QStringLiteral("Matériaux du Val")));
        f->SBImprimerClick(); // no preview offscreen
        // Printing must raise no message even when no preview can be shown.
        QVERIFY(rec.textes().isEmpty());
    }
};

QTEST_MAIN(TestFParametres)
#include "tst_fparametres.moc"
