// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A database file under construction, record by record. Nothing here checks that the result
// is a sensible database: tests use it to write exactly the bytes they want, malformed or not.
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/hdb/records.h"

namespace hdbpack {

using files::Record;

class Image {
  public:
    // Record recno (1-based), grown with zero records when it lies past the end. A partial
    // record left at the end by a stored text is completed with zeros first.
    Record& at(std::int64_t recno);
    void put(std::int64_t recno, const Record& r) { at(recno) = r; }
    // Encodes a record struct over the bytes already at recno, so bytes of fields the struct
    // does not carry stay as placed.
    template <class T> void put(std::int64_t recno, const T& fields) {
        orb::hdb::encode(fields, at(recno));
    }

    // Appends bytes at the start of the next free record and returns that record's number.
    // The bytes ignore the record grid after that; the image may end mid-record.
    std::int32_t appendText(std::string_view bytes);
    // Record number at which the next appendText would start.
    std::int32_t nextRecord() const;

    // Cuts or zero-extends the image to exactly n bytes (a file that ends mid-record).
    void resize(std::size_t n) { bytes_.resize(n, '\0'); }
    std::int64_t recordCount() const {
        return static_cast<std::int64_t>((bytes_.size() + files::kRecordLength - 1) /
                                         files::kRecordLength);
    }

    const std::string& bytes() const { return bytes_; }
    // False when the file cannot be written; errno then tells why.
    bool write(const std::string& path) const;

  private:
    std::string bytes_;
};

} // namespace hdbpack
