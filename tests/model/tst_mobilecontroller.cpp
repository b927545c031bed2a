// The mobile controller against the fake device over loopback sockets.
#include "CCom.h"
#include "DeviceRig.h"
#include "LinkTiming.h"
#include "TComMobileController.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using Mobile = TComMobileController;

// Interface name that every test opens; the expected payloads below carry it as
// "network:mobile.0", so changing it means changing those literals too.
const std::string kNet = "mobile.0";

// Turns each request the fake device recorded into its wire payload, in the order requests() holds
// them, so a whole request sequence can be checked with one QCOMPARE.
std::vector<std::string> payloadsOf(const FakeDevice& dev)
{
    std::vector<std::string> out;
    for (const FakeDevice::Request& request : dev.requests())
        out.push_back(payloadOf(request));
    return out;
}

// Converts the Qt string list from a data row into the std::string key list that writeParams
// takes.
std::vector<std::string> keysOf(const QStringList& items)
{
    std::vector<std::string> keys;
    for (const QString& item : items)
        keys.push_back(item.toStdString());
    return keys;
}

} // namespace

// The fixture comes from DeviceRig: m_dev is the scripted fake device and m_com the link the
// controllers under test are built on.
class tst_MobileController : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    // Qt runs init before each test function and before each data row, so every row starts with a
    // fresh fake device that has no values, refusals, scripted replies or recorded requests.
    void init();
    // Stops the fake device after every row, so no scripted reply or socket reaches the next row.
    void cleanup();

    void openKeepsReportedOptions();
    void openWithoutReadDropsEarlierOptions();
    void openOffersChoices_data();
    void openOffersChoices();
    void pinStateFromDevice_data();
    void pinStateFromDevice();
    void pinStateWithoutDevice();
    void enterPin_data();
    void enterPin();
    void networkInfo_data();
    void networkInfo();
    void networkInfoHdVoice_data();
    void networkInfoHdVoice();
    void readParamsOptionBits();
    void operatorSelection();
    void writeParamsWireTexts();
    void writeTimeouts_data();
    void writeTimeouts();
    void resetKeepsOptionsAndName();
    void handleEvent_data();
    void handleEvent();
    void wordConversions();

private:
    // Opens the controller on kNet without reading, as the call pages do.
    bool openPlain(Mobile& mobile);
    // Lets the fake device send a "network_info" and hands it to the
    // controller as the device model does.
};

void tst_MobileController::init()
{
    START_FAKE_DEVICE();
}

void tst_MobileController::cleanup()
{
    stopDevice();
}

// Flags 0 ask for no parameter read and no choice lists. Clearing the recorded requests afterwards
// means later checks count only what the tested call sends; enterPin, for instance, expects
// exactly one request.
bool tst_MobileController::openPlain(Mobile& mobile)
{
    const bool opened = mobile.open(kNet, 0, false);
    m_dev->clearRequests();
    return opened;
}

// Opening reads the modem options and then asks what it offers; the options
// the read has just reported must survive the open.
void tst_MobileController::openKeepsReportedOptions()
{
    // Seven keys answer and two are refused with a cause text, so the read succeeds only in part,
    // and the refused keys must leave their option bits unset.
    m_dev->setParam("network", kNet, "mode", "data");
    m_dev->setParam("network", kNet, "model", "HE910");
    m_dev->setParam("network", kNet, "echo_cancel", "on");
    m_dev->setParam("network", kNet, "diversity", "off");
    m_dev->refuseKey("network", kNet, "noise_gate", "109-not supported");
    m_dev->setParam("network", kNet, "pin", "ready");
    m_dev->setParam("network", kNet, "registration_state", "Telekom.de");
    m_dev->setParam("network", kNet, "authentication", "PAP,CHAP,NONE");
    m_dev->refuseKey("network", kNet, "rat", "109-not supported");

    Mobile mobile(m_com.get());
    std::vector<int> states;
    // Records every state change in order. The open must pass through MobileError before it
    // reaches MobileReady, which gives exactly two entries.
    connect(&mobile, &TComController::controllerStateChanged, this,
            [&](TComController* sender) { states.push_back(sender->state()); });

    // ReadFlagAll together with ReadFlagChoices makes the open read all parameters first and then
    // ask for the choice lists.
    QVERIFY(mobile.open(
        kNet, TComNetworkController::ReadFlagAll | TComNetworkController::ReadFlagChoices, false));
    QCOMPARE(states, (std::vector<int>{Mobile::MobileError, Mobile::MobileReady}));

    // Five requests are expected: one bulk GET, a second GET for the PIN and registration, and one
    // LIST request for each of mode, rat and authentication.
    const std::vector<std::string> sent = payloadsOf(*m_dev);
    QCOMPARE(sent.size(), std::size_t(5));
    // The GET keys follow the controller's read order rather than alphabetical order, so adding or
    // moving a key breaks this literal.
    QCOMPARE(sent[0],
             std::string("PARAM;network:mobile.0;target:network;GET:mode;GET:manufacturer;"
                         "GET:model;GET:revision;GET:imei;GET:imsi;GET:echo_cancel;"
                         "GET:noise_gate;GET:diversity;GET:rat;GET:plmn;GET:pin_persistent;"
                         "GET:apn;GET:msisdn;GET:data_connection;GET:data_connection_state;"
                         "GET:username;GET:password;GET:authentication;GET:network_quality;"
                         "GET:ajb_profile;"));
    QCOMPARE(sent[1],
             std::string("PARAM;network:mobile.0;target:network;GET:pin;GET:registration_state;"));
    QCOMPARE(sent[2], std::string("PARAM;network:mobile.0;target:network;LIST:mode;"));
    QCOMPARE(sent[3], std::string("PARAM;network:mobile.0;target:network;LIST:rat;"));
    QCOMPARE(sent[4], std::string("PARAM;network:mobile.0;target:network;LIST:authentication;"));

    // The reported values are parsed into the cache: "data" becomes ModeData, the model text is
    // kept as is, and "on" becomes true.
    QCOMPARE(mobile.mode, int(Mobile::ModeData));
    QCOMPARE(mobile.model, std::string("HE910"));
    QCOMPARE(mobile.echoCancel, true);
    // Echo cancellation and diversity came back; noise gating was refused.
    // The mode list offers "data" only; the rat list failed, so the usual
    // four technologies are offered; "NONE" is no authentication word.
    const quint32 expected = Mobile::OptionEchoCancel | Mobile::OptionDiversity |
                             Mobile::OptionModeData | 0x11c0 | Mobile::OptionAuthPap |
                             Mobile::OptionAuthChap;
    QCOMPARE(mobile.supportedOptions, expected);
}

