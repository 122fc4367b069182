// SPDX-License-Identifier: GPL-3.0-or-later
// export: what the viewer's save commands write for one topic, without a window or a dialog.
#include <QSaveFile>
#include <QString>

#include <ostream>

#include "platform/rtf/rtf.h"
#include "platform/text/codepage.h"
#include "tools/hdbtool/tool.h"

namespace hdbtool {
namespace {

// The hidden editor's RTF as the viewer keeps it: stored RTF as it is, plain text written as
// RTF in the database's font.
struct RtfEditor : orb::hdb::TopicEditor {
    std::string fontName;
    int fontSize = 0;
    std::string rtf;
    void setTextRTF(const std::string& text) override {
        rtf =
            rtf::isRtf(text) ? text : rtf::write(rtf::normalizeLineEnds(text), fontName, fontSize);
    }
};

// "" when the file was written whole, else why not.
std::string writeWhole(const std::string& path, const std::string& bytes) {
    QSaveFile out(QString::fromStdString(path));
    if (!out.open(QIODevice::WriteOnly)) return out.errorString().toStdString();
    if (out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        std::string why = out.errorString().toStdString();
        out.cancelWriting();
        return why;
    }
    return out.commit() ? std::string() : out.errorString().toStdString();
}

} // namespace

// FILE JID --rtf OUT | --text OUT
int cmdExport(const Args& a, Io& io) {
    std::int32_t jid = 0;
    if (int rc = wholeNumberArg("JID", a[1], jid, io)) return rc;
    if (a[2] != "--rtf" && a[2] != "--text") {
        io.err << usageLine() << '\n';
        return kUsage;
    }
    Loaded db;
    if (int rc = openDatabase(a[0], db, io)) return rc;
    RtfEditor editor;
    editor.fontName = db.g.gFontName;
    editor.fontSize = db.g.gFontSize;
    db.g.gJID = jid;
    orb::hdb::GetTopic(db.g, editor);
    editor.setTextRTF(orb::hdb::StripTags(std::string_view(editor.rtf)));
    const std::string bytes =
        a[2] == "--rtf" ? editor.rtf : text::cp1252ToUtf8(rtf::read(editor.rtf).text);
    if (const std::string why = writeWhole(a[3], bytes); !why.empty()) {
        io.err << "hdbtool: cannot write " << a[3] << ": " << why << '\n';
        return kUsage;
    }
    return kOk;
}

} // namespace hdbtool
