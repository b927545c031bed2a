// The soft-key model against the fake device over loopback sockets.
#include "DemoDevice.h"
#include "DeviceRig.h"
#include "QSelvane.h"
#include "QSelvaneSoftkeys.h"
#include "RpcMessage.h"
#include "RpcParams.h"
#include "TComDevice.h"

#include <QtTest>

#include <memory>

using Key = QSelvaneSoftkey;
using IntList = QList<int>;

namespace {

// Builds an Info message like the one the device sends on a change: the info_type, the source
// "hcc", then each key and value given. Tests can feed it to handleInfo directly, without the
// socket.
RpcParams softkeyChangeSet(const FakeDevice::Values& values,
                           const std::string& type = "config_changeset")
{
    RpcParams info(RpcParams::InfoVerb);
    info.setValue("info_type", type);
    info.setValue("info_source", "hcc");
    for (const auto& pair : values)
        info.setValue(pair.first, pair.second);
    return info;
}

// The model's signals as one line of text, in the order they went out.
class SignalLog
{
public:
    // The connections use the model as context, so entries and keys list the signals of every key
    // in the order they are emitted. With a device given, each changed entry also records how many
    // PARAM requests had gone out by then.
    explicit SignalLog(QSelvaneSoftkeys& model, FakeDevice* device = nullptr)
    {
        QObject::connect(&model, &QSelvaneSoftkeys::softKeyCategoryChanging, &model,
                         [this](Key* key, Key::Category category) {
                             add(key, "category-changing " + QString::number(category));
                         });
        QObject::connect(&model, &QSelvaneSoftkeys::softKeyFunctionChanging, &model,
                         [this](Key* key, Key::Function function) {
                             add(key, "function-changing " + QString::number(function));
                         });
        QObject::connect(
            &model, &QSelvaneSoftkeys::softKeyFunctionChanged, &model,
            [this, device](Key* key) { add(key, "function-changed" + writes(device)); });
        QObject::connect(
            &model, &QSelvaneSoftkeys::softKeyBehaviorChanged, &model,
            [this, device](Key* key) { add(key, "behavior-changed" + writes(device)); });
    }

    QStringList entries;
    // Runs alongside entries and holds the key index of each logged signal.
    IntList keys;

private:
    void add(Key* key, const QString& entry)
    {
        entries << entry;
        keys << key->index;
    }
    // How many writes the device had seen when the signal went out.
    static QString writes(FakeDevice* device)
    {
        // Without a device the suffix is empty, so entries read just "function-changed" or
        // "behavior-changed".
        return device ? QString(" after %1 write(s)").arg(device->count("PARAM")) : QString();
    }
};

} // namespace

// DeviceRig supplies m_com and m_dev, the connection and the fake device on its loopback socket;
// init starts both for every test function and row.
class tst_Softkeys : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void processWideModel();
    void names_data();
    void names();
    void speakerNamesWhileDocked();
    void behaviours_data();
    void behaviours();
    void categoryMap_data();
    void categoryMap();
    void functionMap_data();
    void functionMap();
    void deviceValue_data();
    void deviceValue();
    void changeSetFromDevice();
    void loadReadsTheTenKeys();
    void loadAppliesNothingFromAnIncompleteRead_data();
    void loadAppliesNothingFromAnIncompleteRead();
    void writes_data();
    void writes();
    void changesTheRulesTurnDown();
    void refusedWriteIsNotKept_data();
    void refusedWriteIsNotKept();

private:
    Key* key(int index) { return m_model->key(index); }
    // Applies a device value to a key as a change set would, without a write.
    void assign(int index, const std::string& value);
    // Counts PARAM requests of either kind, reads as well as writes.
    int writeCount() const { return m_dev->count("PARAM"); }

    // Each test gets its own model, bound to the rig's connection and separate from the
    // process-wide instance that processWideModel checks.
    std::unique_ptr<QSelvaneSoftkeys> m_model;
};

void tst_Softkeys::init()
{
    START_FAKE_DEVICE();
    m_model = std::make_unique<QSelvaneSoftkeys>(m_com.get(), TComDevice::instance());
}

void tst_Softkeys::cleanup()
{
    // The model goes before the device stops. The globals below are reset because several tests
    // set them, and they would otherwise change names and maps in the tests that follow.
    m_model.reset();
    stopDevice();
    TComDevice::instance()->docked = false;
    TComDevice::instance()->options = 0;
    QSelvane::firmwareVersion = QSelvane::UnknownFirmwareVersion;
}

