// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt boundary: 8-bit code page 1252 strings in, QString out, and back.
#include <QString>
#include <string>
#include <string_view>

namespace text {
QString toQString(std::string_view cp1252);
std::string fromQString(const QString& s);
} // namespace text
