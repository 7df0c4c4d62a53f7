/*
 * Runs a jfl calculation from the command line with no window. ExecuterLigneCommande first checks
 * every flag, number and choice. It then drives an EtudeJFL the way a user drives the window: it
 * opens the study, picks the family, propping, joist, continuity, position and any imposed
 * build-up, types the values and runs the search on stock or off stock. The outcome is handed to
 * TerminerLigneCommande as messages, text lines, JSON and a PDF writer. LigneCommandeDemandee
 * reads the arguments with the same flag list as ExecuterLigneCommande, so both agree on whether
 * the command line was asked for.
 */
#include "LigneCommandeJFL.h"

#include "DemarrageJFL.h"
#include "EtudeJFL.h"
#include "R_JFL.h"
#include "TextesJFL.h"

#include "Formatage.h"
#include "LigneCommande.h"
#include "LimitesSaisie.h"
#include "Messages.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace tavo::jfl;

namespace {

// Written as is for the help request. The flag names and choice words it lists must stay the same
// as those checked in ExecuterLigneCommande, or the help would describe flags that are refused.
const QString Usage = QStringLiteral(
    "Prédimensionnement d'un plancher poutrelles hourdis.\n"
    "\n"
    "  jfl                        ouvre la fenêtre\n"
    "  jfl --calcul [options]     calcule sans fenêtre, comme le bouton « Calcul sur stock »\n"
    "\n"
    "Options du calcul (une option absente garde l'état de la fenêtre à son ouverture) :\n"
    "  --hors-stock               calcule comme le bouton « Calcul hors stock »\n"
    "  --portee L                 portée entre appuis, en m (4.50 ou 4,50)\n"
    "  --g G                      charges permanentes, en daN/m²\n"
    "  --q Q                      charges d'exploitation, en daN/m²\n"
    "  --largeur LB               largeur entrevous entre talons de poutrelles, en cm\n"
    "  --famille F                avec-table (par défaut), table-partielle, tci, polystyrene, acoustique\n"
    "  --etaiement E              oui (par défaut) ou non ; le plancher acoustique est toujours étayé\n"
    "  --poutrelle P              simple (par défaut) ou jumelee\n"
    "  --continuite C             0 (par défaut) : pas de continuité, 1 : d'un côté, 2 : des deux côtés\n"
    "  --position P               etage (par défaut) ou vide-sanitaire\n"
    "  --imposer \"BLOC + EP\"      impose un montage de la liste de la famille, par exemple \"Béton16 + 4\"\n"
    "  --json                     écrit le résultat en JSON : \"messages\" (textes des messages dans l'ordre),\n"
    "                             \"solution\" (null, ou le montage retenu et les lignes du résultat) et\n"
    "                             \"valeurs\" (les valeurs de calcul du montage retenu, null sans montage)\n"
    "  --pdf FICHIER              écrit la page imprimée dans un fichier PDF (quand un montage est trouvé)\n"
    "\n"
    "Code de sortie : 0 quand le calcul a eu lieu (montage trouvé ou non), 2 quand une donnée l'arrête,\n"
    "3 pour une erreur du catalogue.");

// Builds the "solution" object from two sources: the catalogue row the search stopped on (order
// number, joist, joist count, block, topping) and the result texts the study displays. Its caller
// uses it only when a result is displayed, because the row is not the study's result otherwise.
QJsonObject solution(const tavo::jfl::EtudeJFL &e)
{
    const tavo::jfl::RechercheJFL &r = e.recherche();
    QJsonObject s;
    s.insert(QStringLiteral("Num_Ordre"), r.ligne.ligne.numOrdre);
    s.insert(QStringLiteral("Poutrelle"), r.ligne.poutrelle);
    s.insert(QStringLiteral("Nb_Poutrelle"), r.ligne.ligne.nbPoutrelle);
    s.insert(QStringLiteral("Entrevous"), r.ligne.entrevous);
    s.insert(QStringLiteral("Ep_Table"), tavo::NombreJson(r.ligne.ligne.epTable));
    // Named after the window's labels that show them.
    s.insert(QStringLiteral("LPoutrelle"), e.lignePoutrelle());
    s.insert(QStringLiteral("LEntrevous"), e.ligneEntrevous());
    s.insert(QStringLiteral("LTableCompression"), e.ligneTableCompression());
    s.insert(QStringLiteral("LFileEtaiement"), e.ligneEtaiement());
    s.insert(QStringLiteral("LPoids"), e.lignePoids());
    s.insert(QStringLiteral("LResultatGauche"), e.texteGauche());
    s.insert(QStringLiteral("LResultatDroite"), e.texteDroite());
    return s;
}

// Flattens the calculation values into JSON keyed by the member names. The table keeps each key
// next to its value, so adding a value takes one entry.
QJsonObject valeurs(const tavo::jfl::ValeursMontage &v)
{
    QJsonObject o;
    o.insert(QStringLiteral("r"), v.r);
    const struct {
        const char *nom;
        double valeur;
    } nombres[] = {{"G50", v.G50},     {"Gx", v.Gx},    {"Gt", v.Gt},   {"MraC", v.MraC}, {"a", v.a},   {"M0", v.M0},
                   {"alpha", v.alpha}, {"ct", v.ct},    {"Mt", v.Mt},   {"k1", v.k1},     {"k2", v.k2}, {"Ms0", v.Ms0},
                   {"Ms", v.Ms},       {"Mbs", v.Mbs},  {"MrC", v.MrC}, {"l", v.l},       {"MC", v.MC}, {"ME", v.ME},
                   {"V", v.V},         {"Vr", v.Vr},    {"kh", v.kh},   {"kE", v.kE},     {"kc", v.kc}, {"w", v.w},
                   {"f", v.f},         {"fadm", v.fadm}};
    for (const auto &n : nombres)
        o.insert(QString::fromLatin1(n.nom), tavo::NombreJson(n.valeur));
    // An area the section cannot carry is not a number.
    o.insert(QStringLiteral("Acont"), v.acontDefinie ? tavo::NombreJson(v.Acont) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("Aend"), v.aendDefinie ? tavo::NombreJson(v.Aend) : QJsonValue(QJsonValue::Null));
    return o;
}

} // namespace

