/*
 * Runs the slab study from command-line options, with no window. Options are first checked on
 * their own (known names, the two choices, the bounds of span and loads, the topping in the list),
 * and a refusal returns before the catalogue is connected. The values are then typed into the
 * study and checked as leaving an edit checks them, and the study's calculation runs. Its issue,
 * messages, JSON result, text lines and PDF writer fill a FinLigneCommande for the shared ending.
 */
#include "LigneCommandeDalle.h"

#include "Catalogue.h"
#include "EditionDalle.h"
#include "EtudeDalle.h"
#include "Formatage.h"
#include "LigneCommande.h"
#include "LimitesSaisie.h"
#include "Messages.h"

#include <QJsonArray>
#include <QJsonObject>

#include <utility>

namespace tavo::dalle {

// avecEpaisseur adds the --epaisseur option to both the synopsis and the option list, for the tool
// whose study offers a topping list.
QString UsageLigneCommande(const QString &programme, bool avecEpaisseur)
{
    QString u = QStringLiteral("Usage : %1 --calcul --portee L --g G --q Q [--psi1 P1] [--psi2 P2]\n"
                               "        --table sans|avec%2 --ouvrage fragile|non-fragile [--json] [--pdf FICHIER]\n\n")
                    .arg(programme, avecEpaisseur ? QStringLiteral(" [--epaisseur 5|6|7|8|9|10]") : QString());
    u += QStringLiteral("  --portee      portée du plancher (m)\n"
                        "  --g           charges permanentes (daN/m2)\n"
                        "  --q           charges d'exploitation (daN/m2)\n"
                        "  --psi1        coefficient psi 1 (1.00 si absent)\n"
                        "  --psi2        coefficient psi 2 (1.00 si absent)\n"
                        "  --table       sans ou avec table de compression\n");
    if (avecEpaisseur)
        u += QStringLiteral("  --epaisseur   épaisseur de la table de compression en cm (5 si absente)\n");
    u += QStringLiteral(
        "  --ouvrage     ouvrages supportés fragiles ou non fragiles\n"
        "  --json        résultat en JSON sur la sortie standard\n"
        "  --pdf         écrit la fiche imprimée dans ce fichier PDF\n\n"
        "Code de sortie : 0 calcul effectué (solution ou non), 2 saisie refusée, 3 erreur du catalogue.");
    return u;
}

int CalculEnLigneDeCommande(const LigneCommande &cl, EtudeDalle &etude, TEditionDalle &edition,
                            const QStringList &messagesAvant)
{
    using Saisie = EtudeDalle::Saisie;
    // The study's parameters decide whether --epaisseur exists: with an empty list it is left out
    // of the known options.
    const QStringList listeEpaisseurs = etude.parametres().epaisseurs;
    const bool avecListe = !listeEpaisseurs.isEmpty();
    QStringList connus
        = {QStringLiteral("portee"), QStringLiteral("g"),     QStringLiteral("q"),       QStringLiteral("psi1"),
           QStringLiteral("psi2"),   QStringLiteral("table"), QStringLiteral("ouvrage"), QStringLiteral("pdf")};
    if (avecListe)
        connus << QStringLiteral("epaisseur");
    // Every refusal before the calculation goes through RefuserLigneCommande with the keys
    // solution and valeurs and the start-up messages.
    auto refuser = [&](const QString &message) {
        return RefuserLigneCommande(cl, message, {QStringLiteral("solution"), QStringLiteral("valeurs")},
                                    messagesAvant);
    };
    QString erreur = cl.verifier(connus);
    if (!erreur.isEmpty())
        return refuser(erreur);

    // -1 means the option is absent; choix sets the index in the list given, so table 0 is sans
    // and 1 avec, ouvrage 0 fragile and 1 non-fragile.
    int table = -1, ouvrage = -1;
    if (cl.present(QStringLiteral("table"))
        && !cl.choix(QStringLiteral("table"), {QStringLiteral("sans"), QStringLiteral("avec")}, table, &erreur))
        return refuser(erreur);
    if (cl.present(QStringLiteral("ouvrage"))
        && !cl.choix(QStringLiteral("ouvrage"), {QStringLiteral("fragile"), QStringLiteral("non-fragile")}, ouvrage,
                     &erreur))
        return refuser(erreur);
    // A span of 0 is no floor; a load no floor carries would only end in "no
    // solution". The coefficients are left to the window's own rule.
    const Bornes charge = Bornes::Entre(0.0, ChargeSurfaciqueMaxi, QStringLiteral("daN/m²"));
    const std::pair<const char *, Bornes> bornes[]
        = {{"portee", Bornes::Positif(LongueurSaisieMaxi, QStringLiteral("m"))}, {"g", charge}, {"q", charge}};
    // Only the first option out of bounds is reported: once erreur holds a text, the remaining
    // options are not checked, e.g. --g -5 --q -5 reports --g only.
    for (const auto &[option, b] : bornes)
        if (erreur.isEmpty())
            erreur = cl.horsBornes(QString::fromLatin1(option), b);
    if (!erreur.isEmpty())
        return refuser(erreur);
    // --epaisseur without --table avec, an absent --table included, is refused first. A number not
    // in the list is refused here, e.g. 4 against a list of 5 to 10; a text that is no number
    // passes and is refused by the calculation when it reads the topping.
    if (avecListe && cl.present(QStringLiteral("epaisseur"))) {
        // The topping is one of the list's thicknesses, and only with a topping.
        if (table != 1)
            return refuser(QStringLiteral("--epaisseur ne s'emploie qu'avec --table avec (la table de compression)."));
        QStringList epaisseurs;
        bool dansLaListe = false;
        double v = 0;
        const bool nombre = LireNombre(cl.valeur(QStringLiteral("epaisseur")).value_or(QString()), v);
        for (const QString &texte : listeEpaisseurs) {
            double item = 0;
            epaisseurs << texte.trimmed();
            if (nombre && LireNombre(texte, item) && item == v)
                dansLaListe = true;
        }
        if (nombre && !dansLaListe)
            return refuser(QStringLiteral("La valeur « %1 » de --epaisseur n'est pas admise (valeurs possibles : %2).")
                               .arg(Abreger(cl.valeur(QStringLiteral("epaisseur")).value_or(QString()).trimmed()),
                                    epaisseurs.join(QStringLiteral(", "))));
    }

    // Created before the catalogue is connected and the study is driven; its texts are read below
    // as the messages of this run.
    EnregistreurMessages enregistreur;
    Catalogue::ConnecterCatalogue();

    // The values, typed and left one after the other as on the screen.
    const std::pair<const char *, Saisie> saisies[] = {{"portee", Saisie::Portee},
                                                       {"g", Saisie::ChargePerm},
                                                       {"q", Saisie::ChargeExpl},
                                                       {"psi1", Saisie::Psi1},
                                                       {"psi2", Saisie::Psi2}};
    bool accepte = true;
    // Each value is typed into the study even after a refusal, but checks stop at the first
    // refused one, so one message at most. An empty text is not checked: an absent --portee or --g
    // reaches the calculation, which asks for it, while an absent psi keeps the preset 1.00 and is
    // checked.
    for (const auto &[option, saisie] : saisies) {
        if (const auto v = cl.valeur(QString::fromLatin1(option)))
            etude.saisir(saisie, *v);
        if (accepte && !etude.texte(saisie).isEmpty() && !etude.controler(saisie))
            accepte = false;
    }
    // Without --table or --ouvrage the study keeps Aucun and the calculation stops on that input
    // with its message.
    if (table >= 0)
        etude.choisirMontage(table == 0 ? EtudeDalle::Montage::SansTable : EtudeDalle::Montage::AvecTable);
    if (avecListe) {
        if (const auto v = cl.valeur(QStringLiteral("epaisseur")))
            etude.saisir(Saisie::Epaisseur, *v);
    }
    if (ouvrage >= 0)
        etude.choisirOuvrage(ouvrage == 0 ? EtudeDalle::Ouvrage::Fragile : EtudeDalle::Ouvrage::NonFragile);

    // A value refused on leaving skips the calculation; its message has already been shown.
    const auto issue = accepte ? etude.calculer() : EtudeDalle::Issue::ArretSaisie;
    const bool solution = issue == EtudeDalle::Issue::Solution;

    FinLigneCommande fin;
    // Solution and SansSolution both count as a calculation done. An absent --g also ends as a
    // refused input: the study writes "0", warns and returns ArretSaisie without searching.
    fin.issue = issue == EtudeDalle::Issue::ErreurBase ? IssueCalcul::ErreurBase
        : issue == EtudeDalle::Issue::ArretSaisie      ? IssueCalcul::EntreeRefusee
                                                       : IssueCalcul::Faite;
    fin.messages = messagesAvant + enregistreur.textes();
    // Plain text: the calculation's messages when it finds no slab; every one
    // of them on the error output when it stops.
    fin.messagesTexte = issue == EtudeDalle::Issue::SansSolution ? enregistreur.textes() : QStringList();
    fin.erreurs = enregistreur.textes();
    QJsonObject &sortie = fin.resultat;
    // Row fields and the two result labels; EResEpTable is null for a slab without topping, since
    // avecTable reads the topping used (EpTable 0).
    if (solution) {
        const auto &l = etude.ligne();
        QJsonObject s;
        s.insert(QStringLiteral("Num_Ordre"), l.Num_Ordre);
        s.insert(QStringLiteral("Type"), QString::fromStdString(l.Type));
        s.insert(QStringLiteral("Ep_Table"), NombreJson(l.Ep_Table));
        s.insert(QStringLiteral("G1"), NombreJson(l.G1));
        s.insert(QStringLiteral("G2"), NombreJson(l.G2));
        s.insert(QStringLiteral("ETypeDalle"), etude.texteTypeDalle());
        s.insert(QStringLiteral("EResEpTable"),
                 etude.avecTable() ? QJsonValue(etude.texteEpaisseurTable()) : QJsonValue(QJsonValue::Null));
        sortie.insert(QStringLiteral("solution"), s);
        const auto &v = etude.valeurs();
        QJsonObject valeurs;
        // The working values of the slab found, each written through NombreJson under its engine
        // name.
        const std::pair<const char *, double> champs[]
            = {{"Mu", v.Mu},   {"Me", v.Me},     {"MraS", v.MraS}, {"MraE", v.MraE}, {"MraI", v.MraI},
               {"Mfr", v.Mfr}, {"Mqp", v.Mqp},   {"Mp", v.Mp},     {"Vu", v.Vu},     {"f1", v.f1},
               {"f2", v.f2},   {"fadm", v.fadm}, {"k0", v.k0},     {"k1", v.k1},     {"k2", v.k2}};
        for (const auto &[nom, x] : champs)
            valeurs.insert(QString::fromLatin1(nom), NombreJson(x));
        sortie.insert(QStringLiteral("valeurs"), valeurs);
    } else {
        // Without a solution both keys stay in the object, as null.
        sortie.insert(QStringLiteral("solution"), QJsonValue::Null);
        sortie.insert(QStringLiteral("valeurs"), QJsonValue::Null);
    }

    if (solution) {
        fin.lignes << QStringLiteral("Type de dalle  : %1").arg(etude.texteTypeDalle())
                   << (etude.avecTable() ? QStringLiteral("Table de compression de %1").arg(etude.texteEpaisseurTable())
                                         : TexteSansTable());
    }
    // No sheet is printed without a solution; sansPdf is the reason given when none is written.
    fin.imprimable = solution;
    fin.sansPdf = QStringLiteral("Aucune fiche n'est écrite : le calcul n'a pas trouvé de solution.");
    // The writer holds edition by reference and fills the page from the study only when
    // TerminerLigneCommande calls it, so it prints the result computed above.
    fin.ecrirePdf = [&](const QString &fichier, QString *raison) { return edition.EcrirePdf(fichier, raison); };
    return TerminerLigneCommande(cl, fin);
}

} // namespace tavo::dalle
