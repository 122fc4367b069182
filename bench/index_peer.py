#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The indexing peer: Xapian's own TermGenerator, driven from Debian's Python bindings, over
the texts bench_find takes out of its database (title, class and text of each topic, UTF-8,
each ended by a NUL), with the settings the viewer's index uses. Prints the CPU and wall
seconds of the indexing alone, reading the file left out.

usage: index_peer.py TEXTS DATABASE-FOLDER [--no-termlist]
Run it pinned to one core (taskset -c N) to compare with a build on one core."""
import sys
import time

import xapian

COMMIT_EVERY = 2500  # a batch that holds a build's memory in bounds without committing often


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        fields = f.read().split(b"\0")
    topics = [
        [s.decode("utf-8") for s in fields[i:i + 3]] for i in range(0, len(fields) - 2, 3)
    ]
    flags = (xapian.DB_CREATE_OR_OVERWRITE | xapian.DB_BACKEND_GLASS | xapian.DB_NO_SYNC
             | xapian.DB_DANGEROUS)
    if "--no-termlist" in sys.argv[3:]:
        flags |= xapian.DB_NO_TERMLIST

    cpu, wall = time.process_time(), time.perf_counter()
    db = xapian.WritableDatabase(sys.argv[2], flags)
    tg = xapian.TermGenerator()
    tg.set_stemmer(xapian.Stem("english"))
    tg.set_stemming_strategy(xapian.TermGenerator.STEM_SOME)
    pending = 0
    for title, class_name, text in topics:
        doc = xapian.Document()
        tg.set_document(doc)
        tg.index_text(title, 1, "S")
        tg.increase_termpos()
        tg.index_text(class_name, 1, "XC")
        tg.increase_termpos()
        tg.index_text(title, 6)
        tg.increase_termpos()
        tg.index_text(class_name, 2)
        tg.increase_termpos()
        tg.index_text(text)
        doc.set_data(title)
        db.add_document(doc)
        pending += 1
        if pending == COMMIT_EVERY:
            db.commit()
            pending = 0
    db.commit()
    db.close()
    print(f"{time.process_time() - cpu:.6f} {time.perf_counter() - wall:.6f} {len(topics)}")


if __name__ == "__main__":
    main()
