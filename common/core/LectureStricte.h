#pragma once
// Reading a document given by the user as it is, or not at all: a file (or the
// standard input) read up to a size bound, a JSON text parsed strictly, and
// the check that a text fits a text column of the catalogue. Every refusal is
// a French sentence that says where the fault is.

#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace tavo {

// Reads a whole file, "-" being the standard input, reading at most
// limite + 1 bytes: a longer input is refused without being read further
// (a device that never ends, a file of gigabytes). False with the reason.
bool LireFichierBorne(const QString &chemin, qint64 limite, QByteArray &octets, QString &erreur);

// Parses a JSON text. Stricter than the usual readers: the text must be valid
// UTF-8, a key given twice in one object is refused (naming it and where it is
// in the document, "travees[0]"), the nesting is bounded. An error names the
// line and the column where it was found ("ligne 1, colonne 500 : …"). A
// number too large for a double reads as an infinity, left for the caller to
// refuse with the field's name.
bool LireJsonStrict(const QByteArray &texte, QJsonValue &valeur, QString &erreur);

// Why a text cannot be stored as given in a text column of at most `largeur`
// characters: a NUL character, a lone half of a surrogate pair, or too many
// characters (counted as the catalogue counts them, one per code point).
// Empty when it can.
QString RefusTexteColonne(const QString &texte, int largeur);

} // namespace tavo
