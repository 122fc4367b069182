#include "platform/forms/colour.h"

#include <QGuiApplication>
#include <QPalette>

namespace forms {

std::optional<QColor> toQColor(std::uint32_t c) {
    if ((c & 0xFF000000u) == 0)
        return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    if ((c & 0xFF000000u) != 0x80000000u) return std::nullopt;
    using R = QPalette::ColorRole;
    // Index -> palette role, in the order of the system colour table.
    static const R roles[] = {R::Button,
                              R::Dark,
                              R::Highlight,
                              R::Mid,
                              R::Window,
                              R::Base,
                              R::Shadow,
                              R::WindowText,
                              R::Text,
                              R::HighlightedText,
                              R::Window,
                              R::Window,
                              R::Dark,
                              R::Highlight,
                              R::HighlightedText,
                              R::Button,
                              R::Dark,
                              R::PlaceholderText,
                              R::ButtonText,
                              R::Text,
                              R::Light,
                              R::Shadow,
                              R::Midlight,
                              R::ToolTipText,
                              R::ToolTipBase};
    std::uint32_t index = c & 0x00FFFFFFu;
    if (index >= sizeof roles / sizeof roles[0]) return std::nullopt;
    QPalette p = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                     ? QGuiApplication::palette()
                     : QPalette();
    return p.color(roles[index]);
}

} // namespace forms
