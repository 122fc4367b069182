// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt boundary: 8-bit code page 1252 strings in, QString out, and back.
#include <QCoreApplication>
#include <QString>
#include <string>
#include <string_view>

namespace text {
QString toQString(std::string_view cp1252);
std::string fromQString(const QString& s);
} // namespace text

// tr8(): tr() as code page 1252, as the forms take their texts. For a class that declares its
// tr() with Q_DECLARE_TR_FUNCTIONS(its full name), on a line of its own where lupdate reads it.
#define ORB_DECLARE_TR8                                                                            \
  public:                                                                                          \
    static std::string tr8(const char* source, const char* disambiguation = nullptr, int n = -1) { \
        return text::fromQString(tr(source, disambiguation, n));                                   \
    }                                                                                              \
                                                                                                   \
  private:
