/*
 * Shows the desktop's file chooser by calling the XDG portal over D-Bus and hands the picked files
 * to a callback. choose() creates a PendingChoice, lets it subscribe to the Response signal, and
 * only then sends the call; the reply can move the subscription to another path or end the wait
 * with an error. Both ways lead to PendingChoice::finish, which answers and schedules the object's
 * deletion. The remaining code converts between the request's types and the portal's wire types,
 * which are registered with Qt when the chooser is constructed.
 */
#include "platform/PortalFileChooser.h"

#include "platform/LocalFilePath.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRegularExpression>

namespace halcyonite::platform {
namespace {

// A filter as the portal takes one: (sa(us)), a name over (kind, pattern)
// rules, kind 0 a glob and 1 a MIME type.
struct PortalRule {
    uint kind = 0;
    QString pattern;
};
struct PortalFilter {
    QString name;
    QList<PortalRule> rules;
};

} // namespace
} // namespace halcyonite::platform

// Stands at global scope because the macro specialises a Qt template, and ahead of the code that
// registers these types or wraps them in a QVariant.
Q_DECLARE_METATYPE(halcyonite::platform::PortalRule)
Q_DECLARE_METATYPE(halcyonite::platform::PortalFilter)

namespace halcyonite::platform {
namespace {

// The order of the fields is the wire format: a uint, then a string, gives (us). The reading
// operator must take them in the same order.
QDBusArgument& operator<<(QDBusArgument& out, const PortalRule& rule)
{
    out.beginStructure();
    out << rule.kind << rule.pattern;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, PortalRule& rule)
{
    in.beginStructure();
    in >> rule.kind >> rule.pattern;
    in.endStructure();
    return in;
}
// The list of rules goes through the operator for PortalRule element by element, which makes the
// whole (sa(us)).
QDBusArgument& operator<<(QDBusArgument& out, const PortalFilter& filter)
{
    out.beginStructure();
    out << filter.name << filter.rules;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, PortalFilter& filter)
{
    in.beginStructure();
    in >> filter.name >> filter.rules;
    in.endStructure();
    return in;
}

// The lambda initialises a static local, so registration happens once per process however many
// choosers are built. The list types are registered too, since the filters option travels as a
// list.
void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalRule>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalRule>>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    (void)registered;
}

// Produces glob rules only: *.png becomes a rule of kind 0 with the pattern *.png.
PortalFilter portalFilter(const FileNameFilter& filter)
{
    PortalFilter out{filter.name, {}};
    for (const QString& glob : filter.globs)
        out.rules.append(PortalRule{0, glob});
    return out;
}

// Serves both modes. Optional keys are inserted only when the request has something for them.
QVariantMap optionsOf(const FileChooserRequest& request, const QString& token)
{
    QVariantMap options{{QStringLiteral("handle_token"), token}, {QStringLiteral("modal"), true}};
    if (!request.acceptLabel.isEmpty())
        options.insert(QStringLiteral("accept_label"), request.acceptLabel);
    if (request.mode == FileChooserRequest::Mode::openFiles)
        options.insert(QStringLiteral("multiple"), true);
    if (!request.filters.empty()) {
        QList<PortalFilter> filters;
        for (const FileNameFilter& filter : request.filters)
            filters.append(portalFilter(filter));
        options.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
        // Reuses the converted first filter, so current_filter is identical to an entry of
        // filters.
        options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filters.first()));
    }
    // The folder as the bytes the file system names it, NUL-terminated.
    if (const std::optional<QByteArray> folder = localPathOfUrl(request.folder))
        options.insert(QStringLiteral("current_folder"), QByteArray(*folder).append('\0'));
    if (request.mode == FileChooserRequest::Mode::saveFile && !request.suggestedName.isEmpty())
        options.insert(QStringLiteral("current_name"), request.suggestedName);
    return options;
}

// The request path the portal makes from our unique name and the token.
QString requestPath(const QDBusConnection& bus, const QString& token)
{
    // For the unique name :1.42 the sender becomes 1_42, so with the token halcyonite1 the path
    // ends in /1_42/halcyonite1.
    QString sender = bus.baseService();
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token;
}

// One request: listens for its Response, answers once, then goes.
class PendingChoice : public QObject {
    Q_OBJECT

public:
    PendingChoice(QDBusConnection bus, FileChooser::Answer answer) : bus_(std::move(bus)), answer_(std::move(answer)) {}

