// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gdi/gdi.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/forms/colour.h"

namespace gdi {
namespace {

// Emulates a small part of the Windows GDI in memory, with QImage holding the pixels. One table
// owns the objects; a handle is an object's address, looked up there and matched against the
// expected kind before use. A caller creates a memory context, selects a bitmap and a brush into
// it and draws, which alters the selected bitmap and then runs the context's hook. Pattern and
// source transfers share one blit, while icons are alpha-blended. A screen context accepts drawing
// but keeps no pixels. A recursive lock guards the table and its objects.
enum class Kind { DC, Bitmap, Brush, Palette, Icon };

// Base of what the table owns. The kind is what find() checks before it casts down, so it must
// match the derived type; the virtual destructor lets the table delete through this base.
struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    // Stock objects are shared by contexts: they never record where they are selected, and
    // DeleteObject reports success for them without removing them.
    bool stock = false;
};

struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    QImage img; // RGB32; a monochrome one holds only black and white
    bool mono = false;
    // The handle of the context that holds this bitmap, or null. SelectObject uses it to refuse a
    // second context, and DeleteObject to refuse deletion.
    void* selectedIn = nullptr;
};

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    COLORREF colour = 0;
};

// Holds no colours, since drawing here is in full RGB; only its identity and its selection are
// tracked.
struct Palette : Object {
    Palette() : Object(Kind::Palette) {}
    void* selectedIn = nullptr;
};

struct Icon : Object {
    Icon() : Object(Kind::Icon) {}
    QImage img; // ARGB32
};

// The pointers are borrowed from the table, not owned. A memory context has a bitmap from its
// creation on, while a screen context has none, so code that draws or reads pixels must test for
// that.
struct DC : Object {
    DC() : Object(Kind::DC) {}
    bool screen = false;
    Bitmap* bitmap = nullptr;
    Brush* brush = nullptr;
    Palette* palette = nullptr;
    // COLORREF order, red in the low byte. They matter when a blit goes between monochrome and
    // colour: the destination's pair colours a monochrome source, the source's background decides
    // what turns white.
    COLORREF bk = 0xFFFFFF, text = 0;
    std::function<void()> hook;
};

constexpr COLORREF kWhite = 0xFFFFFF;
// Upper bound on width times height, 67,108,864 pixels: 8192 x 8192 just fits. At four bytes a
// pixel that is 256 MB.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

// Kept per thread, so one thread's failure does not overwrite another's. Success does not clear
// it.
thread_local DWORD lastError = 0;
bool drawStateAvailable = true;

// Recursive because a context's hook runs while the lock is held and may call back into these
// functions on the same thread; a plain mutex would deadlock there.
std::recursive_mutex& lock() {
    static std::recursive_mutex m;
    return m;
}
std::unordered_map<void*, std::unique_ptr<Object>>& table() {
    static std::unordered_map<void*, std::unique_ptr<Object>> t;
    return t;
}

// Hands ownership to the table and returns the address, which is the key and the handle. The
// pointer is read before the move, as the unique_ptr is empty afterwards.
template <class T> T* add(std::unique_ptr<T> o) {
    T* p = o.get();
    table().emplace(static_cast<void*>(p), std::move(o));
    return p;
}

// The handle is only compared as a key until it is found, so an unknown one yields null without
// being dereferenced. An object of another kind yields null too.
template <class T> T* find(void* handle, Kind kind) {
    if (!handle) return nullptr;
    auto it = table().find(handle);
    if (it == table().end() || it->second->kind != kind) return nullptr;
    return static_cast<T*>(it->second.get());
}
DC* dcOf(HDC h) {
    return find<DC>(h, Kind::DC);
}
Bitmap* bitmapOf(void* h) {
    return find<Bitmap>(h, Kind::Bitmap);
}

// Records the error and returns a null of the handle type wanted, so a creating function can fail
// in one statement.
template <class T> T* failed(DWORD error = ERROR_INVALID_HANDLE) {
    lastError = error;
    return nullptr;
}