// Option bits describe the interface just opened: a plain open of another
// modem must not inherit the bits an earlier read reported.
void tst_MobileController::openWithoutReadDropsEarlierOptions()
{
    // A modem without an option refuses its key.
    m_dev->setUnknownText("102-unknown parameter");
    // Only these two options exist on the device. Every other key is refused with the unknown
    // text, so the read reports exactly these two bits.
    m_dev->setParam("network", kNet, "echo_cancel", "on");
    m_dev->setParam("network", kNet, "noise_gate", "on");
    Mobile mobile(m_com.get());
    QVERIFY(mobile.open(kNet, TComNetworkController::ReadFlagAll, false));
    QCOMPARE(mobile.supportedOptions, quint32(Mobile::OptionEchoCancel | Mobile::OptionNoiseGate));

    // A plain open of another interface drops the earlier bits to zero and switches networkName,
    // even though nothing was read.
    QVERIFY(mobile.open("mobile.1", 0, false));
    QCOMPARE(mobile.supportedOptions, quint32(0));
    QCOMPARE(mobile.networkName, std::string("mobile.1"));

    // A failed open leaves the bits of the interface that is still cached.
    QVERIFY(mobile.open(kNet, TComNetworkController::ReadFlagAll, false));
    // From here on the fake device answers the request carrying mode with error frame 27, so the
    // next full open of kNet fails.
    m_dev->on("PARAM", "", "mode").errorReply(27);
    // The failed open leaves supportedOptions as the last successful open of kNet set them.
    QVERIFY(!mobile.open(kNet, TComNetworkController::ReadFlagAll, false));
    QCOMPARE(mobile.supportedOptions, quint32(Mobile::OptionEchoCancel | Mobile::OptionNoiseGate));
}

// What the device lists decides the choice bits; only lists it cannot give
// fall back to the usual offer (none for the authentication types).
void tst_MobileController::openOffersChoices_data()
{
    QTest::addColumn<QStringList>("lists"); // key=list, or key=! for a refused list
    QTest::addColumn<int>("flags");
    QTest::addColumn<uint>("options");
    // The number of requests that carry at least one list, counted by openOffersChoices.
    QTest::addColumn<int>("listRequests");

    // Each row except the last passes this flag, so the open sends one LIST request per choice
    // key.
    const int choices = TComNetworkController::ReadFlagChoices;
    const QStringList all = {"mode=gsm_voice,data", "rat=auto,only GSM,only 5G",
                             "authentication=CHAP"};
    // Every listed word is known and maps to its own bit: two mode bits, three rat bits ("auto",
    // "only GSM", "only 5G") and CHAP.
    QTest::newRow("everything listed")
        << all << choices
        << uint(Mobile::OptionModeGsmVoice | Mobile::OptionModeData | Mobile::OptionRatAuto |
                Mobile::OptionRatOnlyGsm | Mobile::OptionRatOnly5g | Mobile::OptionAuthChap)
        << 3;
    // An empty list is still an answer. Nothing falls back, so the result is zero, and the bits
    // preset before the open are gone.
    QTest::newRow("empty lists") << QStringList{"mode=", "rat=", "authentication="} << choices
                                 << 0u << 3;
    // Words match only in their exact spelling. "Auto", "LTE", "voice", "none" and "pap" are not
    // recognised, so the result is zero as well.
    QTest::newRow("unknown words only")
        << QStringList{"mode=voice", "rat=LTE,Auto", "authentication=none,pap"} << choices << 0u
        << 3;
    // When all three lists are refused, mode and rat fall back to their usual offers and
    // authentication gets nothing.
    QTest::newRow("lists refused") << QStringList{"mode=!", "rat=!", "authentication=!"} << choices
                                   << uint(0x30 | 0x11c0) << 3;
    // Without ReadFlagChoices no LIST is sent at all, and the plain open still clears the preset
    // bits to zero.
    QTest::newRow("choices not asked for") << all << 0 << 0u << 0;
}

