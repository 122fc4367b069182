// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/layout_json.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/text/codepage.h"

namespace orb::page {
namespace {

using Json = nlohmann::ordered_json;

// Whole numbers as integers, the rest as they are; NaN and infinities become null.
Json num(double v) {
    if (!std::isfinite(v)) return nullptr;
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
    return v;
}

Json text(std::string_view cp1252) {
    return text::cp1252ToUtf8(cp1252);
}

} // namespace

std::string LayoutJson(const state::ViewerState& st, const RecordingSurface& pa,
                       const RecordingControls& frm) {
    Json j;
    j["charWidth"] = st.gCharWidth;
    const double w = pa.Width();
    j["columns"] = num(st.gCharWidth != 0 ? std::trunc(w / st.gCharWidth) + 3 : 0);
    j["lines"] = frm.scrollMax;
    j["pageHeight"] = num(pa.Height());
    j["background"] = pa.BackColor();
    j["textColour"] = pa.ForeColor();
    Json& ops = j["ops"] = Json::array();
    for (const auto& op : pa.Ops()) {
        Json o;
        switch (op.Op) {
        case PageOp::Kind::Text:
            o = {{"op", "text"},
                 {"x", num(op.X)},
                 {"y", num(op.Y)},
                 {"text", text(op.Text)},
                 {"font", text(op.Font.Name)},
                 {"size", num(op.Font.Size)},
                 {"bold", op.Font.Bold},
                 {"italic", op.Font.Italic},
                 {"underline", op.Font.Underline},
                 {"colour", op.Colour}};
            break;
        case PageOp::Kind::Rule:
            o = {{"op", "rule"},     {"x1", num(op.X)},  {"y1", num(op.Y)},
                 {"x2", num(op.X2)}, {"y2", num(op.Y2)}, {"colour", op.Colour}};
            break;
        case PageOp::Kind::Clear:
            o = {{"op", "clear"}, {"colour", op.Colour}};
            break;
        }
        ops.push_back(std::move(o));
    }
    Json& controls = j["controls"] = Json::array();
    for (LinkArray a : kLinkArrays) {
        for (const auto& [index, e] : frm.Loaded(a)) {
            Json c = {{"array", text(ArrayName(a))},
                      {"index", index},
                      {"left", num(e.Left)},
                      {"top", num(e.Top)},
                      {"tag", text(e.Tag)}};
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
            controls.push_back(std::move(c));
        }
    }
    Json& messages = j["messages"] = Json::array();
    for (const auto& m : frm.messages)
        messages.push_back(
            {{"text", text(m.Text)}, {"icon", m.Icon == MsgIcon::Critical ? "critical" : "none"}});
    return j.dump();
}

} // namespace orb::page
