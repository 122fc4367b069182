// SPDX-License-Identifier: GPL-3.0-or-later
// The site's search, offline: every word a query begins matches the words of the index that
// start with it, and a topic is listed when it holds all of them. Results are made with DOM
// text, never as markup.
(function () {
    "use strict";
    var box = document.getElementById("q");
    var status = document.getElementById("status");
    var list = document.getElementById("results");
    var index = window.ORB_SEARCH || { docs: [], words: {} };
    var keys = Object.keys(index.words);

    function words(s) {
        return s.toLowerCase().split(/[^\p{L}\p{N}]+/u).filter(function (w) {
            return w.length > 0;
        });
    }

    function find(query) {
        var hits = null;
        words(query).forEach(function (term) {
            var found = {};
            keys.forEach(function (k) {
                if (k.lastIndexOf(term, 0) === 0) {
                    index.words[k].forEach(function (d) {
                        found[d] = true;
                    });
                }
            });
            if (hits === null) {
                hits = found;
            } else {
                Object.keys(hits).forEach(function (d) {
                    if (!found[d]) delete hits[d];
                });
            }
        });
        return hits === null ? null : Object.keys(hits).map(Number).sort(function (a, b) {
            return a - b;
        });
    }

    function show(query) {
        var docs = find(query);
        list.textContent = "";
        if (docs === null) {
            status.textContent = "";
            return;
        }
        docs.forEach(function (d) {
            var item = document.createElement("li");
            var link = document.createElement("a");
            link.href = index.docs[d][0];
            link.textContent = index.docs[d][1];
            item.appendChild(link);
            list.appendChild(item);
        });
        status.textContent = docs.length === 0 ? "Nothing found."
            : docs.length === 1 ? "1 topic found." : docs.length + " topics found.";
    }

    var query = new URLSearchParams(window.location.search).get("q") || "";
    box.value = query;
    show(query);
    box.addEventListener("input", function () {
        show(box.value);
    });
})();
