// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print dialog's double: it records the flags it was shown with and, when it answers
// "print", points the printer at a PDF file instead of a real printer.
#include <QPrinter>

#include <string>
#include <vector>

#include "platform/forms/commondialog.h"
#include "platform/forms/printing.h"

namespace testsupport {

class PdfPrintDialogs : public services::PrintDialogs {
  public:
    explicit PdfPrintDialogs(std::string pdf) : pdf_(std::move(pdf)) {}
    std::vector<int> flags;
    bool print = true; // false: the reader cancels
    bool show(QPrinter& printer, int f) override {
        flags.push_back(f);
        if (!print) return false;
        // As the dialog does: a selection is what it prints unless the reader says otherwise.
        printer.setPrintRange((f & forms::cdlPDSelection) ? QPrinter::Selection
                                                          : QPrinter::AllPages);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf_));
        return true;
    }

  private:
    std::string pdf_;
};

} // namespace testsupport
