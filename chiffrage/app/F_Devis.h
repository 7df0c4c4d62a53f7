#pragma once
// The quote window "Saisie d'une étude de prix Plancher Poutrelles Hourdis"
// (TFDevis): find or create a quote, enter its spans, stock beams and lintels,
// choose the transport, read the summary and print the customer and dealer
// copies.
//
// The window prices nothing itself: every control calls one action of the
// price study (EtudeDevis) and shows what the study reads back. The search tab
// reads the quote table through a query model, so that thousands of quotes
// scroll without delay.

#include "EtudeDevis.h"

#include <QAbstractTableModel>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace tavo {
class EditNumerique;
class TFParametres;
} // namespace tavo

namespace tavo::chiffrage {

class TFPlanPose;

// A read-only grid over rows the study holds: the titles, the row count and
// the text of each cell are read from the study each time the grid is shown.
class ModeleLignesDevis : public QAbstractTableModel {
public:
    using Cellule = std::function<QVariant(int ligne, int colonne)>;
    ModeleLignesDevis(QStringList titres, std::function<int()> nombre, Cellule cellule, QObject *parent);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void relire();

private:
    QStringList m_titres;
    std::function<int()> m_nombre;
    Cellule m_cellule;
};

// The window's caption without its version.
QString TitreFenetreDevis();

class TFDevis : public QMainWindow {
    Q_OBJECT
public:
    // Inner tabs of the quote.
    enum Onglet { OngletPlancher, OngletPoutres, OngletPrelinteaux, OngletTransport, OngletRecapitulatif };

    explicit TFDevis(QWidget *parent = nullptr);
    ~TFDevis() override;

    EtudeDevis &etude() { return m_etude; }

    // The search filters ("Numéro :", "Chantier :", "Lieu :", "Entreprise :").
    void saisirFiltre(int indice, const QString &texte);
    int nombreDevisAffiches();
    QString numeroDevisAffiche(int ligne);

    // Commands (the buttons and the context menu).
    void SBAjoutClick();
    void SBSupprimerClick();
    void SBValiderClick();
    void BDupliquerClick();
    void BActualiserClick();
    void SBAnnulerClick();
    void SBPrintClick();
    void SBPrintNegClick();
    void SBParamsClick();
    void SBCalculGraphiqueClick();
    // "Plan de pose": the dialog for the span shown, with its products and
    // outline; "Reporter la surface" types the plan's surface to price into
    // the span and keeps the outline for the span's save.
    void BPlanPoseClick();

    // Keys seen before the controls: Insert, Escape, F1, F2, F3. True when handled.
    bool toucheFenetre(int touche);

    // The shown quote tab: "Recherche" (0) or "Etude de Prix" (1); the inner tab.
    void afficherOngletPrincipal(int i);
    bool afficherOnglet(Onglet o);
    void ouvrirDevis(int ligneGrille);

    // Everything shown, read again from the study.
    void afficherTout();

    // The surface calculator as "Calcul graphique" opens it; tests replace it.
    // Returns true with the total when the calculator is validated.
    using OuvreurCalculSurface
        = std::function<bool(QWidget *parent, const QString &numDevis, const QString &numLigne, const QString &chantier,
                             double &surface, const QString &travee, const QString &entreprise, const QString &lieu)>;
    static OuvreurCalculSurface InstallerCalculSurface(OuvreurCalculSurface o);
    // The plan dialog is shown modal (exec); tests drive it instead.
    using MontreurPlanPose = std::function<void(TFPlanPose &dialogue)>;
    static MontreurPlanPose InstallerPlanPose(MontreurPlanPose m);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void construire();
    QWidget *construireBarre();
    QWidget *construireRecherche();
    QWidget *construireEtude();
    QWidget *construireOngletPlancher();
    QWidget *construireOngletLineaire(Lineaire g);
    QWidget *construireOngletTransport();
    QWidget *construireOngletRecap();
    void FormShow();

    void appliquerFiltre();
    void selectionnerDevisCourant();
    void allerDevisVoisin(int sens);

