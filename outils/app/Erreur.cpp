/*
 * Modal dialog telling the user that a program was not found, with the installation's web address
 * shown as an underlined navy label. QLabel has no click signal, so an event filter on that label
 * turns a left-button release inside it into LblUrlClick, which passes the label's text to
 * tavo::OuvrirAdresse. OK accepts the dialog. Each time the dialog is shown it is moved to the
 * centre of its screen and focus goes back to OK.
 */
#include "Erreur.h"

#include "Installation.h"
#include "Interface.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

// The fixed-size hint, together with setFixedSize below, keeps the dialog from being resized.
TFErreur::TFErreur(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FErreur"));
    setWindowTitle(QStringLiteral("Les Outils TAVO"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Le programme n'a pas été trouvé,"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Vous pouvez le télécharger sur notre site internet :"), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    // The address is configuration of the installation, never written here.
    LblUrl = new QLabel(tavo::Coordonnees().siteInternet, this);
    LblUrl->setObjectName(QStringLiteral("LblUrl"));
    LblUrl->setAlignment(Qt::AlignCenter);
    LblUrl->setCursor(Qt::PointingHandCursor);
    QFont f = LblUrl->font();
    f.setUnderline(true);
    LblUrl->setFont(f);
    QPalette p = LblUrl->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128)); // navy
    LblUrl->setPalette(p);
    // QLabel has no click signal; this filter is what makes the address react to the mouse.
    LblUrl->installEventFilter(this);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto *grille = new QGridLayout(this);
    grille->setContentsMargins(10, 8, 10, 8);
    grille->setVerticalSpacing(4);
    grille->addWidget(Label1, 0, 0, 1, 2);
    grille->addWidget(Label2, 1, 0);
    grille->addWidget(LblUrl, 1, 1);
    grille->addWidget(OKBtn, 2, 0, 1, 2, Qt::AlignHCenter);
    grille->setColumnStretch(1, 1);
    // The design's 386 x 82, larger only where this desktop's fonts need it.
    setFixedSize(sizeHint().expandedTo(QSize(386, 82)));
    OKBtn->setFocus();
}

void TFErreur::LblUrlClick(QObject *sender)
{
    // A sender that is not a QLabel does nothing.
    auto *label = qobject_cast<QLabel *>(sender);
    if (!label)
        return;
    // Whatever the system answers is ignored: the window stays as it is.
    tavo::OuvrirAdresse(QUrl::fromUserInput(label->text().trimmed()));
}

bool TFErreur::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == LblUrl && evenement->type() == QEvent::MouseButtonRelease) {
        auto *souris = static_cast<QMouseEvent *>(evenement);
        // The release counts only inside the label, so a press that is dragged off the label opens
        // nothing.
        if (souris->button() == Qt::LeftButton && LblUrl->rect().contains(souris->position().toPoint())) {
            LblUrlClick(LblUrl);
            // Returning true consumes the release, so the label does not handle it again.
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

void TFErreur::showEvent(QShowEvent *evenement)
{
    QDialog::showEvent(evenement);
    // Centred on the screen, whatever window asked for it.
    if (QScreen *ecran = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect cadre = frameGeometry();
        cadre.moveCenter(ecran->availableGeometry().center());
        move(cadre.topLeft());
    }
    OKBtn->setFocus();
}
