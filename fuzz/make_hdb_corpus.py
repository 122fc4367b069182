#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed databases of fuzz_hdb into corpus/hdb: a few small good files and one of
each kind of damage the loader has to survive. Run it again after changing a seed."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "hdb")


def text(s, n):
    return s.encode("cp1252")[:n].ljust(n, b" ")


def header(cf, cl, of, ol, kf, kl, ix, span, font="Arial", size=10):
    r = bytearray(128)
    struct.pack_into("<6i", r, 18, cf, cl, of, ol, kf, 0)
    struct.pack_into("<2i", r, 46, kl, ix)
    struct.pack_into("<i", r, 74, span)
    r[78:94] = text(font, 16)
    struct.pack_into("<h", r, 94, size)
    return bytes(r)


def cls(name, t=3):
    return struct.pack("<h", t) + text(name, 80) + bytes(46)


def obj(t, klass, title, jid):
    return struct.pack("<h", t) + text(klass, 44) + text(title, 78) + struct.pack("<i", jid)


def keyword(word, jid, t=5):
    return struct.pack("<h", t) + text(word, 110) + struct.pack("<i", jid) + bytes(12)


def entry(jid, topic, first, length, t=1):
    return struct.pack("<hiiiii", t, jid, topic, 0, first, length) + bytes(106)


def topic(title, kind, jid, font="Times", size=12):
    r = bytearray(128)
    r[2:82] = text(title, 80)
    r[82:83] = text(kind, 1)
    struct.pack_into("<i", r, 83, jid)
    r[107:123] = text(font, 16)
    struct.pack_into("<h", r, 123, size)
    return bytes(r)


def image(records, tail=b""):
    """records: {recno: bytes}; tail is appended after the last record."""
    last = max(records)
    out = bytearray(128 * last)
    for n, r in records.items():
        out[(n - 1) * 128:n * 128] = r
    return bytes(out) + tail


def small_db(overrides=None):
    # 1 header, 10 class, 11-13 objects, 14-15 keywords, 16-18 index, 19-21 topics, 22.. texts
    rtf = b"{\\rtf1 Hello <jt=Next,2> and <n=a note,3> <b>bold</b>}"
    note = b"a plain note   "
    recs = {
        1: header(10, 10, 11, 13, 14, 15, 16, 2),
        10: cls("Guide"),
        11: obj(4, "Guide", "Start", 1),
        12: obj(4, "Guide", "Next", 2),
        13: obj(44, "Guide", "A note", 3),
        14: keyword("hello", 1),
        15: keyword("a keyword longer than fourteen", 70000),
        16: entry(1, 19, 22, len(rtf)),
        17: entry(2, 20, 22, len(rtf)),
        18: entry(3, 21, 23, len(note)),
        19: topic("Start", "t", 1),
        20: topic("Next", "t", 2, "", 6),
        21: topic("A note", "n", 3),
        22: rtf.ljust(128, b" "),
    }
    recs.update(overrides or {})
    return image(recs, note)


SEEDS = {
    "empty_sections": header(10, 9, 10, 9, 10, 9, 10, -1),
    "small_valid": small_db(),
    "class_section_at_zero": small_db({1: header(0, 0, 11, 13, 14, 15, 16, 2)}),
    "huge_index_span": small_db({1: header(10, 10, 11, 13, 14, 15, 16, 2000000000)}),
    "index_span_overflows": small_db({1: header(10, 10, 11, 13, 14, 15, 16, 0x7FFFFFFF)}),
    "duplicate_class": small_db({1: header(10, 11, 12, 13, 14, 15, 16, 2), 11: cls("Guide  ")}),
    "class_named_classes": small_db({10: cls("Classes")}),
    "text_length_past_eof": small_db({16: entry(1, 19, 22, 0x7FFFFFF0)}),
    "text_start_past_eof": small_db({16: entry(1, 19, 0x7FFFFFF0, 10)}),
    "topic_record_past_eof": small_db({16: entry(1, 5000, 22, 10)}),
    "wrong_kinds": small_db({10: cls("Guide", 2), 14: keyword("x", 1, 0), 17: entry(2, 20, 22, 5, 0)}),
    "truncated_header": header(10, 9, 10, 9, 10, 9, 10, -1)[:50],
    # Every index entry names JID 2 and the whole file as its text: the last one wins.
    "one_jid_many_entries": small_db({16: entry(2, 19, 1, 128 * 22), 17: entry(2, 20, 22, 40),
                                      18: entry(2, 21, 1, 128 * 22 + 15)}),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name + ".hdb"), "wb") as f:
            f.write(data)