struct Stock {
    Bitmap* bitmap; // the 1 x 1 monochrome bitmap a memory context starts with
    Brush* white;
    Palette* palette;
};
// Built on first use and added to the table like other objects, so that the handle SelectObject
// returns for a stock object can be selected back later. Callers hold the lock, because building
// it writes to the table.
Stock& stock() {
    static Stock s = [] {
        auto b = std::make_unique<Bitmap>();
        b->img = QImage(1, 1, QImage::Format_RGB32);
        b->img.fill(0xFF000000u);
        b->mono = true;
        auto w = std::make_unique<Brush>();
        w->colour = kWhite;
        auto p = std::make_unique<Palette>();
        for (Object* o : {static_cast<Object*>(b.get()), static_cast<Object*>(w.get()),
                          static_cast<Object*>(p.get())})
            o->stock = true;
        return Stock{add(std::move(b)), add(std::move(w)), add(std::move(p))};
    }();
    return s;
}

COLORREF fromPixel(QRgb p) {
    return RGB(qRed(p), qGreen(p), qBlue(p));
}
// The two layouts differ: COLORREF keeps red in the low byte, QRgb keeps blue there. Thus
// 0x0000FF, red as a COLORREF, becomes 0xFFFF0000, with the alpha set to opaque.
QRgb toPixel(COLORREF c) {
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
// A colour as a monochrome surface takes it: light is white.
COLORREF toMono(COLORREF c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    // Weighted brightness in integers: pure green gives 255 * 59 / 100 = 150 and turns white, pure
    // red gives 76 and turns black.
    return (r * 30 + g * 59 + b * 11) / 100 >= 128 ? kWhite : 0;
}

// The 8-entry truth table in bits 16..23 of a raster operation, over pattern, source and
// destination bits.
COLORREF rop3(DWORD rop, COLORREF p, COLORREF s, COLORREF d) {
    const unsigned table = (rop >> 16) & 0xFF;
    COLORREF out = 0;
    for (int m = 0; m < 8; ++m) {
        if (!((table >> m) & 1)) continue;
        // Each set table entry adds the bits where pattern, source and destination match the
        // entry's index m, read as binary PSD. SRCCOPY has table 0xCC, entries 2, 3, 6 and 7,
        // exactly those with the source bit set, so the result is the source.
        out |= ((m & 4) ? p : ~p) & ((m & 2) ? s : ~s) & ((m & 1) ? d : ~d);
    }
    // The complements also set the top byte; masking it off keeps the comparison with white in
    // blit() valid.
    return out & 0xFFFFFF;
}
bool usesSource(DWORD rop) {
    const unsigned t = (rop >> 16) & 0xFF;
    // Compares the entries whose source bit is 0 (0, 1, 4, 5) with their partners two places up. A
    // difference means the source matters: 0xCC gives 0x33, so it does; PATCOPY's 0xF0 gives 0, so
    // it does not.
    return ((t ^ (t >> 2)) & 0x33) != 0;
}

void changed(DC* dc) {
    if (dc->hook) {
        // Runs a copy, since the hook may replace itself or delete its context while it runs. For
        // the same reason callers finish with the context before they call this.
        auto hook = dc->hook;
        hook();
    }
}

// Combines pattern, source and destination pixel by pixel, without scaling. Pixels outside either
// image are skipped and leave the destination as it was; a zero or negative size draws nothing and
// still succeeds. Callers hold the lock and report the change themselves.
BOOL blit(DC* d, int x, int y, int w, int h, DC* s, int sx, int sy, DWORD rop) {
    Bitmap* db = d->bitmap;
    if (!db || d->screen) return TRUE; // the screen itself is not kept
    const bool needS = usesSource(rop);
    QImage src;
    bool srcMono = false;
    COLORREF srcBk = kWhite;
    if (needS) {
        // A source is demanded only if the operation reads one, so a null source is fine for a
        // pattern fill. A screen context cannot serve as source, having no bitmap.
        if (!s || !s->bitmap) {
            lastError = ERROR_INVALID_HANDLE;
            return FALSE;
        }
        // A transfer within one bitmap reads from a copy, so overlapping areas do not pick up
        // pixels already written. For another bitmap the QImage assignment only shares the data.
        src = s->bitmap == db ? db->img.copy() : s->bitmap->img;
        srcMono = s->bitmap->mono;
        srcBk = s->bk;
    }
    const COLORREF pat = db->mono ? toMono(d->brush->colour) : d->brush->colour;
    QImage& out = db->img;
    for (int j = 0; j < h; ++j) {
        const int dy = y + j;
        if (dy < 0 || dy >= out.height()) continue;
        // Treating the row as QRgb relies on bitmaps being stored as RGB32. scanLine() also
        // detaches the image, so copies handed out earlier keep their old pixels.
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(dy));
        for (int i = 0; i < w; ++i) {
            const int dx = x + i;
            if (dx < 0 || dx >= out.width()) continue;
            COLORREF sv = 0;
            if (needS) {
                const int px = sx + i, py = sy + j;
                if (px < 0 || py < 0 || px >= src.width() || py >= src.height()) continue;
                const COLORREF c = fromPixel(src.pixel(px, py));
                // Colour to monochrome: pixels equal to the source's background turn white, the
                // rest black. Monochrome to colour: white takes the destination's background
                // colour and black its text colour. Between like surfaces the pixel passes
                // unchanged.
                if (db->mono)
                    sv = srcMono ? c : (c == srcBk ? kWhite : 0);
                else
                    sv = srcMono ? (c ? d->bk : d->text) : c;
            }
            COLORREF r = rop3(rop, pat, sv, fromPixel(row[dx]));
            // Keeps a monochrome bitmap strictly black and white whatever the operation produced.
            if (db->mono) r = r == kWhite ? kWhite : 0;
            row[dx] = toPixel(r);
        }
    }
    return TRUE;
}

} // namespace

