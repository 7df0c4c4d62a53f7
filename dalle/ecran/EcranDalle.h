#pragma once
// The slab screen shared by the hollow-core slab tool and the wide-slab tool.
//
// The user enters the span, the loads, the two load coefficients, the build-up
// and the kind of supported works; "Calculer" walks the catalogue CaractDA with
// the slab engine and shows the first slab type that passes every check.
// "Imprimer" recalculates and opens the printed sheet. The two tools differ by
// the slab width, the family of rows, the topping choice, a few texts and their
// help topics: those come in the configuration.

#include "UCalculDA.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavo {
class EditNumerique;
}

namespace tavo::dalle {

struct ConfigEcranDalle {
    UCalculDA::Famille famille = UCalculDA::Famille::DallesAlveolees;
    QString titreFenetre;          // window caption
    bool ajouterVersion = true;    // "  Version 4.00" appended on show
    double porteeMaxi = 17.001;    // above: refused on leaving the span edit
    QString messagePorteeMaxi;
    QString messagePorteeNulle;    // span 0 on leaving, and empty span at "Calculer"
    QString messagePsi1;
    QString messagePsi2;
    int sujetAide = 9;
    int sujetHypotheses = 3;
    bool listeEpaisseurs = true;   // thickness combo; otherwise a fixed topping
    double epaisseurFixe = 5;      // topping when there is no combo
    QStringList note;              // shown with a result
    QString prefixeType;           // before the row's Type in ETypeDalle
    QString prefixeEpaisseur;      // around the topping thickness in EResEpTable
    QString suffixeEpaisseur;
    QString imageSansTable;        // pictures beside the program (Images/...)
    QString imageAvecTable;
};

class TEcranDalle : public QWidget {
    Q_OBJECT
public:
    explicit TEcranDalle(const ConfigEcranDalle &config, QWidget *parent = nullptr);
    ~TEcranDalle() override;

    const ConfigEcranDalle &config() const { return m_config; }

    // Working values of the last calculation, read by the report and the command line.
    const UCalculDA::DonneesDalle &donnees() const { return m_donnees; }
    const UCalculDA::ValeursDalle &valeurs() const { return m_valeurs; }
    const UCalculDA::CaractDA &ligne() const { return m_ligne; }
    bool resultatAffiche() const { return m_resultatAffiche; }
    bool solutionTrouvee() const { return m_solutionTrouvee; }

    // How the last "Calculer" ended (the command line turns it into its exit status).
    enum class Issue { Aucune, ArretSaisie, ErreurBase, SansSolution, Solution };
    Issue issue() const { return m_issue; }

    // The pictures of the two build-ups as the screen shows them.
    QPixmap imageSansTable() const;
    QPixmap imageAvecTable() const;

    // Called by "Imprimer" when a solution was found (opens the report's preview).
    void definirOuvertureEtat(std::function<void()> f) { m_ouvrirEtat = std::move(f); }

public slots:
    void SBCalculerClick();
    void SBImprimerClick();
    void SBAideClick();
    void SBHypothesesClick();

    // The leaving checks of the edits, as run when an edit loses the focus. True
    // when the value is accepted (the text is then rewritten).
    bool EPorteExit();
    bool EChargePermExit();
    bool EChargeExplExit();
    bool ECoef1Exit();
    bool ECoef2Exit();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void construire();
    void RBSansDalleClick();
    void RBAvecDalleClick();
    void choisirCoefficient(QRadioButton *rb);
    void montrerBulle(QRadioButton *rb);
    void cacherBulle();
    void InitialiserLesValeur();
    void cacherResultat();
    void afficherSolution();
    bool lireNombre(QLineEdit *edit, double &v);
    bool controlerCharge(EditNumerique *edit);
    bool controlerCoefficient(EditNumerique *edit, const QString &message);
    bool RechercherLaDalle();

    ConfigEcranDalle m_config;
    UCalculDA::DonneesDalle m_donnees;
    UCalculDA::ValeursDalle m_valeurs;
    UCalculDA::CaractDA m_ligne;
    std::vector<UCalculDA::CaractDA> m_lignes;
    bool m_resultatAffiche = false;
    bool m_solutionTrouvee = false;
    bool m_enCalcul = false;
    bool m_premierAffichage = true;
    Issue m_issue = Issue::Aucune;
    std::function<void()> m_ouvrirEtat;

    EditNumerique *EPorte = nullptr;
    EditNumerique *EChargePerm = nullptr;
    EditNumerique *EChargeExpl = nullptr;
    EditNumerique *ECoef1 = nullptr;
    EditNumerique *ECoef2 = nullptr;
    QFrame *PCoef1 = nullptr;
    QFrame *PCoef2 = nullptr;
    QList<QRadioButton *> m_radiosPsi;
    QRadioButton *RBSansDalle = nullptr;
    QRadioButton *RBAvecDalle = nullptr;
    QRadioButton *RBOuvFrag = nullptr;
    QRadioButton *RBOuvNFrag = nullptr;
    QLabel *LEpTable = nullptr;
    QComboBox *CBListeEp = nullptr;
    QLabel *IDalleST = nullptr;
    QLabel *IDalleAT = nullptr;
    QLabel *LTypeDalle = nullptr;
    QLineEdit *ETypeDalle = nullptr;
    QLabel *LResEpTable = nullptr;
    QLineEdit *EResEpTable = nullptr;
    QLabel *LResSTable = nullptr;
    QLabel *Memo2 = nullptr;
    QLabel *LBCommentaire = nullptr;
    QLabel *Memo1 = nullptr;
    QLabel *LAvertissement = nullptr;
    QPushButton *SBCalculer = nullptr;
    QPushButton *SBImprimer = nullptr;
    QPushButton *SBFermer = nullptr;
    QPushButton *SBAide = nullptr;
    QPushButton *SBHypotheses = nullptr;
};

// Preset texts are written with a point; shown, they take the locale's separator
// so that every value the screen writes can be read back.
QString TexteAvecSeparateur(const QString &texte);

} // namespace tavo::dalle
