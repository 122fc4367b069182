#include "tools/hdbpack/image.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace hdbpack {

Record& Image::at(std::int64_t recno) {
    if (recno < 1 || recno > INT32_MAX) throw std::out_of_range("record number out of range");
    auto end = static_cast<std::size_t>(recno) * files::kRecordLength;
    if (bytes_.size() < end) bytes_.resize(end, '\0');
    // Record is an array of bytes with no padding, so it can alias the image's storage.
    static_assert(sizeof(Record) == files::kRecordLength);
    return *reinterpret_cast<Record*>(bytes_.data() + end - files::kRecordLength);
}

std::int32_t Image::nextRecord() const {
    return static_cast<std::int32_t>(recordCount() + 1);
}

std::int32_t Image::appendText(std::string_view text) {
    std::int32_t recno = nextRecord();
    bytes_.resize(static_cast<std::size_t>(files::RecordOffset(recno)), '\0');
    bytes_.append(text);
    return recno;
}

bool Image::write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace hdbpack