DWORD GetLastError() {
    return lastError;
}
void SetLastError(DWORD error) {
    lastError = error;
}

// Only the whole screen, a null window, is available. Each call makes a new context, which
// ReleaseDC must end, as DeleteDC refuses screen contexts.
HDC GetDC(void* window) {
    std::lock_guard g(lock());
    if (window) return failed<HDC__>();
    auto dc = std::make_unique<DC>();
    dc->screen = true;
    dc->brush = stock().white;
    dc->palette = stock().palette;
    return reinterpret_cast<HDC>(add(std::move(dc)));
}

int ReleaseDC(void*, HDC h) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    if (!dc || !dc->screen) return 0;
    table().erase(h);
    return 1;
}

// A null handle is accepted; one that is not null must name a live context. The new context starts
// with the 1 x 1 monochrome stock bitmap, so a real bitmap must be selected before drawing of any
// size.
HDC CreateCompatibleDC(HDC h) {
    std::lock_guard g(lock());
    if (h && !dcOf(h)) return failed<HDC__>();
    auto dc = std::make_unique<DC>();
    dc->bitmap = stock().bitmap;
    dc->brush = stock().white;
    dc->palette = stock().palette;
    return reinterpret_cast<HDC>(add(std::move(dc)));
}

BOOL DeleteDC(HDC h) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    if (!dc || dc->screen) {
        lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    // Clears the marks before the context goes, otherwise its bitmap could be neither deleted nor
    // selected elsewhere.
    if (dc->bitmap && !dc->bitmap->stock) dc->bitmap->selectedIn = nullptr;
    if (dc->palette && !dc->palette->stock) dc->palette->selectedIn = nullptr;
    table().erase(h);
    return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC h, int width, int height) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    if (!dc || width < 0 || height < 0) return failed<HBITMAP__>(ERROR_INVALID_PARAMETER);
    // The new bitmap follows the one selected in the context. A fresh memory context still holds
    // the monochrome stock bitmap and so yields a monochrome one; pass a screen context, or one
    // with a colour bitmap, to get colour. Reading the bitmap unchecked is sound because memory
    // contexts always have one.
    const bool mono = width == 0 || height == 0 || (!dc->screen && dc->bitmap->mono);
    if (width == 0 || height == 0) width = height = 1;
    // Widened before multiplying: 65536 x 65536 would overflow an int.
    if (static_cast<long long>(width) * height > kMaxPixels)
        return failed<HBITMAP__>(ERROR_INVALID_PARAMETER);
    auto b = std::make_unique<Bitmap>();
    b->img = QImage(width, height, QImage::Format_RGB32);
    b->img.fill(0xFF000000u);
    b->mono = mono;
    return reinterpret_cast<HBITMAP>(add(std::move(b)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    std::lock_guard g(lock());
    if (width <= 0 || height <= 0 || planes != 1 ||
        static_cast<long long>(width) * height > kMaxPixels)
        return failed<HBITMAP__>(ERROR_INVALID_PARAMETER);
    auto b = std::make_unique<Bitmap>();
    b->img = QImage(width, height, QImage::Format_RGB32);
    b->img.fill(0xFF000000u);
    b->mono = bitsPerPixel == 1;
    if (bits && b->mono) {
        const auto* bytes = static_cast<const unsigned char*>(bits);
        // Monochrome rows are padded to 16 bits: a width of 17 takes (17 + 15) / 16 * 2 = 4 bytes.
        // The leftmost pixel is the highest bit, so x = 9 is bit 6 of byte 1.
        const int stride = ((width + 15) / 16) * 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((bytes[y * stride + x / 8] >> (7 - x % 8)) & 1)
                    b->img.setPixel(x, y, 0xFFFFFFFFu);
    } else if (bits && bitsPerPixel == 32) {
        // Rows of 32-bit pixels follow each other without padding, blue in the low byte as in
        // QRgb. The top byte is replaced by opaque alpha.
        const auto* px = static_cast<const std::uint32_t*>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                b->img.setPixel(x, y, 0xFF000000u | (px[y * width + x] & 0xFFFFFF));
    }
    return reinterpret_cast<HBITMAP>(add(std::move(b)));
}

// Takes bitmaps and brushes and returns the object replaced, which the caller selects back before
// deleting its own. Palettes go through SelectPalette.
HGDIOBJ SelectObject(HDC h, HGDIOBJ object) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    if (!dc) return failed<void>();
    if (Bitmap* b = bitmapOf(object)) {
        // A bitmap lives in one context at a time; the screen holds none.
        if (dc->screen || (!b->stock && b->selectedIn && b->selectedIn != h))
            return failed<void>(ERROR_INVALID_PARAMETER);
        Bitmap* old = dc->bitmap;
        // The old mark is cleared before the new one is set; when the same bitmap is selected
        // again, the other order would leave it unmarked.
        if (old && !old->stock) old->selectedIn = nullptr;
        if (!b->stock) b->selectedIn = h;
        dc->bitmap = b;
        return old;
    }
    if (Brush* b = find<Brush>(object, Kind::Brush)) {
        Brush* old = dc->brush;
        dc->brush = b;
        return old;
    }
    return failed<void>();
}

