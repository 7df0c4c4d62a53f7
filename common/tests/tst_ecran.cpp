// Shared screen conventions: numeric edit, warning label, help, printed page,
// command line.
#include "EditNumerique.h"
#include "Interface.h"
#include "LigneCommande.h"
#include "Messages.h"
#include "PageEtat.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPdfWriter>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

using namespace tavo;

// Qt Test runs each private slot below as one test function, in declaration order, and treats a
// slot ending in _data as the row table for the slot of the same name without the suffix.
class TestEcran : public QObject {
    Q_OBJECT

private slots:
    // Qt calls init() before every test function, so each test starts after
    // test::ViderConfiguration() rather than inheriting state left by the previous test.
    void init() { test::ViderConfiguration(); }

    void filtreDuClavier()
    {
        EditNumerique e;
        e.show();
        // The field filters keystrokes: from "4a- ,5" the letter, the minus and the space are
        // dropped and only digits and the comma survive, giving "4,5".
        QTest::keyClicks(&e, QStringLiteral("4a- ,5"));
        QCOMPARE(e.text(), QStringLiteral("4,5"));
        e.clear();
        // A period is kept as well, so both comma and period reach the text, and valeur() below
        // parses "12.75" to 12.75.
        QTest::keyClicks(&e, QStringLiteral("12.75"));
        QCOMPARE(e.text(), QStringLiteral("12.75"));
        double v = 0;
        QVERIFY(e.valeur(v));
        QCOMPARE(v, 12.75);
        // The spy counts emissions of toucheEntree. Return must emit it exactly once and leave the
        // text untouched.
        QSignalSpy entree(&e, &EditNumerique::toucheEntree);
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(entree.count(), 1);
        QCOMPARE(e.text(), QStringLiteral("12.75"));
    }

    void controleEnQuittantRendLeFocus()
    {
        QWidget w;
        auto *lay = new QVBoxLayout(&w);
        auto *portee = new EditNumerique;
        auto *autre = new EditNumerique;
        lay->addWidget(portee);
        lay->addWidget(autre);
        EnregistreurMessages msgs;
        // The lambda captures the raw pointer. The field is owned by w through the layout, so the
        // pointer stays valid for the whole test. The check refuses text that does not parse and
        // any value above 10.
        portee->definirControle([portee] {
            double v = 0;
            if (!portee->valeur(v) || v > 10) {
                MessageErreur(QStringLiteral("Portée trop grande"));
                return false;
            }
            return true;
        });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        portee->setFocus();
        QTest::keyClicks(portee, QStringLiteral("12"));
        // Leaving the field with "12" runs the check. Focus is handed back asynchronously, which
        // is why QTRY_VERIFY polls instead of asserting at once.
        autre->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(portee->hasFocus());
        QCOMPARE(msgs.textes(), QStringList{QStringLiteral("Portée trop grande")});

        // Second pass: with 5 the check passes, focus stays on the other field, and the message
        // count stays at the single one recorded earlier.
        portee->clear();
        QTest::keyClicks(portee, QStringLiteral("5"));
        autre->setFocus(Qt::TabFocusReason);
        // The short wait lets any deferred focus return run before the assertion, so a late
        // pull-back would be caught.
        QTest::qWait(10);
        QVERIFY(autre->hasFocus());
        QCOMPARE(msgs.messages().size(), 1);
        // controler() runs the same check on demand and returns its verdict.
        QVERIFY(portee->controler());
    }

    // Both fields refuse. When focus goes back to a, b's own check must not fire and pull focus
    // again; the single "A refusé" message proves that only one check ran.
    void deuxRefusVoisinsNeBouclentPas()
    {
        QWidget w;
        auto *lay = new QVBoxLayout(&w);
        auto *a = new EditNumerique;
        auto *b = new EditNumerique;
        lay->addWidget(a);
        lay->addWidget(b);
        EnregistreurMessages msgs;
        a->definirControle([] {
            MessageErreur(QStringLiteral("A refusé"));
            return false;
        });
        b->definirControle([] {
            MessageErreur(QStringLiteral("B refusé"));
            return false;
        });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        a->setFocus();
        QTest::qWait(10);
        b->setFocus(Qt::TabFocusReason);
        // The 100 wait gives a ping-pong between the two checks time to show up as extra messages
        // or a focus change.
        QTest::qWait(100);
        QVERIFY(a->hasFocus());
        QCOMPARE(msgs.textes(), QStringList{QStringLiteral("A refusé")});
    }

