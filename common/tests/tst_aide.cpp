// The help window: the pages shown in the program, their contents, the search,
// the links, and F1 of a tool's window opening the tool's page there.
#include "EditNumerique.h"
#include "FenetreAide.h"
#include "Interface.h"
#include "Messages.h"
#include "TestSupport.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

using namespace tavo;

namespace {

void ecrire(const QString &chemin, const QByteArray &contenu)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(chemin));
    f.write(contenu);
}

QByteArray pageHtml(const char *titre, const char *corps)
{
    return QByteArray("<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>") + titre
        + "</title></head><body>" + corps + "</body></html>";
}

QStringList noms(const QList<PagesAide::Page> &pages)
{
    QStringList n;
    for (const PagesAide::Page &p : pages)
        n << QFileInfo(p.fichier).fileName();
    return n;
}

const QRect Portable(0, 0, 1366, 728);

} // namespace

class TestAide : public QObject {
    Q_OBJECT

    QString m_essai; // a small help folder of the test's own

private slots:
    void initTestCase()
    {
        test::ViderConfiguration();
        DefinirZoneEcran(Portable);
        m_essai = qEnvironmentVariable("TAVO_CONFIG_DIR") + QStringLiteral("/aide-essai/aide");
        ecrire(m_essai + QStringLiteral("/sommaire.html"),
               pageHtml("Sommaire",
                        "<h1>Sommaire</h1><h2>Planchers</h2><ul><li><a href=\"b.html\">Les bétons</a></li>"
                        "<li><a href=\"a.html\">Accueil &amp; liens</a></li></ul>"
                        "<h2>Poutres</h2><ul><li><a href=\"http://exemple.fr/\">Le site</a></li>"
                        "<li><a href=\"10.html#fin\">Dix</a></li></ul>"));
        ecrire(m_essai + QStringLiteral("/a.html"),
               pageHtml("Page A",
                        "<p>Un plancher en <b>béton</b> armé.</p>"
                        "<p><img src=\"images/rouge.png\" width=\"40\" height=\"40\"></p>"
                        "<p>Suite : <a href=\"b.html\">la page B</a>, <a href=\"#fin\">la fin</a>, "
                        "<a href=\"http://exemple.fr/tarifs\">le site</a>, <a href=\"absente.html\">rien</a>.</p>"
                        "<p style=\"margin-top:2000px\"><a name=\"fin\"></a>Fin de la page.</p>"));
        ecrire(m_essai + QStringLiteral("/b.html"),
               pageHtml("Page B", "<p>BÉTON précontraint, béton armé et Œuvre d’art.</p>"));
        ecrire(m_essai + QStringLiteral("/10.html"), pageHtml("Page dix", "<p>Acier et chapeaux.</p>"));
        ecrire(m_essai + QStringLiteral("/2.html"), pageHtml("Page deux", "<p>Dalle alvéolée.</p>"));
        QImage rouge(40, 40, QImage::Format_RGB32);
        rouge.fill(Qt::red);
        QDir().mkpath(m_essai + QStringLiteral("/images"));
        QVERIFY(rouge.save(m_essai + QStringLiteral("/images/rouge.png")));
        InstallerOuvreurAdresse({});
    }

    void cleanupTestCase() { DefinirZoneEcran(QRect()); }

    // The contents page orders the pages under its headings; pages it does
    // not name come after, topic pages by number; outside links are not pages.
    void sommaireDuDossier()
    {
        const PagesAide pages(m_essai);
        const QList<PagesAide::Page> &s = pages.sommaire();
        QCOMPARE(noms(s), (QStringList{"b.html", "a.html", "10.html", "2.html"}));
        QCOMPARE(s[0].rubrique, QStringLiteral("Planchers"));
        QCOMPARE(s[0].libelle, QStringLiteral("Les bétons"));
        QCOMPARE(s[0].titre, QStringLiteral("Page B"));
        QCOMPARE(s[1].libelle, QStringLiteral("Accueil & liens"));
        QCOMPARE(s[2].rubrique, QStringLiteral("Poutres"));
        QCOMPARE(s[3].rubrique, QString());
        QCOMPARE(s[3].libelle, QStringLiteral("Page deux"));
        QCOMPARE(QFileInfo(pages.accueil()).fileName(), QStringLiteral("sommaire.html"));
    }