    // Moves the subscription to the given path and tells whether it stands. The same path again
    // changes nothing, which keeps the early subscription when the reply confirms the predicted
    // path.
    bool listen(const QString& path)
    {
        if (path == path_)
            return true;
        if (!path_.isEmpty())
            bus_.disconnect(PortalFileChooser::service, path_, requestInterface, QStringLiteral("Response"), this,
                            SLOT(respond(uint, QVariantMap)));
        path_ = path;
        return bus_.connect(PortalFileChooser::service, path_, requestInterface, QStringLiteral("Response"), this,
                            SLOT(respond(uint, QVariantMap)));
    }

    void finish(std::optional<QList<QUrl>> files)
    {
        if (answered_)
            return;
        // Set before the callback runs, so a second finish(), even one caused from inside it,
        // returns at once.
        answered_ = true;
        bus_.disconnect(PortalFileChooser::service, path_, requestInterface, QStringLiteral("Response"), this,
                        SLOT(respond(uint, QVariantMap)));
        answer_(std::move(files));
        // Deferred, because finish() can be running inside a slot of this very object. The call's
        // watcher is a child and goes with it.
        deleteLater();
    }

public slots:
    void respond(uint code, const QVariantMap& results)
    {
        if (code != 0) {
            finish(std::nullopt);
            return;
        }
        const QList<QUrl> files = PortalFileChooser::filesOf(results);
        // Success without a usable local file is reported like a cancel, so a caller that receives
        // a list can count on at least one entry.
        finish(files.isEmpty() ? std::nullopt : std::optional(files));
    }

private:
    static inline const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

    QDBusConnection bus_;
    FileChooser::Answer answer_;
    QString path_;
    bool answered_ = false;
};

} // namespace

// Takes the last parenthesised part, at the end of the text, as globs separated by spaces: Images
// (*.png *.jpg) gives the name Images and the globs *.png and *.jpg. Earlier parentheses stay in
// the name, as in Scenes (old) (*.json). Text without such a part, for example *.png, serves as
// both name and glob.
FileNameFilter FileNameFilter::parse(const QString& text)
{
    static const QRegularExpression withPatterns(QStringLiteral("^(.*)\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = withPatterns.match(text);
    if (!match.hasMatch())
        return FileNameFilter{text.trimmed(), {text.trimmed()}};
    return FileNameFilter{match.captured(1).trimmed(), match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)};
}

PortalFileChooser::PortalFileChooser(QDBusConnection bus) : bus_(std::move(bus))
{
    registerTypes();
}

bool PortalFileChooser::isAvailable() const
{
    if (!bus_.isConnected() || !bus_.interface())
        return false;
    QDBusConnectionInterface* names = bus_.interface();
    // A failed query yields false here and falls through to the list of services the bus can
    // start.
    if (names->isServiceRegistered(service).value())
        return true;
    const QDBusReply<QStringList> activatable = names->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

// Entries without a local path are dropped, and results without uris give an empty list.
QList<QUrl> PortalFileChooser::filesOf(const QVariantMap& results)
{
    QList<QUrl> files;
    for (const QString& uri : results.value(QStringLiteral("uris")).toStringList()) {
        // The URI's escapes are the name's bytes: kept as they are.
        const QUrl url = QUrl::fromEncoded(uri.toLatin1(), QUrl::StrictMode);
        if (localPathOfUrl(url))
            files.append(url);
    }
    return files;
}

void PortalFileChooser::choose(const FileChooserRequest& request, Answer answer)
{
    // The counter gives each request of this chooser its own token and so its own path:
    // halcyonite1, then halcyonite2.
    const QString token = QStringLiteral("halcyonite%1").arg(++next_);
    // Has no parent: it holds the callback and deletes itself through finish().
    auto* pending = new PendingChoice(bus_, std::move(answer));
    pending->listen(requestPath(bus_, token));

    const bool save = request.mode == FileChooserRequest::Mode::saveFile;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface,
                                                       save ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"));
    call << request.parentWindow << request.title << optionsOf(request, token);
    // The call is asynchronous, so choose() returns before anything is picked, and the answer
    // arrives through the event loop.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), pending);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, pending, [pending](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *done;
        // A good reply brings only the request's path, not the choice, so the wait goes on until
        // Response. An error, or a path that cannot be listened on, ends it with nullopt.
        if (reply.isError() || !pending->listen(reply.value().path()))
            pending->finish(std::nullopt);
    });
}

} // namespace halcyonite::platform

#include "PortalFileChooser.moc"
