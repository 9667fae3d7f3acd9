#pragma once
// Why the engine could not set up its GPU work. Every such failure carries the
// "Halcyonite" domain and a negative code; the description is the text shown
// or logged as it stands.

#include <QByteArray>
#include <QString>

#include <exception>

namespace halcyonite {

class RenderingError : public std::exception {
public:
    static constexpr const char* domain = "Halcyonite";

    RenderingError(int code, QString description);

    int code() const { return m_code; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    // A GPU function the engine names is not in the shader library (-1).
    static RenderingError missingFunction(const QString& name);
    static RenderingError gpuUnavailable();            // -10
    static RenderingError commandQueueUnavailable();   // -11
    static RenderingError defaultLibraryUnavailable(); // -12

private:
    int m_code;
    QString m_description;
    QByteArray m_utf8;
};

} // namespace halcyonite
