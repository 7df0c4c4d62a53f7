/*
 * Runs the slab calculation from parsed command-line options by driving the screen's own widgets,
 * found by object name. Options are checked first. Each value is then typed into its edit and
 * left, the radio buttons are clicked, and "Calculer" runs. The screen's outcome decides the PDF
 * sheet, the JSON or text output, the messages on standard error and the exit status. Messages
 * recorded from the calculation's start are reported after those passed in from start-up.
 */
#include "CalculEnLigne.h"

#include "Catalogue.h"
#include "EcranDalle.h"
#include "EditNumerique.h"
#include "EditionDalle.h"
#include "Formatage.h"
#include "LigneCommande.h"
#include "Messages.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>

namespace tavo::dalle {

// The thickness option and its help line appear only when avecEpaisseur is set, so the usage
// matches what CalculEnLigneDeCommande accepts for that program.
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
    u += QStringLiteral("  --ouvrage     ouvrages supportés fragiles ou non fragiles\n"
                        "  --json        résultat en JSON sur la sortie standard\n"
                        "  --pdf         écrit la fiche imprimée dans ce fichier PDF\n\n"
                        "Code de sortie : 0 calcul effectué (solution ou non), 2 saisie refusée, 3 erreur du catalogue.");
    return u;
}

int CalculEnLigneDeCommande(const LigneCommande &cl, TEcranDalle &ecran, TEditionDalle &edition,
                            const QStringList &messagesAvant)
{
    // The thickness list exists only when the study's parameters hold thicknesses, so its presence
    // decides whether --epaisseur is a known option.
    auto *CBListeEp = ecran.findChild<QComboBox *>(QStringLiteral("CBListeEp"));
    QStringList connus = {QStringLiteral("portee"), QStringLiteral("g"),     QStringLiteral("q"),
                          QStringLiteral("psi1"),   QStringLiteral("psi2"),  QStringLiteral("table"),
                          QStringLiteral("ouvrage"), QStringLiteral("pdf")};
    if (CBListeEp)
        connus << QStringLiteral("epaisseur");
    // Each refusal hands the common helper this program's result keys and the start-up messages.
    auto refuser = [&](const QString &message) { return RefuserLigneCommande(cl, message, {QStringLiteral("solution"), QStringLiteral("valeurs")}, messagesAvant); };
    QString erreur = cl.verifier(connus);
    if (!erreur.isEmpty())
        return refuser(erreur);

    // -1 means the option was not given; otherwise it is the index in its list of choices: table 0
    // sans, 1 avec; ouvrage 0 fragile, 1 non-fragile.
    int table = -1, ouvrage = -1;
    if (cl.present(QStringLiteral("table"))
        && !cl.choix(QStringLiteral("table"), {QStringLiteral("sans"), QStringLiteral("avec")}, table, &erreur))
        return refuser(erreur);
    if (cl.present(QStringLiteral("ouvrage"))
        && !cl.choix(QStringLiteral("ouvrage"), {QStringLiteral("fragile"), QStringLiteral("non-fragile")}, ouvrage,
                     &erreur))
        return refuser(erreur);
    // A span of 0 is no floor.
    erreur = cl.horsBornes(QStringLiteral("portee"), Bornes::Positif());
    if (!erreur.isEmpty())
        return refuser(erreur);
    if (CBListeEp && cl.present(QStringLiteral("epaisseur"))) {
        // The topping is one of the list's thicknesses, and only with a topping.
        if (table != 1)
            return refuser(QStringLiteral("--epaisseur ne s'emploie qu'avec --table avec (la table de compression)."));
        QStringList epaisseurs;
        bool dansLaListe = false;
        double v = 0;
        // A value that does not read as a number is not refused here; it is passed on to the list
        // unchanged further down. "7" matches the item " 7", since both read as 7, while "11"
        // matches none and is refused with the list of values.
        const bool nombre = LireNombre(cl.valeur(QStringLiteral("epaisseur")).value_or(QString()), v);
        for (int i = 0; i < CBListeEp->count(); ++i) {
            double item = 0;
            epaisseurs << CBListeEp->itemText(i).trimmed();
            if (nombre && LireNombre(CBListeEp->itemText(i), item) && item == v)
                dansLaListe = true;
        }
        if (nombre && !dansLaListe)
            return refuser(QStringLiteral("La valeur « %1 » de --epaisseur n'est pas admise (valeurs possibles : %2).")
                               .arg(Abreger(cl.valeur(QStringLiteral("epaisseur")).value_or(QString()).trimmed()),
                                    epaisseurs.join(QStringLiteral(", "))));
    }

    // Recording starts here, so the JSON "messages" hold the start-up messages first, then those
    // of the catalogue connection, the edits and the calculation.
    EnregistreurMessages enregistreur;
    // No window is shown on this path, so the connection that showEvent makes is made here.
    Catalogue::ConnecterCatalogue();

    // The values, typed and left one after the other as on the screen.
    struct Saisie {
        const char *option;
        const char *edit;
    };
    const Saisie saisies[] = {{"portee", "EPorte"}, {"g", "EChargePerm"}, {"q", "EChargeExpl"},
                              {"psi1", "ECoef1"},   {"psi2", "ECoef2"}};
    bool accepte = true;
    // Acceptance stops at the first edit the study refuses, much as a user would stay there; later
    // values are still written. An empty edit is not checked here and is left to the calculation.
    for (const Saisie &s : saisies) {
        auto *e = ecran.findChild<EditNumerique *>(QString::fromLatin1(s.edit));
        if (const auto v = cl.valeur(QString::fromLatin1(s.option)))
            e->setText(*v);
        if (accepte && !e->text().isEmpty() && !e->controler())
            accepte = false;
    }
    // click() is used rather than setChecked so that the same slots run as for a user: the drawing
    // and thickness list switch, and the study learns the choice through toggled.
    if (table >= 0)
        ecran.findChild<QRadioButton *>(table == 0 ? QStringLiteral("RBSansDalle") : QStringLiteral("RBAvecDalle"))
            ->click();
    // This is set after the table choice; the text reaches the study through the list's
    // editTextChanged connection.
    if (CBListeEp) {
        if (const auto v = cl.valeur(QStringLiteral("epaisseur")))
            CBListeEp->setEditText(*v);
    }
    if (ouvrage >= 0)
        ecran.findChild<QRadioButton *>(ouvrage == 0 ? QStringLiteral("RBOuvFrag") : QStringLiteral("RBOuvNFrag"))
            ->click();

    // Without acceptance no calculation runs, and the outcome is taken as a stopped entry, which
    // leads to the refused-input status.
    if (accepte)
        ecran.SBCalculerClick();
    const auto issue = accepte ? ecran.issue() : TEcranDalle::Issue::ArretSaisie;
    const bool solution = issue == TEcranDalle::Issue::Solution;

    QString erreurPdf;
    bool pdfEcrit = false;
    // The PDF is written only with a solution; a failed write is reported after the output.
    if (solution && !cl.pdf().isEmpty())
        pdfEcrit = edition.EcrirePdf(cl.pdf(), &erreurPdf);

    QJsonObject sortie;
    sortie.insert(QStringLiteral("messages"), QJsonArray::fromStringList(messagesAvant + enregistreur.textes()));
    if (solution) {
        const auto &l = ecran.ligne();
        QJsonObject s;
        s.insert(QStringLiteral("Num_Ordre"), l.Num_Ordre);
        s.insert(QStringLiteral("Type"), QString::fromStdString(l.Type));
        s.insert(QStringLiteral("Ep_Table"), NombreJson(l.Ep_Table));
        s.insert(QStringLiteral("G1"), NombreJson(l.G1));
        s.insert(QStringLiteral("G2"), NombreJson(l.G2));
        s.insert(QStringLiteral("ETypeDalle"), ecran.findChild<QLineEdit *>(QStringLiteral("ETypeDalle"))->text());
        const auto *EResEpTable = ecran.findChild<QLineEdit *>(QStringLiteral("EResEpTable"));
        // With no topping (EpTable 0) the thickness is null, because afficherSolution does not
        // fill that edit then.
        s.insert(QStringLiteral("EResEpTable"), ecran.donnees().EpTable != 0.0 ? QJsonValue(EResEpTable->text())
                                                                                : QJsonValue(QJsonValue::Null));
        sortie.insert(QStringLiteral("solution"), s);
        const auto &v = ecran.valeurs();
        QJsonObject valeurs;
        const std::pair<const char *, double> champs[] = {
            {"Mu", v.Mu},   {"Me", v.Me},   {"MraS", v.MraS}, {"MraE", v.MraE}, {"MraI", v.MraI},
            {"Mfr", v.Mfr}, {"Mqp", v.Mqp}, {"Mp", v.Mp},     {"Vu", v.Vu},     {"f1", v.f1},
            {"f2", v.f2},   {"fadm", v.fadm}, {"k0", v.k0},   {"k1", v.k1},     {"k2", v.k2}};
        for (const auto &[nom, x] : champs)
            valeurs.insert(QString::fromLatin1(nom), NombreJson(x));
        sortie.insert(QStringLiteral("valeurs"), valeurs);
    } else {
        sortie.insert(QStringLiteral("solution"), QJsonValue::Null);
        sortie.insert(QStringLiteral("valeurs"), QJsonValue::Null);
    }

    // In text mode, a solution prints only its type and topping, and a run without a solution
    // prints the study's messages.
    if (cl.json()) {
        EcrireJson(sortie);
    } else {
        if (solution) {
            EcrireSortie(QStringLiteral("Type de dalle  : %1").arg(
                ecran.findChild<QLineEdit *>(QStringLiteral("ETypeDalle"))->text()));
            if (ecran.donnees().EpTable != 0.0)
                EcrireSortie(QStringLiteral("Table de compression de %1")
                                 .arg(ecran.findChild<QLineEdit *>(QStringLiteral("EResEpTable"))->text()));
            else
                EcrireSortie(QStringLiteral("Pas de table de compression"));
        }
        if (issue == TEcranDalle::Issue::SansSolution)
            for (const QString &t : enregistreur.textes())
                EcrireSortie(t);
    }

    // A stopped entry or a catalogue error sends the messages to standard error and returns the
    // refused-input or catalogue status (2 or 3 in the usage), before any PDF handling.
    if (issue == TEcranDalle::Issue::ArretSaisie || issue == TEcranDalle::Issue::ErreurBase) {
        for (const QString &t : enregistreur.textes())
            EcrireErreur(t);
        return issue == TEcranDalle::Issue::ErreurBase ? SortieBase : SortieEntree;
    }
    // Asking for a PDF without a solution only warns and keeps status 0, since the calculation was
    // done; a failed write of a found solution returns the refused-input status.
    if (!cl.pdf().isEmpty()) {
        if (!solution)
            EcrireErreur(QStringLiteral("Aucune fiche n'est écrite : le calcul n'a pas trouvé de solution."));
        else if (!pdfEcrit) {
            EcrireErreur(erreurPdf);
            return SortieEntree;
        }
    }
    return SortieOk;
}

} // namespace tavo::dalle