    void avertissementCacheApresLeDelai()
    {
        QWidget w;
        auto *label = new QLabel(&w);
        // PreparerLabelAvertissement sets the warning text checked on the next line.
        // InstallerAvertissement then ties the label to the window with a delay of 50, after which
        // the label must hide within two seconds.
        PreparerLabelAvertissement(label);
        QCOMPARE(label->text(), QStringLiteral("Veuillez consulter les hypothèses de calcul"));
        InstallerAvertissement(&w, label, 50);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(label->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!label->isVisible(), 2000);
        // the window becomes active again: the label does not come back
        QWidget autre;
        autre.show();
        autre.activateWindow();
        QTest::qWait(20);
        w.activateWindow();
        QTest::qWait(120);
        QVERIFY(!label->isVisible());
    }

    void echapEtF1()
    {
        const QString dossier = test::DossierProgrammes();
        // Only the help file path is set here. No page for topic 42 is created, so F1 must end in
        // a message rather than in an opened address.
        DefinirFichierAide(dossier + QStringLiteral("/OUTILS TAVO.HLP"));
        QList<QUrl> ouvertes;
        // The recorder replaces the address opener so no real viewer is launched.
        // InstallerOuvreurAdresse returns the previous opener, which is put back at the end.
        auto ancien = InstallerOuvreurAdresse([&](const QUrl &u) {
            ouvertes << u;
            return true;
        });
        EnregistreurMessages msgs;
        QWidget w;
        auto *e = new EditNumerique(&w);
        // The keys are installed on the window, not on the field, yet F1 and Escape are sent to
        // the child field. This shows that the keystrokes reach the window-level handling; Escape
        // must hide the window.
        InstallerTouchesPrincipales(&w, 42);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        e->setFocus();
        QTest::keyClick(e, Qt::Key_F1);
        // topic 42 does not exist: the user is told which one
        QVERIFY(msgs.dernierTexte().startsWith(QStringLiteral("La rubrique d'aide n° 42")));
        QTest::keyClick(e, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        InstallerOuvreurAdresse(ancien);
    }

    // Topic n resolves to aide/n.html in the folder of the help file. For example, topic 7 with
    // the help file in the configuration folder opens that folder's aide/7.html as a local-file
    // URL.
    void aideParNumero()
    {
        const QString dossier = qEnvironmentVariable("TAVO_CONFIG_DIR");
        const QString fichierAide = dossier + QStringLiteral("/OUTILS TAVO.HLP");
        QDir().mkpath(dossier + QStringLiteral("/aide"));
        QFile page(dossier + QStringLiteral("/aide/7.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
        page.close();

        QList<QUrl> ouvertes;
        auto ancien = InstallerOuvreurAdresse([&](const QUrl &u) {
            ouvertes << u;
            return true;
        });
        EnregistreurMessages msgs;
        QVERIFY(AfficherAide(fichierAide, 7));
        QCOMPARE(ouvertes.size(), 1);
        QCOMPARE(ouvertes[0].toLocalFile(), dossier + QStringLiteral("/aide/7.html"));
        // After a successful display, FichierAideCourant() reports the help file that was just
        // used.
        QCOMPARE(FichierAideCourant(), fichierAide);
        QVERIFY(msgs.messages().isEmpty());

        // Topic 99 has no page. The call returns false, opens nothing (the count stays at 1) and
        // names the missing topic in its message.
        QVERIFY(!AfficherAide(fichierAide, 99));
        QCOMPARE(ouvertes.size(), 1);
        QVERIFY(msgs.dernierTexte().startsWith(QStringLiteral("La rubrique d'aide n° 99 est introuvable")));
        InstallerOuvreurAdresse(ancien);
    }

    void pageImprimee()
    {
        PageEtat page;
        page.texte(QStringLiteral("titre"), 61.4, 6.6, QStringLiteral("Planchers Poutrelles Hourdis"),
                   PoliceArial(14, true, true));
        page.texte(QStringLiteral("portee"), 100.1, 29.2, QStringLiteral("4,50"), PoliceArial(10, true));
        page.texte(QStringLiteral("legende"), 39.8, 29.2, QStringLiteral("Portées entre appuis :"), PoliceArial(10));
        page.bloc(QStringLiteral("hyp"), QRectF(4.2, 219.3, 185.7, 38.1),
                  {QStringLiteral("ligne 1"), QStringLiteral("ligne 2")}, PoliceArial(10));
        // texte() returns a modifiable item. Setting visible to false keeps it out of textes().
        page.texte(QStringLiteral("cache"), 1, 1, QStringLiteral("invisible"), PoliceArial(10)).visible = false;
        page.trait(QStringLiteral("regle"), 5.0, 260.9, 180.2);
        // The expected order is not insertion order: "portee" was added before "legende" but comes
        // after it. At equal height 29.2, the text at x 39.8 precedes the one at x 100.1, and the
        // title at 6.6 comes first. The block lines follow, and the line drawn by trait adds no
        // text.
        QCOMPARE(page.textes(),
                 (QStringList{QStringLiteral("Planchers Poutrelles Hourdis"), QStringLiteral("Portées entre appuis :"),
                              QStringLiteral("4,50"), QStringLiteral("ligne 1"), QStringLiteral("ligne 2")}));
        // largeurTexte measures without a page, using only the font.
        QVERIFY(PageEtat::largeurTexte(QStringLiteral("Vide sanitaire"), PoliceArial(10)) > 15);

        const QString pdf = qEnvironmentVariable("TAVO_CONFIG_DIR") + QStringLiteral("/page.pdf");
        QString err;
        QVERIFY2(page.ecrirePdf(pdf, QStringLiteral("Essai"), &err), qPrintable(err));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A written file must begin with the PDF signature bytes "%PDF-".
        QVERIFY(f.read(5) == "%PDF-");
        QVERIFY(!page.ecrirePdf(QStringLiteral("/dossier/inexistant/page.pdf"), QStringLiteral("Essai"), &err));
        QVERIFY(err.contains(QStringLiteral("ne peut pas être écrit")));
    }

    // A PDF that cannot be written: the reason and what to do, never Qt's
    // bare painter report; nothing half-written is left.
    void pdfImpossible_data()
    {
        // Each expected reason may hold %1, which pdfImpossible replaces with the cleaned test
        // folder.
        QTest::addColumn<QString>("chemin"); // relative to the test's folder
        QTest::addColumn<QString>("attendu");
        QTest::newRow("dossier absent") << "absent/page.pdf"
                                        << "le dossier « %1/absent » n'existe pas";
        // "." joined to the folder and cleaned gives the folder itself, so this row passes a
        // directory as the file name.
        QTest::newRow("un dossier") << "."
                                    << "c'est un dossier. Donnez un nom de fichier";
        QTest::newRow("sans nom") << ""
                                  << "aucun nom de fichier n'est donné";
    }

    void pdfImpossible()
    {
        QFETCH(QString, chemin);
        QFETCH(QString, attendu);
        const QString dossier = QDir::cleanPath(qEnvironmentVariable("TAVO_CONFIG_DIR"));
        QDir().mkpath(dossier);
        // An empty row stays an empty string instead of becoming the folder path, so "sans nom"
        // really passes no name.
        const QString f = chemin.isEmpty() ? QString() : QDir::cleanPath(dossier + QLatin1Char('/') + chemin);
        PageEtat page;
        page.texte(QStringLiteral("t"), 10, 10, QStringLiteral("Essai"), PoliceArial(10));
        // Any warning mentioning QPainter fails the test. This proves the path is refused before
        // painting starts.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter")));
        QString err;
        QVERIFY(!page.ecrirePdf(f, QStringLiteral("Essai"), &err));
        // Every refusal starts with the same sentence naming the file, followed by the specific
        // reason.
        QVERIFY2(err.startsWith(QStringLiteral("Le fichier PDF « %1 » ne peut pas être écrit : ").arg(f)),
                 qPrintable(err));
        QVERIFY2(err.contains(attendu.arg(dossier)), qPrintable(err));
    }

    // The rules every tool's command line shares: refused with a message,
    // never settled by taking one of two values or an empty one.
    void refusDeLaLigneDeCommande_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("attendu"); // empty: accepted
        // The replacement character is what undecodable input turns into, so a value containing it
        // must be refused as unreadable.
        const QString illisible = QStringLiteral("plan") + QChar(QChar::ReplacementCharacter) + QStringLiteral(".pdf");
        QTest::newRow("correcte") << QStringList{"--calcul", "--portee", "4.5", "--json", "--pdf", "p.pdf"}
                                  << QString();
        QTest::newRow("option répétée") << QStringList{"--portee", "4.5", "--portee", "9"}
                                        << "L'option --portee est donnée plusieurs fois : donnez-la une seule fois.";
        QTest::newRow("pdf vide") << QStringList{"--pdf", ""} << "La valeur de --pdf manque.";
        QTest::newRow("pdf pdf") << QStringList{"--pdf", "--pdf"} << "L'option --pdf est donnée plusieurs fois";
        QTest::newRow("valeur absente à la fin")
            << QStringList{"--calcul", "--portee"} << "La valeur de --portee manque.";
        QTest::newRow("valeur faite de blancs") << QStringList{"--portee", "  "} << "La valeur de --portee manque.";
        QTest::newRow("pdf illisible") << QStringList{"--pdf", illisible}
                                       << "La valeur de --pdf contient des caractères illisibles";
        QTest::newRow("json avec une valeur") << QStringList{"--json=oui"} << "L'option --json ne prend pas de valeur";
        QTest::newRow("pdf dans un dossier absent")
            << QStringList{"--pdf", "/nulle/part/p.pdf"} << "le dossier « /nulle/part » n'existe pas";
        // The message for an unknown option cuts the name after 60 characters and adds an
        // ellipsis, so a 100000-character argument cannot flood the message.
        QTest::newRow("option inconnue très longue") << QStringList{QStringLiteral("--") + QString(100000, 'x')}
                                                     << QStringLiteral("Option inconnue : --") + QString(60, 'x') + "…";
    }

    void refusDeLaLigneDeCommande()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, attendu);
        // Only "portee" is declared as taking a value, yet the "correcte" row with --calcul,
        // --json and --pdf is accepted, so those options are known to LigneCommande itself. A
        // match may be the start of the message or anywhere in it.
        const QString e = LigneCommande(arguments).verifier({QStringLiteral("portee")});
        if (attendu.isEmpty())
            QVERIFY2(e.isEmpty(), qPrintable(e));
        else
            QVERIFY2(e.startsWith(attendu) || e.contains(attendu), qPrintable(e));
    }

