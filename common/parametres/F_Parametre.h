#pragma once
// The parameter editor "Paramètrage des outils" (TFParametres).
//
// Through it the user keeps the nine parameter tables of the catalogue up to
// date: joists, blocks of three families, stock beams, lintels, transport
// forfaits, taxes and the company that issues the quotes. One tab per kind,
// one table open at a time through the one table object; the tab shown decides
// which table is open and only its edit fields are bound to it.
//
// How a program uses it:
//
//     // once, when the main window is created (it lives as long as the program)
//     m_parametres = new tavo::TFParametres(this);
//
//     // jfl, button "Stock Poutrelles": shown without blocking the main window
//     m_parametres->Afficher();
//
//     // Chiffrage, button "Base de prix": modal, returns when the editor is closed
//     m_parametres->exec();
//
//     // before the program ends while the editor may still be open (main
//     // window's close): a pending change is asked about; false means the user
//     // chose to stay and the program should not end now
//     if (!m_parametres->Fermer()) { event->ignore(); return; }
//
// Each showing starts on the "Poutrelles" tab with the joists open and the
// concrete block family selected. Closing closes the table; a pending change
// is never dropped without the question "Modifier l'enregistrement ?" /
// "Ajouter l'enregistrement ?" (Oui saves, Non drops, Annuler stays). Messages
// go through the message seam; the catalogue connection is opened on the first
// table when the program has not opened it yet.

#include "PageEtat.h"
#include "TableParametre.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace tavo {

class ChampsLies;
class GrilleParametre;

// The file-open dialog of the logo's browse button (tests install their own).
// Returns the chosen file, empty when the user gave up.
using ChoixFichier
    = std::function<QString(QWidget *parent, const QString &titre, const QString &dossier, const QString &filtre)>;
ChoixFichier InstallerChoixFichier(ChoixFichier choix);

class TFParametres : public QDialog {
    Q_OBJECT
public:
    // Tabs, in order.
    enum Onglet {
        OngletPoutrelles,
        OngletEntrevous,
        OngletPoutres,
        OngletPrelinteaux,
        OngletTransport,
        OngletTaxes,
        OngletSociete,
        NombreOnglets
    };
    // Block families of the "Entrevous" tab.
    enum Famille { FamilleBeton, FamillePolystyrene, FamilleAutre };

    explicit TFParametres(QWidget *parent = nullptr);
    ~TFParametres() override;

    // Shows the editor without blocking (brings it to the front when already shown).
    void Afficher();
    // "Fermer": asks about a pending change, then closes. False when the user
    // chose Annuler or the change could not be saved: the editor stays open.
    bool Fermer();

    // Closes the table, gives it the name and opens it (the joists' stock flag
    // reads "Oui"/"Non"); the grid of that table is bound to it. A database
    // error is shown and leaves the table closed.
    bool OuvrirLaTableParametre(const QString &nom);
    // A pending change: asks "Modifier l'enregistrement ?" (edited row) or
    // "Ajouter l'enregistrement ?" (new row). Oui saves it, Non drops it (both
    // answer true), Annuler keeps it (false). Nothing pending: true, no question.
    bool ConfirmerEnregistrement();

    // Command handlers (buttons and context menu).
    void SBAjouterClick();
    void SBSupprimerClick();
    void SBValiderClick();
    void SBAnnulerClick();
    void SBFermerClick();
    void SBImprimerClick();
    void SBCheminLogoClick();

    // The table object and what the window shows (tests, host programs).
    TableParametre *table() const { return m_table; }
    int ongletCourant() const { return m_onglet; }
    int familleCourante() const { return m_famille; }
    GrilleParametre *grilleVisible() const;
    ChampsLies *champsOnglet(int onglet) const { return m_champs.value(onglet); }
    // The printed list of the tab shown (the "Imprimer" entry).
    PageEtat pageImpression() const;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

public slots:
    void reject() override;
    void done(int r) override;

private:
    struct Grille {
        GrilleParametre *vue = nullptr;
        QString table;
        QList<ColonneGrille> colonnes;
        bool editionEnPlace = false;
    };

    void construire();
    QWidget *construireOngletPoutrelles();
    QWidget *construireOngletEntrevous();
    QWidget *construireOngletPoutres(const QString &prefixe, int onglet);
    QWidget *construireOngletTransport();
    QWidget *construireOngletTaxes();
    QWidget *construireOngletSociete();
    GrilleParametre *creerGrille(const QString &nom, const QString &table, const QList<ColonneGrille> &colonnes,
                                 bool editionEnPlace);
    QLineEdit *creerEdit(const QString &nom, int onglet, const QString &champ, const QString &libelle, bool numerique,
                         bool lectureSeule = false);

    void FormShow();
    void PageControlChange(int nouveau);
    void FamilleClick(int famille);
    void afficherFamille(int famille);
    QString tableOnglet(int onglet) const;
    void lierGrille(const QString &table);
    void synchroniserGrille();
    bool avantChangementLigne(int ligne);
    void grilleLigneChangee(const QModelIndex &courant);
    void majBoutons();
    bool enregistrer();
    void signalerChampsAbsents(int onglet);
    void focaliserPremierChamp();

    TableParametre *m_table = nullptr;
    QTabWidget *m_pageControl = nullptr;
    QList<ChampsLies *> m_champs;          // one per tab
    QList<QList<QWidget *>> m_ordreSaisie; // editable fields of each tab, in typing order
    QList<Grille> m_grilles;
    GrilleParametre *m_grilleLiee = nullptr;
    QRadioButton *m_rbFamille[3] = {nullptr, nullptr, nullptr};
    GrilleParametre *m_grilleFamille[3] = {nullptr, nullptr, nullptr};

    QPushButton *m_sbAjouter = nullptr;
    QPushButton *m_sbSupprimer = nullptr;
    QPushButton *m_sbValider = nullptr;
    QPushButton *m_sbAnnuler = nullptr;
    QPushButton *m_sbFermer = nullptr;
    QPushButton *m_sbImprimer = nullptr;
    QPushButton *m_sbCheminLogo = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_miAjouter = nullptr;
    QAction *m_miSupprimer = nullptr;
    QAction *m_miValider = nullptr;
    QAction *m_miAnnuler = nullptr;
    QAction *m_miImprimer = nullptr;
    QAction *m_miQuitter = nullptr;

    int m_onglet = OngletPoutrelles;
    int m_famille = FamilleBeton;
    bool m_garde = false;   // programmatic tab, family or row changes
    bool m_synchro = false; // the grid follows the table's current row
};

} // namespace tavo

// The windows of the programs are named after their forms at global scope.
using tavo::TFParametres;
