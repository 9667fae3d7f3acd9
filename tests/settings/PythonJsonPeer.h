#pragma once
// Python's json module as the outside reader and writer of our JSON.
//
// describeWithPython(text) has Python parse the text strictly (NaN and
// Infinity refused, member order kept) and print a canonical description:
//   {"key":value,...}  objects, members in the order Python read them
//   [a,b]              arrays
//   i42                integers
//   f0.1/cdcccc3d      reals: Python's repr, then the little-endian bits of
//                      the nearest 32-bit float
//   s"text"            strings, re-escaped as ASCII JSON
//   true false null
// A parse failure comes back as "error: ...".

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace halcyonite::testing {

struct PythonRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline PythonRun runPython(const QString& script, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStringLiteral("python3"), {QStringLiteral("-c"), script});
    PythonRun run;
    if (!process.waitForStarted(30000)) {
        run.err = "python3 did not start";
        return run;
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// One Python run for many documents; each must be one line (our compact
// text always is: line breaks inside strings are escaped).
inline std::vector<std::string> describeAllWithPython(const std::vector<std::string>& jsonTexts)
{
    static const QString script = QStringLiteral(R"PY(
import json, struct, sys
def refuse(name):
    raise ValueError("non-finite constant " + name)
def d(v):
    if isinstance(v, Pairs):
        return "{" + ",".join(json.dumps(k) + ":" + d(x) for k, x in v) + "}"
    if isinstance(v, list):
        return "[" + ",".join(d(x) for x in v) + "]"
    if v is True: return "true"
    if v is False: return "false"
    if v is None: return "null"
    if isinstance(v, int): return "i" + str(v)
    if isinstance(v, float):
        try: bits = struct.pack("<f", v).hex()
        except OverflowError: bits = "overflow"
        return "f" + repr(v) + "/" + bits
    if isinstance(v, str): return "s" + json.dumps(v)
    raise TypeError(type(v))
class Pairs(list): pass
for line in sys.stdin.buffer.read().split(b"\n")[:-1]:
    try:
        print(d(json.loads(line.decode("utf-8"), object_pairs_hook=Pairs, parse_constant=refuse)))
    except Exception as e:
        print("error: " + str(e))
)PY");
    QByteArray input;
    for (const auto& text : jsonTexts)
        input += QByteArray::fromStdString(text) + '\n';
    const auto run = runPython(script, input);
    std::vector<std::string> lines;
    if (run.exitCode != 0) {
        lines.assign(jsonTexts.size(), "python failed: " + run.err);
        return lines;
    }
    std::size_t start = 0;
    for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(run.out.substr(start, end - start));
    lines.resize(jsonTexts.size(), "no answer from python");
    return lines;
}

inline std::string describeWithPython(const std::string& jsonText)
{
    return describeAllWithPython({jsonText}).front();
}

// Has Python run `expression` (with json imported) and returns what it
// printed: JSON written by Python for our reader.
inline std::string jsonFromPython(const std::string& expression)
{
    const QString script =
        QStringLiteral("import json, sys\nsys.stdout.write(%1)\n").arg(QString::fromStdString(expression));
    return runPython(script).out;
}

} // namespace halcyonite::testing