void tst_MobileController::openOffersChoices()
{
    QFETCH(QStringList, lists);
    QFETCH(int, flags);
    QFETCH(uint, options);
    QFETCH(int, listRequests);

    // A value of "!" makes the device refuse that key's list; any other value becomes the list
    // text it reports.
    for (const auto& pair : valuesOf(lists)) {
        if (pair.second == "!")
            m_dev->refuseKey("network", kNet, pair.first, "109-not supported");
        else
            m_dev->setParam("network", kNet, pair.first, pair.second);
    }
    Mobile mobile(m_com.get());
    // The bits preset here show that the open replaces supportedOptions rather than adding to it.
    mobile.supportedOptions = Mobile::OptionModeData | Mobile::OptionRatOnlyLte;
    QVERIFY(mobile.open(kNet, flags, false));
    QCOMPARE(uint(mobile.supportedOptions), options);

    int listsSent = 0;
    // Each request counts once if it carries any list, however many lists it carries.
    for (const FakeDevice::Request& request : m_dev->requests())
        listsSent += request.params.lists.empty() ? 0 : 1;
    QCOMPARE(listsSent, listRequests);
}

void tst_MobileController::pinStateFromDevice_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("refusals");
    QTest::addColumn<int>("state");

    // PIN refusal causes map to states: 122 gives PinRequired, 010 gives SimMissing, and both 011
    // and 124 give SimLocked.
    QTest::newRow("pin required") << QStringList() << QStringList{"pin=122-pin required"}
                                  << int(Mobile::MobilePinRequired);
    QTest::newRow("sim missing") << QStringList() << QStringList{"pin=010-sim missing"}
                                 << int(Mobile::MobileSimMissing);
    QTest::newRow("sim locked") << QStringList() << QStringList{"pin=011-sim locked"}
                                << int(Mobile::MobileSimLocked);
    QTest::newRow("puk required") << QStringList() << QStringList{"pin=124-puk required"}
                                  << int(Mobile::MobileSimLocked);
    // When both keys are refused with the same PIN cause, the state is still PinRequired.
    QTest::newRow("both refused") << QStringList()
                                  << QStringList{"pin=122-pin required",
                                                 "registration_state=122-pin required"}
                                  << int(Mobile::MobilePinRequired);
    // Any cause outside the recognised set gives MobileError.
    QTest::newRow("other cause") << QStringList() << QStringList{"pin=117-timeout"}
                                 << int(Mobile::MobileError);
    // PIN "ready" together with a plain registration value, here an operator name, gives
    // MobileReady.
    QTest::newRow("registered") << QStringList{"pin=ready", "registration_state=Telekom.de"}
                                << QStringList() << int(Mobile::MobileReady);
    // A registration given as a cause text is sorted out of the values by
    // the facade; it still decides the state.
    QTest::newRow("not registered")
        << QStringList{"pin=ready"} << QStringList{"registration_state=123-not registered"}
        << int(Mobile::MobileNotRegistered);
    QTest::newRow("not allowed") << QStringList{"pin=ready"}
                                 << QStringList{"registration_state=015-not allowed"}
                                 << int(Mobile::MobileNotAllowed);
    // A ready PIN without any registration answer, an unknown PIN word, or no answers at all all
    // give MobileError.
    QTest::newRow("ready, no registration")
        << QStringList{"pin=ready"} << QStringList() << int(Mobile::MobileError);
    QTest::newRow("unknown pin word") << QStringList{"pin=busy", "registration_state=Telekom.de"}
                                      << QStringList() << int(Mobile::MobileError);
    QTest::newRow("nothing known") << QStringList() << QStringList() << int(Mobile::MobileError);
}

void tst_MobileController::pinStateFromDevice()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, refusals);
    QFETCH(int, state);
    for (const auto& pair : valuesOf(values))
        m_dev->setParam("network", kNet, pair.first, pair.second);
    for (const auto& pair : valuesOf(refusals))
        m_dev->refuseKey("network", kNet, pair.first, pair.second);

    Mobile mobile(m_com.get());
    // Even an open with flags 0 derives the state from pin and registration_state; the check
    // compares it against the row's state.
    QVERIFY(mobile.open(kNet, 0, false));
    QCOMPARE(mobile.state(), state);

    // The sentinel -7 proves that readPinState writes its out parameter, and that a second read
    // agrees with the state found at open.
    int read = -7;
    QVERIFY(mobile.readPinState(read));
    QCOMPARE(read, state);
}

void tst_MobileController::pinStateWithoutDevice()
{
    // Without a link, readPinState returns false and still sets the state to MobileError.
    Mobile detached(nullptr);
    int state = -7;
    QVERIFY(!detached.readPinState(state));
    QCOMPARE(state, int(Mobile::MobileError));

    // Refused as a whole (an error frame): no state can be derived.
    Mobile mobile(m_com.get());
    QVERIFY(openPlain(mobile));
    // A whole-request error frame, unlike a refused key, gives the controller no cause text to
    // derive a state from.
    m_dev->on("PARAM", "", "pin").errorReply(27);
    state = -7;
    QVERIFY(!mobile.readPinState(state));
    QCOMPARE(state, int(Mobile::MobileError));
}

