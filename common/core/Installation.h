#pragma once
// Configuration of the installation: the maker's design office and web site, as
// printed in the footers of the reports and shown by the palette's contact
// window. One place for all of them; an installation may override each value in
// the settings store, group "Installation" (same names).

#include <QString>

namespace tavo {

struct CoordonneesInstallation {
    QString bureauEtudes; // "Bureau d'études TAVO" is printed before it by the reports
    QString adresse;      // postal address of the design office
    QString telephone;
    QString fax;
    QString mailCommercial; // sales e-mail address
    QString mailBureauEtudes;
    QString siteInternet; // maker's web address
};

// The values in force (placeholders of the demonstration installation unless
// the settings store overrides them).
CoordonneesInstallation Coordonnees();

} // namespace tavo
