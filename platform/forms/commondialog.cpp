// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/commondialog.h"

#include "platform/forms/printing.h"
#include "platform/services/services.h"

namespace forms {

CommonDialog::CommonDialog() : printer_(std::make_unique<QPrinter>()) {}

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
    if (!dialogs || !dialogs->show(*printer_, flags_)) return cancelled();
    return true;
}

} // namespace forms