void tst_Softkeys::assign(int index, const std::string& value)
{
    // Key indices count from 0 and parameter names from 1, so index 0 sets softkey1.
    m_model->handleInfo(softkeyChangeSet({{"softkey" + std::to_string(index + 1), value}}));
}

// The process-wide model is a single object, and out-of-range indices such as 10 and -1 give key
// 0. Every key starts empty with functionMask -1. categoryMask is 63 for the first eight keys and
// 40 for keys 9 and 10; 40 has only bits 3 and 5 set, the categories categoryMap offers key 10 (5
// only when docked).
void tst_Softkeys::processWideModel()
{
    QSelvaneSoftkeys* model = QSelvaneSoftkeys::instance();
    QCOMPARE(QSelvaneSoftkeys::instance(), model);
    QCOMPARE(QSelvaneSoftkeys::softkey(10), model->key(0));
    QCOMPARE(QSelvaneSoftkeys::softkey(-1), model->key(0));
    for (int i = 0; i < QSelvaneSoftkeys::KeyCount; ++i) {
        Key* record = QSelvaneSoftkeys::softkey(i);
        QCOMPARE(record->index, i);
        QCOMPARE(record->owner, model);
        QCOMPARE(record->category, Key::CategoryNone);
        QCOMPARE(record->function, Key::FunctionNone);
        QCOMPARE(record->behavior, Key::BehaviorNone);
        QCOMPARE(record->functionMask, -1);
        QCOMPARE(record->categoryMask, i < 8 ? 63 : 40);
        QCOMPARE(QString::fromStdString(record->parameterName()), QString("softkey%1").arg(i + 1));
    }
}

// A named function's code repeats the function in both bytes, so 2 gives 0x0202. A function named
// "None" has 0xFF in the high byte, so Shortcuts function 10 gives 0xFF0A. The "stream code" row
// passes a full code, 0x0A0A, and gets function 10's name.
void tst_Softkeys::names_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("function");
    QTest::addColumn<QString>("category_name");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::newRow("shortcut home") << 0 << 1 << "Shortcuts"
                                   << "Home" << 0x0101;
    QTest::newRow("shortcut mixer") << 0 << 2 << "Shortcuts"
                                    << "Mixer" << 0x0202;
    QTest::newRow("shortcut status") << 0 << 9 << "Shortcuts"
                                     << "Status" << 0x0909;
    QTest::newRow("shortcut 10") << 0 << 10 << "Shortcuts"
                                 << "None" << 0xFF0A;
    QTest::newRow("contact 2") << 1 << 2 << "Contacts"
                               << "Contact 2" << 0x0202;
    QTest::newRow("all pgm off") << 1 << 3 << "Contacts"
                                 << "All PGM Buttons Off" << 0x0303;
    QTest::newRow("info 2") << 2 << 2 << "Info"
                            << "Info 2" << 0x0202;
    QTest::newRow("info 3") << 2 << 3 << "Info"
                            << "None" << 0xFF03;
    QTest::newRow("stream 1") << 3 << 1 << "Talk to Stream"
                              << "1 Talk Stream1R" << 0x0101;
    QTest::newRow("stream 4") << 3 << 4 << "Talk to Stream"
                              << "1 Talk Voice" << 0x0404;
    QTest::newRow("stream 10") << 3 << 10 << "Talk to Stream"
                               << "A Talk Stream2L" << 0x0A0A;
    QTest::newRow("stream 16") << 3 << 16 << "Talk to Stream"
                               << "B Talk Voice" << 0x1010;
    QTest::newRow("stream code") << 3 << 0x0A0A << "Talk to Stream"
                                 << "A Talk Stream2L" << 0x0A0A;
    QTest::newRow("speaker 1") << 4 << 1 << "Talk to Speaker"
                               << "1 Talk 2" << 0x0101;
    QTest::newRow("speaker 8") << 4 << 8 << "Talk to Speaker"
                               << "B Talk A" << 0x0808;
    QTest::newRow("output 1") << 5 << 1 << "Talk to Output"
                              << "A Talk LINE1" << 0x0101;
    QTest::newRow("output 10") << 5 << 10 << "Talk to Output"
                               << "B Talk AES67 Ch3" << 0x0A0A;
    QTest::newRow("output 0") << 5 << 0 << "Talk to Output"
                              << "None" << 0xFF00;
    QTest::newRow("no category") << -1 << 1 << "None"
                                 << "None" << 0xFF01;
    QTest::newRow("category 6") << 6 << 1 << "None"
                                << "None" << 0xFF01;
}