void tst_MobileController::enterPin_data()
{
    QTest::addColumn<int>("kind"); // 0 default answer, 1 scripted reply, 2 error frame, 3 garbage
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("reply");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("state");

    // MobileError is the state after a plain open on an empty fake device; rows that leave the
    // state alone expect it unchanged.
    const int opened = Mobile::MobileError;
    QTest::newRow("accepted") << 0 << QString() << QStringList() << 0 << opened;
    // Return codes: 0 means accepted, -2 means wrong password (100), and -3 means PUK required
    // (124), which also moves the state to SimLocked. Every other failure gives -1.
    QTest::newRow("wrong pin") << 0 << "100-wrong password" << QStringList() << -2 << opened;
    QTest::newRow("puk required") << 0 << "124-puk required" << QStringList() << -3
                                  << int(Mobile::MobileSimLocked);
    QTest::newRow("pin required") << 0 << "122-pin required" << QStringList() << -1 << opened;
    QTest::newRow("sim missing") << 0 << "010-sim missing" << QStringList() << -1 << opened;
    QTest::newRow("sim locked") << 0 << "011-sim locked" << QStringList() << -1 << opened;
    // An ERROR reply whose cause value is 124 is treated like a refused PIN with that cause.
    // Without a cause, or with a cause text that is not recognised, the result is -1.
    QTest::newRow("error with cause")
        << 1 << QString() << QStringList{"return=ERROR", "cause=124-puk required"} << -3
        << int(Mobile::MobileSimLocked);
    QTest::newRow("error, nothing said")
        << 1 << QString() << QStringList{"return=ERROR"} << -1 << opened;
    QTest::newRow("error, unknown cause")
        << 1 << QString() << QStringList{"return=ERROR", "cause=modem on fire"} << -1 << opened;
    QTest::newRow("error frame") << 2 << QString() << QStringList() << -1 << opened;
    QTest::newRow("garbage") << 3 << QString() << QStringList() << -1 << opened;
}

void tst_MobileController::enterPin()
{
    QFETCH(int, kind);
    QFETCH(QString, refusal);
    QFETCH(QStringList, reply);
    QFETCH(int, result);
    QFETCH(int, state);

    Mobile mobile(m_com.get());
    QVERIFY(openPlain(mobile));
    QCOMPARE(mobile.state(), int(Mobile::MobileError));
    if (!refusal.isEmpty())
        m_dev->refuseKey("network", kNet, "pin", refusal.toStdString());
    if (kind == 1) {
        // The "return" entry is taken out of the values and passed as the reply's status; the
        // remaining entries become the reply values.
        FakeDevice::Values values = valuesOf(reply);
        const std::string ret = values["return"];
        values.erase("return");
        m_dev->on("PARAM", "", "pin").reply(values, ret);
    } else if (kind == 2) {
        m_dev->on("PARAM", "", "pin").errorReply(27);
    } else if (kind == 3) {
        m_dev->on("PARAM", "", "pin").garbage();
    }

    // The ';' in the PIN checks escaping. On the wire it becomes "\;", and the fake device decodes
    // it back to "1234;5". The keys appear in alphabetical order: network, pin, target.
    QCOMPARE(mobile.enterPin("1234;5", Mobile::PinTimeoutMs), result);
    QCOMPARE(mobile.state(), state);
    // In every row enterPin sends exactly one request, without a retry and without reading the PIN
    // state afterwards.
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;network:mobile.0;pin:1234\\;5;target:network;"));
    QCOMPARE(m_dev->lastRequest().value("pin"), std::string("1234;5"));
    // After every row the link reports no cause, including the rows where the PIN was refused.
    QCOMPARE(mobile.rpc().lastCause(), std::string());
}