    void lierChamp(QLineEdit *e, TableDevis table);
    // A numeric field of a record: what is typed stays as typed and reaches
    // the study when the field is left (or Enter, or a command that saves);
    // a text that is not a number, or a value the study refuses, keeps the
    // field marked and the focus in it.
    void lierNombre(EditNumerique *e, TableDevis table, const QString &libelle, bool entier,
                    std::function<void(double)> saisir, std::function<double()> relu);
    bool validerNombre(EditNumerique *e, TableDevis table, const QString &libelle, bool entier,
                       const std::function<void(double)> &saisir, const std::function<double()> &relu);
    // The field being typed is taken (or refused, its message shown and the
    // focus back in it) before a command saves or moves.
    bool saisiesAcceptees();
    EtatTable etatDe(TableDevis table) const;
    // Closing with a record being edited asks what to do with it.
    bool confirmerFermeture();
    // Drops the span being typed (a new one leaves no calculator shapes).
    void abandonnerTravee();
    void afficherEntete();
    void afficherTravee();
    void afficherLigne(Lineaire g);
    void afficherTransport();
    void afficherRecap();
    void afficherBoutons();
    void remplirListesOnglet(int onglet);
    void remplirListeEntrevous();
    void apresAction();
    void montrerLigneRetablie();
    void OngletChange(int nouveau);
    bool enregistrerTout();
    void imprimer(bool negociant);

    EtudeDevis m_etude;
    TFParametres *m_parametres = nullptr;
    bool m_dejaAffichee = false;
    bool m_maj = false;                                  // the controls are being filled from the study
    int m_ongletCourant = 0;                             // inner tab shown before a change
    QList<QPair<QLineEdit *, TableDevis>> m_champsTable; // edits of a record, by table

    // top bar
    QPushButton *BDupliquer = nullptr, *BActualiser = nullptr;
    QPushButton *SBParams = nullptr, *SBPrint = nullptr, *SBPrintNeg = nullptr, *SBHelp = nullptr, *SBQuit = nullptr,
                *SBAjout = nullptr, *SBSupprimer = nullptr, *SBValider = nullptr, *SBAnnuler = nullptr;
    QAction *AAjouter = nullptr, *ASupprimer = nullptr, *AValider = nullptr, *AAnnuler = nullptr, *AImprimer = nullptr,
            *AQuitter = nullptr;
    QTabWidget *PageControl = nullptr;

    // search
    QLineEdit *m_filtres[4] = {};
    QTableView *DBGDevis = nullptr;
    QSqlQueryModel *m_modeleDevis = nullptr;

    // header band
    QLineEdit *DBENumero = nullptr, *DBEChantier = nullptr, *DBELieu = nullptr, *DBEEntreprise = nullptr;
    QTabWidget *PCDevis = nullptr;

    // floor lines
    QPushButton *BNewTravee = nullptr, *BValiderPoutrelle = nullptr, *BSupprimerPoutrelle = nullptr,
                *SBCalculGraphique = nullptr, *BPlanPose = nullptr;
    QLineEdit *DBETravee = nullptr;
    EditNumerique *DBESurface = nullptr, *DBEPrixPout = nullptr, *DBERemisePout = nullptr, *DBEPrixEnt = nullptr,
                  *DBERemiseEnt = nullptr;
    QComboBox *DBCBPoutrelle = nullptr, *DBCBEntrevous = nullptr;
    QRadioButton *RBSimple = nullptr, *RBJumelee = nullptr, *RBBeton = nullptr, *RBPolyst = nullptr, *RBAutre = nullptr;
    QTableView *DBGPoutrelle = nullptr;
    ModeleLignesDevis *m_modeleTravees = nullptr;

    // beams and lintels, by Lineaire
    struct ControlesLineaire {
        QPushButton *nouveau = nullptr, *valider = nullptr, *supprimer = nullptr;
        EditNumerique *longueur = nullptr, *nombre = nullptr, *prix = nullptr, *remise = nullptr;
        QComboBox *type = nullptr;
        QTableView *grille = nullptr;
        ModeleLignesDevis *modele = nullptr;
    } m_lin[2];

    // transport
    EditNumerique *DBETonnage = nullptr, *DBEPrixTransport = nullptr, *DBEPrixTonne = nullptr;
    QLineEdit *EChoix = nullptr;
    QButtonGroup *DBRGTransport = nullptr;
    QComboBox *DBCBForfait = nullptr, *DBCBZone = nullptr;
    QLabel *LForfait = nullptr, *LZone = nullptr, *LPrixTonne = nullptr;
    QPushButton *BTransp = nullptr;
    QTableView *DBGTransport = nullptr;
    QSqlQueryModel *m_modeleTransport = nullptr;

    // summary
    QTableWidget *TRecap = nullptr;
    QLabel *LTotalHT = nullptr, *LTPF = nullptr, *LTVA = nullptr, *LTTC = nullptr, *LTonnage = nullptr;
    QLineEdit *DBETotalHT = nullptr, *DBEMontantTPF = nullptr, *DBEMontantTVA = nullptr, *DBETotalTTC = nullptr,
              *DBETonnageRecap = nullptr;
};

} // namespace tavo::chiffrage

using tavo::chiffrage::TFDevis;
