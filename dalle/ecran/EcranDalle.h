#pragma once
// The slab screen shared by the hollow-core slab tool and the wide-slab tool.
//
// The window maps its controls to the slab study (EtudeDalle): every text typed
// and every option chosen is given to the study; leaving an edit runs the
// study's rule for it (the focus stays when it refuses); "Calculer" runs the
// study's calculation, gives the focus to the input that stopped it and shows
// the result the study holds. "Imprimer" recalculates and opens the printed
// sheet. What stays here is what only a window does: the layout, the key
// filter, Enter, the coefficient hints, the pictures, the focus and the
// showing and hiding of the result.
#include "EtudeDalle.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavo {
class EditNumerique;
}

namespace tavo::dalle {

struct ConfigEcranDalle {
    QString titreFenetre;       // window caption
    bool ajouterVersion = true; // "  Version 4.00" appended on show
    int sujetAide = 9;
    int sujetHypotheses = 3;
};

class TEcranDalle : public QWidget {
    Q_OBJECT
public:
    TEcranDalle(const ConfigEcranDalle &config, ParametresDalle parametres, QWidget *parent = nullptr);
    ~TEcranDalle() override;

    const ConfigEcranDalle &config() const { return m_config; }

    // The study the window shows: inputs, working values, result (read by the
    // printed sheet).
    const EtudeDalle &etude() const { return m_etude; }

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

    // The leaving checks of the edits, as run when an edit loses the focus: the
    // study's rule, then the text it writes. True when the value is accepted.
    bool EPorteExit();
    bool EChargePermExit();
    bool EChargeExplExit();
    bool ECoef1Exit();
    bool ECoef2Exit();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The window is built zone by zone, top to bottom, then its edits are
    // connected.
    void construire();
    QLayout *construireEntete();
    QLayout *construireZoneCharges();
    void construirePanneauCoefficient(int indice, EditNumerique *&coef, QFrame *&cadre);
    QLayout *construireZonePlancher();
    QWidget *construireZoneResultat();
    QLayout *construireBarreBoutons();
    void construireBulle();
    void construireMenu();
    void brancherSaisies();
    void RBSansDalleClick();
    void RBAvecDalleClick();
    void choisirCoefficient(QRadioButton *rb);
    void montrerBulle(QRadioButton *rb);
    void cacherBulle();
    void InitialiserLesValeur();
    void cacherResultat();
    void afficherSolution();
    bool appliquerRegle(EditNumerique *edit, EtudeDalle::Saisie saisie);
    void relireEtude();
    EditNumerique *edit(EtudeDalle::Saisie saisie) const;

    ConfigEcranDalle m_config;
    EtudeDalle m_etude;
    bool m_enCalcul = false;
    bool m_premierAffichage = true;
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

} // namespace tavo::dalle
