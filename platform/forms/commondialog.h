// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The common dialog: file open and save, and the print dialog, each through its service. A
// cancel is reported as an error when CancelError is set, so a handler that runs under an
// error trap ends there, with nothing done.
#include <QPrinter>

#include <memory>
#include <stdexcept>
#include <string>

namespace forms {

// Print dialog flags, combined by adding.
enum PrinterFlags : int {
    cdlPDAllPages = 0,
    cdlPDSelection = 1,
    cdlPDNoPageNums = 8,
    cdlPDReturnDC = 256,
};

struct DialogCancelled : std::runtime_error {
    DialogCancelled() : std::runtime_error("the dialog was cancelled") {}
};

class CommonDialog {
  public:
    CommonDialog();
    ~CommonDialog();
    CommonDialog(const CommonDialog&) = delete;
    CommonDialog& operator=(const CommonDialog&) = delete;

    const std::string& DialogTitle() const { return title_; }
    void setDialogTitle(std::string title) { title_ = std::move(title); }
    // The proposed name going in (a pattern such as "*.hdb" lists the files it matches), the
    // chosen path coming out.
    const std::string& FileName() const { return fileName_; }
    void setFileName(std::string name) { fileName_ = std::move(name); }
    // "description|pattern|description|pattern"
    void setFilter(std::string filter) { filter_ = std::move(filter); }
    int Flags() const { return flags_; }
    void setFlags(int flags) { flags_ = flags; }
    bool CancelError() const { return cancelError_; }
    void setCancelError(bool on) { cancelError_ = on; }

    // False (or DialogCancelled with CancelError) when the reader cancelled.
    bool ShowOpen();
    bool ShowSave();
    bool ShowPrinter();
    // The printer chosen by the last ShowPrinter, with the settings made in the dialog.
    QPrinter& Printer();

  private:
    bool fileDialog(bool save);
    bool cancelled();

    std::string title_, fileName_, filter_;
    int flags_ = 0;
    bool cancelError_ = false;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace forms
