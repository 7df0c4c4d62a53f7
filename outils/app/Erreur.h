#pragma once
// Contact window: the tool clicked in the palette is not installed; the
// maker's web address, where it can be downloaded, opens in the browser.

#include <QDialog>

class QLabel;
class QPushButton;

class TFErreur : public QDialog {
    Q_OBJECT

public:
    explicit TFErreur(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *LblUrl = nullptr;
    QPushButton *OKBtn = nullptr;

    // Hands the address shown to the user's browser; the window stays open.
    void LblUrlClick(QObject *sender);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;
};