BOOL DeleteObject(HGDIOBJ object) {
    std::lock_guard g(lock());
    auto it = object ? table().find(object) : table().end();
    // Contexts and icons have their own ends, in DeleteDC, ReleaseDC and DestroyIcon.
    if (it == table().end() || it->second->kind == Kind::DC || it->second->kind == Kind::Icon) {
        lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    Object* o = it->second.get();
    if (o->stock) return TRUE;
    // An object still selected into a context stays, as the context still draws with it.
    if (o->kind == Kind::Bitmap && static_cast<Bitmap*>(o)->selectedIn) return FALSE;
    if (o->kind == Kind::Palette && static_cast<Palette*>(o)->selectedIn) return FALSE;
    // A brush may be in several contexts at once and carries no mark, so the contexts in the table
    // are searched for it.
    if (o->kind == Kind::Brush)
        for (auto& [h, other] : table())
            if (other->kind == Kind::DC && static_cast<DC*>(other.get())->brush == o) return FALSE;
    table().erase(it);
    return TRUE;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    std::lock_guard g(lock());
    auto b = std::make_unique<Brush>();
    b->colour = colour & 0xFFFFFF;
    return reinterpret_cast<HBRUSH>(add(std::move(b)));
}

HPALETTE CreateHalftonePalette(HDC h) {
    std::lock_guard g(lock());
    if (h && !dcOf(h)) return failed<HPALETTE__>();
    return reinterpret_cast<HPALETTE>(add(std::make_unique<Palette>()));
}

HPALETTE SelectPalette(HDC h, HPALETTE palette, BOOL) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    Palette* p = find<Palette>(palette, Kind::Palette);
    if (!dc || !p) return failed<HPALETTE__>();
    Palette* old = dc->palette;
    // Cleared first, as in SelectObject, so selecting the same palette again keeps its mark.
    if (old && !old->stock) old->selectedIn = nullptr;
    if (!p->stock) p->selectedIn = h;
    dc->palette = p;
    return reinterpret_cast<HPALETTE>(old);
}

