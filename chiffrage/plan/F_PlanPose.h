#pragma once
// The dialog "Plan de pose": a floor's outline typed as points (or handed by
// the caller from a rectangle or L of the surface calculator), its bearing
// side, its openings, the products of the floor line; the plan laid, seen to
// scale, printed, written to PDF or DXF, and its surface to price handed back.

#include "ContourTravee.h"
#include "EtudePlan.h"
#include "PageEtat.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace tavo::chiffrage {

// The plan drawn to fit the widget.
class ApercuPlan : public QWidget {
    Q_OBJECT
public:
    explicit ApercuPlan(QWidget *parent = nullptr);
    void montrer(const ResultatPlan *r);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    ResultatPlan m_resultat;
    bool m_vide = true;
};

class TFPlanPose : public QDialog {
    Q_OBJECT
public:
    // An empty outline (four blank points), or the one given (m).
    explicit TFPlanPose(QWidget *parent = nullptr);
    TFPlanPose(const QList<QPointF> &contour, QWidget *parent = nullptr);

    // The products of the floor line, chosen as if by the user (a value not
    // in its list leaves the choice as it was).
    void choisirProduits(const QString &poutrelle, bool jumelee, FamillePlan famille, const QString &entrevous);

    // A stored outline shown as it was laid: points, bearing side, openings,
    // acoustic build-up and props.
    void montrerContour(const DocumentContour &d);
    // The outline of the last plan laid (empty before).
    DocumentContour contourPose() const;

    const EtudePlan &etude() const { return m_etude; }
    // The surface to price of the last plan laid, m² (0 before).
    double surfaceAChiffrer() const;
    // Tests answer the file dialogs of "PDF…" and "DXF…" (an empty name cancels).
    void InstallerChoixFichier(std::function<QString(const QString &titre, const QString &filtre)> choix)
    {
        m_choixFichier = std::move(choix);
    }

    // Lays the plan from the controls as they are; false after a message.
    bool SBPoserClick();
    void SBImprimerClick();
    void SBPdfClick();
    void SBDxfClick();
    void SBReporterClick();

signals:
    // "Reporter la surface": the surface to price of the plan just laid.
    void surfaceReportee(double surface);

private:
    void construire();
    void remplirEntrevous();
    void ajouterPoint(const QPointF &p, bool vide = false);
    void ajouterTremie(const QRectF &r, bool vide = false);
    bool lireControles();
    void invalider();

    EtudePlan m_etude;
    DocumentEtat m_pages;
    std::function<QString(const QString &, const QString &)> m_choixFichier;

    QComboBox *CBPoutrelle = nullptr;
    QCheckBox *CBJumelee = nullptr;
    QRadioButton *RBBeton = nullptr, *RBPolystyrene = nullptr, *RBAutre = nullptr;
    QComboBox *CBEntrevous = nullptr;
    QCheckBox *CBAcoustique = nullptr, *CBEtaye = nullptr;
    QTableWidget *TContour = nullptr, *TTremies = nullptr;
    QSpinBox *EAppui = nullptr;
    ApercuPlan *IApercu = nullptr;
    QLabel *LResultat = nullptr;
    QPushButton *SBPoser = nullptr, *SBImprimer = nullptr, *SBPdf = nullptr, *SBDxf = nullptr, *SBReporter = nullptr;
};

} // namespace tavo::chiffrage
