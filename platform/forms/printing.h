// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print dialog as a service: the one slot of the registry that needs the toolkit's printer
// object, so it is declared here rather than with the others.
#include <QPrinter>

#include "platform/services/services.h"

namespace services {

class PrintDialogs {
  public:
    virtual ~PrintDialogs() = default;
    // Lets the reader choose the printer and its settings for `printer`; `flags` are the
    // common dialog's print flags (forms::cdlPD...). False when the reader cancelled.
    virtual bool show(QPrinter& printer, int flags) = 0;
};

} // namespace services
