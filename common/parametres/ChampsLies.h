#pragma once
// The edit fields of one tab of the parameter editor, bound to the table object.
//
// While bound, each edit shows its field in the current row and every keystroke
// goes into the row's pending change (the row goes into edit mode on the first
// one); the "Poutrelle en stock" box writes "Oui" or "Non". A text that is not
// yet a value of its field (a number typed as "1,2,3") is kept in the edit and
// reported when the row is saved. Unbound edits are empty and disabled.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace tavo {

class TableParametre;

class ChampsLies : public QObject {
    Q_OBJECT
public:
    ChampsLies(TableParametre *table, QObject *parent = nullptr);

    void ajouter(QLineEdit *edit, const QString &champ, const QString &libelle, bool lectureSeule = false);
    void ajouterCase(QCheckBox *caseACocher, const QString &champ, const QString &libelle);

    void lier();
    void delier();
    bool estLie() const { return m_lie; }

    // Fields of the tab that the open table lacks.
    QStringList champsAbsents() const;
    // The first edit whose text is not a value of its field, with the French
    // message naming its caption; null when every text is a value.
    QWidget *champInvalide(QString *message) const;
    // The edit bound to a field (tests, focus).
    QWidget *widgetDe(const QString &champ) const;

private:
    struct Lien {
        QPointer<QWidget> widget;
        QString champ;
        QString libelle;
        bool lectureSeule = false;
        bool caseACocher = false;
        bool invalide = false;
        QString erreur;
    };

    void afficher();
    void saisie(int i, const QString &texte);

    TableParametre *m_table;
    QList<Lien> m_liens;
    bool m_lie = false;
    int m_enSaisie = -1; // the edit being typed in is not rewritten under the user's cursor
    QList<QMetaObject::Connection> m_connexions;
};

} // namespace tavo