void tst_MobileController::networkInfo_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("info");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("opLong");
    QTest::addColumn<QString>("opShort");
    QTest::addColumn<int>("technology");
    QTest::addColumn<int>("signal");

    const QString mine = QString::fromStdString(kNet);
    // Before each row: state 1, names "Old"/"O", technology LTE, signal 9.
    QTest::newRow("other interface")
        << "mobile.1" << QStringList{"registration_state=Telekom.de", "operator_long=Op"} << false
        << int(Mobile::MobileError) << "Old"
        << "O" << int(Mobile::TechnologyLte) << 9;
    // Info for this interface with no fields is still taken. It clears the operator names,
    // technology and signal, and the state stays MobileError.
    QTest::newRow("nothing but the type")
        << mine << QStringList() << true << int(Mobile::MobileError) << ""
        << "" << int(Mobile::TechnologyUnknown) << 0;
    // Technology words map to generations, so "EDGE" gives 2g and "UMTS" gives 3g. A whole-number
    // signal quality is taken as given.
    QTest::newRow("registered") << mine
                                << QStringList{"registration_state=Telekom.de",
                                               "operator_long=Telekom", "operator_short=T",
                                               "technology=EDGE", "signal_quality=17"}
                                << true << int(Mobile::MobileReady) << "Telekom"
                                << "T" << int(Mobile::Technology2g) << 17;
    // A long operator name overrides a not-registered cause, giving MobileReady with the names
    // kept. The short name alone, in the next row, is not enough.
    QTest::newRow("not registered, operator named")
        << mine
        << QStringList{"registration_state=123-not registered", "operator_long=Op",
                       "operator_short=O2", "technology=UMTS"}
        << true << int(Mobile::MobileReady) << "Op"
        << "O2" << int(Mobile::Technology3g) << 0;
    QTest::newRow("not registered, no operator")
        << mine << QStringList{"registration_state=123-not registered", "operator_short=O2"} << true
        << int(Mobile::MobileNotRegistered) << ""
        << "" << int(Mobile::TechnologyUnknown) << 0;
    // SIM causes clear the operator names but still take technology and signal. "-83 dBm" gives
    // -83: the number is read and the unit is dropped.
    QTest::newRow("sim missing") << mine
                                 << QStringList{"registration_state=010-sim missing",
                                                "operator_long=Op", "operator_short=O2",
                                                "technology=5G", "signal_quality=-83 dBm"}
                                 << true << int(Mobile::MobileSimMissing) << ""
                                 << "" << int(Mobile::Technology5g) << -83;
    QTest::newRow("sim locked") << mine << QStringList{"registration_state=011-sim locked"} << true
                                << int(Mobile::MobileSimLocked) << ""
                                << "" << int(Mobile::TechnologyUnknown) << 0;
    QTest::newRow("pin required") << mine
                                  << QStringList{"registration_state=122-pin required",
                                                 "technology=LTE"}
                                  << true << int(Mobile::MobilePinRequired) << ""
                                  << "" << int(Mobile::TechnologyLte) << 0;
    // A cause text in operator_long decides the state and clears the names, even when
    // registration_state holds an operator.
    QTest::newRow("operator field carries a cause")
        << mine << QStringList{"registration_state=Telekom.de", "operator_long=015-not allowed"}
        << true << int(Mobile::MobileNotAllowed) << ""
        << "" << int(Mobile::TechnologyUnknown) << 0;
    // An unrecognised cause gives MobileError and drops the operator name sent with it.
    QTest::newRow("other cause") << mine
                                 << QStringList{"registration_state=117-timeout",
                                                "operator_long=Op"}
                                 << true << int(Mobile::MobileError) << ""
                                 << "" << int(Mobile::TechnologyUnknown) << 0;
    // A registration that is a plain word, even "x", gives MobileReady. "12,5" cannot be read as a
    // signal quality, so the signal becomes 0.
    QTest::newRow("unreadable signal")
        << mine << QStringList{"registration_state=x", "signal_quality=12,5"} << true
        << int(Mobile::MobileReady) << ""
        << "" << int(Mobile::TechnologyUnknown) << 0;
    // A signal quality that is only a unit reads as 0, and without a registration the state stays
    // MobileError.
    QTest::newRow("unit only signal")
        << mine << QStringList{"signal_quality=dBm"} << true << int(Mobile::MobileError) << ""
        << "" << int(Mobile::TechnologyUnknown) << 0;
}

void tst_MobileController::networkInfo()
{
    QFETCH(QString, source);
    QFETCH(QStringList, info);
    QFETCH(bool, handled);
    QFETCH(int, state);
    QFETCH(QString, opLong);
    QFETCH(QString, opShort);
    QFETCH(int, technology);
    QFETCH(int, signal);

    Mobile mobile(m_com.get());
    QVERIFY(openPlain(mobile));
    // These presets let each row show which fields the info overwrites, clears or keeps.
    mobile.operatorLong = "Old";
    mobile.operatorShort = "O";
    mobile.technology = Mobile::TechnologyLte;
    mobile.signalQuality = 9;
    QSignalSpy changes(&mobile, &TComController::controllerStateChanged);

    // taken starts at the opposite of the expected value, so the check proves that deliverInfo
    // writes it.
    bool taken = !handled;
    QVERIFY(deliverInfo(mobile, source.toStdString(), valuesOf(info), taken));
    QCOMPARE(taken, handled);
    QCOMPARE(mobile.state(), state);
    // Exactly one state-change signal is expected whenever the new state differs from MobileError,
    // the state after the plain open, and none otherwise.
    QCOMPARE(changes.size(), state == Mobile::MobileError ? 0 : 1);
    QCOMPARE(QString::fromStdString(mobile.operatorLong), opLong);
    QCOMPARE(QString::fromStdString(mobile.operatorShort), opShort);
    QCOMPARE(mobile.technology, technology);
    QCOMPARE(mobile.signalQuality, signal);
    // Handling network_info never sends a request to the device.
    QVERIFY(m_dev->requests().empty());
}

void tst_MobileController::networkInfoHdVoice_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("codecInfo");
    QTest::addColumn<bool>("hdVoice");

    // HD voice is set only for a model beginning with "HE910" (a suffix such as "-D" is allowed)
    // whose codec_info is exactly "UAWB" or "FAWB". Lower case, a missing codec, "HE91" and other
    // models all give false.
    QTest::newRow("HE910 wideband") << "HE910-D"
                                    << "UAWB" << true;
    QTest::newRow("HE910 FAWB") << "HE910"
                                << "FAWB" << true;
    QTest::newRow("HE910 narrowband") << "HE910"
                                      << "UANB" << false;
    QTest::newRow("HE910 lower case") << "HE910"
                                      << "uawb" << false;
    QTest::newRow("HE910 no codec") << "HE910"
                                    << "" << false;
    QTest::newRow("short model") << "HE91"
                                 << "UAWB" << false;
    QTest::newRow("other model") << "LE910"
                                 << "UAWB" << false;
}

