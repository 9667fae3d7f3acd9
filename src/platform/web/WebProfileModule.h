#pragma once
// The entry of the small module that holds what of the web engine has to be
// C++: the private profiles of web views and their refusal of the network.
// It links the web engine, so the web engine's libraries are loaded with it,
// when the first view is made, and not at start. WebView loads it; nothing
// else needs this header.

#include <QUrl>

class QObject;

namespace halcyonite::platform {

struct WebProfileModule {
    // Told each request refused (on the thread the web engine asks from).
    using Refused = void (*)(const QUrl& url);
    // An off-the-record profile (a QQuickWebEngineProfile), perhaps refusing
    // every request but the page's own resources (qrc:, data:, blob:,
    // about:). The caller owns it.
    QObject* (*makePrivateProfile)(bool refuseNetwork, Refused refused);
    // Requests a profile made here has refused so far.
    int (*refusedRequests)(const QObject* profile);
};

} // namespace halcyonite::platform

// The module's one exported symbol, a C function of this type.
using HalcyoniteWebProfileModuleEntry = const halcyonite::platform::WebProfileModule* (*)();
#define HALCYONITE_WEB_PROFILE_MODULE_ENTRY "halcyoniteWebProfileModule"