UINT RealizePalette(HDC h) {
    std::lock_guard g(lock());
    if (!dcOf(h)) lastError = ERROR_INVALID_HANDLE;
    // No palette entries are ever mapped, so the count is 0 for a valid context as well.
    return 0;
}

COLORREF SetBkColor(HDC h, COLORREF colour) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    if (!dc) return CLR_INVALID;
    const COLORREF old = dc->bk;
    dc->bk = colour & 0xFFFFFF;
    return old;
}
COLORREF GetBkColor(HDC h) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    return dc ? dc->bk : CLR_INVALID;
}
COLORREF SetTextColor(HDC h, COLORREF colour) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    if (!dc) return CLR_INVALID;
    const COLORREF old = dc->text;
    dc->text = colour & 0xFFFFFF;
    return old;
}
COLORREF GetTextColor(HDC h) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    return dc ? dc->text : CLR_INVALID;
}

COLORREF GetPixel(HDC h, int x, int y) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    // CLR_INVALID also covers a screen context and a point outside the bitmap.
    if (!dc || !dc->bitmap || !dc->bitmap->img.valid(x, y)) return CLR_INVALID;
    return fromPixel(dc->bitmap->img.pixel(x, y));
}

COLORREF GetSysColor(int index) {
    // The high bit marks the number as a system colour index for toQColor(). An index it has no
    // colour for gives black.
    const auto c = forms::toQColor(0x80000000u | static_cast<std::uint32_t>(index));
    return c ? RGB(c->red(), c->green(), c->blue()) : 0;
}

int FillRect(HDC h, const RECT* r, HBRUSH brush) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    Brush* b = find<Brush>(brush, Kind::Brush);
    if (!dc || !b || !r) return 0;
    // The brush is lent to the context for one PATCOPY, then put back before the hook runs, so the
    // hook sees the context's own brush.
    Brush* old = dc->brush;
    dc->brush = b;
    blit(dc, r->left, r->top, r->right - r->left, r->bottom - r->top, nullptr, 0, 0, PATCOPY);
    dc->brush = old;
    changed(dc);
    return 1;
}

BOOL PatBlt(HDC h, int x, int y, int width, int height, DWORD rop) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    // There is no source to pass on, so an operation that would read one is refused before
    // drawing.
    if (!dc || usesSource(rop)) {
        lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    const BOOL ok = blit(dc, x, y, width, height, nullptr, 0, 0, rop);
    changed(dc);
    return ok;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    std::lock_guard g(lock());
    DC* d = dcOf(dest);
    if (!d) {
        lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    const BOOL ok = blit(d, x, y, width, height, dcOf(src), srcX, srcY, rop);
    if (ok) changed(d);
    return ok;
}

BOOL DrawEdge(HDC h, RECT* r, UINT edge, UINT flags) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    // Needs at least one of the outer edge bits. If both are given, raised wins below.
    if (!dc || !r || !(edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER))) return FALSE;
    if (!dc->bitmap || dc->screen) return TRUE;
    const bool soft = flags & BF_SOFT;
    const bool raised = edge & BDR_RAISEDOUTER;
    const COLORREF light = GetSysColor(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT);
    const COLORREF dark = GetSysColor(soft || !raised ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW);
    const QRgb topLeft = toPixel(raised ? light : dark);
    // Raised edges are light at the top left and dark at the bottom right; sunken ones are the
    // reverse, with the shadow colour first and the highlight last.
    const QRgb bottomRight = toPixel(raised ? dark : GetSysColor(COLOR_BTNHIGHLIGHT));
    QImage& img = dc->bitmap->img;
    auto put = [&](int x, int y, QRgb c) {
        if (img.valid(x, y)) img.setPixel(x, y, c);
    };
    if (flags & BF_TOP)
        for (int x = r->left; x < r->right; ++x)
            put(x, r->top, topLeft);
    if (flags & BF_LEFT)
        for (int y = r->top; y < r->bottom; ++y)
            put(r->left, y, topLeft);
    if (flags & BF_BOTTOM)
        for (int x = r->left; x < r->right; ++x)
            put(x, r->bottom - 1, bottomRight);
    // Right and bottom are exclusive, hence the - 1. These sides are drawn last, so they take the
    // corners shared with the top and left.
    if (flags & BF_RIGHT)
        for (int y = r->top; y < r->bottom; ++y)
            put(r->right - 1, y, bottomRight);
    changed(dc);
    return TRUE;
}

