#pragma once
// Small helpers shared by every tool screen.

#include <QChar>

namespace tavo {

// The numeric key filter: digits, comma, point, backspace and Enter pass;
// every other character (letters, minus sign, blank...) is dropped.
inline bool ToucheNumeriqueAutorisee(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || u == ',' || u == '.' || u == 8 || u == 13;
}

} // namespace tavo
