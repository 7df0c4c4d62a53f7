/*
 * Routes every message through one process-wide handler kept in a function-local static.
 * AfficherMessage calls that handler when one is set; otherwise it prints the text to standard
 * error and answers the default button. The typed helpers only fill a Message with its kind,
 * buttons and default. EnregistreurMessages installs a recording handler when built and puts back
 * the previous one when destroyed, so recorders nest as their scopes do.
 */
#include "Messages.h"

#include <cstdio>

namespace tavo {

namespace {
GestionnaireMessages &gestionnaire()
{
    static GestionnaireMessages g;
    return g;
}
} // namespace

GestionnaireMessages InstallerGestionnaireMessages(GestionnaireMessages g)
{
    // The old handler is moved out before the slot is refilled, so the caller can hand it back
    // later to restore it.
    GestionnaireMessages ancien = std::move(gestionnaire());
    gestionnaire() = std::move(g);
    return ancien;
}

Bouton AfficherMessage(const Message &m)
{
    if (gestionnaire())
        return gestionnaire()(m);
    std::fprintf(stderr, "%s\n", m.texte.toLocal8Bit().constData());
    return m.defaut;
}

Bouton MessageInformation(const QString &texte, const QString &titre)
{
    return AfficherMessage({TypeMessage::Information, titre, texte, BoutonOk, BoutonOk});
}

Bouton MessageAvertissement(const QString &texte, const QString &titre)
{
    return AfficherMessage({TypeMessage::Avertissement, titre, texte, BoutonOk, BoutonOk});
}

Bouton MessageErreur(const QString &texte, const QString &titre)
{
    return AfficherMessage({TypeMessage::Erreur, titre, texte, BoutonOk, BoutonOk});
}

Bouton DemanderOuiNon(const QString &texte, Bouton defaut, const QString &titre)
{
    return AfficherMessage({TypeMessage::Confirmation, titre, texte, BoutonOui | BoutonNon, defaut});
}

Bouton DemanderOuiNonAnnuler(const QString &texte, Bouton defaut, const QString &titre)
{
    return AfficherMessage({TypeMessage::Confirmation, titre, texte, BoutonOui | BoutonNon | BoutonAnnuler, defaut});
}

EnregistreurMessages::EnregistreurMessages()
{
    m_precedent = InstallerGestionnaireMessages([this](const Message &m) {
        m_messages.append(m);
        // Queued answers are used in the order repondre added them; once the queue is empty, each
        // message gets its own default.
        if (!m_reponses.isEmpty())
            return m_reponses.takeFirst();
        return m.defaut;
    });
}

EnregistreurMessages::~EnregistreurMessages()
{
    InstallerGestionnaireMessages(std::move(m_precedent));
}

QStringList EnregistreurMessages::textes() const
{
    QStringList l;
    for (const Message &m : m_messages)
        l << m.texte;
    return l;
}

} // namespace tavo
