// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Named values with defaults: where a container keeps a control's design between sessions.
// Names compare without regard to case; writes keep their order. Contents() is the bag as
// text (one "name=kind:value" line each, pictures as PNG in base 64), which FromContents
// reads back.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/activex/variant.h"

namespace activex {

class PropertyBag {
  public:
    // The stored value, or defaultValue for a name never written.
    Variant ReadProperty(std::string_view name, const Variant& defaultValue = {}) const;
    // A value equal to a given default is not kept (an earlier value under the name goes).
    void WriteProperty(std::string_view name, const Variant& value,
                       const Variant& defaultValue = {});

    bool Contains(std::string_view name) const;
    // The names in the order they were first written.
    std::vector<std::string> Names() const;

    std::string Contents() const;
    // nullopt when a line is not of the form Contents() writes.
    static std::optional<PropertyBag> FromContents(std::string_view text);

  private:
    std::vector<std::pair<std::string, Variant>> values_;
};

} // namespace activex
