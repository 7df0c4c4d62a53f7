#include "CatalogueDalle.h"

#include "Catalogue.h"
#include "LignesCatalogue.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace tavo::dalle {

namespace {

// Fields read as floating point, in the order of the structure.
struct ChampReel {
    const char *nom;
    double tavo::dalle::CaractDA::*membre;
};

const ChampReel ChampsReels[] = {
    {"G1", &tavo::dalle::CaractDA::G1},         {"G2", &tavo::dalle::CaractDA::G2},
    {"AlphaI", &tavo::dalle::CaractDA::AlphaI}, {"AlphaE", &tavo::dalle::CaractDA::AlphaE},
    {"MuR", &tavo::dalle::CaractDA::MuR},       {"MeR", &tavo::dalle::CaractDA::MeR},
    {"MraRs", &tavo::dalle::CaractDA::MraRs},   {"MraRe", &tavo::dalle::CaractDA::MraRe},
    {"MraRi", &tavo::dalle::CaractDA::MraRi},   {"MfrR", &tavo::dalle::CaractDA::MfrR},
    {"MqpR", &tavo::dalle::CaractDA::MqpR},     {"MpR", &tavo::dalle::CaractDA::MpR},
    {"Vu2", &tavo::dalle::CaractDA::Vu2},       {"Vu3", &tavo::dalle::CaractDA::Vu3},
    {"Evd", &tavo::dalle::CaractDA::Evd},       {"Id", &tavo::dalle::CaractDA::Id},
    {"Evm", &tavo::dalle::CaractDA::Evm},       {"Im", &tavo::dalle::CaractDA::Im},
    {"Fe", &tavo::dalle::CaractDA::Fe},         {"M", &tavo::dalle::CaractDA::M},
    {"Ki", &tavo::dalle::CaractDA::Ki},         {"Ep_Table", &tavo::dalle::CaractDA::Ep_Table},
};

} // namespace

bool LireCaractDA(std::vector<tavo::dalle::CaractDA> &lignes, QString *erreur)
{
    lignes.clear();
    const QString table = Catalogue::tableVerifiee(QStringLiteral("CaractDA"));
    if (table.isEmpty()) {
        if (erreur) {
            const QString cause = Catalogue::estConnecte() ? QString() : Catalogue::derniereErreur();
            *erreur
                = cause.isEmpty() ? QStringLiteral("La table « CaractDA » est introuvable dans le catalogue.") : cause;
        }
        return false;
    }
    QSqlQuery q(Catalogue::base());
    q.setForwardOnly(true);
    // The catalogue is visited in its key order: the first row that passes wins.
    // The Paradox tools spelt this "Select * from CaractDA.DB" and relied on the
    // table's key; here the table name is checked and the key order made explicit.
    if (!Catalogue::preparer(
            q,
            QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                .arg(Catalogue::identifiant(table), Catalogue::identifiant(QStringLiteral("Num_Ordre"))),
            erreur)
        || !Catalogue::executer(q, erreur))
        return false;

    const QSqlRecord rec = q.record();
    auto indice = [&](const char *nom, int &i) {
        i = rec.indexOf(QString::fromLatin1(nom));
        if (i < 0 && erreur)
            *erreur = QStringLiteral("Le champ « %1 » est introuvable dans la table « CaractDA ».")
                          .arg(QString::fromLatin1(nom));
        return i >= 0;
    };
    int iNum, iType;
    if (!indice("Num_Ordre", iNum) || !indice("Type", iType))
        return false;
    constexpr std::size_t n = std::size(ChampsReels);
    int indices[n];
    for (std::size_t k = 0; k < n; ++k)
        if (!indice(ChampsReels[k].nom, indices[k]))
            return false;

    // A slab whose value the calculation needs is unusable: read as 0 it
    // could be chosen with a resistance it does not have.
    LectureLigne lecture(table);
    while (q.next()) {
        tavo::dalle::CaractDA l;
        const QVariant num = q.value(iNum);
        lecture.nouvelleLigne(num);
        l.Num_Ordre = num.toInt();
        l.Type = q.value(iType).toString().toStdString();
        for (std::size_t k = 0; k < n; ++k)
            if (!lecture.nombre(q.value(indices[k]), QLatin1StringView(ChampsReels[k].nom),
                                l.*(ChampsReels[k].membre))) {
                if (erreur)
                    *erreur = lecture.erreur();
                lignes.clear();
                return false;
            }
        lignes.push_back(std::move(l));
    }
    if (q.lastError().isValid()) {
        if (erreur)
            *erreur = TexteErreurBase(q.lastError());
        lignes.clear();
        return false;
    }
    return true;
}

} // namespace tavo::dalle