    void bornesEtExclusions()
    {
        const LigneCommande l({QStringLiteral("--portee"), QStringLiteral("0"), QStringLiteral("--g"),
                               QStringLiteral("abc"), QStringLiteral("--epaisseur"), QStringLiteral("1000"),
                               QStringLiteral("--retombee"), QStringLiteral("30"), QStringLiteral("--largeur"),
                               QStringLiteral("25")});
        // Positif refuses 0, so the bound is strict. A name that is absent yields an empty string,
        // meaning no complaint.
        QCOMPARE(l.horsBornes(QStringLiteral("portee"), Bornes::Positif()),
                 QStringLiteral("La valeur « 0 » de --portee doit être supérieure à 0."));
        QCOMPARE(l.horsBornes(QStringLiteral("g"), Bornes::Positif()), QString()); // the window's own message
        QCOMPARE(l.horsBornes(QStringLiteral("q"), Bornes::Positif()), QString()); // absent
        QCOMPARE(l.horsBornes(QStringLiteral("epaisseur"), Bornes::Entre(1, 999)),
                 QStringLiteral("La valeur « 1000 » de --epaisseur doit être comprise entre 1 et 999."));
        // exclusives complains only when at least two of the listed options are present. With
        // hauteur absent, the second call returns empty.
        QCOMPARE(l.exclusives({QStringLiteral("retombee"), QStringLiteral("largeur")}),
                 QStringLiteral("Les options --retombee et --largeur s'excluent : n'en donnez qu'une."));
        QCOMPARE(l.exclusives({QStringLiteral("retombee"), QStringLiteral("hauteur")}), QString());
    }