void tst_Softkeys::names()
{
    QFETCH(int, category);
    QFETCH(int, function);
    QFETCH(QString, category_name);
    QFETCH(QString, name);
    QFETCH(int, code);
    QCOMPARE(QSelvaneSoftkeys::categoryName(category), category_name);
    QCOMPARE(QSelvaneSoftkeys::functionName(category, function), name);
    QCOMPARE(QSelvaneSoftkeys::functionCode(category, function), code);
    // Whatever the result, the low byte of the code equals the low byte of the function passed.
    QCOMPARE(QSelvaneSoftkeys::functionCode(category, function) & 0xFF, function & 0xFF);
}

// In the docking station sides 2 and B share one speaker.
void tst_Softkeys::speakerNamesWhileDocked()
{
    TComDevice::instance()->docked = true;
    // Docked, a speaker name whose target is side 2 or B names both as "2/B"; stream names such as
    // 1 Talk Stream2L do not change.
    QCOMPARE(QSelvaneSoftkeys::functionName(4, 1), QString("1 Talk 2/B"));
    QCOMPARE(QSelvaneSoftkeys::functionName(4, 2), QString("1 Talk A"));
    QCOMPARE(QSelvaneSoftkeys::functionName(4, 6), QString("A Talk 2/B"));
    QCOMPARE(QSelvaneSoftkeys::functionName(4, 7), QString("B Talk 1"));
    QCOMPARE(QSelvaneSoftkeys::functionName(3, 2), QString("1 Talk Stream2L"));
}

// Each category has one behaviour: Shortcuts 3, Contacts 2 and the three Talk categories 1. No
// category, Info and unknown categories have 0, named "Not Applicable".
void tst_Softkeys::behaviours_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("behavior");
    QTest::addColumn<QString>("name");
    QTest::newRow("none") << -1 << 0 << "Not Applicable";
    QTest::newRow("shortcuts") << 0 << 3 << "Pulse";
    QTest::newRow("contacts") << 1 << 2 << "Toggle";
    QTest::newRow("info") << 2 << 0 << "Not Applicable";
    QTest::newRow("stream") << 3 << 1 << "Temporary";
    QTest::newRow("speaker") << 4 << 1 << "Temporary";
    QTest::newRow("output") << 5 << 1 << "Temporary";
    QTest::newRow("unknown") << 6 << 0 << "Not Applicable";
}

void tst_Softkeys::behaviours()
{
    QFETCH(int, category);
    QFETCH(int, behavior);
    QFETCH(QString, name);
    QMap<int, QString> expected;
    expected.insert(behavior, name);
    // behaviorMap returns just the category's single behaviour.
    QCOMPARE(QSelvaneSoftkeys::behaviorMap(key(0), category), expected);
    QCOMPARE(QSelvaneSoftkeys::behaviorName(behavior), name);
    // 4 belongs to no category in these rows and falls back to "Not Applicable".
    QCOMPARE(QSelvaneSoftkeys::behaviorName(4), QString("Not Applicable"));
}

// The map's keys are the categories a key may take, with -1 for none first; docking adds 5, Talk
// to Output, to key 1 and to key 10.
void tst_Softkeys::categoryMap_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("docked");
    QTest::addColumn<IntList>("categories");
    QTest::newRow("key 1") << 0 << false << IntList{-1, 0, 1, 2, 3, 4};
    QTest::newRow("key 1 docked") << 0 << true << IntList{-1, 0, 1, 2, 3, 4, 5};
    QTest::newRow("key 10") << 9 << false << IntList{-1, 3};
    QTest::newRow("key 10 docked") << 9 << true << IntList{-1, 3, 5};
}

void tst_Softkeys::categoryMap()
{
    QFETCH(int, index);
    QFETCH(bool, docked);
    QFETCH(IntList, categories);
    TComDevice::instance()->docked = docked;
    const QMap<int, QString> map = QSelvaneSoftkeys::categoryMap(key(index));
    QCOMPARE(map.keys(), categories);
    for (int category : categories)
        QCOMPARE(map.value(category), QSelvaneSoftkeys::categoryName(category));
}

