/*
 * Tests RpcParams, which holds a verb, key-value pairs, and ordered GET and LIST names, and
 * converts them to and from a semicolon-separated payload. Encoding rows check the exact text
 * toPayload writes and that fromPayload reads it back to the same fields. Refusal rows check that
 * bad verbs, keys or names return -1 and leave the output string untouched. Decoding rows feed raw
 * payloads with odd escapes and item boundaries into an object that already holds data, so any
 * leftovers would show. The remaining tests cover lookup, setValue's modes, classify(), merge,
 * copying and clearing.
 */
#include "RpcParams.h"

#include <QtTest>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;
using Names = std::vector<std::string>;

// Values go through setValue with its default mode. Gets and lists are assigned exactly as given,
// including empty or malformed names.
RpcParams make(int verb, const Values& values, const Names& gets = {}, const Names& lists = {})
{
    RpcParams p(verb);
    for (const auto& [k, v] : values)
        p.setValue(k, v);
    // Straight into the fields, so that even names addGet would drop reach the encoder.
    p.gets = gets;
    p.lists = lists;
    return p;
}

QByteArray bytes(const std::string& s)
{
    // The copy takes an explicit size, so embedded NUL bytes survive into the comparison.
    return QByteArray(s.data(), int(s.size()));
}

std::string str(const char* s, std::size_t n)
{
    // The length argument keeps NUL bytes that a plain C-string constructor would cut off.
    return std::string(s, n);
}

} // namespace

// Lets RpcParams serve as a column type in the data-driven tests.
Q_DECLARE_METATYPE(RpcParams)

class tst_RpcParams : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void encodeRefused_data();
    void encodeRefused();
    void keyOrderIsBytewise();
    void decode_data();
    void decode();
    void decodeFailureLeavesEmpty_data();
    void decodeFailureLeavesEmpty();
    void decodeDoesNotReadPastSize();
    void valueLookup();
    void addGetAndList();
    void setValueModes_data();
    void setValueModes();
    void classify_data();
    void classify();
    void merge();
    void mergePartialListReplies_data();
    void mergePartialListReplies();
    void copyAndClear();
};

void tst_RpcParams::encode_data()
{
    QTest::addColumn<RpcParams>("params");
    QTest::addColumn<QByteArray>("payload");

    // The value x;y is escaped as x\;y. All values come before the GET and LIST items.
    QTest::newRow("example") << make(RpcParams::ParamVerb, {{"mode", "1"}, {"name", "x;y"}},
                                     {"state"}, {"codec"})
                             << QByteArray(R"(PARAM;mode:1;name:x\;y;GET:state;LIST:codec;)");
    QTest::newRow("verb only") << make(RpcParams::ParamVerb, {}) << QByteArray("PARAM;");
    QTest::newRow("do") << make(RpcParams::DoVerb, {{"action", "reboot"}})
                        << QByteArray("DO;action:reboot;");
    QTest::newRow("info") << make(RpcParams::InfoVerb, {}) << QByteArray("INFO;");
    QTest::newRow("event") << make(RpcParams::EventVerb, {{"event_type", "x"}})
                           << QByteArray("EVENT;event_type:x;");
    // Backslashes in values are doubled, so the decoder cannot take them for escapes.
    QTest::newRow("backslash path")
        << make(RpcParams::DoVerb, {{"generic_uri", R"(C:\rec\a.wav)"}})
        << QByteArray(R"(DO;generic_uri:C:\\rec\\a.wav;)");
    QTest::newRow("value ends in backslash") << make(RpcParams::DoVerb, {{"p", R"(dir\)"}})
                                             << QByteArray(R"(DO;p:dir\\;)");
    // The value a\;b becomes a\\\;b: its backslash is doubled and then its semicolon is escaped.
    QTest::newRow("escaped backslash before semicolon")
        << make(RpcParams::DoVerb, {{"p", R"(a\;b)"}}) << QByteArray(R"(DO;p:a\\\;b;)");
    // Colons inside a value are left as they are. As the decode rows show, the decoder splits an
    // item only at its first colon.
    QTest::newRow("colon in value unescaped")
        << make(RpcParams::ParamVerb, {{"addr", "sip:a@b:5060"}})
        << QByteArray("PARAM;addr:sip:a@b:5060;");
    QTest::newRow("empty value") << make(RpcParams::ParamVerb, {{"mode", ""}})
                                 << QByteArray("PARAM;mode:;");
    // Keys come out in byte order, while GET and LIST names keep the order they were added in,
    // duplicates included.
    QTest::newRow("keys in order, names as added")
        << make(RpcParams::ParamVerb, {{"b", "2"}, {"a", "1"}}, {"z", "y", "z"}, {"n2", "n1"})
        << QByteArray("PARAM;a:1;b:2;GET:z;GET:y;GET:z;LIST:n2;LIST:n1;");
    QTest::newRow("colon in GET name")
        << make(RpcParams::ParamVerb, {}, {"a:b"}) << QByteArray("PARAM;GET:a:b;");
    // Bytes above 0x7F and NUL pass through unescaped. The lengths 7 and 18 keep the NUL in both
    // strings.
    QTest::newRow("bytes beyond ASCII and NUL")
        << make(RpcParams::InfoVerb, {{"name", str("\xc3\xa9t\xc3\xa9\0x", 7)}})
        << QByteArray("INFO;name:\xc3\xa9t\xc3\xa9\0x;", 18);
}