    // The pages delivered with the programs: each under a heading of the
    // contents, with its title, and one for every topic the tools open.
    void sommaireDesPagesLivrees()
    {
        const PagesAide pages(test::DossierProgrammes() + QStringLiteral("/aide"));
        QStringList listees;
        for (const PagesAide::Page &p : pages.sommaire()) {
            QVERIFY2(!p.rubrique.isEmpty(), qPrintable(p.fichier + " n'est pas au sommaire"));
            QVERIFY2(!p.titre.isEmpty() && !p.titre.endsWith(QLatin1String(".html")), qPrintable(p.fichier));
            listees << QFileInfo(p.fichier).fileName();
        }
        for (int sujet : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14})
            QVERIFY2(listees.contains(QStringLiteral("%1.html").arg(sujet)), qPrintable(QString::number(sujet)));
    }

    void recherche_data()
    {
        QTest::addColumn<QString>("requete");
        QTest::addColumn<QStringList>("attendues");
        // B holds "béton" twice (and "BÉTON"), A once: most occurrences first.
        QTest::newRow("sans accent") << "beton" << QStringList{"b.html", "a.html"};
        QTest::newRow("majuscules accentuées") << "BÉTON" << QStringList{"b.html", "a.html"};
        QTest::newRow("tous les mots") << "béton précontraint" << QStringList{"b.html"};
        QTest::newRow("ligature et apostrophe") << "oeuvre d'art" << QStringList{"b.html"};
        QTest::newRow("guillemets autour") << "« alveolee »" << QStringList{"2.html"};
        QTest::newRow("aucune page") << "béton acier" << QStringList{};
        QTest::newRow("pas dans les balises") << "rouge" << QStringList{};
        QTest::newRow("vide") << "  " << QStringList{};
    }

    void recherche()
    {
        QFETCH(QString, requete);
        QFETCH(QStringList, attendues);
        QCOMPARE(noms(PagesAide(m_essai).rechercher(requete)), attendues);
    }

    // F1 in a tool's main window (and its "Aide" button, which calls
    // AfficherAide the same way) opens the tool's page in the one help
    // window of the program, whole on a laptop's screen, not modal.
    void f1OuvreLaPageDeLOutil_data()
    {
        QTest::addColumn<int>("sujet");
        QTest::newRow("jfl") << 7;
        QTest::newRow("Chiffrage") << 14;
        QTest::newRow("PoutreS") << 12;
        QTest::newRow("Sommier") << 11;
        QTest::newRow("Dalle") << 9;
        QTest::newRow("Predalle") << 10;
        QTest::newRow("Portane") << 8;
    }

    void f1OuvreLaPageDeLOutil()
    {
        QFETCH(int, sujet);
        DefinirFichierAide(test::DossierProgrammes() + QStringLiteral("/OUTILS TAVO.HLP"));
        EnregistreurMessages messages;
        QWidget outil;
        auto *edit = new EditNumerique(&outil);
        InstallerTouchesPrincipales(&outil, sujet);
        outil.show();
        QVERIFY(QTest::qWaitForWindowActive(&outil));
        edit->setFocus();
        FenetreAide *avant = FenetreAide::existante();
        QTest::keyClick(edit, Qt::Key_F1);
        QVERIFY2(messages.textes().isEmpty(), qPrintable(messages.textes().join('\n')));

        FenetreAide *aide = FenetreAide::existante();
        QVERIFY(aide);
        QVERIFY(!avant || avant == aide);
        QVERIFY(aide->isVisible());
        QCOMPARE(aide->windowModality(), Qt::NonModal);
        const QString attendue = QStringLiteral("/aide/%1.html").arg(sujet);
        QVERIFY2(aide->pageCourante().toLocalFile().endsWith(attendue), qPrintable(aide->pageCourante().toString()));
        QVERIFY(aide->windowTitle().startsWith(QStringLiteral("Aide - ")));
        QVERIFY(aide->Navigateur->toPlainText().size() > 500);
        QVERIFY(aide->ArbreSommaire->currentItem());
        QVERIFY(aide->ArbreSommaire->currentItem()->data(0, Qt::UserRole).toString().endsWith(attendue));
        QVERIFY2(Portable.contains(QRect(aide->pos(), aide->size().grownBy(MargesCadreHabituelles))),
                 qPrintable(QStringLiteral("%1 x %2").arg(aide->width()).arg(aide->height())));
        // the tool's window keeps the program alive, not the help
        QVERIFY(!aide->testAttribute(Qt::WA_QuitOnClose));
    }

    // A link of a page: another page or an anchor in the window, an outside
    // address to the user's handler, a missing page told.
    void liens_data()
    {
        QTest::addColumn<QString>("lien");
        QTest::addColumn<QString>("page");    // file and anchor shown after the click
        QTest::addColumn<QString>("externe"); // address handed to the user's handler
        QTest::addColumn<QString>("message");
        QTest::newRow("autre page") << "b.html"
                                    << "b.html"
                                    << ""
                                    << "";
        QTest::newRow("ancre") << "#fin"
                               << "a.html#fin"
                               << ""
                               << "";
        QTest::newRow("site") << "http://exemple.fr/tarifs"
                              << "a.html"
                              << "http://exemple.fr/tarifs"
                              << "";
        QTest::newRow("page absente") << "absente.html"
                                      << "a.html"
                                      << ""
                                      << QStringLiteral("La page d'aide %1 est introuvable.")
                                             .arg(QDir::toNativeSeparators(m_essai + "/absente.html"));
    }

    void liens()
    {
        QFETCH(QString, lien);
        QFETCH(QString, page);
        QFETCH(QString, externe);
        QFETCH(QString, message);
        QList<QUrl> ouvertes;
        EnregistreurMessages messages;
        FenetreAide *aide = FenetreAide::instance();
        QVERIFY(aide->afficher(QUrl::fromLocalFile(m_essai + QStringLiteral("/a.html"))));
        // the handler is installed after the page is shown: only the click reaches it
        const OuvreurAdresse ancien = InstallerOuvreurAdresse([&](const QUrl &u) {
            ouvertes << u;
            return true;
        });
        emit aide->Navigateur->anchorClicked(QUrl(lien));
        InstallerOuvreurAdresse(ancien);
        const QUrl source = aide->pageCourante();
        QString montree = QFileInfo(source.toLocalFile()).fileName();
        if (source.hasFragment())
            montree += '#' + source.fragment();
        QCOMPARE(montree, page);
        QCOMPARE(ouvertes, externe.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(externe)});
        QCOMPARE(messages.textes(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QVERIFY(messages.messages().first().type == TypeMessage::Erreur);
    }

    // The picture of a page is drawn (path relative to the page).
    void imageDeLaPage()
    {
        FenetreAide *aide = FenetreAide::instance();
        QVERIFY(aide->afficher(QUrl::fromLocalFile(m_essai + QStringLiteral("/a.html"))));
        QVERIFY(QTest::qWaitForWindowExposed(aide));
        const QImage vue = aide->Navigateur->viewport()->grab().toImage();
        int rouges = 0;
        for (int y = 0; y < vue.height(); ++y)
            for (int x = 0; x < vue.width(); ++x)
                rouges += vue.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY2(rouges >= 30 * 30, qPrintable(QString::number(rouges)));
    }

    // The search as the user runs it: words typed, Enter, a result opened
    // with the words marked in the page.
    void rechercheDansLaFenetre()
    {
        DefinirFichierAide(test::DossierProgrammes() + QStringLiteral("/OUTILS TAVO.HLP"));
        QVERIFY(AfficherAide(FichierAideCourant(), 7));
        FenetreAide *aide = FenetreAide::existante();
        QVERIFY(QTest::qWaitForWindowActive(aide));
        aide->Onglets->setCurrentIndex(1);
        QVERIFY(aide->ERecherche->hasFocus());
        QTest::keyClicks(aide->ERecherche, QStringLiteral("beton"));
        QTest::keyClick(aide->ERecherche, Qt::Key_Return);
        QVERIFY(aide->ListeResultats->count() > 0);
        QVERIFY2(aide->LResultats->text().contains(QStringLiteral("trouvée")), qPrintable(aide->LResultats->text()));

        aide->ListeResultats->setFocus();
        aide->ListeResultats->setCurrentRow(0);
        QTest::keyClick(aide->ListeResultats, Qt::Key_Return);
        const QList<QTextEdit::ExtraSelection> marques = aide->Navigateur->extraSelections();
        QVERIFY(!marques.isEmpty());
        for (const QTextEdit::ExtraSelection &m : marques)
            QCOMPARE(TexteRecherche(m.cursor.selectedText()), QStringLiteral("beton"));
        // "Béton" in the page is marked too, not only a word written without its accent.
        QVERIFY(std::any_of(marques.begin(), marques.end(), [](const QTextEdit::ExtraSelection &m) {
            return m.cursor.selectedText().contains(QStringLiteral("éton"));
        }));

        aide->ERecherche->clear();
        QTest::keyClicks(aide->ERecherche, QStringLiteral("xyzzy"));
        QTest::keyClick(aide->ERecherche, Qt::Key_Return);
        QCOMPARE(aide->ListeResultats->count(), 0);
        QCOMPARE(aide->LResultats->text(), QStringLiteral("Aucune page ne contient « xyzzy »."));

        // the contents: every page of the folder under its heading
        int pages = 0;
        for (int i = 0; i < aide->ArbreSommaire->topLevelItemCount(); ++i)
            pages += aide->ArbreSommaire->topLevelItem(i)->childCount();
        QCOMPARE(pages, aide->pages()->sommaire().size());
        // Esc closes the help window only
        QTest::keyClick(aide->ERecherche, Qt::Key_Escape);
        QVERIFY(!aide->isVisible());
    }
};

QTEST_MAIN(TestAide)
#include "tst_aide.moc"