void tst_MobileController::networkInfoHdVoice()
{
    QFETCH(QString, model);
    QFETCH(QString, codecInfo);
    QFETCH(bool, hdVoice);

    Mobile mobile(m_com.get());
    QVERIFY(openPlain(mobile));
    QVERIFY(mobile.parseModel(model.toStdString()));
    // hdVoice starts at the opposite of the expected value, so both outcomes prove a write.
    mobile.hdVoice = !hdVoice;
    bool taken = false;
    // The registration value is included so the info is taken in every row.
    FakeDevice::Values info = {{"registration_state", "Telekom.de"}};
    if (!codecInfo.isEmpty())
        info["codec_info"] = codecInfo.toStdString();
    QVERIFY(deliverInfo(mobile, kNet, info, taken));
    QVERIFY(taken);
    QCOMPARE(mobile.hdVoice, hdVoice);
}

void tst_MobileController::readParamsOptionBits()
{
    m_dev->setParam("network", kNet, "mode", "gsm_voice");
    m_dev->refuseKey("network", kNet, "echo_cancel", "109-not supported");
    m_dev->setParam("network", kNet, "noise_gate", "on");
    Mobile mobile(m_com.get());
    QVERIFY(openPlain(mobile));
    // OptionRatAuto is preset to show that parameter reads leave bits for keys they did not touch.
    mobile.supportedOptions = Mobile::OptionEchoCancel | Mobile::OptionRatAuto;

    // Refused alone: nothing came back, so nothing changes.
    QVERIFY(!mobile.readParams({"echo_cancel"}));
    QCOMPARE(mobile.supportedOptions, quint32(Mobile::OptionEchoCancel | Mobile::OptionRatAuto));

    // A partly refused read succeeds. It removes the echo-cancel bit, adds the noise-gate bit and
    // keeps the rat bit.
    QVERIFY(mobile.readParams({"mode", "echo_cancel", "noise_gate"}));
    QCOMPARE(mobile.mode, int(Mobile::ModeGsmVoice));
    QCOMPARE(mobile.noiseGate, true);
    QCOMPARE(mobile.supportedOptions, quint32(Mobile::OptionNoiseGate | Mobile::OptionRatAuto));

    // A one-key read that fails drops the option too.
    m_dev->refuseKey("network", kNet, "noise_gate", "109-not supported");
    // A failed single-key fetch clears that key's bit as well.
    QVERIFY(!mobile.fetchNoiseGate());
    QCOMPARE(mobile.supportedOptions, quint32(Mobile::OptionRatAuto));
    // An empty key list reads nothing and returns false.
    QVERIFY(!mobile.readParams({}));
}

void tst_MobileController::operatorSelection()
{
    Mobile mobile(m_com.get());
    QVERIFY(openPlain(mobile));

    // Empty means automatic selection; on a fresh cache it is nothing new.
    QVERIFY(mobile.setPlmn("", true));
    QVERIFY(m_dev->requests().empty());
    QCOMPARE(mobile.plmn, std::string());

    QVERIFY(mobile.setPlmn("26201", true));
    QCOMPARE(mobile.plmn, std::string("26201"));
    // Once a real operator is set, an empty choice is sent and cached as "auto".
    QVERIFY(mobile.setPlmn("", true));
    QCOMPARE(mobile.plmn, std::string("auto"));
    QCOMPARE(payloadsOf(*m_dev),
             (std::vector<std::string>{"PARAM;network:mobile.0;plmn:26201;target:network;",
                                       "PARAM;network:mobile.0;plmn:auto;target:network;"}));

    m_dev->refuseKey("network", kNet, "plmn", "105-invalid value");
    // A refused operator write returns false and keeps the cached "auto".
    QVERIFY(!mobile.setPlmn("99999", true));
    QCOMPARE(mobile.plmn, std::string("auto"));

    // Read back: an empty operator choice is automatic selection.
    m_dev->clearRefusals();
    // An empty value read back from the device is stored as "auto" and replaces the stale "26202".
    m_dev->setParam("network", kNet, "plmn", "");
    mobile.plmn = "26202";
    QVERIFY(mobile.fetchPlmn());
    QCOMPARE(mobile.plmn, std::string("auto"));
}