void tst_RpcParams::encode()
{
    QFETCH(RpcParams, params);
    QFETCH(QByteArray, payload);

    // out starts non-empty, so the test shows that toPayload replaces its contents rather than
    // appending.
    std::string out = "stale";
    QCOMPARE(params.toPayload(out), 0);
    QCOMPARE(bytes(out), payload);

    // back starts with another verb and a value, so fromPayload must clear both before filling.
    RpcParams back(RpcParams::DoVerb);
    back.setValue("left", "over");
    QCOMPARE(back.fromPayload(out), 0);
    QCOMPARE(back.verb, params.verb);
    QVERIFY(back.values == params.values);
    QVERIFY(back.gets == params.gets);
    QVERIFY(back.lists == params.lists);
}

void tst_RpcParams::encodeRefused_data()
{
    QTest::addColumn<RpcParams>("params");

    // Verbs outside the known set are refused, whether none, too high or negative.
    QTest::newRow("no verb") << make(RpcParams::NoVerb, {{"a", "1"}});
    QTest::newRow("verb 5") << make(5, {});
    QTest::newRow("verb -1") << make(-1, {});
    // Keys are written bare: any of these would read back as other items.
    QTest::newRow("semicolon in key") << make(RpcParams::ParamVerb, {{"a;GET", "x"}});
    QTest::newRow("backslash in key") << make(RpcParams::ParamVerb, {{"a\\b", "x"}});
    QTest::newRow("colon in key") << make(RpcParams::ParamVerb, {{"a:b", "x"}});
    QTest::newRow("empty key") << make(RpcParams::ParamVerb, {{"", "x"}});
    QTest::newRow("key GET") << make(RpcParams::ParamVerb, {{"GET", "secret"}});
    QTest::newRow("key LIST") << make(RpcParams::ParamVerb, {{"LIST", "x"}});
    // A semicolon would end the GET item early, and the text after it would read back as a
    // separate action key.
    QTest::newRow("semicolon in GET name")
        << make(RpcParams::ParamVerb, {}, {"state;action:reboot"});
    QTest::newRow("backslash in GET name") << make(RpcParams::ParamVerb, {}, {"a\\"});
    QTest::newRow("empty GET name") << make(RpcParams::ParamVerb, {}, {""});
    QTest::newRow("semicolon in LIST name") << make(RpcParams::ParamVerb, {}, {}, {"a;b"});
    QTest::newRow("backslash in LIST name") << make(RpcParams::ParamVerb, {}, {}, {"a\\b"});
    QTest::newRow("empty LIST name") << make(RpcParams::ParamVerb, {}, {}, {""});
}

void tst_RpcParams::encodeRefused()
{
    QFETCH(RpcParams, params);
    std::string out = "untouched";
    QCOMPARE(params.toPayload(out), -1);
    // A refused encode leaves out as it was, so no partial payload is ever visible to the caller.
    QCOMPARE(out, std::string("untouched"));
}

void tst_RpcParams::keyOrderIsBytewise()
{
    RpcParams p(RpcParams::ParamVerb);
    // The insertion order differs from byte order, so only real sorting produces the expected
    // text.
    for (const char* key : {"ab", "a", "B", "b", "\xe9", "a_", "A"})
        p.setValue(key, "v");
    std::string out;
    QCOMPARE(p.toPayload(out), 0);
    // Upper case before lower case, a prefix before its extensions, bytes
    // above 0x7F after ASCII (compared unsigned).
    QCOMPARE(bytes(out), QByteArray("PARAM;A:v;B:v;a:v;a_:v;ab:v;b:v;\xe9:v;"));
}