// functions lists the functions a key may take in a category. mask is the key's functionMask after
// the call, with one bit per function at bit function-1, so functions 1, 2, 3, 9, 10 and 11 give
// 0x707; -1 means the mask is left unset and the full list is offered. The mobile option adds the
// voice line, AES67 adds outputs, and contacts gain function 3 from firmware 0x10103 on.
void tst_Softkeys::functionMap_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<IntList>("functions");
    QTest::addColumn<int>("mask");

    const int mobile = TComDevice::OptMobile;
    const int aes67 = TComDevice::OptRavenna;
    const int later = QSelvane::UnknownFirmwareVersion;
    QTest::newRow("shortcuts") << 0 << 0 << 0 << later << IntList{1, 2, 3, 4, 5, 6, 7, 8, 9} << -1;
    QTest::newRow("info") << 0 << 2 << 0 << later << IntList{1, 2} << -1;
    QTest::newRow("contacts 1.1.2") << 0 << 1 << 0 << 0x10102 << IntList{1, 2} << -1;
    QTest::newRow("contacts 1.1.3") << 0 << 1 << 0 << 0x10103 << IntList{1, 2, 3} << -1;
    QTest::newRow("contacts unknown firmware") << 0 << 1 << 0 << later << IntList{1, 2, 3} << -1;
    QTest::newRow("stream key 1") << 0 << 3 << 0 << later << IntList{1, 2, 3} << 0x7;
    QTest::newRow("stream key 1 mobile") << 0 << 3 << mobile << later << IntList{1, 2, 3, 4} << 0xF;
    QTest::newRow("stream key 3") << 2 << 3 << 0 << later << IntList{5, 6, 7} << 0x70;
    QTest::newRow("stream key 5") << 4 << 3 << 0 << later << IntList{1, 2, 3, 9, 10, 11} << 0x707;
    QTest::newRow("stream key 8 mobile")
        << 7 << 3 << mobile << later << IntList{5, 6, 7, 8, 13, 14, 15, 16} << 0xF0F0;
    QTest::newRow("stream key 9 mobile")
        << 8 << 3 << mobile << later << IntList{9, 10, 11, 12} << 0xF00;
    QTest::newRow("stream key 10") << 9 << 3 << 0 << later << IntList{13, 14, 15} << 0x7000;
    QTest::newRow("speaker key 2") << 1 << 4 << 0 << later << IntList{1} << 0x1;
    QTest::newRow("speaker key 4") << 3 << 4 << 0 << later << IntList{3} << 0x4;
    QTest::newRow("speaker key 5") << 4 << 4 << 0 << later << IntList{1, 2, 5, 6} << 0x33;
    QTest::newRow("speaker key 7") << 6 << 4 << 0 << later << IntList{3, 4, 7, 8} << 0xCC;
    QTest::newRow("speaker key 9 keeps")
        << 8 << 4 << 0 << later << IntList{1, 2, 3, 4, 5, 6, 7, 8} << -1;
    QTest::newRow("output key 5") << 4 << 5 << 0 << later << IntList{1, 2} << 0x3;
    QTest::newRow("output key 5 aes67")
        << 4 << 5 << aes67 << later << IntList{1, 2, 3, 4, 5} << 0x1F;
    QTest::newRow("output key 10 aes67")
        << 9 << 5 << aes67 << later << IntList{6, 7, 8, 9, 10} << 0x3E0;
    QTest::newRow("output key 1 keeps")
        << 0 << 5 << 0 << later << IntList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << -1;
    QTest::newRow("no category") << 0 << -1 << 0 << later << IntList{0} << -1;
    QTest::newRow("category 6") << 0 << 6 << 0 << later << IntList{0} << -1;
}

