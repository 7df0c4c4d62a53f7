/*
 * Reads the numeric fields of catalogue rows and turns the first unusable value into a French
 * message naming the table, the row and the field. A reader calls nouvelleLigne for each row
 * before reading its fields, so that the message names that row. nombre and entier return false
 * through refuser, which keeps the message for erreur(). ChampsNumeriquesLus gives, for each kind
 * of table, the list of fields read as numbers.
 */
#include "LignesCatalogue.h"

#include "Formatage.h"

#include <cmath>

namespace tavo {

void LectureLigne::nouvelleLigne(const QVariant &numOrdre, int position)
{
    // A given position above 0 wins, else the row count moves on by one. Three calls without a
    // position give 1, 2, 3; a call with 10 then one without give 10, 11.
    m_position = position > 0 ? position : m_position + 1;
    m_numOrdre = numOrdre;
}

QString LectureLigne::designation() const
{
    bool ok = false;
    // Num_Ordre names the row only when its trimmed text reads as a finite number: "12" gives "la
    // ligne de Num_Ordre 12", while null or "A3" falls back to the position.
    const QString texte = m_numOrdre.isNull() ? QString() : m_numOrdre.toString().trimmed();
    const double n = texte.toDouble(&ok);
    if (ok && std::isfinite(n))
        return QStringLiteral("la ligne de Num_Ordre %1").arg(TexteCourt(n, QLatin1Char('.')));
    return QStringLiteral("la ligne n° %1").arg(m_position);
}

bool LectureLigne::refuser(QAnyStringView champ, const QString &raison)
{
    QString ligne = designation();
    // designation() always starts with "la", so index 0 exists; it is capitalised because it
    // begins the sentence.
    ligne[0] = ligne[0].toUpper();
    m_erreur = QStringLiteral("%1 de la table « %2 » du catalogue ne peut pas servir au calcul : %3 « %4 » %5.\n"
                              "La recherche est arrêtée : faites corriger cette ligne du catalogue, puis relancez "
                              "le calcul.")
                   .arg(ligne, m_table, QStringLiteral("le champ"), champ.toString(), raison);
    // Always false, so callers can write `return refuser(...)`; a later refusal replaces the kept
    // message.
    return false;
}

bool LectureLigne::nombre(const QVariant &valeur, QAnyStringView champ, double &v)
{
    if (valeur.isNull() || !valeur.isValid())
        return refuser(champ, QStringLiteral("est vide"));
    bool ok = false;
    double x = 0;
    // Numeric types convert directly; any other type, text included, is read from its trimmed
    // text.
    switch (valeur.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        x = valeur.toDouble(&ok);
        break;
    default: {
        const QString t = valeur.toString().trimmed();
        if (t.isEmpty())
            return refuser(champ, QStringLiteral("est vide"));
        // Only what the catalogue writes as a number: "inf", "nan" and the like are not.
        x = t.toDouble(&ok);
        if (!ok)
            return refuser(champ, QStringLiteral("contient « %1 », qui n'est pas un nombre").arg(Abreger(t)));
    }
    }
    // Also refuses numeric variants that hold an infinite or NaN value, which a direct conversion
    // reports as ok.
    if (!ok || !std::isfinite(x))
        return refuser(champ,
                       QStringLiteral("contient « %1 », qui n'est pas un nombre").arg(Abreger(valeur.toString())));
    v = x;
    return true;
}

bool LectureLigne::entier(const QVariant &valeur, QAnyStringView champ, int &v)
{
    double x = 0;
    if (!nombre(valeur, champ, x))
        return false;
    // 2.0 passes and 2.5 is refused; values beyond 2147483647 in magnitude are refused, so the
    // cast below stays within int range.
    if (x != std::trunc(x) || std::fabs(x) > 2147483647.0)
        return refuser(
            champ, QStringLiteral("contient %1, qui n'est pas un nombre entier").arg(TexteCourt(x, QLatin1Char('.'))));
    v = static_cast<int>(x);
    return true;
}

QStringList ChampsNumeriquesLus(const QString &table)
{
    // Kept here, in one list, for every reader of these tables (the import
    // today, the taking over of older tables tomorrow).
    static const QStringList montage
        = {QStringLiteral("Num_Ordre"), QStringLiteral("Ep_Table"), QStringLiteral("Nb_Poutrelle"),
           QStringLiteral("Etais"),     QStringLiteral("G1"),       QStringLiteral("G2"),
           QStringLiteral("Hm"),        QStringLiteral("MRB7"),     QStringLiteral("Mra"),
           QStringLiteral("Mfl"),       QStringLiteral("Mr_et"),    QStringLiteral("Vu_mini"),
           QStringLiteral("Fa"),        QStringLiteral("M"),        QStringLiteral("Fp"),
           QStringLiteral("E"),         QStringLiteral("Fbup"),     QStringLiteral("B"),
           QStringLiteral("Im"),        QStringLiteral("Mb"),       QStringLiteral("Alpha"),
           QStringLiteral("D")};
    static const QStringList dalle
        = {QStringLiteral("Num_Ordre"), QStringLiteral("G1"),    QStringLiteral("G2"),      QStringLiteral("AlphaI"),
           QStringLiteral("AlphaE"),    QStringLiteral("MuR"),   QStringLiteral("MeR"),     QStringLiteral("MraRs"),
           QStringLiteral("MraRe"),     QStringLiteral("MraRi"), QStringLiteral("MfrR"),    QStringLiteral("MqpR"),
           QStringLiteral("MpR"),       QStringLiteral("Vu2"),   QStringLiteral("Vu3"),     QStringLiteral("Evd"),
           QStringLiteral("Id"),        QStringLiteral("Evm"),   QStringLiteral("Im"),      QStringLiteral("Fe"),
           QStringLiteral("M"),         QStringLiteral("Ki"),    QStringLiteral("Ep_Table")};
    static const QStringList poutre = {QStringLiteral("NbFils"), QStringLiteral("HA"), QStringLiteral("HF"),
                                       QStringLiteral("HP"), QStringLiteral("BP")};
    // Trimmed and compared without regard to case: " tci " gets the build-up list.
    const QString t = table.trimmed();
    for (const char *m : {"HOURDIAT", "HOURDIST", "TCI", "POLYSTYR", "ACOUSTIQ"})
        if (t.compare(QLatin1String(m), Qt::CaseInsensitive) == 0)
            return montage;
    if (t.compare(QLatin1String("CaractDA"), Qt::CaseInsensitive) == 0)
        return dalle;
    if (t.compare(QLatin1String("Poutre"), Qt::CaseInsensitive) == 0)
        return poutre;
    // An unlisted table yields an empty list, so no field of it is required.
    return {};
}

} // namespace tavo