void tst_RpcParams::decode_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<RpcParams>("expected");

    // The decode rows trace the reader's rules one at a time, starting from a payload that holds
    // only a verb.
    QTest::newRow("info only") << QByteArray("INFO;") << make(RpcParams::InfoVerb, {});
    // Semicolons before the verb are skipped, and the last item needs no closing semicolon.
    QTest::newRow("leading semicolons, no closing one")
        << QByteArray(";;EVENT;event_type:x") << make(RpcParams::EventVerb, {{"event_type", "x"}});
    // On a duplicate key the first value wins, unlike the setValue modes that can replace it.
    QTest::newRow("duplicate key keeps first")
        << QByteArray("PARAM;mode:1;mode:2;") << make(RpcParams::ParamVerb, {{"mode", "1"}});
    QTest::newRow("empty value kept") << QByteArray("PARAM;mode:;")
                                      << make(RpcParams::ParamVerb, {{"mode", ""}});
    QTest::newRow("empty GET and LIST dropped")
        << QByteArray("PARAM;GET:;LIST:;") << make(RpcParams::ParamVerb, {});
    // An item with no colon becomes a key whose value is the item's own text.
    QTest::newRow("item without colon") << QByteArray("PARAM;state;")
                                        << make(RpcParams::ParamVerb, {{"state", "state"}});
    // Colons at the start of an item are skipped. The next colon splits key from value, and any
    // later colons stay in the value.
    QTest::newRow("leading colons skipped, later ones in value")
        << QByteArray("PARAM;::name:a:b;") << make(RpcParams::ParamVerb, {{"name", "a:b"}});
    QTest::newRow("item of colons only skipped")
        << QByteArray("PARAM;:::;a:1;") << make(RpcParams::ParamVerb, {{"a", "1"}});
    QTest::newRow("runs of semicolons") << QByteArray("DO;;;a:1;;;;b:2;;")
                                        << make(RpcParams::DoVerb, {{"a", "1"}, {"b", "2"}});
    // An item made only of an escaped backslash produces no entry.
    QTest::newRow("backslashes between items skipped")
        << QByteArray(R"(DO;\\;a:1;)") << make(RpcParams::DoVerb, {{"a", "1"}});
    QTest::newRow("escaped semicolon") << QByteArray(R"(DO;a:x\;y;b:2)")
                                       << make(RpcParams::DoVerb, {{"a", "x;y"}, {"b", "2"}});
    QTest::newRow("escape takes any byte") << QByteArray(R"(DO;a:\x\:\\)")
                                           << make(RpcParams::DoVerb, {{"a", R"(x:\)"}});
    // A backslash with nothing after it is dropped.
    QTest::newRow("trailing backslash dropped")
        << QByteArray(R"(DO;a:c\)") << make(RpcParams::DoVerb, {{"a", "c"}});
    // Keys are stored in byte order and the first z is kept, so z holds 1, not 4.
    QTest::newRow("keys out of order")
        << QByteArray("PARAM;z:1;a:2;m:3;z:4;")
        << make(RpcParams::ParamVerb, {{"a", "2"}, {"m", "3"}, {"z", "1"}});
    // GET and LIST names keep their order and duplicates, just as when encoding.
    QTest::newRow("gets and lists in order with duplicates")
        << QByteArray("PARAM;LIST:b;GET:y;GET:x;LIST:a;GET:y;")
        << make(RpcParams::ParamVerb, {}, {"y", "x", "y"}, {"b", "a"});
    QTest::newRow("NUL inside a value") << QByteArray("INFO;k:a\0b;", 11)
                                        << make(RpcParams::InfoVerb, {{"k", str("a\0b", 3)}});
    // The reader looks at long items sixteen bytes at a time and reads an item
    // with a backslash only after unescaping it: the boundaries of both.
    QTest::newRow("escape after leading colons")
        << QByteArray(R"(DO;::\:a:1;)") << make(RpcParams::DoVerb, {{"a", "1"}});
    // An escaped colon still splits the item: a\:b:c gives key a and value b:c.
    QTest::newRow("escaped colon ends the name")
        << QByteArray(R"(DO;a\:b:c;)") << make(RpcParams::DoVerb, {{"a", "b:c"}});
    // The name is compared after unescaping, so GE\T counts as a GET item.
    QTest::newRow("GET spelt with an escape")
        << QByteArray(R"(PARAM;GE\T:x;)") << make(RpcParams::ParamVerb, {}, {"x"});
    // The item k:0123456789abc is 15 bytes, so its semicolon is the 16th byte; m's item is one
    // byte longer, putting its semicolon 17th.
    QTest::newRow("semicolon as the 16th and 17th byte of items")
        << QByteArray("DO;k:0123456789abc;m:0123456789abcd;n:1")
        << make(RpcParams::DoVerb,
                {{"k", "0123456789abc"}, {"m", "0123456789abcd"}, {"n", "1"}});
    // The backslash is the 23rd byte of the item, past the first sixteen-byte block.
    QTest::newRow("escape past the first sixteen bytes")
        << QByteArray(R"(DO;k:0123456789abcdefghij\;xyz;m:1)")
        << make(RpcParams::DoVerb, {{"k", "0123456789abcdefghij;xyz"}, {"m", "1"}});
    // The NUL is the 19th byte of its item. The size 30 counts the whole payload including it.
    QTest::newRow("NUL in a long value")
        << QByteArray("INFO;k:0123456789abcdef\0gh;z:2", 30)
        << make(RpcParams::InfoVerb, {{"k", str("0123456789abcdef\0gh", 19)}, {"z", "2"}});
    {
        // More names than the reader sets room aside for, mixed with values.
        QByteArray payload("PARAM;");
        std::vector<std::string> gets;
        // Each GET item is followed by a value item, so names and values alternate 300 times.
        for (int i = 0; i < 300; ++i) {
            const std::string name = "n" + std::to_string(i);
            payload += QByteArray::fromStdString("GET:" + name + ";v" + std::to_string(i) + ":1;");
            gets.push_back(name);
        }
        RpcParams expected(RpcParams::ParamVerb);
        for (int i = 0; i < 300; ++i)
            expected.setValue("v" + std::to_string(i), "1");
        expected.gets = gets;
        QTest::newRow("three hundred GET names among values") << payload << expected;
    }
}

