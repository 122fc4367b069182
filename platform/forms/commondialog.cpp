// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/commondialog.h"

#include "platform/forms/printing.h"
#include "platform/services/services.h"

namespace forms {

CommonDialog::CommonDialog() = default;

CommonDialog::~CommonDialog() = default;

bool CommonDialog::cancelled() {
    if (cancelError_) throw DialogCancelled();
    return false;
}

bool CommonDialog::fileDialog(bool save) {
    using Kind = services::FileDialogRequest::Kind;
    std::shared_ptr<services::FileDialogs> dialogs = services::registry().fileDialogs;
    if (!dialogs) return cancelled();
    const std::optional<std::string> chosen =
        dialogs->show({save ? Kind::Save : Kind::Open, title_, fileName_, filter_});
    if (!chosen) return cancelled();
    fileName_ = *chosen;
    return true;
}

bool CommonDialog::ShowOpen() {
    return fileDialog(false);
}

bool CommonDialog::ShowSave() {
    return fileDialog(true);
}

bool CommonDialog::ShowPrinter() {
    std::shared_ptr<services::PrintDialogs> dialogs = services::registry().printDialogs;
    if (!dialogs || !dialogs->show(Printer(), flags_)) return cancelled();
    return true;
}

// Made when first asked for: a printer loads the print system's plugin and its libraries,
// which a window that never prints should not carry.
QPrinter& CommonDialog::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

} // namespace forms
