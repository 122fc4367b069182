// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/qtext.h"

#include "platform/text/codepage.h"

namespace text {
// Converts between code page 1252 bytes and QString one unit at a time, so both directions keep
// the length; a surrogate pair therefore comes back as two '?'.
QString toQString(std::string_view cp1252) {
    QString r;
    r.reserve(static_cast<qsizetype>(cp1252.size()));
    for (char c : cp1252)
        r.append(QChar(static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(c)))));
    return r;
}
std::string fromQString(const QString& s) {
    std::string r;
    r.reserve(static_cast<std::size_t>(s.size()));
    for (QChar c : s)
        r.push_back(unicodeToCp1252(c.unicode()));
    return r;
}
} // namespace text