void tst_RpcParams::decode()
{
    QFETCH(QByteArray, payload);
    QFETCH(RpcParams, expected);

    // p starts with another verb, a value and a GET name, so the decoder must clear all of them
    // before it reads.
    RpcParams p(RpcParams::DoVerb);
    p.setValue("old", "value");
    p.addGet("old");
    QCOMPARE(p.fromPayload(payload.constData(), std::size_t(payload.size())), 0);
    QCOMPARE(p.verb, expected.verb);
    QVERIFY(p.values == expected.values);
    QVERIFY(p.gets == expected.gets);
    QVERIFY(p.lists == expected.lists);
}

void tst_RpcParams::decodeFailureLeavesEmpty_data()
{
    QTest::addColumn<QByteArray>("payload");
    // Each row fails at the verb: it is empty, unterminated, in the wrong case, unknown, padded,
    // too long, has an escaped end, or is cut by a NUL.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no semicolon") << QByteArray("PARAM");
    QTest::newRow("only semicolons") << QByteArray(";;;");
    QTest::newRow("lower case verb") << QByteArray("param;a:1;");
    QTest::newRow("unknown verb") << QByteArray("GET;a:1;");
    QTest::newRow("verb with trailing space") << QByteArray("PARAM ;a:1;");
    QTest::newRow("verb prefix") << QByteArray("PARAMS;a:1;");
    QTest::newRow("escaped verb end") << QByteArray(R"(PARAM\;a:1)");
    QTest::newRow("nul before semicolon") << QByteArray("PARAM\0;", 7);
}

void tst_RpcParams::decodeFailureLeavesEmpty()
{
    QFETCH(QByteArray, payload);
    RpcParams p = make(RpcParams::ParamVerb, {{"a", "1"}}, {"g"}, {"l"});
    // p starts full. A failed decode returns -1 and resets it to a default RpcParams, dropping the
    // old verb as well.
    QCOMPARE(p.fromPayload(std::string(payload.constData(), std::size_t(payload.size()))), -1);
    QVERIFY(p == RpcParams());
}

