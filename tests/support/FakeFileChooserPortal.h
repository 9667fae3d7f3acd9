#pragma once
// The desktop portal's file chooser as a test plays it on a private bus
// (PrivateBus): it owns org.freedesktop.portal.Desktop, takes OpenFile and
// SaveFile as xdg-desktop-portal does — answering with the request object's
// path made from the caller's unique name and handle token — notes what it
// was asked, and answers on that request object's Response signal with the
// code and URIs the test set.
//
//     FakeFileChooserPortal portal(bus.connect("portal"));
//     portal.answer = {0, {"file:///tmp/caf%E9.hyx"}};

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace halcyonite::test {

// A virtual object, so the fake needs no meta-object of its own.
class FakeFileChooserPortal : public QDBusVirtualObject {
public:
    // When the Response goes out relative to the method's reply.
    enum class Timing {
        beforeReply,    // at once, before the reply (the race a client must survive)
        afterReply,     // a moment after the reply
        otherPathAfter, // a moment after, on a path not made from the token (older portals)
    };
    struct Answer {
        uint code = 0;
        QStringList uris;
    };
    // What one call asked for.
    struct Call {
        QString method, parentWindow, title;
        QVariantMap options;
        QString filters;       // "Scene files:*.hyx|All files:*"
        QString currentFilter; // "Scene files:*.hyx"
    };

    explicit FakeFileChooserPortal(QDBusConnection bus) : bus_(std::move(bus))
    {
        bus_.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), this);
        owned_ = bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    ~FakeFileChooserPortal() override
    {
        bus_.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        bus_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    bool ok() const { return owned_; }

    Answer answer;
    Timing timing = Timing::afterReply;
    QList<Call> calls;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString method = message.member();
        const QList<QVariant> arguments = message.arguments();
        if (message.interface() != QLatin1String("org.freedesktop.portal.FileChooser")
            || (method != QLatin1String("OpenFile") && method != QLatin1String("SaveFile")) || arguments.size() != 3)
            return false;
        const QVariantMap options = qdbus_cast<QVariantMap>(arguments[2]);
        connection.send(message.createReply(
            QVariant::fromValue(take(method, arguments[0].toString(), arguments[1].toString(), options, message))));
        return true;
    }

private:
    static QString filterText(const QDBusArgument& argument)
    {
        QString name;
        QStringList globs;
        argument.beginStructure();
        argument >> name;
        argument.beginArray();
        while (!argument.atEnd()) {
            uint kind = 0;
            QString pattern;
            argument.beginStructure();
            argument >> kind >> pattern;
            argument.endStructure();
            globs << (kind == 0 ? pattern : QStringLiteral("mime:") + pattern);
        }
        argument.endArray();
        argument.endStructure();
        return name + QLatin1Char(':') + globs.join(QLatin1Char(','));
    }

    QDBusObjectPath take(const QString& method, const QString& parentWindow, const QString& title,
                         const QVariantMap& options, const QDBusMessage& message)
    {
        Call call{method, parentWindow, title, options, {}, {}};
        if (options.contains(QStringLiteral("filters"))) {
            const auto argument = options.value(QStringLiteral("filters")).value<QDBusArgument>();
            QStringList filters;
            argument.beginArray();
            while (!argument.atEnd())
                filters << filterText(argument);
            argument.endArray();
            call.filters = filters.join(QLatin1Char('|'));
        }
        if (options.contains(QStringLiteral("current_filter")))
            call.currentFilter = filterText(options.value(QStringLiteral("current_filter")).value<QDBusArgument>());
        calls.append(call);

        QString sender = message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString token = options.value(QStringLiteral("handle_token")).toString();
        QString handle = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token;
        if (timing == Timing::otherPathAfter)
            handle = QStringLiteral("/org/freedesktop/portal/desktop/request/elsewhere/%1").arg(calls.size());
        const Answer now = answer;
        auto respond = [this, handle, now] {
            QDBusMessage signal = QDBusMessage::createSignal(handle, QStringLiteral("org.freedesktop.portal.Request"),
                                                             QStringLiteral("Response"));
            signal << now.code << QVariantMap{{QStringLiteral("uris"), now.uris}};
            bus_.send(signal);
        };
        if (timing == Timing::beforeReply)
            respond();
        else
            QTimer::singleShot(50, this, respond);
        return QDBusObjectPath(handle);
    }

    QDBusConnection bus_;
    bool owned_ = false;
};

} // namespace halcyonite::test
