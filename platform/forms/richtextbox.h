// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rich-text box: RTF in and out, its plain text with CR LF paragraph ends, the selection
// font and the right margin. Which line a character falls on is the page's to say
// (page::EditorLineFromChar), from this box's content, font and margin. The text lives here,
// not in the widget: the editor is usually hidden, and a hidden editor should not pay for a
// rich-text layout it never shows.
#include "platform/forms/control.h"
#include "platform/rtf/rtf.h"

#include <QPrinter>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>
#include <string>
#include <vector>

namespace forms {

class RichTextBox : public Control {
  public:
    explicit RichTextBox(Control* parent);
    ~RichTextBox() override;

    // Text that does not start with "{\rtf" is taken as plain text. Reads back the RTF as it
    // was set, or as written for plain text.
    const std::string& TextRTF() const { return rtf_; }
    void setTextRTF(std::string rtf);
    // Plain text, CR LF at paragraph ends (the editor's last paragraph mark not included).
    const std::string& Text() const { return doc_.text; }
    // Plain text in, in the selection font.
    void setText(std::string text);
    // Runs of the current content (empty for plain text: all in the selection font).
    const rtf::Document& Content() const { return doc_; }

    // The insertion font: what plain text put in is shown (and wrapped) in.
    const std::string& SelFontName() const { return selFontName_; }
    void setSelFontName(std::string name);
    double SelFontSize() const { return selFontSize_; }
    void setSelFontSize(double points);

    // Right edge of the wrapped text in twips from the left; 0 wraps at the control's width.
    // Negative values are refused (false).
    int RightMargin() const { return rightMargin_; }
    bool setRightMargin(int twips);

    // 0: the RTF document; 1: the plain text, in this platform's encoding (UTF-8). The file is
    // written whole under a new name and then put in place, so a failed save leaves what was
    // there. False when the file cannot be written.
    bool SaveFile(const std::string& path, int format = 0) const;
    // The editor never selects anything by itself.
    long SelLength() const { return 0; }
    // Prints the selection, or everything when there is none, on `printer` in the editor's
    // fonts, with the page breaks its layout gives. False when the printer cannot print.
    bool SelPrint(QPrinter& printer) const;

    void setVisible(bool visible) override;

    // Raised when the content changes, from code as well.
    std::function<void()> Change;

  private:
    void replaceContent(std::string rtf, rtf::Document doc);
    void syncWidget();
    void fill(QTextDocument& doc) const;
    QTextEdit* edit() const { return static_cast<QTextEdit*>(widget()); }

    std::string rtf_;
    rtf::Document doc_;
    std::string selFontName_ = kDefaultFontName;
    double selFontSize_ = kDefaultFontSize;
    int rightMargin_ = 0;
    bool widgetStale_ = false;
};

} // namespace forms