void tst_RpcParams::decodeDoesNotReadPastSize()
{
    // The text is a window of a larger buffer: the bytes after it must not be
    // seen (ASan would also catch a read past a heap block of exactly size).
    const std::string buffer = R"(DO;a:1\;b:2;GET:x)";
    // The 7-byte window ends on a backslash, which is dropped as trailing, so a holds 1 and the
    // escaped semicolon beyond the window is never seen.
    RpcParams p;
    QCOMPARE(p.fromPayload(buffer.data(), 7), 0); // "DO;a:1\"
    QVERIFY(p == make(RpcParams::DoVerb, {{"a", "1"}}));

    // The heap block is exactly 12 bytes with no terminator. Its last two bytes are one escaped
    // backslash, which ends b's value on the block's final byte.
    const std::size_t n = 12;
    std::unique_ptr<char[]> exact(new char[n]);
    std::memcpy(exact.get(), "DO;a:1;b:2\\\\", n);
    QCOMPARE(p.fromPayload(exact.get(), n), 0);
    QVERIFY(p == make(RpcParams::DoVerb, {{"a", "1"}, {"b", "2\\"}}));
}

void tst_RpcParams::valueLookup()
{
    RpcParams p(RpcParams::ParamVerb);
    p.setValue("return", "OK");
    p.setValue("empty", "");

    QCOMPARE(*p.value("return"), std::string("OK"));
    // A present key gives the address of the stored value itself, not of a copy.
    QCOMPARE(p.value("return", false), &p.values.at("return"));
    QVERIFY(p.value("empty", false) != nullptr);

    // With true, an absent key gives a pointer to the single shared empty string from
    // RpcParams::emptyString(); with false it gives nullptr.
    const std::string* absent = p.value("cause", true);
    QVERIFY(absent != nullptr);
    QVERIFY(absent->empty());
    QCOMPARE(absent, &RpcParams::emptyString());
    QCOMPARE(RpcParams().value("x"), absent); // one shared text
    QCOMPARE(p.value("cause", false), nullptr);
}

void tst_RpcParams::addGetAndList()
{
    RpcParams p(RpcParams::ParamVerb);
    // addGet and addList drop empty names but keep duplicates and the order of the calls.
    p.addGet("b");
    p.addGet("");
    p.addGet("a");
    p.addGet("b");
    p.addList("");
    p.addList("codec");
    QVERIFY((p.gets == Names{"b", "a", "b"}));
    QVERIFY((p.lists == Names{"codec"}));
    QVERIFY(p.values.empty());
}

void tst_RpcParams::setValueModes_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("mode");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArray>("expected");

    // From the row names: mode 0 keeps a present value even when it is empty, mode 1 replaces it,
    // and mode 2 appends after the separator unless the stored value is empty. An absent key is
    // simply set in every mode.
    QTest::newRow("keep, absent") << false << QByteArray() << 0 << ',' << QByteArray("b");
    QTest::newRow("keep, present") << true << QByteArray("a") << 0 << ',' << QByteArray("a");
    QTest::newRow("keep, present empty") << true << QByteArray("") << 0 << ',' << QByteArray("");
    QTest::newRow("replace, absent") << false << QByteArray() << 1 << ',' << QByteArray("b");
    QTest::newRow("replace, present") << true << QByteArray("a") << 1 << ',' << QByteArray("b");
    QTest::newRow("append, absent") << false << QByteArray() << 2 << ',' << QByteArray("b");
    QTest::newRow("append, present") << true << QByteArray("a") << 2 << ',' << QByteArray("a,b");
    QTest::newRow("append, present empty")
        << true << QByteArray("") << 2 << ',' << QByteArray("b");
    QTest::newRow("append with group separator")
        << true << QByteArray("a") << 2 << '\x1d' << QByteArray("a\x1d"
                                                                "b");
}

void tst_RpcParams::setValueModes()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, stored);
    QFETCH(int, mode);
    QFETCH(char, separator);
    QFETCH(QByteArray, expected);

    RpcParams p(RpcParams::ParamVerb);
    if (present)
        p.setValue("k", stored.toStdString());
    // The mode and separator come from the row, and the key must still be the only entry
    // afterwards.
    p.setValue("k", "b", mode, separator);
    QCOMPARE(p.values.size(), std::size_t(1));
    QCOMPARE(bytes(p.values.at("k")), expected);
}