void tst_Softkeys::functionMap()
{
    QFETCH(int, index);
    QFETCH(int, category);
    QFETCH(int, options);
    QFETCH(int, firmware);
    QFETCH(IntList, functions);
    QFETCH(int, mask);
    // Both values are process-wide, and cleanup puts them back.
    TComDevice::instance()->options = options;
    QSelvane::firmwareVersion = firmware;

    // The last argument chooses the map's keys: false gives plain function numbers, true gives
    // function codes.
    const QMap<int, QString> byIndex = QSelvaneSoftkeys::functionMap(key(index), category, false);
    QCOMPARE(byIndex.keys(), functions);
    // functionMap also sets the key's functionMask, which is why the mask is read only after the
    // call.
    QCOMPARE(key(index)->functionMask, mask);

    const QMap<int, QString> byCode = QSelvaneSoftkeys::functionMap(key(index), category, true);
    QCOMPARE(byCode.size(), functions.size());
    for (int function : functions) {
        // Codes repeat the function in both bytes, so function 10 gives 0x0A0A; function 0, the
        // None entry, stays 0.
        const int code = function == 0 ? 0 : function * 0x101;
        QVERIFY2(byCode.contains(code), qPrintable(QString::number(code, 16)));
        QCOMPARE(byCode.value(code), QSelvaneSoftkeys::functionName(category, function));
        QCOMPARE(byIndex.value(function), byCode.value(code));
    }
}

// A value from the device goes through the key's own rules and is never
// written back; the signals tell listeners each step.
void tst_Softkeys::deviceValue_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("value");
    // The category, function and behaviour the key holds once the value is applied; announced
    // lists the signals the value caused.
    QTest::addColumn<IntList>("assignment");
    QTest::addColumn<QStringList>("announced");

    const QStringList none;
    // A value is C, category, F, function, B, behaviour, each as two hex digits. From an empty
    // key, the category change is announced with its own function-changed, then the change to
    // function 2 follows.
    QTest::newRow("mixer from none") << 0 << ""
                                     << "C00F02B03" << IntList{0, 2, 3}
                                     << QStringList{"category-changing 0", "function-changed",
                                                    "function-changing 2", "function-changed"};
    QTest::newRow("empty clears") << 0 << "C00F02B03"
                                  << "" << IntList{-1, 0, 0}
                                  << QStringList{"category-changing -1", "function-changed"};
    // Anything short of the nine characters, even eight of them, clears the key as an empty value
    // does.
    QTest::newRow("eight characters clear")
        << 0 << "C00F02B03"
        << "C00F02B0" << IntList{-1, 0, 0}
        << QStringList{"category-changing -1", "function-changed"};
    // Clearing a key that is already empty announces nothing.
    QTest::newRow("empty on a free key") << 0 << ""
                                         << "" << IntList{-1, 0, 0} << none;
    // Category FF keeps the key's current category, here 0, so only the function changes.
    QTest::newRow("category FF kept") << 0 << "C00F02B03"
                                      << "CFFF01B01" << IntList{0, 1, 3}
                                      << QStringList{"function-changing 1", "function-changed"};
    // Characters that are not hex digits read as 0, so zz gives category 0.
    QTest::newRow("letters read as 0") << 0 << ""
                                       << "CzzF01B03" << IntList{0, 1, 3}
                                       << QStringList{"category-changing 0", "function-changed"};
    // The marker letters are not checked and hex digits may be lower case: 0a is function 10,
    // which Talk to Stream allows on key 5.
    QTest::newRow("lower case, other marks")
        << 4 << ""
        << "x03y0az01" << IntList{3, 10, 1}
        << QStringList{"category-changing 3", "function-changed", "function-changing 10",
                       "function-changed"};
    // Function 9 is not allowed for Talk to Stream on key 1, so the key gets function 1 instead,
    // and only the category change is announced.
    QTest::newRow("function not allowed") << 0 << ""
                                          << "C03F09B01" << IntList{3, 1, 1}
                                          << QStringList{"category-changing 3", "function-changed"};
    // A Shortcuts key keeps behaviour 3 and the device's B01 is dropped; with nothing changed, no
    // signal goes out.
    QTest::newRow("foreign behaviour ignored") << 0 << "C00F02B03"
                                               << "C00F02B01" << IntList{0, 2, 3} << none;
    QTest::newRow("unchanged") << 0 << "C00F02B03"
                               << "C00F02B03" << IntList{0, 2, 3} << none;
}

void tst_Softkeys::deviceValue()
{
    QFETCH(int, index);
    QFETCH(QString, before);
    QFETCH(QString, value);
    QFETCH(IntList, assignment);
    QFETCH(QStringList, announced);
    // The starting value is applied before the log exists, so only the second value's signals are
    // logged.
    assign(index, before.toStdString());
    SignalLog log(*m_model);

    assign(index, value.toStdString());
    QCOMPARE(log.entries, announced);
    Key* record = key(index);
    QCOMPARE((IntList{record->category, record->function, record->behavior}), assignment);
    // Values from the device are never written back to it.
    QCOMPARE(writeCount(), 0);
    QVERIFY(!m_model->isLoading());
}

