// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a control library tells the process about itself when it is loaded: its module handle,
// its type library, its bitmap resources and the classes it serves by programmatic identifier.
// A host that loaded a library by its path finds the class identifier here.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/activex/com.h"
#include "platform/activex/typelib.h"
#include "platform/gdi/gdi.h"

namespace activex {

// A device-independent bitmap: rows top to bottom, each padded to four bytes, of palette
// indices (8 bits per pixel) into colours 0x00RRGGBB.
struct BitmapResource {
    int id;
    int width, height, bitsPerPixel;
    std::span<const std::uint32_t> palette;
    std::span<const std::uint8_t> bits;
};

struct ClassEntry {
    std::string_view progId;
    CLSID clsid;
};

struct ModuleInfo {
    HINSTANCE instance; // the library's load address
    const TypeLibDesc* typeLib;
    std::span<const BitmapResource> bitmaps;
    std::span<const ClassEntry> classes;
};

// Called by a library when it is loaded; it stays registered for the process's life.
bool RegisterModule(const ModuleInfo& info);
// The module whose code holds this address (as dladdr finds it), or nullptr.
HINSTANCE ModuleOfAddress(const void* address);
// The path of that module's file.
std::string ModulePath(const void* address);

std::optional<CLSID> LoadedClass(std::string_view progId);
// The bitmap resource as a colour bitmap; nullptr when the module has none of that id.
gdi::HBITMAP LoadBitmapA(HINSTANCE instance, int id);
const BitmapResource* FindBitmapResource(HINSTANCE instance, int id);

} // namespace activex
