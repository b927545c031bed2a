// The message value container against std::map: random operations, random
// bulk fills and random payloads must leave both holding the same pairs in
// the same order.
#include "RpcParams.h"
#include "RpcValueMap.h"

#include <QtTest>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Reference = std::map<std::string, std::string>;

// Random keys and values drawn from a few letters, so that keys repeat,
// share prefixes and differ only in length; some bytes above 0x7F and NUL,
// whose order must be the unsigned one.
class Texts
{
public:
    // Seeding with the row's series makes each data row replay the same draws on every run of a
    // given build. letters limits the key alphabet to its first entries, and longest caps the key
    // length.
    Texts(unsigned series, int letters, int longest)
        : m_random(series), m_letters(letters), m_longest(longest)
    {
    }

    std::string key(bool allowEmpty = true)
    {
        // With letters 2 only 'a' and 'b' occur, so keys collide often. With 8 the NUL and the
        // bytes 0xE9 and 0xFF come in, and std::string orders them above 'z' because
        // char_traits<char> compares bytes as unsigned.
        static const char alphabet[] = {'a', 'b', 'A', '\xe9', '\0', 'z', '_', '\xff'};
        // With allowEmpty false the length starts at 1, so callers that need a non-empty key get
        // at least one byte.
        const int length = pick(allowEmpty ? 0 : 1, m_longest);
        std::string text;
        for (int i = 0; i < length; ++i)
            text.push_back(alphabet[pick(0, m_letters - 1)]);
        return text;
    }

    // Now and then longer than fits inside a std::string, and with the bytes
    // the payload escapes.
    std::string value()
    {
        static const char alphabet[] = {'v', ';', '\\', ':', '1', '\0'};
        // A coin flip picks either a short value of 0 to 4 bytes or a long one of 10 to 40.
        const int length = pick(0, 1) ? pick(0, 4) : pick(10, 40);
        std::string text;
        for (int i = 0; i < length; ++i)
            text.push_back(alphabet[pick(0, 5)]);
        return text;
    }

    // Both ends are inclusive. pick(0, 1) is a coin flip and pick(0, 5) spans the whole value
    // alphabet.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    std::mt19937 m_random;
    int m_letters;
    int m_longest;
};

// Compares the size and then each pair in iteration order. std::map iterates in key order, so this
// also checks that RpcValueMap keeps the same order.
bool same(const RpcValueMap& values, const Reference& reference)
{
    return values.size() == reference.size() &&
           std::equal(values.begin(), values.end(), reference.begin(),
                      [](const RpcValueMap::value_type& a, const Reference::value_type& b) {
                          return a.first == b.first && a.second == b.second;
                      });
}

// Where lookups must agree: found or not, and which pair a bound lands on.
bool sameLookups(const RpcValueMap& values, const Reference& reference, const std::string& key)
{
    // Iterators are turned into positions so the two containers can be compared. The subtraction
    // needs RpcValueMap iterators to be random access.
    const auto index = [&](RpcValueMap::const_iterator it) { return it - values.begin(); };
    const auto refIndex = [&](Reference::const_iterator it) {
        return std::distance(reference.begin(), it);
    };
    // A lower or upper bound at end() gives position size() on both sides, so keys above every
    // stored key are covered too.
    return values.count(key) == reference.count(key) &&
           (values.find(key) == values.end()) == (reference.find(key) == reference.end()) &&
           index(values.lower_bound(key)) == refIndex(reference.lower_bound(key)) &&
           index(values.upper_bound(key)) == refIndex(reference.upper_bound(key));
}

// Puts a backslash before each ';' and '\', so "a;b" becomes "a\;b". ':' stays unescaped, so the
// decode test expects a value to keep any ':' after the first one.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == ';' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// Models the merge modes for one source pair. A new key is inserted in every mode. For an existing
// key, Replace overwrites it, and Append overwrites it when the value is empty and otherwise
// appends the separator and the value, so "x" plus "y" becomes "x" separator "y". Any other mode
// keeps the first value.
void addAsReference(Reference& into, const std::string& key, const std::string& value, int mode,
                    char separator)
{
    const auto [at, inserted] = into.emplace(key, value);
    if (inserted)
        return;
    if (mode == RpcParams::Replace || (mode == RpcParams::Append && at->second.empty()))
        at->second = value;
    else if (mode == RpcParams::Append)
        at->second += separator + value;
}

} // namespace