void tst_MobileController::writeParamsWireTexts()
{
    Mobile mobile(m_com.get());
    QVERIFY(openPlain(mobile));

    // The duplicate "rat" is sent once, and the read-only "imei" is left out. The payload lists
    // the fresh cache's wire texts in alphabetical key order: an empty authentication, gsm_voice,
    // low and auto.
    QVERIFY(
        mobile.writeParams({"mode", "rat", "authentication", "imei", "rat", "network_quality"}));
    QCOMPARE(
        payloadOf(m_dev->lastRequest()),
        std::string("PARAM;authentication:;mode:gsm_voice;network:mobile.0;network_quality:low;"
                    "rat:auto;target:network;"));

    // The setters get false as their second argument, and writeParams then sends the cached
    // values.
    QVERIFY(mobile.setApn("internet.t-d1.de", false));
    QVERIFY(mobile.setUsername("t-mobile", false));
    // A password holding ';' and a backslash must survive escaping and arrive unchanged, as the
    // check below shows.
    QVERIFY(mobile.setPassword("tm;\\x", false));
    // The enum values travel as words: AuthChap becomes "CHAP", true becomes "on", and
    // RatOnlyLte5g becomes "only LTE 5G".
    QVERIFY(mobile.setAuthentication(Mobile::AuthChap, false));
    QVERIFY(mobile.setDataConnection(true, false));
    QVERIFY(mobile.setRat(Mobile::RatOnlyLte5g, false));
    QVERIFY(mobile.writeParams(
        {"apn", "username", "password", "authentication", "data_connection", "rat"}));
    const FakeDevice::Request sent = m_dev->lastRequest();
    QCOMPARE(sent.value("apn"), std::string("internet.t-d1.de"));
    QCOMPARE(sent.value("password"), std::string("tm;\\x"));
    QCOMPARE(sent.value("authentication"), std::string("CHAP"));
    QCOMPARE(sent.value("data_connection"), std::string("on"));
    QCOMPARE(sent.value("rat"), std::string("only LTE 5G"));
    // The fake device stored the written username, which shows the write reached it.
    QCOMPARE(m_dev->param("network", kNet, "username"), std::string("t-mobile"));

    // Nothing writable, or one key refused: false.
    const std::size_t before = m_dev->requests().size();
    // Read-only keys alone, or no keys, give false and send nothing, so the request count does not
    // change.
    QVERIFY(!mobile.writeParams({"imei", "operator_long", "signal_quality"}));
    QVERIFY(!mobile.writeParams({}));
    QCOMPARE(m_dev->requests().size(), before);
    m_dev->refuseKey("network", kNet, "apn", "105-invalid value");
    // When one key of the batch is refused, the result is false and the cached apn keeps its
    // value.
    QVERIFY(!mobile.writeParams({"apn", "username"}));
    QCOMPARE(mobile.apn, std::string("internet.t-d1.de"));
}

// The time-out is not on the wire, and the facade keeps it to itself; it is
// observed by its effect instead: the fake device answers after the 5-second
// and the 6-second time-outs have run out for certain (LinkTiming), yet well
// within the operator's 60 seconds.
void tst_MobileController::writeTimeouts_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("plmnAlone");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");

    // With plmn in the batch, the operator's 60-second time-out applies. The late reply arrives in
    // time, and the call takes between 7.5 and 30 seconds.
    QTest::newRow("settings with the operator")
        << QStringList{"apn", "plmn"} << false << true << 7500 << 30000;
    // Without the operator, the 5-second time-out runs out before the reply, so the write fails
    // within 5 to 7.5 seconds.
    QTest::newRow("settings without the operator")
        << QStringList{"apn", "rat"} << false << false << 5000 << 7500;
    // setPlmn alone uses the 6-second time-out. It fails no earlier than 6000 ms and no later than
    // LinkTiming::latestEnd(6000).
    QTest::newRow("operator alone")
        << QStringList() << true << false << 6000 << int(LinkTiming::latestEnd(6000));
}

void tst_MobileController::writeTimeouts()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, plmnAlone);
    QFETCH(bool, applied);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);

    Mobile mobile(m_com.get());
    QVERIFY(openPlain(mobile));
    QVERIFY(mobile.setPlmn("26201", false));
    QVERIFY(mobile.setApn("internet", false));
    // The delayed reply is scripted on the plmn request whenever the operator is written, and on
    // the apn request otherwise.
    m_dev->on("PARAM", "", plmnAlone || keys.contains("plmn") ? "plmn" : "apn")
        .reply()
        .delay(LinkTiming::lateReplyMs(6000));

    QElapsedTimer clock;
    clock.start();
    // The clock measures only the call under test; setting up the cache happens before it starts.
    const bool result =
        plmnAlone ? mobile.setPlmn("26202", true) : mobile.writeParams(keysOf(keys));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(result, applied);
    QVERIFY2(elapsed >= minMs && elapsed <= maxMs, qPrintable(QString::number(elapsed)));
    // An operator write that timed out leaves the previously cached plmn in place.
    if (plmnAlone)
        QCOMPARE(mobile.plmn, std::string("26201"));
}

