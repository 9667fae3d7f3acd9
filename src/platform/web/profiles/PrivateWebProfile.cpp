// The web engine's C++ side of a private web view's profile, built as a
// module of its own (see WebProfileModule.h).

#include "platform/web/WebProfileModule.h"

#include <QStringList>
#include <QWebEngineUrlRequestInterceptor>
#include <QtWebEngineQuick/qquickwebengineprofile.h>

#include <atomic>

namespace {

using halcyonite::platform::WebProfileModule;

// Lets a page have only what it carries with it.
class NetworkRefusal : public QWebEngineUrlRequestInterceptor {
public:
    explicit NetworkRefusal(WebProfileModule::Refused onRefused) : refused_(onRefused) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        static const QStringList local = {QStringLiteral("qrc"), QStringLiteral("data"), QStringLiteral("blob"),
                                          QStringLiteral("about")};
        if (local.contains(info.requestUrl().scheme()))
            return;
        info.block(true);
        ++count;
        if (refused_)
            refused_(info.requestUrl());
    }

    std::atomic<int> count{0};

private:
    WebProfileModule::Refused refused_;
};

class PrivateWebProfile : public QQuickWebEngineProfile {
public:
    PrivateWebProfile(bool refuseNetwork, WebProfileModule::Refused onRefused) : refusal_(onRefused)
    {
        // A profile made without a storage name is off the record.
        setOffTheRecord(true);
        if (refuseNetwork)
            setUrlRequestInterceptor(&refusal_);
    }
    ~PrivateWebProfile() override { setUrlRequestInterceptor(nullptr); }

    int refused() const { return refusal_.count.load(); }

private:
    NetworkRefusal refusal_;
};

QObject* makePrivateProfile(bool refuseNetwork, WebProfileModule::Refused refused)
{
    return new PrivateWebProfile(refuseNetwork, refused);
}

int refusedRequests(const QObject* profile)
{
    const auto* made = dynamic_cast<const PrivateWebProfile*>(profile);
    return made ? made->refused() : 0;
}

const WebProfileModule module{makePrivateProfile, refusedRequests};

} // namespace

extern "C" Q_DECL_EXPORT const WebProfileModule* halcyoniteWebProfileModule()
{
    return &module;
}