class tst_RpcValueMap : public QObject
{
    Q_OBJECT

private slots:
    void operationsMatchStdMap_data();
    void operationsMatchStdMap();
    void bulkFillKeepsFirst_data();
    void bulkFillKeepsFirst();
    void decodeMatchesStdMap_data();
    void decodeMatchesStdMap();
    void mergeMatchesStdMap_data();
    void mergeMatchesStdMap();
};

void tst_RpcValueMap::operationsMatchStdMap_data()
{
    QTest::addColumn<unsigned>("series");
    QTest::addColumn<int>("letters");
    QTest::addColumn<int>("longest");
    QTest::addColumn<int>("steps");

    QTest::newRow("few keys, many repeats") << 1u << 2 << 2 << 400;
    QTest::newRow("prefixes and high bytes") << 2u << 8 << 3 << 600;
    QTest::newRow("many distinct keys") << 3u << 8 << 6 << 1500;
}

// Each step applies one random operation to both containers. It then checks the contents and the
// lookups of a fresh random key, which may or may not be present.
void tst_RpcValueMap::operationsMatchStdMap()
{
    QFETCH(unsigned, series);
    QFETCH(int, letters);
    QFETCH(int, longest);
    QFETCH(int, steps);

    Texts texts(series, letters, longest);
    RpcValueMap values;
    Reference reference;
    for (int step = 0; step < steps; ++step) {
        const std::string key = texts.key();
        const std::string value = texts.value();
        // Operations 0 to 7 each get one ninth of the steps. Value 8 clears both containers only
        // once in 21 times, so the containers can still grow.
        const int operation = texts.pick(0, 8);
        switch (operation) {
        case 0: {
            const auto [at, inserted] = values.insert({key, value});
            const auto expected = reference.insert({key, value});
            QCOMPARE(inserted, expected.second);
            // The returned iterator must point at the stored value: the new one when inserted, the
            // old one when the key already existed.
            QCOMPARE(at->second, expected.first->second);
            break;
        }
        case 1:
            values.try_emplace(key, value);
            reference.try_emplace(key, value);
            break;
        case 2:
            values[key] = value;
            reference[key] = value;
            break;
        case 3:
            values.insert_or_assign(key, value);
            reference.insert_or_assign(key, value);
            break;
        case 4: {
            // A hint anywhere: right ones save the search, wrong ones must not
            // break the order.
            const auto hint = values.begin() + texts.pick(0, int(values.size()));
            const auto at = values.emplace_hint(hint, key, value);
            // emplace keeps an existing value just as emplace_hint must. Only the key of the
            // returned iterator is compared here; the values are checked by same() after the step.
            reference.emplace(key, value);
            QCOMPARE(at->first, key);
            break;
        }
        case 5:
            QCOMPARE(values.erase(key), reference.erase(key));
            break;
        case 6: {
            const auto at = values.find(key);
            if (at != values.end()) {
                // erase by iterator must return the pair after the erased one, or end() when the
                // last pair was erased.
                const auto next = values.erase(at);
                const auto expected = reference.erase(reference.find(key));
                QCOMPARE(next == values.end(), expected == reference.end());
                if (next != values.end())
                    QCOMPARE(next->first, expected->first);
            }
            break;
        }
        case 7:
            // Only present keys are touched, because at() throws on a missing key.
            if (reference.count(key)) {
                values.at(key) += value;
                reference.at(key) += value;
            }
            break;
        default:
            if (texts.pick(0, 20) == 0) {
                values.clear();
                reference.clear();
            }
            break;
        }
        QVERIFY2(same(values, reference), qPrintable(QStringLiteral("step %1").arg(step)));
        QVERIFY2(sameLookups(values, reference, texts.key()),
                 qPrintable(QStringLiteral("step %1").arg(step)));
    }
    // Building an RpcValueMap from the sorted reference range must give a container equal to the
    // one built step by step.
    QVERIFY(values == RpcValueMap(reference.begin(), reference.end()));
}