namespace {
void composite(QImage& dest, bool mono, int x, int y, const QImage& icon) {
    for (int j = 0; j < icon.height(); ++j)
        for (int i = 0; i < icon.width(); ++i) {
            if (!dest.valid(x + i, y + j)) continue;
            const QRgb s = icon.pixel(i, j);
            const int a = qAlpha(s);
            if (a == 0) continue;
            const QRgb d = dest.pixel(x + i, y + j);
            // Blends one channel, with 127 added to round to nearest. White at alpha 128 over
            // black gives (32640 + 127) / 255 = 128, which a monochrome bitmap then takes as
            // white; alpha 255 gives the icon's colour exactly.
            auto mix = [a](int sc, int dc) { return (sc * a + dc * (255 - a) + 127) / 255; };
            QRgb out =
                qRgb(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d)));
            if (mono) out = toPixel(toMono(fromPixel(out)));
            dest.setPixel(x + i, y + j, out);
        }
}
} // namespace

BOOL DrawIcon(HDC h, int x, int y, HICON icon) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    Icon* i = find<Icon>(icon, Kind::Icon);
    if (!dc || !i) {
        lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    // On a screen context nothing is drawn, yet the call succeeds and the hook runs.
    if (dc->bitmap && !dc->screen) composite(dc->bitmap->img, dc->bitmap->mono, x, y, i->img);
    changed(dc);
    return TRUE;
}

void SetDrawStateAvailable(bool available) {
    drawStateAvailable = available;
}