// The change set names keys 2 and 3 and four names that match no key: softkey11 and softkey0 are
// out of range, "softkey" has no number, and "volume" is another value. Index 1 logs two signals
// and index 2 logs four, and every other key stays empty.
void tst_Softkeys::changeSetFromDevice()
{
    assign(1, "C00F02B03");
    SignalLog log(*m_model, m_dev.get());
    std::vector<RpcParams> received;
    connect(m_com.get(), &zel::CCom::messageReceived, this,
            [&](const RpcMessage& message) { received.push_back(message.params()); });

    QVERIFY(m_dev->sendInfo("config_changeset", "hcc",
                            {{"softkey2", "C00F05B03"},
                             {"softkey3", "C02F02B00"},
                             {"softkey11", "C00F01B03"},
                             {"softkey0", "C00F01B03"},
                             {"softkey", "C00F01B03"},
                             {"volume", "C00F01B03"}}));
    // The info travels over the socket. The test waits for it and then hands it to handleInfo
    // itself.
    QTRY_COMPARE(received.size(), std::size_t(1));
    m_model->handleInfo(received.front());
    QCOMPARE(key(1)->function, Key::Function(5));
    // In Shortcuts, function 5 is named "Coding".
    QCOMPARE(QSelvaneSoftkeys::functionName(key(1)->category, key(1)->function), QString("Coding"));
    QCOMPARE(key(2)->category, Key::CategoryInfo);
    QCOMPARE(key(2)->function, Key::Function(2));
    QCOMPARE(log.keys, (IntList{1, 1, 2, 2, 2, 2}));
    for (int other : {0, 3, 4, 5, 6, 7, 8, 9})
        QCOMPARE(key(other)->category, Key::CategoryNone);

    // Another kind of change set is not about soft keys.
    QVERIFY(m_dev->sendInfo("audio_changeset", "hcc", {{"softkey2", ""}}));
    QTRY_COMPARE(received.size(), std::size_t(2));
    // An audio_changeset that clears softkey2 leaves key 1 as it was.
    m_model->handleInfo(received.back());
    QCOMPARE(key(1)->function, Key::Function(5));
    QCOMPARE(writeCount(), 0);
}

// load subscribes to config_changeset and then reads all ten keys in one PARAM request, with
// nothing else sent to the device.
void tst_Softkeys::loadReadsTheTenKeys()
{
    loadDemoSoftkeys(*m_dev);
    SignalLog log(*m_model);
    QVERIFY(m_model->load());

    const std::vector<FakeDevice::Request>& requests = m_dev->requests();
    QCOMPARE(requests.size(), std::size_t(2));
    QCOMPARE(requests[0].verb, std::string("DO"));
    QCOMPARE(requests[0].action, std::string("subscribe"));
    QCOMPARE(requests[0].value("info"), std::string("config_changeset"));
    QCOMPARE(requests[1].verb, std::string("PARAM"));
    QCOMPARE(requests[1].target, std::string("general"));
    QCOMPARE(
        requests[1].params.gets,
        (std::vector<std::string>{"softkey1", "softkey2", "softkey3", "softkey4", "softkey5",
                                  "softkey6", "softkey7", "softkey8", "softkey9", "softkey10"}));

    // The names expected once the demo values are applied; index 7 stays "None".
    const QStringList expected = {
        "Home",     "Mixer",  "Contact 1", "Info 1",          "1 Talk Stream1R",
        "A Talk 1", "Status", "None",      "A Talk Stream1R", "B Talk Stream1R"};
    for (int i = 0; i < QSelvaneSoftkeys::KeyCount; ++i) {
        const std::string wanted = m_dev->param("general", "", key(i)->parameterName());
        QCOMPARE(key(i)->deviceValue(), wanted);
        QCOMPARE(QSelvaneSoftkeys::functionName(key(i)->category, key(i)->function), expected[i]);
    }
    // Keys are taken in the text order of their names: softkey10 before softkey2.
    IntList order;
    // Folds each run of signals from the same key into one entry. Index 7 is absent because it
    // emits no signal.
    for (int index : log.keys) {
        if (order.isEmpty() || order.last() != index)
            order << index;
    }
    QCOMPARE(order, (IntList{0, 9, 1, 2, 3, 4, 5, 6, 8}));
    // The only PARAM request is the read, so load writes nothing.
    QCOMPARE(m_dev->count("PARAM"), 1);
}