void tst_RpcParams::classify_data()
{
    QTest::addColumn<RpcParams>("params");
    QTest::addColumn<int>("kind");

    // These rows trace what classify() returns. Any LIST name gives 3, even with target and GET.
    // GET names alone, or nothing at all, give 1. A target or cat key without names gives 0. Other
    // keys give 2, including targets, which only starts with target.
    QTest::newRow("list wins") << make(RpcParams::ParamVerb,
                                       {{"target", "network"}, {"network", "eth.0"}}, {"x"},
                                       {"codec"})
                               << 3;
    QTest::newRow("get only") << make(RpcParams::ParamVerb, {}, {"state"}) << 1;
    QTest::newRow("get with target") << make(RpcParams::ParamVerb, {{"target", "audio"}}, {"x"})
                                     << 1;
    QTest::newRow("nothing") << make(RpcParams::ParamVerb, {}) << 1;
    QTest::newRow("target") << make(RpcParams::ParamVerb, {{"target", "audio"}}) << 0;
    QTest::newRow("cat") << make(RpcParams::ParamVerb, {{"cat", "x"}, {"zz", "1"}}) << 0;
    QTest::newRow("action") << make(RpcParams::DoVerb, {{"action", "reboot"}}) << 2;
    QTest::newRow("key that only starts with target")
        << make(RpcParams::ParamVerb, {{"targets", "x"}}) << 2;
}

void tst_RpcParams::classify()
{
    QFETCH(RpcParams, params);
    QFETCH(int, kind);
    QCOMPARE(params.classify(), kind);
}

void tst_RpcParams::merge()
{
    // into has the DO verb and its own names. In every mode merge takes only other's values and
    // keeps into's verb, GETs and LISTs.
    RpcParams into = make(RpcParams::DoVerb, {{"a", "1"}, {"c", ""}}, {"g"}, {"l"});
    const RpcParams other =
        make(RpcParams::ParamVerb, {{"a", "2"}, {"b", "3"}, {"c", "4"}}, {"x"}, {"y"});

    RpcParams keep = into;
    keep.merge(other, 0);
    // Keep mode: a stays 1 and c stays empty, because a present empty value still counts as
    // present. b is added.
    QVERIFY(keep == make(RpcParams::DoVerb, {{"a", "1"}, {"b", "3"}, {"c", ""}}, {"g"}, {"l"}));

    RpcParams replace = into;
    replace.merge(other, 1);
    QVERIFY(replace == make(RpcParams::DoVerb, {{"a", "2"}, {"b", "3"}, {"c", "4"}}, {"g"}, {"l"}));

    RpcParams append = into;
    // With ';' as separator, a becomes 1;2, while c, which was stored empty, takes 4 with no
    // leading separator.
    append.merge(other, 2, ';');
    QVERIFY(append ==
            make(RpcParams::DoVerb, {{"a", "1;2"}, {"b", "3"}, {"c", "4"}}, {"g"}, {"l"}));

    RpcParams self = make(RpcParams::DoVerb, {{"a", "x"}});
    // Merging an object into itself appends each value once: x becomes x,x, with a comma as the
    // separator when none is given.
    self.merge(self, 2);
    QCOMPARE(self.values.at("a"), std::string("x,x"));
}

void tst_RpcParams::mergePartialListReplies_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("comma") << ',' << QByteArray("a,b,c");
    QTest::newRow("group separator") << '\x1d' << QByteArray("a\x1d"
                                                             "b\x1d"
                                                             "c");
}

void tst_RpcParams::mergePartialListReplies()
{
    QFETCH(char, separator);
    QFETCH(QByteArray, expected);

    RpcParams reply(RpcParams::ParamVerb);
    // Each partial reply carries one codec value. Appending them in order rebuilds the full list
    // with the chosen separator.
    for (const char* part : {"PARAM;codec:a;", "PARAM;codec:b;", "PARAM;codec:c;"}) {
        RpcParams partial;
        QCOMPARE(partial.fromPayload(part), 0);
        reply.merge(partial, RpcParams::Append, separator);
    }
    QCOMPARE(bytes(reply.values.at("codec")), expected);
}

void tst_RpcParams::copyAndClear()
{
    const RpcParams original = make(RpcParams::InfoVerb, {{"k", "v"}}, {"g"}, {"l"});
    RpcParams copy = original;
    QVERIFY(copy == original);
    // Changing the copy leaves the original's value alone, so the two are independent.
    copy.values["k"] = "changed";
    QCOMPARE(original.values.at("k"), std::string("v"));

    // clear() drops values and names and sets the given verb, so the result equals a fresh params
    // object with that verb.
    copy.clear(RpcParams::EventVerb);
    QVERIFY(copy == RpcParams(RpcParams::EventVerb));
    QVERIFY(copy != original);
}

QTEST_GUILESS_MAIN(tst_RpcParams)
#include "tst_rpcparams.moc"
