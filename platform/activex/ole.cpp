// SPDX-License-Identifier: GPL-3.0-or-later
// Identifiers, type library look-ups and the table of loaded control modules.
#include <dlfcn.h>

#include <cctype>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/activex/com.h"
#include "platform/activex/module.h"
#include "platform/activex/typelib.h"

namespace activex {

std::string GuidToString(const GUID& g) {
    // The text takes 38 characters and the terminating zero, so 40 are enough.
    char s[40];
    std::snprintf(s, sizeof s, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1,
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return s;
}

std::optional<GUID> GuidFromString(std::string_view t) {
    // {8-4-4-4-12}
    if (t.size() != 38 || t.front() != '{' || t.back() != '}') return std::nullopt;
    // Reads digits of either case from a fixed place, or gives nullopt at the first other
    // character. "1F" gives 1, then 1 * 16 + 15 = 31. No caller asks for more than 8 digits, so v
    // can't overflow.
    auto hex = [&](std::size_t at, int digits) -> std::optional<std::uint32_t> {
        std::uint32_t v = 0;
        for (int i = 0; i < digits; ++i) {
            const char c = t[at + i];
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
            v = v * 16 + static_cast<std::uint32_t>(
                             std::isdigit(static_cast<unsigned char>(c))
                                 ? c - '0'
                                 : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
        }
        return v;
    };
    // The size check above makes these fixed positions, and those hex() reads, lie within the
    // text.
    if (t[9] != '-' || t[14] != '-' || t[19] != '-' || t[24] != '-') return std::nullopt;
    GUID g{};
    auto d1 = hex(1, 8), d2 = hex(10, 4), d3 = hex(15, 4);
    if (!d1 || !d2 || !d3) return std::nullopt;
    g.Data1 = *d1;
    g.Data2 = static_cast<std::uint16_t>(*d2);
    g.Data3 = static_cast<std::uint16_t>(*d3);
    // Where each byte's two digits start. The step from 22 to 25 skips the dash at 24; the last
    // pair ends at 36, just before the closing brace.
    const std::size_t at[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        auto b = hex(at[i], 2);
        if (!b) return std::nullopt;
        g.Data4[i] = static_cast<std::uint8_t>(*b);
    }
    return g;
}

namespace {
// Compares byte by byte without regard to case; names of different length never match.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Made on first use, like the table below, so a library can register during static initialisation,
// whatever the order in which globals are constructed.
std::mutex& modulesLock() {
    static std::mutex m;
    return m;
}
std::vector<ModuleInfo>& modules() {
    static std::vector<ModuleInfo> m;
    return m;
}
} // namespace

// The result points into the library's description and is no copy, so it is good only as long as
// that is.
const TypeInfoDesc* FindType(const TypeLibDesc& lib, const GUID& guid) {
    for (const TypeInfoDesc& t : lib.types)
        if (t.guid == guid) return &t;
    return nullptr;
}

// kinds is a bit mask: entries that share a name, such as the get and the put of one property, are
// told apart by it. The first entry with any of the bits wins.
const MemberDesc* FindMember(const TypeInfoDesc& type, std::string_view name, int kinds) {
    for (const MemberDesc& m : type.members)
        if ((m.kind & kinds) && sameName(m.name, name)) return &m;
    return nullptr;
}

const MemberDesc* FindMember(const TypeInfoDesc& type, DISPID id, int kinds) {
    for (const MemberDesc& m : type.members)
        if ((m.kind & kinds) && m.memid == id) return &m;
    return nullptr;
}

const TypeInfoDesc* ImplementedType(const TypeLibDesc& lib, const TypeInfoDesc& coclass,
                                    int flags) {
    // flags must be equal, not merely contained: an entry with one more flag set is passed over.
    // The first equal entry decides, even when FindType then finds no type for it.
    for (const ImplType& i : coclass.implTypes)
        if (i.flags == flags) return FindType(lib, *i.iid);
    return nullptr;
}

bool RegisterModule(const ModuleInfo& info) {
    std::lock_guard g(modulesLock());
    // Only the pointers and spans are copied, so the tables they refer to must stay in memory as
    // long as the module is registered.
    modules().push_back(info);
    return true;
}

HINSTANCE ModuleOfAddress(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info)) return nullptr;
    // The load address, the same value a library gives as ModuleInfo::instance, so it can be used
    // to look up bitmaps.
    return info.dli_fbase;
}

std::string ModulePath(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return {};
    const std::string name = info.dli_fname;
    if (name.rfind("/proc/self/fd/", 0) != 0) return name;
    // Loaded through a descriptor, which is closed by now: the mapping still names the file.
    std::ifstream maps("/proc/self/maps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR, &from, &to) != 2) continue;
        // The fields before the path (address range, permissions, offset, device, inode) hold no
        // slash, so the first one starts the path, and spaces in it are kept.
        const std::size_t slash = line.find('/');
        // The end of a range is exclusive: for 1000-2000, address 1fff belongs to it and 2000 to
        // the next.
        if (at >= from && at < to && slash != std::string::npos) return line.substr(slash);
    }
    return {};
}

std::optional<CLSID> LoadedClass(std::string_view progId) {
    std::lock_guard g(modulesLock());
    // When two modules serve the same identifier, the one registered first is taken.
    for (const ModuleInfo& m : modules())
        for (const ClassEntry& c : m.classes)
            if (sameName(c.progId, progId)) return c.clsid;
    return std::nullopt;
}

const BitmapResource* FindBitmapResource(HINSTANCE instance, int id) {
    std::lock_guard g(modulesLock());
    for (const ModuleInfo& m : modules())
        if (m.instance == instance)
            for (const BitmapResource& b : m.bitmaps)
                if (b.id == id) return &b;
    return nullptr;
}

gdi::HBITMAP LoadBitmapA(HINSTANCE instance, int id) {
    const BitmapResource* r = FindBitmapResource(instance, id);
    // The loop below reads one byte per pixel as a palette index, so other depths are refused.
    if (!r || r->bitsPerPixel != 8) return nullptr;
    // Rows are padded to four bytes: a width of 5 gives 8 / 4 * 4 = 8, a width of 8 stays 8.
    const int stride = (r->width + 3) / 4 * 4;
    // With fewer bytes than stride times height, the loop would read past the end of the data.
    if (r->bits.size() < static_cast<std::size_t>(stride * r->height)) return nullptr;
    QImage img(r->width, r->height, QImage::Format_RGB32);
    for (int y = 0; y < r->height; ++y)
        for (int x = 0; x < r->width; ++x) {
            const std::uint8_t i = r->bits[y * stride + x];
            // An index beyond the palette becomes black; the top byte makes the pixel opaque.
            img.setPixel(x, y, 0xFF000000u | (i < r->palette.size() ? r->palette[i] : 0));
        }
    return gdi::CreateBitmapFromImage(img);
}

} // namespace activex
