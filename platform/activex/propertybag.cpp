// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/activex/propertybag.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cctype>

namespace activex {
namespace {

// Keeps named values in a list of name and value pairs and turns the list into lines of text and
// back. Lookups go through sameName, and WriteProperty replaces a match in place, so a name has
// one entry, whatever its case. Contents() writes one line for each entry, with escape() and
// pictureText() bringing strings and pictures into a form without line breaks. FromContents()
// splits those lines again, reverses the two conversions with unescape() and pictureFrom(), and
// stores the results through WriteProperty. One line it can't read makes the whole text fail, so a
// caller gets a complete bag or none.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A line break ends an entry in Contents(), so one inside a string has to be written as two
// characters. The backslash is doubled as well, or a string holding a real backslash followed by
// "n" would come back as a line break.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Accepts just the three sequences escape() writes. A backslash before another character, or at
// the very end, gives nullopt, which FromContents() treats as a bad line.
std::optional<std::string> unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // Steps onto the character after the backslash; the test comes before s[i] is read, as the
        // text may end here.
        if (++i == s.size()) return std::nullopt;
        if (s[i] == 'n')
            out += '\n';
        else if (s[i] == 'r')
            out += '\r';
        else if (s[i] == '\\')
            out += '\\';
        else
            return std::nullopt;
    }
    return out;
}

// The text is the type number, a colon and the PNG in base 64, so an icon starts with "3:". A null
// reference gives an empty text and an empty picture gives "0:", which lets pictureFrom() tell the
// two apart.
std::string pictureText(const Picture& p) {
    if (!p) return "";
    const QImage img = p->Image();
    QByteArray png;
    if (!img.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
    }
    return std::to_string(p->Type()) + ":" + png.toBase64().toStdString();
}

// Empty text is a valid null picture, while text without a colon is an error. Types other than 0,
// 1 and 3 are refused.
std::optional<Variant> pictureFrom(std::string_view s) {
    if (s.empty()) return Variant(Picture());
    const auto colon = s.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string type(s.substr(0, colon));
    const QByteArray png =
        QByteArray::fromBase64(QByteArray(s.data() + colon + 1, int(s.size() - colon - 1)));
    QImage img;
    // No bytes after the colon leave img null and are accepted, as for "0:"; bytes that are there
    // must decode as PNG.
    if (!png.isEmpty() && !img.loadFromData(png, "PNG")) return std::nullopt;
    if (type == "0") return Variant(StdPicture::Empty());
    if (type == "1") return Variant(StdPicture::FromImage(img, vbPicTypeBitmap));
    if (type == "3") return Variant(StdPicture::FromImage(img, vbPicTypeIcon));
    return std::nullopt;
}

} // namespace

Variant PropertyBag::ReadProperty(std::string_view name, const Variant& defaultValue) const {
    for (const auto& [n, v] : values_)
        if (sameName(n, name)) return v;
    return defaultValue;
}

// An entry that is overwritten keeps its place and the spelling of its first write: writing
// "caption" after "Caption" changes the value alone.
void PropertyBag::WriteProperty(std::string_view name, const Variant& value,
                                const Variant& defaultValue) {
    auto it = std::find_if(values_.begin(), values_.end(),
                           [&](const auto& p) { return sameName(p.first, name); });
    // An Empty default means that no default was given, so nothing is dropped. FromContents()
    // relies on this to store each value it reads, Empty ones included.
    if (!defaultValue.IsEmpty() && value == defaultValue) {
        if (it != values_.end()) values_.erase(it);
        return;
    }
    if (it != values_.end())
        it->second = value;
    else
        values_.emplace_back(std::string(name), value);
}

bool PropertyBag::Contains(std::string_view name) const {
    return std::any_of(values_.begin(), values_.end(),
                       [&](const auto& p) { return sameName(p.first, name); });
}

std::vector<std::string> PropertyBag::Names() const {
    std::vector<std::string> names;
    for (const auto& p : values_)
        names.push_back(p.first);
    return names;
}

std::string PropertyBag::Contents() const {
    std::string out;
    for (const auto& [name, v] : values_) {
        out += name + "=";
        switch (v.vt()) {
        case VT_EMPTY:
            out += "empty:";
            break;
        case VT_I2:
            out += "integer:" + v.toString();
            break;
        case VT_I4:
            out += "long:" + v.toString();
            break;
        case VT_R4:
            out += "single:" + v.toString();
            break;
        case VT_BOOL:
            out += v.toBoolean() ? "boolean:True" : "boolean:False";
            break;
        case VT_BSTR:
            out += "string:" + escape(v.toString());
            break;
        // Values of all the other types are written as pictures, so a new kind needs a case of its
        // own here and a branch in FromContents().
        default:
            out += "picture:" + pictureText(v.toPicture());
            break;
        }
        out += "\n";
    }
    return out;
}

std::optional<PropertyBag> PropertyBag::FromContents(std::string_view text) {
    PropertyBag bag;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // Without a final line break nl is npos: substr(0, nl) above has then taken all the
        // remaining text, and the loop ends after this line.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line.empty()) continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0) return std::nullopt;
        // Splitting at the first "=" and then at the first ":" after it leaves later ones to the
        // value: "Caption=string:a=b:c" gives the name "Caption", the kind "string" and the value
        // "a=b:c".
        const std::string_view name = line.substr(0, eq), rest = line.substr(eq + 1);
        const auto colon = rest.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const std::string_view kind = rest.substr(0, colon), value = rest.substr(colon + 1);
        // Stays unset for an unknown kind, a bad escape or a bad picture, and the check after the
        // try block then rejects the text. Numbers and booleans go through Variant's conversions
        // from text, whose exceptions end in the same nullopt.
        std::optional<Variant> v;
        try {
            if (kind == "empty")
                v = Variant();
            else if (kind == "integer")
                v = Variant(Variant(std::string(value)).toInteger());
            else if (kind == "long")
                v = Variant(Variant(std::string(value)).toLong());
            else if (kind == "single")
                v = Variant(Variant(std::string(value)).toSingle());
            else if (kind == "boolean")
                v = Variant::Boolean(Variant(std::string(value)).toBoolean() != 0);
            else if (kind == "string") {
                if (auto s = unescape(value)) v = Variant(std::move(*s));
            } else if (kind == "picture")
                v = pictureFrom(value);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        if (!v) return std::nullopt;
        // If a name occurs twice, the later line's value wins, in the place of the first.
        bag.WriteProperty(name, *v);
    }
    return bag;
}

} // namespace activex
