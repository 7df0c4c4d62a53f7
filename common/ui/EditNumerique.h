#pragma once
// A numeric edit of the tool screens.
//
// Every typed character passes the numeric key filter (a refused character is
// dropped silently). Leaving the edit runs its check; when the check refuses the
// value (it shows its own message through the message seam), the focus comes
// back to the edit. The screen decides what Enter does.

#include <QLineEdit>
#include <functional>

namespace tavo {

class EditNumerique : public QLineEdit {
    Q_OBJECT
public:
    explicit EditNumerique(QWidget *parent = nullptr);

    // Check run when the edit is left; return false to keep the focus here.
    void definirControle(std::function<bool()> controle) { m_controle = std::move(controle); }
    // Turns the key filter off (for edits that accept any text).
    void definirFiltre(bool actif) { m_filtre = actif; }

    // Reads the text as a number ("," or "." accepted).
    bool valeur(double &v) const;
    // Puts the focus back on this edit once the current event is over.
    void revenir();

    // Runs the leaving check as if the edit had been left (used again when a
    // calculation starts). True when the value is accepted.
    bool controler();

signals:
    void entree();       // the edit receives the focus
    void sortie();       // the edit is left (before the check)
    void toucheEntree(); // Enter pressed

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    std::function<bool()> m_controle;
    bool m_filtre = true;
    bool m_dansControle = false;
};

// Runs the leaving check of the numeric edit that holds the focus in a window,
// as if the user had left it: a command that reads the edits without taking
// the focus (printing) then sees the value as the leaving rules write it
// ("3" becomes "3.00"). False when the check refuses the value: its message
// is shown and the focus stays in the edit. True when no numeric edit of the
// window holds the focus.
bool ControlerSaisieEnCours(QWidget *fenetre);

} // namespace tavo