    void ligneDeCommande()
    {
        // A single value accepts a decimal comma ("4,50" gives 4.5), and "--g=150" is read like
        // "--g 150". In nombres, however, commas separate the items: "4.5,20,150,250" gives four
        // numbers.
        LigneCommande l({QStringLiteral("--calcul"), QStringLiteral("--portee"), QStringLiteral("4,50"),
                         QStringLiteral("--g=150"), QStringLiteral("--json"), QStringLiteral("--famille"),
                         QStringLiteral("tci"), QStringLiteral("--gauche"), QStringLiteral("4.5,20,150,250"),
                         QStringLiteral("--pdf"), QStringLiteral("/tmp/x.pdf")});
        QVERIFY(l.calcul());
        QVERIFY(l.json());
        QCOMPARE(l.pdf(), QStringLiteral("/tmp/x.pdf"));
        QString err;
        double v = 0;
        QVERIFY(l.nombre(QStringLiteral("portee"), v, &err));
        QCOMPARE(v, 4.5);
        QVERIFY(l.nombre(QStringLiteral("g"), v, &err));
        QCOMPARE(v, 150.0);
        int i = -1;
        QVERIFY(l.choix(QStringLiteral("famille"), {QStringLiteral("avec-table"), QStringLiteral("tci")}, i, &err));
        QCOMPARE(i, 1);
        QList<double> n;
        QVERIFY(l.nombres(QStringLiteral("gauche"), 4, n, &err));
        QCOMPARE(n, (QList<double>{4.5, 20, 150, 250}));
        QCOMPARE(l.verifier({QStringLiteral("portee"), QStringLiteral("g"), QStringLiteral("famille"),
                             QStringLiteral("gauche")}),
                 QString());
        // Leaving "g" out of the declared names makes verifier name --g in its refusal.
        QVERIFY(l.verifier({QStringLiteral("portee")}).contains(QStringLiteral("--g")));

        LigneCommande mauvaise({QStringLiteral("--calcul"), QStringLiteral("--portee"), QStringLiteral("quatre")});
        QVERIFY(!mauvaise.nombre(QStringLiteral("portee"), v, &err));
        QCOMPARE(err, QStringLiteral("La valeur « quatre » de --portee n'est pas un nombre."));
        QVERIFY(!mauvaise.nombre(QStringLiteral("q"), v, &err));
        // A bare word without leading dashes is refused even when no option is declared.
        QVERIFY(!LigneCommande({QStringLiteral("perdu")}).verifier({}).isEmpty());

        // NombreJson keeps the full double (0.1 + 0.2 round-trips exactly) and turns NaN into a
        // JSON null.
        QCOMPARE(NombreJson(0.1 + 0.2).toDouble(), 0.1 + 0.2);
        QVERIFY(NombreJson(std::nan("")).isNull());
    }
};

// QTEST_MAIN builds the application object and runs the slots. The .moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestEcran)
#include "tst_ecran.moc"