BOOL DrawStateA(HDC h, HBRUSH, DRAWSTATEPROC, std::intptr_t data, std::uintptr_t, int x, int y,
                int cx, int cy, UINT flags) {
    if (!drawStateAvailable) {
        lastError = ERROR_CALL_NOT_IMPLEMENTED;
        return FALSE;
    }
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    void* handle = reinterpret_cast<void*>(data);
    const UINT type = flags & 0xF;
    QImage img;
    bool icon = false;
    if (type == DST_BITMAP) {
        // The conversion gives opaque pixels, so when not greyed a bitmap replaces what lies
        // beneath it, while an icon keeps its own alpha.
        if (Bitmap* b = bitmapOf(handle)) img = b->img.convertToFormat(QImage::Format_ARGB32);
    } else if (type == DST_ICON) {
        if (Icon* i = find<Icon>(handle, Kind::Icon)) img = i->img, icon = true;
    }
    if (!dc || img.isNull()) {
        lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    // Zero means the image's own size. Any other size crops the image from its top left and does
    // not scale it.
    if (cx == 0) cx = img.width();
    if (cy == 0) cy = img.height();
    img = img.copy(0, 0, cx, cy);
    if (!dc->bitmap || dc->screen) return TRUE;
    QImage& out = dc->bitmap->img;
    if (!(flags & DSS_DISABLED)) {
        composite(out, dc->bitmap->mono, x, y, img);
    } else {
        // Greyed: the image's ink, white or clear pixels aside, in the highlight colour one
        // pixel down and right, then in the shadow colour in place.
        auto ink = [&](int i, int j) {
            const QRgb p = img.pixel(i, j);
            return (!icon || qAlpha(p) >= 128) && (p & 0xFFFFFF) != 0xFFFFFF;
        };
        const QRgb hi = toPixel(GetSysColor(COLOR_BTNHIGHLIGHT));
        const QRgb sh = toPixel(GetSysColor(COLOR_BTNSHADOW));
        // The shadow pass comes second, so it wins where the two overlap.
        for (int pass = 0; pass < 2; ++pass)
            for (int j = 0; j < img.height(); ++j)
                for (int i = 0; i < img.width(); ++i) {
                    const int off = pass == 0 ? 1 : 0;
                    if (ink(i, j) && out.valid(x + i + off, y + j + off))
                        out.setPixel(x + i + off, y + j + off, pass == 0 ? hi : sh);
                }
    }
    changed(dc);
    return TRUE;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
    std::lock_guard g(lock());
    if (image.isNull() || static_cast<long long>(image.width()) * image.height() > kMaxPixels)
        return failed<HBITMAP__>(ERROR_INVALID_PARAMETER);
    auto b = std::make_unique<Bitmap>();
    // RGB32 is what blit() needs to address rows. The result counts as a colour bitmap even if the
    // image holds only black and white.
    b->img = image.convertToFormat(QImage::Format_RGB32);
    return reinterpret_cast<HBITMAP>(add(std::move(b)));
}

HICON CreateIconFromImage(const QImage& image) {
    std::lock_guard g(lock());
    if (image.isNull() || static_cast<long long>(image.width()) * image.height() > kMaxPixels)
        return failed<HICON__>(ERROR_INVALID_PARAMETER);
    auto i = std::make_unique<Icon>();
    i->img = image.convertToFormat(QImage::Format_ARGB32);
    return reinterpret_cast<HICON>(add(std::move(i)));
}

BOOL DestroyIcon(HICON icon) {
    std::lock_guard g(lock());
    if (!find<Icon>(icon, Kind::Icon)) return FALSE;
    table().erase(icon);
    return TRUE;
}

QImage BitmapImage(HBITMAP bitmap) {
    std::lock_guard g(lock());
    Bitmap* b = bitmapOf(bitmap);
    // QImage shares its data until one side writes, so the caller gets a cheap snapshot that later
    // drawing does not alter. An unknown handle gives a null image.
    return b ? b->img : QImage();
}

QImage IconImage(HICON icon) {
    std::lock_guard g(lock());
    Icon* i = find<Icon>(icon, Kind::Icon);
    return i ? i->img : QImage();
}

bool IsMonochrome(HBITMAP bitmap) {
    std::lock_guard g(lock());
    Bitmap* b = bitmapOf(bitmap);
    return b && b->mono;
}

QImage DCImage(HDC h) {
    std::lock_guard g(lock());
    DC* dc = dcOf(h);
    // A screen context gives a null image; a memory context with nothing selected gives the 1 x 1
    // stock bitmap.
    return dc && dc->bitmap ? dc->bitmap->img : QImage();
}

void SetDCChangedHook(HDC h, std::function<void()> hook) {
    std::lock_guard g(lock());
    // An empty function removes the hook. An unknown handle is ignored.
    if (DC* dc = dcOf(h)) dc->hook = std::move(hook);
}

ObjectCounts LiveObjects() {
    std::lock_guard g(lock());
    stock();
    ObjectCounts n;
    for (auto& [h, o] : table()) {
        // Stock objects are left out, so the counts cover what callers created and have not yet
        // released, screen contexts included.
        if (o->stock) continue;
        switch (o->kind) {
        case Kind::DC:
            ++n.dcs;
            break;
        case Kind::Bitmap:
            ++n.bitmaps;
            break;
        case Kind::Brush:
            ++n.brushes;
            break;
        case Kind::Palette:
            ++n.palettes;
            break;
        case Kind::Icon:
            ++n.icons;
            break;
        }
    }
    return n;
}

} // namespace gdi