void tst_RpcValueMap::bulkFillKeepsFirst_data()
{
    QTest::addColumn<unsigned>("series");
    QTest::addColumn<int>("letters");
    QTest::addColumn<int>("longest");
    QTest::addColumn<int>("pairs");

    QTest::newRow("nothing") << 4u << 2 << 2 << 0;
    QTest::newRow("a few") << 5u << 8 << 3 << 5;
    QTest::newRow("the same few keys over and over") << 6u << 2 << 2 << 1000;
    QTest::newRow("hundreds of distinct keys") << 7u << 8 << 8 << 700;
}

// Builder fills run twice into one container that starts with pairs that must not survive. For
// each duplicate key the first added value is kept, as with std::map::emplace.
void tst_RpcValueMap::bulkFillKeepsFirst()
{
    QFETCH(unsigned, series);
    QFETCH(int, letters);
    QFETCH(int, longest);
    QFETCH(int, pairs);

    Texts texts(series, letters, longest);
    RpcValueMap values{{"stale", "pair"}, {"more", "stale pairs"}};
    // Twice into the same container: the second fill reuses what the first left.
    for (int round = 0; round < 2; ++round) {
        Reference reference;
        {
            RpcValueMap::Builder builder(values);
            // Creating the Builder must already have emptied the target.
            QVERIFY(values.empty());
            // Reserving between 0 and 8 pairs, most fills grow past what was reserved.
            builder.reserve(std::size_t(texts.pick(0, 8)));
            // Round 1 adds half as many pairs, so the second fill is smaller than what the first
            // left behind.
            for (int i = 0; i < pairs / (round + 1); ++i) {
                const std::string key = texts.key();
                const std::string value = texts.value();
                builder.add(key, value);
                reference.emplace(key, value);
            }
            // Finished when it goes.
        }
        QVERIFY2(same(values, reference), qPrintable(QStringLiteral("round %1").arg(round)));
    }

    // In order, ascending keys: the first of a run of equal keys wins too.
    Texts again(series, letters, longest);
    std::vector<std::pair<std::string, std::string>> sorted;
    for (int i = 0; i < pairs; ++i)
        sorted.emplace_back(again.key(), again.value());
    // A stable sort keeps equal keys in the order they were drawn, so the value that emplace keeps
    // below is the first one drawn.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Reference reference;
    RpcValueMap::Builder builder(values);
    for (const auto& [key, value] : sorted) {
        builder.add(key, value);
        reference.emplace(key, value);
    }
    // Ends the fill explicitly while the builder is still in scope, instead of relying on its
    // destruction.
    builder.finish();
    QVERIFY(same(values, reference));
}

void tst_RpcValueMap::decodeMatchesStdMap_data()
{
    QTest::addColumn<unsigned>("series");
    QTest::addColumn<int>("letters");
    QTest::addColumn<int>("longest");
    QTest::addColumn<int>("items");

    QTest::newRow("a reply") << 8u << 8 << 4 << 12;
    QTest::newRow("few keys repeated out of order") << 9u << 3 << 2 << 500;
    QTest::newRow("hundreds of keys out of order") << 10u << 6 << 8 << 800;
}

