#include "viewer/page/layout_json.h"

#include <cmath>
#include <cstdio>

#include "platform/text/codepage.h"

namespace orb::page {
namespace {

class Json {
  public:
    Json& raw(std::string_view s) {
        out_ += s;
        return *this;
    }
    Json& key(std::string_view k) {
        sep();
        str(k);
        out_ += ':';
        first_ = true; // the value follows without a comma
        return *this;
    }
    Json& num(double v) {
        sep();
        char buf[40];
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
        else if (std::isfinite(v))
            std::snprintf(buf, sizeof buf, "%.15g", v);
        else
            std::snprintf(buf, sizeof buf, "null");
        out_ += buf;
        return *this;
    }
    Json& boolean(bool b) {
        sep();
        out_ += b ? "true" : "false";
        return *this;
    }
    Json& null() {
        sep();
        out_ += "null";
        return *this;
    }
    // cp1252 bytes in, UTF-8 out.
    Json& text(std::string_view cp1252) {
        sep();
        str(text::cp1252ToUtf8(cp1252));
        return *this;
    }
    Json& open(char c) {
        sep();
        out_ += c;
        first_ = true;
        return *this;
    }
    Json& close(char c) {
        out_ += c;
        first_ = false;
        return *this;
    }
    std::string take() { return std::move(out_); }

  private:
    void sep() {
        if (!first_) out_ += ',';
        first_ = false;
    }
    void str(std::string_view s) {
        out_ += '"';
        for (unsigned char c : s) {
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += static_cast<char>(c);
            } else if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out_ += buf;
            } else {
                out_ += static_cast<char>(c);
            }
        }
        out_ += '"';
    }
    std::string out_;
    bool first_ = true;
};

} // namespace

std::string LayoutJson(const state::ViewerState& st, const RecordingSurface& pa,
                       const RecordingControls& frm) {
    Json j;
    j.open('{');
    j.key("charWidth").num(st.gCharWidth);
    const double w = pa.Width();
    j.key("columns").num(st.gCharWidth != 0 ? std::trunc(w / st.gCharWidth) + 3 : 0);
    j.key("lines").num(frm.scrollMax);
    j.key("pageHeight").num(pa.Height());
    j.key("background").num(pa.BackColor());
    j.key("textColour").num(pa.ForeColor());
    j.key("ops").open('[');
    for (const auto& op : pa.Ops()) {
        j.open('{');
        switch (op.Op) {
        case PageOp::Kind::Text:
            j.key("op").text("text").key("x").num(op.X).key("y").num(op.Y).key("text").text(
                op.Text);
            j.key("font").text(op.Font.Name).key("size").num(op.Font.Size);
            j.key("bold").boolean(op.Font.Bold).key("italic").boolean(op.Font.Italic);
            j.key("underline").boolean(op.Font.Underline).key("colour").num(op.Colour);
            break;
        case PageOp::Kind::Rule:
            j.key("op").text("rule").key("x1").num(op.X).key("y1").num(op.Y);
            j.key("x2").num(op.X2).key("y2").num(op.Y2).key("colour").num(op.Colour);
            break;
        case PageOp::Kind::Clear:
            j.key("op").text("clear").key("colour").num(op.Colour);
            break;
        }
        j.close('}');
    }
    j.close(']');
    j.key("controls").open('[');
    for (LinkArray a : kLinkArrays) {
        for (const auto& [index, e] : frm.Loaded(a)) {
            j.open('{');
            j.key("array").text(ArrayName(a)).key("index").num(index);
            j.key("left").num(e.Left).key("top").num(e.Top).key("tag").text(e.Tag);
            if (IsLabel(a)) {
                j.key("caption").text(e.Caption);
                j.key("colour").num(a == LinkArray::lblJT ? kJumpLabelColour : kNoteLabelColour);
                j.key("background")
                    .num(e.BackColor)
                    .key("font")
                    .text(e.FontName)
                    .key("size")
                    .num(e.FontSize);
            } else {
                j.key("caption").text("").key("colour").null().key("background").null();
                j.key("font").null().key("size").null();
            }
            j.close('}');
        }
    }
    j.close(']');
    j.key("messages").open('[');
    for (const auto& m : frm.messages) {
        j.open('{');
        j.key("text").text(m.Text).key("icon").text(m.Icon == MsgIcon::Critical ? "critical"
                                                                                : "none");
        j.close('}');
    }
    j.close(']');
    j.close('}');
    return j.take();
}

} // namespace orb::page
