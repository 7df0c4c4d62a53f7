#pragma once
// The window of the price history: the catalogue's changes of prices and
// discounts in a grid, filtered by a date and a product. Opened from the
// palette's menu; reads through the same study as "Outils --historique".

#include "HistoriquePrix.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QLabel;

class TFHistoriquePrix : public QWidget {
    Q_OBJECT

public:
    explicit TFHistoriquePrix(QWidget *parent = nullptr);

    QLineEdit *EDepuis = nullptr;
    QLineEdit *EProduit = nullptr;
    QPushButton *SBAfficher = nullptr;
    QPushButton *SBFermer = nullptr;
    QTableWidget *Grille = nullptr;
    QLabel *LResume = nullptr;

    // Reads the history again with the filters typed; false (the message
    // shown) when the filters or the catalogue refuse it.
    bool SBAfficherClick();

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    tavo::outils::EtudeHistorique m_etude;
    bool m_place = false;
};
