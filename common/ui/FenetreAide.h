#pragma once
// The suite's own help window: the pages of the help folder shown in the
// program itself (no web browser needed), with their contents and a search
// over their text. One window per program, reused, never modal.

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace tavo {

// A text as the search compares it: accents dropped, case folded, ligatures
// and typographic apostrophes spelt plainly ("Béton", "BETON" -> "beton";
// "Œuvre" -> "oeuvre"; "d’appui" -> "d'appui").
QString TexteRecherche(const QString &texte);

// The help pages of one folder: their titles, the contents and the search.
class PagesAide {
public:
    struct Page {
        QString fichier;  // absolute path of the page
        QString titre;    // title of the page (its <title>)
        QString libelle;  // text of its entry in the contents
        QString rubrique; // heading it sits under in the contents (empty: none)
    };

    // The contents page of a folder, linking the pages under their headings.
    static inline const QString PageSommaire = QStringLiteral("sommaire.html");

    explicit PagesAide(const QString &dossier);
    const QString &dossier() const { return m_dossier; }
    // Every page of the folder but the contents page: first those the contents
    // page lists, in its order and under its headings, then the others by name
    // (topic pages by number).
    const QList<Page> &sommaire() const { return m_pages; }
    // The contents page, or the first page when the folder has none.
    QString accueil() const;
    // The pages whose text holds every word of the request (accents and case
    // ignored), those with the most occurrences first.
    QList<Page> rechercher(const QString &requete) const;
    // The words of a request as the search looks for them.
    static QStringList motsRecherches(const QString &requete);

private:
    QString m_dossier;
    QList<Page> m_pages;
    QStringList m_textes; // text of each page, as the search compares it
};

class FenetreAide : public QWidget {
    Q_OBJECT

public:
    // The program's help window, created at its first use.
    static FenetreAide *instance();
    // The window when it has been created (nullptr before).
    static FenetreAide *existante();

    // Shows a page of a help folder (file URL, with an anchor or not) and
    // brings the window up; a missing page gives a message and false.
    bool afficher(const QUrl &page);
    QUrl pageCourante() const;
    const PagesAide *pages() const { return m_pages.get(); }

    // A link of the page followed: another help page or an anchor in the
    // window, a web address or another file with the user's handler.
    void suivreLien(const QUrl &lien);
    // The search of the words typed in ERecherche; the results are listed.
    void rechercher();

    QTextBrowser *Navigateur = nullptr;
    QTabWidget *Onglets = nullptr;
    QTreeWidget *ArbreSommaire = nullptr;
    QLineEdit *ERecherche = nullptr;
    QPushButton *SBRechercher = nullptr;
    QLabel *LResultats = nullptr;
    QListWidget *ListeResultats = nullptr;
    QPushButton *SBPrecedent = nullptr;
    QPushButton *SBSuivant = nullptr;
    QPushButton *SBSommaire = nullptr;
    QPushButton *SBFermer = nullptr;

    ~FenetreAide() override;

private:
    FenetreAide();
    void chargerDossier(const QString &dossier);
    void pageChangee(const QUrl &page);
    void ouvrirEntree(const QString &fichier);
    void surlignerMots(const QStringList &mots);
    std::unique_ptr<PagesAide> m_pages;
    bool m_placee = false;
};

} // namespace tavo