void tst_MobileController::resetKeepsOptionsAndName()
{
    m_dev->setUnknownText("102-unknown parameter");
    m_dev->setParam("network", kNet, "pin", "ready");
    m_dev->setParam("network", kNet, "registration_state", "Telekom.de");
    m_dev->setParam("network", kNet, "apn", "internet");
    m_dev->setParam("network", kNet, "echo_cancel", "on");
    Mobile mobile(m_com.get());
    QVERIFY(mobile.open(kNet, TComNetworkController::ReadFlagAll, false));
    QCOMPARE(mobile.state(), int(Mobile::MobileReady));
    // Technology and signal are given values here so that the reset visibly clears them.
    mobile.parseTechnology("LTE");
    mobile.parseSignalQuality("20");

    QSignalSpy changes(&mobile, &TComController::controllerStateChanged);
    // reset emits exactly one state change, to MobileUnknown. It keeps networkName and
    // supportedOptions, and clears the cached values: apn becomes empty, echoCancel false, mode
    // -1, technology Unknown and signal 0.
    mobile.reset();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(mobile.state(), int(Mobile::MobileUnknown));
    QCOMPARE(mobile.networkName, kNet);
    QCOMPARE(mobile.supportedOptions, quint32(Mobile::OptionEchoCancel));
    QCOMPARE(mobile.apn, std::string());
    QCOMPARE(mobile.echoCancel, false);
    QCOMPARE(mobile.mode, -1);
    QCOMPARE(mobile.technology, int(Mobile::TechnologyUnknown));
    QCOMPARE(mobile.signalQuality, 0);
    // reset leaves the controller's signals unblocked.
    QVERIFY(!mobile.signalsBlocked());
}

void tst_MobileController::handleEvent_data()
{
    QTest::addColumn<QStringList>("event");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("mode");

    // Both "config info" and "default_network" events for this interface are taken. A known
    // network_mode is parsed, and an unknown word such as "lte" sets mode to -1 while the event
    // still counts as taken.
    QTest::newRow("config info, data")
        << QStringList{"event_type=config info", "network=mobile.0", "network_mode=data"} << true
        << int(Mobile::ModeData);
    QTest::newRow("default network, unknown word")
        << QStringList{"event_type=default_network", "network=mobile.0", "network_mode=lte"} << true
        << -1;
    // A taken event without network_mode leaves the mode unchanged.
    QTest::newRow("config info without mode")
        << QStringList{"event_type=config info", "network=mobile.0"} << true
        << int(Mobile::ModeGsmVoice);
    // An event for another interface, of another type, or with no type at all is not taken and
    // leaves the mode alone.
    QTest::newRow("other interface")
        << QStringList{"event_type=config info", "network=mobile.1", "network_mode=data"} << false
        << int(Mobile::ModeGsmVoice);
    QTest::newRow("other event") << QStringList{"event_type=codec_change", "network=mobile.0",
                                                "network_mode=data"}
                                 << false << int(Mobile::ModeGsmVoice);
    QTest::newRow("no event type") << QStringList{"network=mobile.0", "network_mode=data"} << false
                                   << int(Mobile::ModeGsmVoice);
}

void tst_MobileController::handleEvent()
{
    QFETCH(QStringList, event);
    QFETCH(bool, handled);
    QFETCH(int, mode);

    Mobile mobile(m_com.get());
    QVERIFY(openPlain(mobile));
    // gsm_voice is preset so each row shows whether the event changed the mode.
    QVERIFY(mobile.parseMode("gsm_voice"));
    QCOMPARE(mobile.handleEvent(eventOf(valuesOf(event))), handled);
    QCOMPARE(mobile.mode, mode);
    // Events are handled locally, without sending any request.
    QVERIFY(m_dev->requests().empty());
}

void tst_MobileController::wordConversions()
{
    // A rat's number is its index in this list, 0 to 8, and the loop checks the conversion in both
    // directions.
    const char* const rats[] = {"auto",       "only UMTS",   "only GSM",
                                "UMTS first", "GSM first",   "only GSM UMTS",
                                "only LTE",   "only LTE 5G", "only 5G"};
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(Mobile::ratFromString(rats[i]), i);
        QCOMPARE(Mobile::ratToString(i), std::string(rats[i]));
    }
    // Words match only in their exact spelling, so "Auto" gives -1. Numbers outside 0 to 8 turn
    // into "auto".
    QCOMPARE(Mobile::ratFromString("Auto"), -1);
    QCOMPARE(Mobile::ratToString(-1), std::string("auto"));
    QCOMPARE(Mobile::ratToString(9), std::string("auto"));
    // Mode words are matched in their exact spelling too. An unknown authentication word gives
    // AuthNone rather than -1, and -1 turns into an empty text.
    QCOMPARE(Mobile::modeFromString("GSM_VOICE"), -1);
    QCOMPARE(Mobile::authenticationFromString("pap"), int(Mobile::AuthNone));
    QCOMPARE(Mobile::authenticationToString(-1), std::string());
    // Technology words group into generations: "GSM COMPACT" is 2g and "HSPA+" is 3g.
    QCOMPARE(Mobile::technologyFromString("GSM COMPACT"), int(Mobile::Technology2g));
    QCOMPARE(Mobile::technologyFromString("HSPA+"), int(Mobile::Technology3g));
    // "Active" with a capital letter is not the active word and yields DataInactive, while
    // "processing" yields DataProcessing.
    QCOMPARE(Mobile::dataConnectionStateFromString("Active"),
             int(TComNetworkController::DataInactive));
    QCOMPARE(Mobile::dataConnectionStateFromString("processing"),
             int(TComNetworkController::DataProcessing));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, whose event loop serves the sockets
// without any GUI.
QTEST_GUILESS_MAIN(tst_MobileController)
#include "tst_mobilecontroller.moc"