// Builds a "PARAM;" payload of key:value items and GET items, decodes it, and checks the verb, the
// values and the GETs against a reference. It then checks that encoding and decoding again gives
// equal params.
void tst_RpcValueMap::decodeMatchesStdMap()
{
    QFETCH(unsigned, series);
    QFETCH(int, letters);
    QFETCH(int, longest);
    QFETCH(int, items);

    Texts texts(series, letters, longest);
    // The params start with another verb and a leftover value. Both rounds decode into the same
    // object, so fromPayload must replace the verb, the values and the GETs each time.
    RpcParams params(RpcParams::DoVerb);
    params.setValue("left", "over");
    for (int round = 0; round < 2; ++round) {
        std::string payload = "PARAM;";
        Reference reference;
        std::vector<std::string> gets;
        for (int i = 0; i < items / (round + 1); ++i) {
            // Keys the payload can carry: no ';', '\' or ':' in them, not empty.
            std::string key = texts.key(false);
            key.erase(std::remove(key.begin(), key.end(), '\0'), key.end());
            if (key.empty() || key == "GET" || key == "LIST")
                continue;
            // About one item in ten becomes a GET. The GETs must come back in payload order with
            // repeats kept, while repeated value keys keep their first value.
            if (texts.pick(0, 9) == 0) {
                payload += "GET:" + key + ";";
                gets.push_back(key);
                continue;
            }
            const std::string value = texts.value();
            payload += key + ":" + escaped(value) + ";";
            reference.emplace(key, value);
        }
        QCOMPARE(params.fromPayload(payload), 0);
        QCOMPARE(params.verb, qint32(RpcParams::ParamVerb));
        QVERIFY2(same(params.values, reference), qPrintable(QStringLiteral("round %1").arg(round)));
        QVERIFY(params.gets == gets);

        // What decodes encodes in key order and reads back the same.
        std::string again;
        // The encoded text is decoded into fresh default params, and the whole object must compare
        // equal.
        QCOMPARE(params.toPayload(again), 0);
        RpcParams back;
        QCOMPARE(back.fromPayload(again), 0);
        QVERIFY(back == params);
    }
}

void tst_RpcValueMap::mergeMatchesStdMap_data()
{
    QTest::addColumn<unsigned>("series");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("into");
    QTest::addColumn<int>("other");

    // Small merges go pair by pair, large ones in one pass: both ways, every mode.
    for (int mode : {RpcParams::KeepFirst, RpcParams::Replace, RpcParams::Append}) {
        const QByteArray name = QByteArray::number(mode);
        QTest::newRow("mode " + name + ", a few into many") << 11u << mode << 80 << 6;
        QTest::newRow("mode " + name + ", many into a few") << 12u << mode << 5 << 90;
        QTest::newRow("mode " + name + ", many into many") << 13u << mode << 120 << 150;
        QTest::newRow("mode " + name + ", into nothing") << 14u << mode << 0 << 40;
    }
}

// Fills a target and a source with random keys and merges them in the row's mode. The result must
// equal the reference after addAsReference is applied pair by pair in source order.
void tst_RpcValueMap::mergeMatchesStdMap()
{
    QFETCH(unsigned, series);
    QFETCH(int, mode);
    QFETCH(int, into);
    QFETCH(int, other);

    // Four letters and up to four bytes per key give target and source many shared keys, so every
    // mode meets existing keys.
    Texts texts(series, 4, 4);
    RpcParams target(RpcParams::ParamVerb);
    RpcParams source(RpcParams::EventVerb);
    Reference reference;
    for (int i = 0; i < into; ++i) {
        const std::string key = texts.key();
        const std::string value = texts.value();
        target.setValue(key, value);
        // The reference keeps the first value of a repeated key, so the test expects setValue to
        // leave an existing key's value unchanged.
        reference.emplace(key, value);
    }
    for (int i = 0; i < other; ++i)
        source.setValue(texts.key(), texts.value());

    // The same separator goes to merge and to the reference, so the Append results are compared
    // byte for byte.
    target.merge(source, mode, '\x1d');
    for (const auto& [key, value] : source.values)
        addAsReference(reference, key, value, mode, '\x1d');
    QVERIFY(same(target.values, reference));
    // Merging a source with another verb must not change the target's verb.
    QCOMPARE(target.verb, qint32(RpcParams::ParamVerb));
}

QTEST_APPLESS_MAIN(tst_RpcValueMap)
#include "tst_rpcvaluemap.moc"
