// Payload text against JSON: encode and decode of typical messages, each
// measured against QJsonDocument writing and parsing the same keys and values.
#include "BenchRatio.h"
#include "RpcParams.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <vector>

namespace {

// A reply of twelve values, one of them a path that holds a backslash and a semicolon.
RpcParams dozenKeys()
{
    RpcParams p(RpcParams::ParamVerb);
    const std::vector<std::pair<std::string, std::string>> values{
        {"return", "OK"},          {"target", "network"},        {"network", "eth.0"},
        {"ip", "192.168.10.20"},    {"mask", "255.255.255.0"},    {"gateway", "192.168.10.1"},
        {"dns1", "192.168.10.1"},   {"dns2", "8.8.8.8"},          {"dhcp", "1"},
        {"mtu", "1500"},            {"hostname", "brindlemor-01"}, {"path", R"(C:\rec\take;1.wav)"},
    };
    for (const auto& [k, v] : values)
        p.setValue(k, v);
    return p;
}

// A request carrying two values that asks for twelve names by GET.
RpcParams getList()
{
    RpcParams p(RpcParams::ParamVerb);
    p.setValue("target", "network");
    p.setValue("network", "eth.0");
    for (const char* name : {"ip", "mask", "gateway", "dns1", "dns2", "dhcp", "mtu", "hostname",
                             "mac", "link_state", "speed", "duplex"})
        p.addGet(name);
    return p;
}

// A request carrying one value that asks for eight names by LIST.
RpcParams listList()
{
    RpcParams p(RpcParams::ParamVerb);
    p.setValue("target", "audio");
    for (const char* name : {"codec", "samplerate", "bitrate", "codec_mode", "channel",
                             "record_format", "network", "timezone_param"})
        p.addList(name);
    return p;
}

// Holds the same content as a JSON object: the values as members, the GET and LIST names as
// arrays, and the verb as its word. Empty arrays are inserted as well, so every message carries
// all four parts.
QJsonObject toJson(const RpcParams& p)
{
    QJsonObject values;
    for (const auto& [k, v] : p.values)
        values.insert(QString::fromStdString(k), QString::fromStdString(v));
    QJsonArray gets;
    for (const std::string& n : p.gets)
        gets.append(QString::fromStdString(n));
    QJsonArray lists;
    for (const std::string& n : p.lists)
        lists.append(QString::fromStdString(n));
    QJsonObject o;
    o.insert("verb", QString::fromLatin1(RpcParams::verbWord(p.verb)));
    o.insert("values", values);
    o.insert("GET", gets);
    o.insert("LIST", lists);
    return o;
}

// which must be 0, 1 or 2, the range the benchmarks register; the three messages are built once,
// on the first call.
const RpcParams& message(int which)
{
    static const RpcParams messages[] = {dozenKeys(), getList(), listList()};
    return messages[which];
}

void ourEncode(benchmark::State& state)
{
    const RpcParams& p = message(int(state.range(0)));
    // Declared outside the loop, so the string's construction and destruction are not timed.
    std::string out;
    for (auto _ : state) {
        p.toPayload(out);
        benchmark::DoNotOptimize(out.data());
    }
}

void jsonEncode(benchmark::State& state)
{
    // The conversion to JSON happens before the loop, so only the document's write is measured.
    const QJsonObject o = toJson(message(int(state.range(0))));
    for (auto _ : state) {
        QByteArray out = QJsonDocument(o).toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(out.data());
    }
}

void ourDecode(benchmark::State& state)
{
    // The text is made once; each pass then decodes it into a fresh, empty RpcParams.
    std::string text;
    message(int(state.range(0))).toPayload(text);
    for (auto _ : state) {
        RpcParams p;
        // Both the result and the number of values are kept alive, so the parse cannot be
        // discarded.
        benchmark::DoNotOptimize(p.fromPayload(text));
        benchmark::DoNotOptimize(p.values.size());
    }
}

void jsonDecode(benchmark::State& state)
{
    // The JSON side parses the compact text it would itself write for the same message.
    const QByteArray text = QJsonDocument(toJson(message(int(state.range(0)))))
                                .toJson(QJsonDocument::Compact);
    for (auto _ : state) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
        benchmark::DoNotOptimize(doc.isObject());
    }
}

} // namespace

// Argument: 0 a reply with a dozen keys, 1 a GET list, 2 a LIST list.
BENCHMARK(ourEncode)->DenseRange(0, 2);
BENCHMARK(jsonEncode)->DenseRange(0, 2);
BENCHMARK(ourDecode)->DenseRange(0, 2);
BENCHMARK(jsonDecode)->DenseRange(0, 2);

// Pairs each of ours with its JSON counterpart for the same argument, such as ourDecode/1 against
// jsonDecode/1; each printed figure is the JSON time over ours.
int main(int argc, char** argv)
{
    benchratio::Pairs pairs;
    for (const char* arg : {"/0", "/1", "/2"}) {
        pairs.emplace_back(std::string("ourEncode") + arg, std::string("jsonEncode") + arg);
        pairs.emplace_back(std::string("ourDecode") + arg, std::string("jsonDecode") + arg);
    }
    return benchratio::runAndPrintRatios(argc, argv, pairs);
}