// Three ways the read can fail: the device refuses one key, it answers the request with an error,
// or the connection is closed before load.
void tst_Softkeys::loadAppliesNothingFromAnIncompleteRead_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("one key refused") << "refuse";
    QTest::newRow("error reply") << "error";
    QTest::newRow("no connection") << "closed";
}

void tst_Softkeys::loadAppliesNothingFromAnIncompleteRead()
{
    QFETCH(QString, fault);
    loadDemoSoftkeys(*m_dev);
    assign(0, "C02F02B00");
    // Refusing softkey5 alone is enough: with one key of the ten refused, none is applied.
    if (fault == "refuse")
        m_dev->refuseKey("general", "", "softkey5", "110-not available");
    else if (fault == "error")
        m_dev->on("PARAM", "", "softkey1").fail("115-resource busy");
    else
        m_com->close();
    SignalLog log(*m_model);

    // load reports the failure, emits no signal and leaves key 0 with the value assigned before
    // it.
    QVERIFY(!m_model->load());
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(key(0)->deviceValue(), std::string("C02F02B00"));
    for (int i = 1; i < QSelvaneSoftkeys::KeyCount; ++i)
        QCOMPARE(key(i)->category, Key::CategoryNone);
}

// written lists each value sent for the key, in order. setCategory sends the new category with a
// starting function and the category's behaviour, and setFunction sends a second value, so
// Shortcuts followed by function 2 writes C00F01B03 and then C00F02B03.
void tst_Softkeys::writes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("function"); // -1: not set
    QTest::addColumn<bool>("docked");
    QTest::addColumn<QStringList>("written");

    QTest::newRow("info 1") << 0 << "" << 2 << -1 << false << QStringList{"C02F01B00"};
    QTest::newRow("shortcut mixer")
        << 0 << "" << 0 << 2 << false << QStringList{"C00F01B03", "C00F02B03"};
    // Category -1 writes an empty value.
    QTest::newRow("no category") << 0 << "C00F02B03" << -1 << -1 << false << QStringList{""};
    QTest::newRow("stream by code")
        << 4 << "" << 3 << 0x0A0A << false << QStringList{"C03F01B01", "C03F0AB01"};
    // The starting function for Talk to Output is 0 on key 5 undocked and 6 on key 10 docked.
    QTest::newRow("output undocked") << 4 << "" << 5 << -1 << false << QStringList{"C05F00B01"};
    QTest::newRow("output docked") << 9 << "" << 5 << -1 << true << QStringList{"C05F06B01"};
    // Key 10 goes from Talk to Stream function 13 to Contacts, with function 1 and Contacts'
    // behaviour 2.
    QTest::newRow("contact key 10")
        << 9 << "C03F0DB01" << 1 << -1 << false << QStringList{"C01F01B02"};
}

void tst_Softkeys::writes()
{
    QFETCH(int, index);
    QFETCH(QString, before);
    QFETCH(int, category);
    QFETCH(int, function);
    QFETCH(bool, docked);
    QFETCH(QStringList, written);
    TComDevice::instance()->docked = docked;
    assign(index, before.toStdString());
    SignalLog log(*m_model, m_dev.get());

    // setCategory writes at once, and setFunction then writes again.
    QVERIFY(key(index)->setCategory(category));
    if (function >= 0)
        QVERIFY(key(index)->setFunction(function));

    const std::string name = "softkey" + std::to_string(index + 1);
    QStringList sent;
    for (const FakeDevice::Request& request : m_dev->requests()) {
        QCOMPARE(request.verb, std::string("PARAM"));
        // Each request is a PARAM write of exactly the key's value and the target "general", with
        // nothing read back.
        QCOMPARE(request.params.values,
                 (RpcParams::ValueMap{{name, request.value(name)}, {"target", "general"}}));
        QVERIFY(request.params.gets.empty());
        sent << QString::fromStdString(request.value(name));
    }
    QCOMPARE(sent, written);
    // Both the device and the key hold the last value written.
    QCOMPARE(QString::fromStdString(m_dev->param("general", "", name)), written.last());
    QCOMPARE(QString::fromStdString(key(index)->deviceValue()), written.last());

    // Each function change is announced once its value has been written.
    QCOMPARE(log.entries.first(), QString("category-changing %1").arg(category));
    // The count of 1 shows that function-changed goes out only after the category's write has been
    // sent.
    QCOMPARE(log.entries.at(1), QString("function-changed after 1 write(s)"));
    if (function >= 0) {
        // function & 0xFF means a code such as 0x0A0A is announced as function 10.
        QCOMPARE(log.entries.mid(2),
                 (QStringList{QString("function-changing %1").arg(function & 0xFF),
                              "function-changed after 2 write(s)"}));
    }
}

