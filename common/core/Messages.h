#pragma once
// The one seam through which every modal message of the suite passes.
//
// Windows call these functions instead of opening message boxes themselves. A
// graphical program installs the box display at start; the command line installs
// a recorder that keeps the texts for its JSON output; tests install a script
// that reads each text and answers Yes, No or Cancel.

#include <QString>
#include <QStringList>
#include <functional>

namespace tavo {

enum class TypeMessage { Information, Avertissement, Erreur, Confirmation };

enum Bouton : int { BoutonAucun = 0, BoutonOk = 1, BoutonOui = 2, BoutonNon = 4, BoutonAnnuler = 8 };

struct Message {
    TypeMessage type = TypeMessage::Information;
    QString titre; // empty: the program's title
    QString texte;
    int boutons = BoutonOk; // combination of Bouton
    Bouton defaut = BoutonOk;
};

using GestionnaireMessages = std::function<Bouton(const Message &)>;

// Installs the handler; returns the previous one (so a scope can restore it).
GestionnaireMessages InstallerGestionnaireMessages(GestionnaireMessages g);

// Shows a message and returns the button pressed. Without a handler the text
// goes to standard error and the default button is answered.
Bouton AfficherMessage(const Message &m);

Bouton MessageInformation(const QString &texte, const QString &titre = {});
Bouton MessageAvertissement(const QString &texte, const QString &titre = {});
Bouton MessageErreur(const QString &texte, const QString &titre = {});
// Yes/No question; default button Yes unless told otherwise.
Bouton DemanderOuiNon(const QString &texte, Bouton defaut = BoutonOui, const QString &titre = {});
Bouton DemanderOuiNonAnnuler(const QString &texte, Bouton defaut = BoutonOui, const QString &titre = {});

// Keeps every message in order and answers from a queue (default answer when the
// queue is empty). Used by the command line and by tests.
class EnregistreurMessages {
public:
    EnregistreurMessages();
    ~EnregistreurMessages(); // restores the previous handler
    EnregistreurMessages(const EnregistreurMessages &) = delete;
    EnregistreurMessages &operator=(const EnregistreurMessages &) = delete;

    void repondre(Bouton b) { m_reponses.append(b); }
    const QList<Message> &messages() const { return m_messages; }
    QStringList textes() const;
    QString dernierTexte() const { return m_messages.isEmpty() ? QString() : m_messages.last().texte; }
    void vider() { m_messages.clear(); }

private:
    QList<Message> m_messages;
    QList<Bouton> m_reponses;
    GestionnaireMessages m_precedent;
};

} // namespace tavo
