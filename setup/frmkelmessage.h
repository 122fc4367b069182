// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message shown while the disk is being listed: a bordered box without title bar,
// centred on the screen, that holds one label. It has no behaviour of its own.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace setup {

class frmKELMessage : public forms::Form {
  public:
    frmKELMessage();

    forms::Label lblMText;
};

} // namespace setup