// Nothing is sent and nothing announced for a change the rules do not allow.
void tst_Softkeys::changesTheRulesTurnDown()
{
    assign(0, "C00F02B03");
    assign(4, "C03F01B01");
    SignalLog log(*m_model);

    // Each call returns true although nothing changes. Category 0 is the key's own, 6 and -2 are
    // out of range, function 2 is already set, 10 is not a Shortcuts function, behaviour 3 is the
    // one held, and 1 is not Shortcuts' behaviour.
    QVERIFY(key(0)->setCategory(0));
    QVERIFY(key(0)->setCategory(6));
    QVERIFY(key(0)->setCategory(-2));
    QVERIFY(key(0)->setFunction(2));
    QVERIFY(key(0)->setFunction(10));
    QVERIFY(key(0)->setBehavior(1));
    QVERIFY(key(0)->setBehavior(3));
    QVERIFY(key(4)->setFunction(5)); // key 5 cannot talk to Stream2L of side 2
    QVERIFY(key(4)->setFunction(4)); // nor to the voice line without the mobile option

    QVERIFY(log.entries.isEmpty());
    QCOMPARE(writeCount(), 0);
    // Both keys keep the values they were given.
    QCOMPARE(key(0)->deviceValue(), std::string("C00F02B03"));
    QCOMPARE(key(4)->deviceValue(), std::string("C03F01B01"));
}

// A change that the device does not take must not stay on screen as if it
// held: the key returns to what it was, the caller learns of the failure, and
// the signals still go out so that listeners show the restored key.
void tst_Softkeys::refusedWriteIsNotKept_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("key refused") << "refuse";
    QTest::newRow("error reply") << "error";
    QTest::newRow("no connection") << "closed";
}

void tst_Softkeys::refusedWriteIsNotKept()
{
    QFETCH(QString, fault);
    assign(0, "C00F02B03");
    assign(4, "");
    // Both keys are refused, so the writes below to key 1 and to key 5 each fail.
    if (fault == "refuse") {
        m_dev->refuseKey("general", "", "softkey1", "103-parameter set error");
        m_dev->refuseKey("general", "", "softkey5", "103-parameter set error");
    } else if (fault == "error") {
        // Here every PARAM request fails.
        m_dev->on("PARAM").fail("115-resource busy");
    } else {
        m_com->close();
    }
    SignalLog log(*m_model);

    // A failed write returns false and the key keeps its value, yet both signals still go out.
    QVERIFY(!key(0)->setFunction(5));
    QCOMPARE(key(0)->deviceValue(), std::string("C00F02B03"));
    QCOMPARE(log.entries, (QStringList{"function-changing 5", "function-changed"}));

    // A failed category change also leaves functionMask unset.
    QVERIFY(!key(0)->setCategory(2));
    QCOMPARE(key(0)->deviceValue(), std::string("C00F02B03"));
    QCOMPARE(key(0)->functionMask, -1);

    // An empty key stays empty in all three parts when its write fails.
    QVERIFY(!key(4)->setCategory(3));
    QCOMPARE(key(4)->category, Key::CategoryNone);
    QCOMPARE(key(4)->function, Key::FunctionNone);
    QCOMPARE(key(4)->behavior, Key::BehaviorNone);
    QCOMPARE(key(4)->functionMask, -1);

    // Neither value reached the device's store.
    QVERIFY(!m_dev->hasParam("general", "", "softkey1"));
    QVERIFY(!m_dev->hasParam("general", "", "softkey5"));
    // Three writes are attempted. Each sends one request, unless the connection is closed, in
    // which case none goes out.
    QCOMPARE(m_dev->count("PARAM"), fault == "closed" ? 0 : 3);
}

// Runs under a QCoreApplication, since these tests create no widgets.
QTEST_GUILESS_MAIN(tst_Softkeys)
#include "tst_softkeys.moc"