// Built with the same flag list as in ExecuterLigneCommande, so both functions read the same
// arguments alike.
bool LigneCommandeDemandee(const QStringList &arguments)
{
    const tavo::LigneCommande lc(arguments, {QStringLiteral("hors-stock")});
    return lc.aide() || lc.calcul();
}

int ExecuterLigneCommande(const QStringList &arguments)
{
    const tavo::LigneCommande lc(arguments, {QStringLiteral("hors-stock")});
    // Help takes precedence over everything else: the usage is written and the program exits with
    // the success status without checking any other flag.
    if (lc.aide()) {
        tavo::EcrireSortie(Usage);
        return tavo::SortieOk;
    }

    // Flags are read first: a value that is not a number or not one of the
    // choices stops the calculation before anything runs.
    QString erreur = lc.verifier({QStringLiteral("hors-stock"), QStringLiteral("portee"), QStringLiteral("g"),
                                  QStringLiteral("q"), QStringLiteral("largeur"), QStringLiteral("famille"),
                                  QStringLiteral("etaiement"), QStringLiteral("poutrelle"),
                                  QStringLiteral("continuite"), QStringLiteral("position"), QStringLiteral("imposer")});
    // Every number within what a floor can be: a span of 0 is no floor, and a
    // load no floor carries would only end in "no solution".
    const tavo::Bornes charge = tavo::Bornes::Entre(0.0, tavo::ChargeSurfaciqueMaxi, QStringLiteral("daN/m²"));
    // Each numeric flag that is present is parsed only to check it against its bounds. The parsed
    // value is thrown away, because the raw text is typed into the study further down.
    const struct {
        const char *nom;
        tavo::Bornes bornes;
    } nombres[] = {{"portee", tavo::Bornes::Positif(tavo::LongueurSaisieMaxi, QStringLiteral("m"))},
                   {"g", charge},
                   {"q", charge},
                   {"largeur", tavo::Bornes::Positif(tavo::EpaisseurSaisieMaxi, QStringLiteral("cm"))}};
    for (const auto &n : nombres) {
        double v = 0;
        // Once an error is set, every later check is skipped, so only the first fault found is
        // reported.
        if (erreur.isEmpty() && lc.present(QLatin1String(n.nom)))
            lc.nombre(QLatin1String(n.nom), v, &erreur, n.bornes);
    }
    // The keys follow the order of Familles(), so the index that lc.choix returns picks the same
    // entry when it is read back from Familles() further down.
    QStringList clesFamilles;
    for (const tavo::jfl::DescriptionFamille &d : tavo::jfl::Familles())
        clesFamilles << d.cle;
    // Index 0 of each list is what gets applied when its flag is absent. For example, with no
    // --poutrelle, ChoisirPoutrelle(1) is still called.
    int famille = 0, etaiement = 0, poutrelle = 0, continuite = 0, position = 0;
    const struct {
        const char *nom;
        QStringList valeurs;
        int *index;
    } choix[] = {{"famille", clesFamilles, &famille},
                 {"etaiement", {QStringLiteral("oui"), QStringLiteral("non")}, &etaiement},
                 {"poutrelle", {QStringLiteral("simple"), QStringLiteral("jumelee")}, &poutrelle},
                 {"continuite", {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}, &continuite},
                 {"position", {QStringLiteral("etage"), QStringLiteral("vide-sanitaire")}, &position}};
    // lc.choix stores the position of the given word in its list. For example, --poutrelle jumelee
    // gives 1, which becomes n-choice 2 further down.
    for (const auto &c : choix)
        if (erreur.isEmpty() && lc.present(QString::fromLatin1(c.nom)))
            lc.choix(QString::fromLatin1(c.nom), c.valeurs, *c.index, &erreur);
    // The refusal happens before the study is started or opened.
    if (!erreur.isEmpty())
        return tavo::RefuserLigneCommande(lc, erreur);

    // The recorder is set up before the study starts, and its texts are read back after the
    // calculation to build the messages.
    tavo::EnregistreurMessages messages;
    DemarrerJFL();
    tavo::jfl::EtudeJFL etude;
    etude.Ouvrir();

    // The choices are made and the values typed as the user makes and types
    // them in the window.
    const tavo::jfl::Famille familleChoisie = tavo::jfl::Familles()[famille].famille;
    // The family is changed only when it differs from the one the study opened with.
    if (familleChoisie != etude.famille())
        etude.ChoisirFamille(familleChoisie);
    // An acoustic floor is always propped: "non" cannot be chosen.
    if (etude.etaiementModifiable())
        etude.ChoisirEtaiement(etaiement == 0);
    // Maps the choice index 0/1 to the study's n-choice 1/2.
    etude.ChoisirPoutrelle(poutrelle == 0 ? 1 : 2);
    etude.ChoisirContinuite(continuite);
    // Position index 0 ("etage") means an upper floor, so it is passed as true.
    etude.ChoisirPosition(position == 0);
    if (const auto impose = lc.valeur(QStringLiteral("imposer"))) {
        etude.CocherImposer(true);
        const QStringList &liste = etude.listeMontages();
        // The item of the list, written with or without blanks around "+".
        auto cle = [](QString t) { return t.remove(QLatin1Char(' ')).toCaseFolded(); };
        int trouve = -1;
        // Item 0 of the list is not a build-up, so both the search and the error message skip it.
        // If two items match, the last one wins.
        for (int i = 1; i < liste.size(); ++i)
            if (cle(liste.at(i)) == cle(*impose))
                trouve = i;
        if (trouve < 0) {
            const QStringList possibles = liste.mid(1);
            // The refusal names every build-up the family offers, or "aucun" when the list holds
            // only item 0.
            return tavo::RefuserLigneCommande(
                lc,
                QStringLiteral("Le montage « %1 » n'est pas dans la liste de la famille (montages possibles : %2).")
                    .arg(tavo::Abreger(*impose),
                         possibles.isEmpty() ? QStringLiteral("aucun") : possibles.join(QStringLiteral(", "))),
                {QStringLiteral("solution"), QStringLiteral("valeurs")}, messages.textes());
        }
        etude.ChoisirMontageImpose(trouve);
    }
    using Champ = tavo::jfl::EtudeJFL::Champ;
    // The flag text is typed exactly as given, so "4,50" reaches the study with its comma. An
    // absent flag types an empty text.
    etude.saisir(Champ::Portee, lc.valeur(QStringLiteral("portee")).value_or(QString()));
    etude.saisir(Champ::Charge, lc.valeur(QStringLiteral("g")).value_or(QString()));
    etude.saisir(Champ::Surcharge, lc.valeur(QStringLiteral("q")).value_or(QString()));
    etude.saisir(Champ::Largeur, lc.valeur(QStringLiteral("largeur")).value_or(QString()));

    etude.Calculer(lc.present(QStringLiteral("hors-stock")) ? tavo::jfl::RechercheJFL::Mode::HorsStock
                                                            : tavo::jfl::RechercheJFL::Mode::SurStock);

    // Decides the JSON "solution" and "valeurs", the result lines, and whether the page can be
    // printed.
    const bool trouve = etude.resultatAffiche();
    // A catalogue that cannot be read is reported by the study when it reads
    // its list of build-ups and again by the calculation: the same error is
    // told once.
    QStringList textesMessages;
    // Only a repeat of the immediately preceding text is dropped, and only when the catalogue
    // failed. For example, [A, A] becomes [A] on a catalogue error, but stays [A, A] otherwise.
    for (const QString &t : messages.textes())
        if (textesMessages.isEmpty() || textesMessages.constLast() != t || !etude.erreurCatalogue())
            textesMessages << t;
    tavo::FinLigneCommande fin;
    // A catalogue error takes precedence over refused input, even when both are reported.
    fin.issue = etude.erreurCatalogue() ? tavo::IssueCalcul::ErreurBase
        : etude.entreeRefusee()         ? tavo::IssueCalcul::EntreeRefusee
                                        : tavo::IssueCalcul::Faite;
    fin.messages = textesMessages;
    fin.resultat.insert(QStringLiteral("solution"),
                        trouve ? QJsonValue(solution(etude)) : QJsonValue(QJsonValue::Null));
    fin.resultat.insert(QStringLiteral("valeurs"),
                        trouve ? QJsonValue(valeurs(etude.recherche().valeurs)) : QJsonValue(QJsonValue::Null));
    if (trouve) {
        // Five result lines follow, then the title, then the left and right hat steel texts joined
        // by three spaces on one line.
        fin.lignes = QStringList{etude.lignePoutrelle(), etude.ligneEntrevous(), etude.ligneTableCompression(),
                                 etude.ligneEtaiement(), etude.lignePoids()};
        fin.lignes << TextesJFL::TitreResultat << etude.texteGauche() + QStringLiteral("   ") + etude.texteDroite();
    }
    fin.imprimable = trouve;
    fin.sansPdf = QStringLiteral("Aucun montage proposé : le fichier PDF n'est pas écrit.");
    // The lambda holds the study by reference, so it may be called only while this function is
    // still running, that is, inside TerminerLigneCommande.
    fin.ecrirePdf = [&](const QString &fichier, QString *raison) {
        TFEditionJFL edition;
        return edition.EcrirePdf(etude, fichier, raison);
    };
    return tavo::TerminerLigneCommande(lc, fin);
}
