// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/activex/http.h"

#include <dlfcn.h>

#include <cstdio>

namespace activex::http {

namespace {

// Found as this library's own dependencies are, through its run path: beside it.
GetFunction load() {
    void* lib = ::dlopen("liborb_http.so", RTLD_NOW | RTLD_LOCAL);
    void* get = lib ? ::dlsym(lib, "orb_http_get") : nullptr;
    if (!get) std::fprintf(stderr, "cannot download over http: %s\n", ::dlerror());
    return reinterpret_cast<GetFunction>(get);
}

} // namespace

QPointer<QObject> Get(const QUrl& url, qint64 maxBytes, QObject* context, Done done) {
    static const GetFunction get = load();
    if (!get) return nullptr;
    return get(url, maxBytes, context, std::move(done));
}

void Abort(QObject* download) {
    // A slot of the network's reply, reached without linking the network here.
    if (download) QMetaObject::invokeMethod(download, "abort");
}

} // namespace activex::http
