/*
 * Keeps the surface study of one quote line: the shapes read from the database, a copy taken at
 * opening, the index of the current shape, the chosen shape and its four dimensions as typed.
 * ouvrir must come first: it resets the input, reads shapes and total through relire, then takes
 * the copy. calculerSurface parses the dimensions and writes one shape. supprimerForme deletes and
 * renumbers, and retablir rewrites the copy when modifiee reports a change. Each of these three
 * runs its writes in one TransactionDevis and then calls relire, so m_formes and m_total show what
 * is stored.
 */
#include "EtudeSurface.h"

#include "BaseDevis.h"

#include "Formatage.h"
#include "Messages.h"

#include <QLocale>

#include <algorithm>

namespace tavo::chiffrage {

namespace {
// Indexed by int(Forme), so the order of entries decides the name each shape gets; stored rows are
// matched back by these exact strings in FormeDeNom.
const char *const Noms[NombreFormes]
    = {"Rectangle", "Parallèlogramme", "Trapèze", "Triangle", "Cercle", "Demi-Cercle", "En L"};
// Same index as Noms; each caption keeps its trailing space.
const char *const Legendes[NombreFormes]
    = {"Surface du rectangle ", "Surface du parallèlogramme ", "Surface du trapèze ",      "Surface du triangle ",
       "Surface du cercle ",    "Surface du demi-cercle ",     "Surface de la forme en L "};
} // namespace

QString NomForme(Forme f)
{
    // No range check: f must lie below NombreFormes.
    return QString::fromUtf8(Noms[int(f)]);
}

bool FormeDeNom(const QString &nom, Forme &f)
{
    // Exact, case-sensitive comparison in index order; f is left untouched when nothing matches,
    // so "rectangle" in lower case returns false.
    for (int i = 0; i < NombreFormes; ++i)
        if (nom == QString::fromUtf8(Noms[i])) {
            f = Forme(i);
            return true;
        }
    return false;
}

QString LegendeSurface(Forme f)
{
    return QString::fromUtf8(Legendes[int(f)]);
}

QString TexteRefusEnL(const ControleEnL &c)
{
    // The newline is always present: with only the width refused the text is the first sentence, a
    // newline, then nothing.
    return (c.largeurRefusee ? QStringLiteral("L3 doit être plus grand que L1") : QString()) + QLatin1Char('\n')
        + (c.hauteurRefusee ? QStringLiteral("L4 doit être plus grand que L2") : QString());
}

QString TexteCoteVide(int i)
{
    return QStringLiteral("La cote L%1 est vide : entrez sa valeur en mètres (0 si la forme ne l'utilise pas).").arg(i);
}

QString TexteCoteIllisible(int i, const QString &texte)
{
    return QStringLiteral("La cote L%1 « %2 » n'est pas un nombre : entrez des chiffres, avec une virgule ou un point "
                          "pour les décimales.")
        .arg(i)
        .arg(Abreger(texte, 30));
}

bool EtudeSurface::ouvrir(const QString &numDevis, int numLigne)
{
    m_numDevis = numDevis;
    m_numLigne = numLigne;
    m_choisie = false;
    m_nouvelle = false;
    m_surface = 0;
    for (QString &c : m_cotes)
        c = QStringLiteral("0");
    m_refusees.clear();
    if (!relire())
        return false;
    // The copy that modifiee compares against and retablir writes back.
    m_origine = m_formes;
    // -1 means no current shape.
    m_courante = m_formes.isEmpty() ? -1 : 0;
    return true;
}

bool EtudeSurface::modifiee() const
{
    auto memes = [](const FormeTravee &a, const FormeTravee &b) {
        return a.NumDevis == b.NumDevis && a.NumLigne == b.NumLigne && a.NumForme == b.NumForme && a.Forme == b.Forme
            && a.L[0] == b.L[0] && a.L[1] == b.L[1] && a.L[2] == b.L[2] && a.L[3] == b.L[3] && a.Surface == b.Surface;
    };
    // The four-iterator form also returns false when the sizes differ, so an added or deleted
    // shape counts as a change.
    return !std::equal(m_formes.begin(), m_formes.end(), m_origine.begin(), m_origine.end(), memes);
}

bool EtudeSurface::retablir()
{
    m_erreurBase.clear();
    if (!modifiee())
        return true;
    // All shapes of the span are deleted, then each original is inserted again; ok is chained so
    // that no write runs after the first failure, and the cancel leaves the span as it was before
    // the call.
    QString err;
    {
        TransactionDevis t;
        bool ok = t.ouverte(&err) && SupprimerFormesTravee(m_numDevis, m_numLigne, &err);
        for (const FormeTravee &f : std::as_const(m_origine))
            ok = ok && EcrireForme(f, true, &err);
        if (!ok || !t.valider(&err)) {
            t.annuler();
            m_erreurBase = err;
            MessageErreur(err);
            return false;
        }
    }
    // Reloads from the store; m_courante is kept as it was.
    return relire();
}

bool EtudeSurface::relire()
{
    QString err;
    if (!ChargerFormes(m_numDevis, m_numLigne, m_formes, &err) || !TotalFormes(m_numDevis, m_numLigne, m_total, &err)) {
        m_erreurBase = err;
        MessageErreur(err);
        return false;
    }
    return true;
}

QString EtudeSurface::texteTotal() const
{
    // Written with '.' as the decimal separator, which the C locale in surfaceRetournee expects,
    // so the returned number is the one the window shows rather than m_total itself.
    return TexteCourt(m_total, QLatin1Char('.'));
}

double EtudeSurface::surfaceRetournee() const
{
    return QLocale::c().toDouble(texteTotal());
}

void EtudeSurface::choisirForme(Forme f)
{
    m_forme = f;
    m_choisie = true;
    // Even choosing the same shape again resets the dimensions.
    for (QString &c : m_cotes)
        c = QStringLiteral("0");
}

void EtudeSurface::saisirCote(int i, const QString &texte)
{
    // Indices are 1-based; anything outside 1 to 4 is ignored.
    if (i >= 1 && i <= 4)
        m_cotes[i - 1] = texte;
}

bool EtudeSurface::calculerSurface()
{
    m_erreurBase.clear();
    m_refusees.clear();
    // No shape chosen: refused with no message and nothing written.
    if (!m_choisie)
        return false;
    // A dimension is read as every number of the suite: the comma or the
    // point as the decimal separator. The first one that cannot be read stops
    // the calculation.
    double L[4];
    // Checked from L1 to L4; only the first empty or unreadable dimension is reported.
    for (int i = 0; i < 4; ++i) {
        // Tested before LireNombre so that a blank or whitespace-only field gets the "empty"
        // message instead of the "not a number" one.
        if (m_cotes[i].trimmed().isEmpty()) {
            m_refusees = {i + 1};
            MessageErreur(TexteCoteVide(i + 1));
            return false;
        }
        if (!LireNombre(m_cotes[i], L[i])) {
            m_refusees = {i + 1};
            MessageErreur(TexteCoteIllisible(i + 1, m_cotes[i].trimmed()));
            return false;
        }
    }
    // Only the L shape has a check between dimensions; both flags can be set, giving {3, 4}.
    if (m_forme == Forme::EnL) {
        const ControleEnL c = ControlerEnL(L[0], L[1], L[2], L[3]);
        if (!c.admise()) {
            if (c.largeurRefusee)
                m_refusees << 3;
            if (c.hauteurRefusee)
                m_refusees << 4;
            MessageErreur(TexteRefusEnL(c));
            return false;
        }
    }
    // With shapes numbered 1 to 3, a new one gets NumForme 4; otherwise the current row is
    // overwritten and keeps its keys from the copy below.
    const bool nouvelle = m_nouvelle || m_formes.isEmpty();
    FormeTravee f;
    if (nouvelle) {
        f.NumDevis = m_numDevis;
        f.NumLigne = m_numLigne;
        f.NumForme = int(m_formes.size()) + 1;
    } else {
        f = m_formes[m_courante];
    }
    f.Forme = NomForme(m_forme);
    // The dimensions are stored as typed text, not as the parsed numbers.
    for (int i = 0; i < 4; ++i)
        f.L[i] = m_cotes[i];
    // m_surface changes before the write, so it holds the new value even when the write fails.
    m_surface = SurfaceForme(m_forme, L[0], L[1], L[2], L[3]);
    f.Surface = m_surface;
    QString err;
    {
        TransactionDevis t;
        // The second argument of EcrireForme tells an insert from an update.
        if (!t.ouverte(&err) || !EcrireForme(f, nouvelle, &err) || !t.valider(&err)) {
            t.annuler();
            m_erreurBase = err;
            MessageErreur(err);
            return false;
        }
    }
    // Cleared only after a successful write, so a failed calculation keeps the pending new shape.
    m_nouvelle = false;
    if (!relire())
        return false;
    // The written row is found again by its number in the reloaded list; if it is missing,
    // m_courante is unchanged.
    for (int i = 0; i < m_formes.size(); ++i)
        if (m_formes[i].NumForme == f.NumForme)
            m_courante = i;
    return true;
}

void EtudeSurface::nouvelleForme()
{
    // Only a flag: nothing is written until calculerSurface.
    m_nouvelle = true;
}

bool EtudeSurface::supprimerForme()
{
    m_erreurBase.clear();
    if (m_formes.isEmpty())
        return false;
    // A pending new shape is dropped without touching the database.
    if (m_nouvelle) {
        m_nouvelle = false;
        return true;
    }
    const int k = m_formes[m_courante].NumForme;
    QString err;
    {
        TransactionDevis t;
        // Deletion and renumbering share one transaction, so a failure leaves the numbering as it
        // was.
        if (!t.ouverte(&err) || !SupprimerForme(m_numDevis, m_numLigne, k, &err)
            || !RenumeroterFormes(m_numDevis, m_numLigne, k, &err) || !t.valider(&err)) {
            t.annuler();
            m_erreurBase = err;
            MessageErreur(err);
            return false;
        }
    }
    if (!relire())
        return false;
    // Clamped to the new size: deleting row 2 of 3 leaves index 1; deleting the only row gives -1.
    m_courante = std::min<int>(m_courante, int(m_formes.size()) - 1);
    return true;
}

void EtudeSurface::allerAForme(int indice)
{
    // While a new shape waits, moving is ignored, so the typed dimensions and m_courante stay.
    if (indice < 0 || indice >= m_formes.size() || m_nouvelle)
        return;
    m_courante = indice;
    Forme f;
    // choisirForme resets the dimensions to "0", so the stored texts must be copied after it; an
    // unknown stored name leaves the previous shape chosen.
    if (FormeDeNom(m_formes[indice].Forme, f))
        choisirForme(f);
    for (int i = 0; i < 4; ++i)
        m_cotes[i] = m_formes[indice].L[i];
}

} // namespace tavo::chiffrage
