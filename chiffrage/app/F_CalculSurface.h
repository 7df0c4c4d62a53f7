#pragma once
// The surface calculator "Calcul de la surface" (TFCalculSurface): a span's
// floor surface from its plan, split into simple shapes whose dimensions the
// user types on the drawing. The shapes are kept with the span; "Valider"
// returns their total to the span. The window computes nothing itself: it
// drives the span's EtudeSurface.

#include "EtudeSurface.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tavo::chiffrage {

class DessinForme;

// A field whose text was refused says so (a red frame, the property
// "saisieRefusee") until a readable value is typed or the record is dropped.
void MarquerSaisieRefusee(QLineEdit *champ, bool refusee);
bool SaisieRefusee(const QLineEdit *champ);

class TFCalculSurface : public QDialog {
    Q_OBJECT
public:
    // Opens the calculator on a span (arguments in the order the quote window
    // passes them) and waits; true with the total when validated.
    static bool Calculer(QWidget *parent, const QString &numDevis, const QString &numLigne, const QString &chantier,
                         double &surface, const QString &travee, const QString &entreprise, const QString &lieu);

    TFCalculSurface(QWidget *parent, const QString &numDevis, const QString &numLigne, const QString &chantier,
                    const QString &travee, const QString &entreprise, const QString &lieu);

    EtudeSurface &etude() { return m_etude; }
    QLineEdit *cote(int i) const { return m_cotes[i - 1]; }

    void choisirForme(int indice); // a click in "Formes"
    void BCalculerClick();         // "&Calculer la surface"
    void BSupprimerClick();        // "&Supprimer la forme"
    void BNouvelleClick();         // "&Nouvelle forme"
    void allerAForme(int ligne);   // moving in the grid

    // "Valider" (refused while a dimension typed cannot be read); "Annuler",
    // the close box and Escape put the span's shapes back as they were.
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void afficher();
    void placerCotes();

    EtudeSurface m_etude;
    bool m_maj = false;
    QButtonGroup *RGFormes = nullptr;
    DessinForme *m_dessin = nullptr;
    QLineEdit *m_cotes[4] = {};
    QLabel *m_legendesCotes[4] = {};
    QLabel *LSurface = nullptr;
    QLineEdit *ESurface = nullptr;
    QLineEdit *ETotal = nullptr;
    QTableWidget *DBGFormes = nullptr;
};

} // namespace tavo::chiffrage

using tavo::chiffrage::TFCalculSurface;
