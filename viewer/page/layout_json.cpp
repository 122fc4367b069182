// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/layout_json.h"

#include <cmath>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/text/codepage.h"

namespace orb::page {
namespace {

using Json = nlohmann::ordered_json;

// Whole numbers as integers, the rest as they are; NaN and infinities become null.
Json num(double v) {
    // JSON has no way to write NaN or an infinity, and casting one to an integer below would be
    // undefined, so this test has to come first.
    if (!std::isfinite(v)) return nullptr;
    // Under 1e15 the cast cannot overflow and a double still holds each whole number exactly. So
    // 240.0 is written as 240, while 240.5 goes on to the next line and stays a fraction.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
    return v;
}

// The JSON library takes strings as UTF-8 and by default throws from dump() on bytes that are not,
// so a code page 1252 text with an accented letter has to be converted before it gets there.
Json text(std::string_view cp1252) {
    return text::cp1252ToUtf8(cp1252);
}

// A bool streamed directly would come out as 1 or 0 unless the stream has boolalpha set; these are
// the JSON words.
const char* flag(bool b) {
    return b ? "true" : "false";
}

// Writes the elements of a JSON array one by one.
class ArrayWriter {
  public:
    // The key is preceded by a comma, so an object with at least one member must already be open
    // in the stream. The key is written without escaping and has to be plain text.
    ArrayWriter(std::ostream& out, const char* key) : out_(out) { out_ << ",\"" << key << "\":["; }
    // The bracket closes when the writer goes out of scope, which is why each array in
    // WriteLayoutJson has a block of its own: without it, the next array would start inside this
    // one.
    ~ArrayWriter() { out_ << ']'; }
    // Before each element written directly.
    void next() {
        if (!first_) out_ << ',';
        first_ = false;
    }
    // For elements built as a JSON value; the comma comes from next(), so a caller must not call
    // next() as well.
    void operator<<(const Json& element) {
        next();
        out_ << element.dump();
    }

  private:
    std::ostream& out_;
    bool first_ = true;
};

} // namespace

void WriteLayoutJson(std::ostream& out, const state::ViewerState& st, const RecordingSurface& pa,
                     const RecordingControls& frm) {
    Json head;
    head["charWidth"] = st.gCharWidth;
    const double w = pa.Width();
    // The width in whole characters plus three: a surface 9000 wide with a character width of 120
    // gives 75 + 3 = 78. A character width of zero gives 0 columns instead of a division by zero.
    head["columns"] = num(st.gCharWidth != 0 ? std::trunc(w / st.gCharWidth) + 3 : 0);
    head["lines"] = frm.scrollMax;
    head["pageHeight"] = num(pa.Height());
    head["background"] = pa.BackColor();
    head["textColour"] = pa.ForeColor();
    std::string opening = head.dump();
    opening.pop_back(); // the closing brace comes after the arrays
    out << opening;
    {
        // By hand: a page has millions of these, and a JSON value for each cost most of
        // the command's time.
        ArrayWriter ops(out, "ops");
        for (const auto& op : pa.Ops()) {
            ops.next();
            switch (op.Op) {
            case PageOp::Kind::Text:
                // Numbers pass through num() and dump() because a stream's default precision of
                // six digits would turn 12345.67 into 12345.7. The strings rely on dump() for
                // their quotes and escapes.
                out << R"({"op":"text","x":)" << num(op.X).dump() << R"(,"y":)" << num(op.Y).dump()
                    << R"(,"text":)" << text(op.Text).dump() << R"(,"font":)"
                    << text(op.Font.Name).dump() << R"(,"size":)" << num(op.Font.Size).dump()
                    << R"(,"bold":)" << flag(op.Font.Bold) << R"(,"italic":)"
                    << flag(op.Font.Italic) << R"(,"underline":)" << flag(op.Font.Underline)
                    << R"(,"colour":)" << op.Colour << '}';
                break;
            case PageOp::Kind::Rule:
                out << R"({"op":"rule","x1":)" << num(op.X).dump() << R"(,"y1":)"
                    << num(op.Y).dump() << R"(,"x2":)" << num(op.X2).dump() << R"(,"y2":)"
                    << num(op.Y2).dump() << R"(,"colour":)" << op.Colour << '}';
                break;
            case PageOp::Kind::Clear:
                out << R"({"op":"clear","colour":)" << op.Colour << '}';
                break;
            }
        }
    }
    {
        ArrayWriter controls(out, "controls");
        for (LinkArray a : kLinkArrays) {
            for (const auto& [index, e] : frm.Loaded(a)) {
                Json c = {{"array", text(ArrayName(a))},
                          {"index", index},
                          {"left", num(e.Left)},
                          {"top", num(e.Top)},
                          {"tag", text(e.Tag)}};
                // Both branches set the same keys, so a reader of the output finds them on each
                // control; for one that is not a label, the caption is empty and the rest null.
                if (IsLabel(a)) {
                    c["caption"] = text(e.Caption);
                    c["colour"] = a == LinkArray::lblJT ? kJumpLabelColour : kNoteLabelColour;
                    c["background"] = e.BackColor;
                    c["font"] = text(e.FontName);
                    c["size"] = num(e.FontSize);
                } else {
                    c["caption"] = "";
                    c["colour"] = nullptr;
                    c["background"] = nullptr;
                    c["font"] = nullptr;
                    c["size"] = nullptr;
                }
                controls << c;
            }
        }
    }
    {
        ArrayWriter messages(out, "messages");
        for (const auto& m : frm.messages)
            messages << Json{{"text", text(m.Text)},
                             {"icon", m.Icon == MsgIcon::Critical ? "critical" : "none"}};
    }
    // Stands for the brace taken off the head, and must come after the last array has closed.
    out << '}';
}

std::string LayoutJson(const state::ViewerState& st, const RecordingSurface& picPA,
                       const RecordingControls& frm) {
    // Holds the entire output in memory, unlike writing to a stream directly.
    std::ostringstream out;
    WriteLayoutJson(out, st, picPA, frm);
    return out.str();
}

} // namespace orb::page
