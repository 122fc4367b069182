// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the tour's picture: a small shaded orb on white, as a 24-bit Windows bitmap.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
// Low byte first, as the bitmap format stores its numbers, whatever the host's byte order.
void put16(std::vector<unsigned char>& b, std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char>& b, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b.push_back(static_cast<unsigned char>((v >> (8 * k)) & 0xFF));
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture OUT.bmp\n");
        return 1;
    }
    constexpr int W = 32, H = 32;
    // The pixel loop writes no padding, so W must stay a multiple of 4: 33 would give 99 bytes
    // where the format needs 100.
    constexpr std::uint32_t rowBytes = W * 3; // already a multiple of 4
    constexpr std::uint32_t pixels = rowBytes * H;
    std::vector<unsigned char> b;
    b.push_back('B');
    b.push_back('M');
    // File size: 14 bytes of file header, 40 of info header and 3072 of pixels make 3126.
    put32(b, 54 + pixels);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, W);
    put32(b, H); // positive: rows run bottom-up
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, pixels);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    for (int y = H - 1; y >= 0; --y) {
        for (int x = 0; x < W; ++x) {
            // 15.5 is the middle of 0..31, so the disc is symmetrical.
            double dx = x - 15.5, dy = y - 15.5;
            double r = std::sqrt(dx * dx + dy * dy);
            unsigned char red = 255, green = 255, blue = 255;
            if (r <= 14.0) {
                // Lit from the upper left.
                double lx = x - 10.0, ly = y - 10.0;
                // Light is 1 at (10, 10), giving 200, 230, 255, the most a byte holds for blue; it
                // falls with distance.
                double light = 1.0 - std::sqrt(lx * lx + ly * ly) / 26.0;
                light = light < 0 ? 0 : light;
                red = static_cast<unsigned char>(20 + 180 * light * light);
                green = static_cast<unsigned char>(60 + 170 * light * light);
                blue = static_cast<unsigned char>(140 + 115 * light);
            }
            b.push_back(blue);
            b.push_back(green);
            b.push_back(red);
        }
    }
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) return 1;
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // errors in flushing buffered bytes.
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
