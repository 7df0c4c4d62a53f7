/*
 * Builds the contact details shown in report footers. Each field is read through LireReglage with
 * the group "Installation", its own key and a placeholder default.
 */
#include "Installation.h"

#include "ReglagesOutils.h"

namespace tavo {

CoordonneesInstallation Coordonnees()
{
    // Placeholder contact details of the demonstration installation.
    const QString g = QStringLiteral("Installation");
    // Every field is filled here, so a field added to CoordonneesInstallation stays empty until it
    // gets a matching read.
    CoordonneesInstallation c;
    c.bureauEtudes = LireReglage(g, QStringLiteral("BureauEtudes"), QStringLiteral("Bureau d'études TAVO"));
    c.adresse = LireReglage(g, QStringLiteral("Adresse"),
                            QStringLiteral("Zone industrielle des Carrières - 49000 Exempleville"));
    c.telephone = LireReglage(g, QStringLiteral("Telephone"), QStringLiteral("02 41 00 00 00"));
    c.fax = LireReglage(g, QStringLiteral("Fax"), QStringLiteral("02 41 00 00 01"));
    c.mailCommercial = LireReglage(g, QStringLiteral("MailCommercial"), QStringLiteral("commercial@tavo.example"));
    c.mailBureauEtudes
        = LireReglage(g, QStringLiteral("MailBureauEtudes"), QStringLiteral("bureau.etudes@tavo.example"));
    c.siteInternet = LireReglage(g, QStringLiteral("SiteInternet"), QStringLiteral("https://www.tavo.example"));
    return c;
}

} // namespace tavo
